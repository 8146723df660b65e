/*
 * Turns the Brand colours into one palette and one style sheet, keeps both in a single shared
 * Theme and puts them on the application. After that the look of a single widget is changed
 * through dynamic properties ("role", "kind", "busy", "heightClass"), which the sheet's attribute
 * selectors match. The setters write these through setLook, which also restyles a widget that was
 * styled before. The words passed there and the words in the sheet must therefore stay the same,
 * since a mismatch gives no error, just the unstyled look. paintRowFrame stands apart: it draws
 * straight with a painter and uses no property.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Gives the form "#rrggbb", so primary becomes "#123f66". The alpha part is dropped: a translucent
// colour passed through here would turn opaque in the sheet, which is why the translucent rules
// there spell out rgba() themselves.
QString rgb(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// The palette serves what the style draws itself, and the sheet covers the widgets it has rules
// for. Some colours stand in both, so a change of look may need an edit in each. Where two rules
// of the sheet are equally specific the later one wins, so the order of the rules matters: the
// busy rules come after the kind and hover rules to override them.
Theme build()
{
    Theme t;
    QPalette& p = t.palette;
    p.setColor(QPalette::Window, Brand::background);
    p.setColor(QPalette::WindowText, Brand::text);
    p.setColor(QPalette::Base, Brand::surface);
    p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xFA, 0xFC));
    p.setColor(QPalette::Text, Brand::text);
    p.setColor(QPalette::Button, Brand::surface);
    p.setColor(QPalette::ButtonText, Brand::primary);
    p.setColor(QPalette::Highlight, Brand::secondary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, Brand::primary);
    p.setColor(QPalette::PlaceholderText, Brand::fieldLabel);
    p.setColor(QPalette::ToolTipBase, Brand::primary);
    p.setColor(QPalette::ToolTipText, Qt::white);
    // This has to follow the calls above: setColor without a group writes the active, inactive and
    // disabled groups alike, so an earlier grey would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x9A, 0xA8, 0xB4));

    // The sheet's placeholders are filled by two chained arg() calls: the first supplies %1 to %6,
    // the second %7 to %9. A multi-argument arg() hands its values to the lowest numbers still
    // present, so each number from 1 to 9 has to occur in the sheet at least once. If the last %4
    // were removed, the error colour would land in %5 and the later ones would shift too. Borders
    // and paddings are balanced so that focus moves nothing: an outlined button has 1 + 21 pixels
    // at each side without focus and 2 + 20 with it.
    const QString primary = rgb(Brand::primary);
    const QString secondary = rgb(Brand::secondary);
    // Table headers are drawn from these rules. Left to Fusion, each header section is a
    // pixmap in Qt's pixmap cache under a key that names the widget's palette, and every
    // page has a palette of its own: each page shown added pixmaps nobody asked for again
    // (up to the cache's 10 MB), and Qt 6.4 keeps the key of every pixmap it evicts.
    t.styleSheet = QStringLiteral(R"(
QPushButton {
    min-height: 40px; border-radius: 8px; padding: 0 20px;
    background: %1; color: white; border: 2px solid transparent; font-weight: 600;
}
QPushButton[kind="outlined"] { background: white; color: %1; border: 1px solid %3; padding: 1px 21px; }
QPushButton[kind="text"] { background: transparent; color: %1; min-height: 32px; padding: 0 12px; }
QPushButton[heightClass="medium"] { min-height: 44px; }
QPushButton[heightClass="large"] { min-height: 46px; }
QPushButton:hover { background: #1A5288; }
QPushButton[kind="outlined"]:hover { background: #EAF2F7; }
QPushButton[kind="text"]:hover { background: #E3EDF4; }
QPushButton:pressed { background: #0D2F4D; }
QPushButton:disabled { background: #B8C7D3; color: #F4F7F9; }
QPushButton[kind="outlined"]:disabled { background: white; color: #9AA8B4; border-color: #DCE6EE; }
QPushButton[kind="text"]:disabled { background: transparent; color: #9AA8B4; }
QPushButton[busy="true"], QPushButton[busy="true"]:hover, QPushButton[busy="true"]:pressed {
    background: #B8C7D3; color: #F4F7F9;
}
QPushButton:focus { outline: none; border: 2px solid %9; }
QPushButton[busy="true"]:focus { border-color: %1; }
QPushButton[kind="outlined"]:focus { padding: 0 20px; }
QToolButton { border: 2px solid transparent; border-radius: 10px; padding: 4px; background: transparent; }
QToolButton:hover { background: rgba(18, 63, 102, 0.08); }
QToolButton:pressed { background: rgba(18, 63, 102, 0.16); }
QToolButton:focus { border-color: %2; }
QToolTip { background: %1; color: white; border: none; padding: 4px 8px; border-radius: 4px; }
TitleBar { background: %5; border-bottom: 1px solid #DCE6EE; }
TitleBar[role="flat"] { background: transparent; border: none; }
TitleBar #title-text { color: %1; }
Card { background: white; border: 1px solid #DCE6EE; border-radius: 12px; }
QWidget[role="page"] { background: %8; }
QWidget[role="panel"] { background: white; }
QFrame[role="divider"] { background: #DCE6EE; border: none; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollArea[role="reading"] { border: 2px solid transparent; border-radius: 8px; }
QScrollArea[role="reading"]:focus { border-color: %2; }
QLabel[role="heading"] { color: %1; font-weight: 700; }
QLabel[role="error"] { color: %4; }
QLabel[role="muted"] { color: %6; }
QLabel[role="warning"] { color: #9A5B00; }
QLabel[role="success"] { color: #1E7B34; }
QLabel[role="badge"] { background: #E1EBF2; border-radius: 18px; }
QLabel#snackbar { background: #263238; color: white; border-radius: 6px; padding: 12px 18px; }
TextField QLineEdit { background: transparent; border: none; padding: 0; }
QLineEdit[role="value"] {
    min-height: 40px; border: 1px solid #DCE6EE; border-radius: 8px; padding: 0 12px; background: #F7FAFC; color: %7;
}
QLineEdit[role="value"]:focus { border: 2px solid %2; padding: 0 11px; }
QProgressBar[role="steps"] { background: #D6E2EB; border: none; border-radius: 3px; }
QProgressBar[role="steps"]::chunk { background: %1; border-radius: 3px; }
QComboBox {
    min-height: 40px; border: 1px solid %3; border-radius: 8px; padding: 0 12px; background: white;
    combobox-popup: 0;
}
QComboBox QAbstractItemView::item { min-height: 34px; padding-left: 8px; }
QComboBox QAbstractItemView::item:!selected { background: white; color: %7; }
QComboBox QAbstractItemView::item:selected { background: #E3EDF4; color: %1; }
QLineEdit { lineedit-password-character: 8226; }
QPlainTextEdit { background: white; border: 1px solid %3; border-radius: 8px; padding: 4px 6px; }
QPlainTextEdit:focus { border: 2px solid %2; }
QComboBox:focus { border: 2px solid %2; }
QComboBox::drop-down { border: none; width: 32px; subcontrol-origin: padding; subcontrol-position: center right; }
QComboBox::down-arrow { image: url(:/assets/chevron-down.png); width: 24px; height: 24px; }
QComboBox::down-arrow:disabled { image: url(:/assets/chevron-down-disabled.png); }
QComboBox QAbstractItemView { background: white; border: 1px solid %3; outline: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #C3D0DB; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: #C3D0DB; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: #9FB2C2; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QCheckBox::indicator { width: 40px; height: 22px; }
QHeaderView::section {
    background: white; color: %1; border: none; border-right: 1px solid #DCE6EE;
    border-bottom: 1px solid #DCE6EE; padding: 0 2px;
}
QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }
QCalendarWidget QToolButton { color: white; border-radius: 6px; font-weight: 600; }
QCalendarWidget QToolButton:hover { background: rgba(255,255,255,0.15); }
QCalendarWidget QAbstractItemView { selection-background-color: %2; selection-color: white; }
)")
                       .arg(primary, secondary, rgb(Brand::fieldBorder), rgb(Brand::error),
                            rgb(Brand::surface), rgb(Brand::fieldLabel))
                       .arg(rgb(Brand::text), rgb(Brand::background), rgb(Brand::focusRing));
    return t;
}

} // namespace

// The local static is initialised on the first call, and C++ makes that safe even if two threads
// arrive together. Callers get a reference to the same object each time, so it costs nothing to
// ask again and the reference stays valid until the program ends.
const Theme& transportTheme()
{
    static const Theme theme = build();
    return theme;
}

// Meant to run once the application object exists. The style goes first, because changing the
// style can reset the application palette; palette and sheet then settle on top of it.
void applyTransportTheme(QApplication& app)
{
    // The factory returns null for a style it does not know; the current style then stays and the
    // rest of the theme is still applied. The application takes ownership of the new style.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setPalette(transportTheme().palette);
    app.setStyleSheet(transportTheme().styleSheet);
    // Raises small fonts to 10 points and leaves larger ones alone: 9 becomes 10, 12 stays 12. A
    // font sized in pixels reports -1 as its point size, so it is set to 10 points as well.
    QFont font = app.font();
    if (font.pointSizeF() < 10)
        font.setPointSizeF(10);
    app.setFont(font);
}

namespace {

// Shared by the property setters below. A null value stores an invalid QVariant, which removes a
// dynamic property altogether, so no attribute selector matches and the widget falls back to the
// plain rule for its class.
void setLook(QWidget* widget, const char* property, const char* value)
{
    widget->setProperty(property, value ? QString::fromLatin1(value) : QVariant());
    // Style sheet rules are not matched again when a dynamic property changes, so a widget already
    // styled must be unpolished and polished to show the new look. One not yet polished is
    // skipped: it reads the property when it is first styled. Children are not restyled here, so a
    // rule that reaches a child through its parent's property would need more than this.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

} // namespace

// Several role rules name a widget class too: "value" works on a QLineEdit, "steps" on a
// QProgressBar, "heading" on a QLabel. On another class the property is set but changes nothing.
void setRole(QWidget* widget, Role role)
{
    const char* name = nullptr;
    // There is no default branch, so a compiler can warn about a role added to the enum but not
    // here. Such a role would leave the name null and clear the property.
    switch (role) {
    case Role::Page: name = "page"; break;
    case Role::Panel: name = "panel"; break;
    case Role::Divider: name = "divider"; break;
    case Role::FlatBar: name = "flat"; break;
    case Role::Heading: name = "heading"; break;
    case Role::Muted: name = "muted"; break;
    case Role::Error: name = "error"; break;
    case Role::Badge: name = "badge"; break;
    case Role::Steps: name = "steps"; break;
    case Role::Reading: name = "reading"; break;
    case Role::Warning: name = "warning"; break;
    case Role::Success: name = "success"; break;
    case Role::Value: name = "value"; break;
    }
    // A plain QWidget does not paint a style sheet background unless this attribute is set, so a
    // page or panel would stay without its colour. Giving the widget another role later does not
    // take the attribute away.
    if (role == Role::Page || role == Role::Panel || role == Role::Divider)
        widget->setAttribute(Qt::WA_StyledBackground);
    setLook(widget, "role", name);
}

// Draws filled strips instead of a pen outline, so the frame stays wholly inside the cell and
// neighbouring cells do not paint over it. Middle cells get just the top and bottom strips, which
// join up along the row; in a table of one column both flags are true and the cell gets all four
// sides.
void paintRowFrame(QPainter* painter, const QRect& cell, bool firstColumn, bool lastColumn)
{
    constexpr int width = 2;
    const QColor c = Brand::secondary;
    painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), width), c);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with top 0 and height
    // 30 it is 29, so the strip starts at 28 and covers rows 28 and 29. The right side below is
    // worked out the same way.
    painter->fillRect(QRect(cell.left(), cell.bottom() - width + 1, cell.width(), width), c);
    if (firstColumn)
        painter->fillRect(QRect(cell.left(), cell.top(), width, cell.height()), c);
    if (lastColumn)
        painter->fillRect(QRect(cell.right() - width + 1, cell.top(), width, cell.height()), c);
}

// Filled has no word of its own: it clears the property, and the base QPushButton rule applies.
void setKind(QPushButton* button, ButtonKind kind)
{
    setLook(button, "kind", kind == ButtonKind::Outlined ? "outlined" : kind == ButtonKind::Text ? "text" : nullptr);
}

// Leaves the button alone when the look is already right, which spares a needless restyling. Only
// the look changes: the button stays enabled and its signals are untouched, so a click handler can
// ask hasBusyLook.
void setBusyLook(QPushButton* button, bool busy)
{
    if (hasBusyLook(button) != busy)
        setLook(button, "busy", busy ? "true" : nullptr);
}

// The property is itself the record of the state. A button never marked busy has no such property,
// which reads as an empty string and so as false.
bool hasBusyLook(const QPushButton* button)
{
    return button->property("busy").toString() == QLatin1String("true");
}

// The sheet's min-height leaves out border and padding: Medium is 44 + 2 + 2 = 48 pixels, Large 46
// + 2 + 2 = 50. Normal clears the property. The height rules stand after the kind rules, so they
// also override the lower min-height of a text button.
void setButtonHeight(QPushButton* button, ButtonHeight height)
{
    // Heights count the 2-pixel border that every button keeps for its focus mark.
    setLook(button, "heightClass",
            height == ButtonHeight::Large ? "large" : height == ButtonHeight::Medium ? "medium" : nullptr);
}
