#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

// The single visual theme of the program: one palette and one style sheet.
namespace Brand {
inline const QColor primary{0x12, 0x3F, 0x66};   // headings, icons, filled buttons
inline const QColor secondary{0x07, 0x8B, 0x8D}; // accents, focus
inline const QColor background{0xF1, 0xF6, 0xF9};
inline const QColor surface{Qt::white};
inline const QColor onPrimary{Qt::white}; // text and icons on a filled button
inline const QColor fieldBorder{0xC8, 0xD9, 0xE5};
inline const QColor fieldLabel{0x60, 0x78, 0x8E};
inline const QColor error{0xB3, 0x26, 0x1E};
inline const QColor text{0x17, 0x1D, 0x22};
// The focus ring of push buttons: at least 3:1 against a filled button's primary and
// against the white and the page background around it (secondary is 2.6:1 on primary).
inline const QColor focusRing{0x0C, 0x99, 0x9B};
inline const QColor rule{0xDC, 0xE6, 0xEE};  // a card's edge, a one-pixel rule
inline const QColor chip{0xE1, 0xEB, 0xF2};  // the backdrop of a badge or a count
inline const QColor scrim{9, 24, 38, 110};   // over the page behind an open drawer
inline const QColor shadow{0, 0, 0, 70};     // under a panel that lies over the page

// How strongly a brand colour tints what lies under it: faint under the mouse, medium
// for a pressed entry or a small control under the mouse, strong for the current entry
// or row.
enum class Tint { Faint = 12, Medium = 22, Strong = 28 };
inline QColor tinted(QColor colour, Tint tint)
{
    colour.setAlpha(static_cast<int>(tint));
    return colour;
}
} // namespace Brand

struct Theme {
    QPalette palette;
    QString styleSheet;
};

// Built once, at first use.
const Theme& transportTheme();
// Puts the theme on the whole application (Fusion style, palette, style sheet, font).
void applyTransportTheme(QApplication& app);

// Named looks that the style sheet knows. A screen that needs one of them gives its
// widget the role; it never sets colours of its own.
enum class Role {
    Page,    // a page's background
    Panel,   // a white side panel (menu, drawer)
    Divider, // a one-pixel rule between parts
    FlatBar, // a title bar without background or rule (login page)
    Heading, // brand-coloured bold text
    Muted,   // secondary text
    Error,   // error text
    Badge,   // round tinted backdrop behind an icon
    Steps,   // progress bar of a guided tour
    Reading, // scrolling text that takes the focus to scroll by keyboard
    Warning, // a notice that something could not be done (amber text)
    Success, // a figure of work done (green text)
    Value,   // a read-only line edit in the place of a choice or a picker button: a Tab
             // stop whose text can be read and selected, not changed
};
void setRole(QWidget* widget, Role role);

// The mark of a table's current row, drawn cell by cell: a 2-pixel frame in the
// secondary colour around the whole row (the first cell draws its left side, the last
// its right side), at least 3:1 against the row's tint and the rows around it.
void paintRowFrame(QPainter* painter, const QRect& cell, bool firstColumn, bool lastColumn);

// Push-button kinds: filled (the default, the primary action), outlined, text (a
// secondary action). Safe to call on a button already styled (one that a button box
// has shown): the button is styled again.
enum class ButtonKind { Filled, Outlined, Text };
void setKind(QPushButton* button, ButtonKind kind);

// A push button at work: it looks disabled but stays enabled, so that it keeps the focus
// (a disabled widget loses it) while its action runs; a press then does nothing.
void setBusyLook(QPushButton* button, bool busy);
bool hasBusyLook(const QPushButton* button);

// Push-button heights: 44 px unless a screen asks for one of these.
enum class ButtonHeight { Normal, Medium /* 48 px */, Large /* 50 px */ };
void setButtonHeight(QPushButton* button, ButtonHeight height);
