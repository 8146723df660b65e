#pragma once

#include "texts/text_table.h"

#include <QLocale>
#include <QString>
#include <QStringView>

// The vocabulary of transport requests and freight lists, 45 texts by key. Reads US as
// GB and BR as PT; any other code without a column gives the PT texts.
class RequestTexts {
public:
    explicit RequestTexts(QString language = QStringLiteral("PT"));

    QString operator[](QStringView key) const;
    // The language text normalised by CustomerSoap::languageCode, not folded (US, BR stay).
    QString code() const;
    // The locale of the language (its language and country, "pt_PT" and "pt-PT" forms).
    texts::LanguageLocale localeInfo() const;
    QLocale locale() const;
    // The text of `key` with every "{id}" replaced by `id`.
    QString withId(QStringView key, const QString& id) const;

    const QString& language() const { return m_language; }

    static const texts::Table<45>& table();

private:
    QString m_language;
};
