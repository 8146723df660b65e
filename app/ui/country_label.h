#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

// A place name with its country's flag in front: the flag picture (20x14) and a 7-pixel
// gap, or the code in small type when there is no picture for it; nothing in front when
// the code is empty. The label takes the remaining width.
class CountryLabel : public QWidget {
    Q_OBJECT
public:
    // How the label text is drawn; absent parts keep the defaults (the widget's font,
    // dark blue #123F66).
    struct Style {
        std::optional<QFont> font;
        std::optional<QColor> color;
    };

    static inline const QColor defaultColor{0x12, 0x3F, 0x66};

    CountryLabel(const QString& code, const QString& text, std::optional<Style> style = std::nullopt,
                 QWidget* parent = nullptr);
    explicit CountryLabel(QWidget* parent = nullptr)
        : CountryLabel(QString(), QString(), std::nullopt, parent)
    {
    }

    // The resource path of a code's flag picture (":/assets/flags/pt.png").
    static QString flagPath(const QString& code);

private:
    QLabel* m_text = nullptr;
};
