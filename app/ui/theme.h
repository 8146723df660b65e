#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

// The single visual theme of the program: one palette and one style sheet.
namespace Brand {
inline const QColor primary{0x12, 0x3F, 0x66};   // headings, icons, filled buttons
inline const QColor secondary{0x07, 0x8B, 0x8D}; // accents, focus
inline const QColor background{0xF1, 0xF6, 0xF9};
inline const QColor surface{Qt::white};
inline const QColor fieldBorder{0xC8, 0xD9, 0xE5};
inline const QColor fieldLabel{0x60, 0x78, 0x8E};
inline const QColor error{0xB3, 0x26, 0x1E};
inline const QColor text{0x17, 0x1D, 0x22};
} // namespace Brand

struct Theme {
    QPalette palette;
    QString styleSheet;
};

// Built once, at first use.
const Theme& transportTheme();
// Puts the theme on the whole application (Fusion style, palette, style sheet, font).
void applyTransportTheme(QApplication& app);
