#pragma once

#include <QLocale>
#include <QTranslator>

// The standard texts of the controls (dialog buttons, the context menus of text fields,
// spin boxes and scroll bars) for the interface languages whose translations Qt does not
// ship: pt_PT, gl, eu, ga, sv, nb.
class StandardTexts : public QTranslator {
public:
    explicit StandardTexts(const QLocale& locale, QObject* parent = nullptr);
    // True for a language this catalogue covers.
    static bool covers(const QLocale& locale);
    bool isEmpty() const override { return m_column < 0; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;

private:
    int m_column = -1;
};

// Installs on the application the standard texts for `locale`: Qt's own catalogue when
// it has one, else ours. Replaces what a previous call installed.
void installStandardTexts(const QLocale& locale);
