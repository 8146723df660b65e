/*
 * Draws the entries of the partner menu and runs the drawer that holds them in the narrow layout.
 * An entry's height, painting and tooltip all go through titleLines, so what is measured and what
 * is drawn follow one wrapping rule. The drawer places its panel when it is resized, paints the
 * scrim behind it and reports a wish to close through the callback given at construction; it does
 * not hide itself. Its Tab handling walks stops(), which is worked out anew for each step.
 */
#include "partner/partner_menu.h"

#include "ui/accessibility.h"
#include "ui/theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

const QColor& brand = Brand::primary;

constexpr int drawerMaxWidth = 280;

} // namespace

MenuEntry::MenuEntry(const QIcon& icon, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setIcon(icon);
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    // An entry of the menu's list, selected while it is the current section.
    setAccessibleRole(this, QAccessible::ListItem);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.93);
    setFont(f);
    // The checked title is semi-bold and so usually wider: it can be cut where the plain one fits,
    // which is why the tooltip follows the check.
    connect(this, &QAbstractButton::toggled, this, [this] { updateToolTip(); });
}

QSize MenuEntry::sizeHint() const
{
    // A width of 0 would wrap the title into a column one pixel wide, so 180 is measured instead.
    return {180, heightForWidth(width() > 0 ? width() : 180)};
}

QSize MenuEntry::minimumSizeHint() const
{
    return {96, 40};
}

int MenuEntry::heightForWidth(int width) const
{
    // Measured in the semi-bold face, so that the current entry keeps its height.
    const QFont bold = titleFont(true);
    const qsizetype lines = titleLines(bold, textWidth(width)).first.size();
    // With a line spacing of 17, one line needs 33 and gets the minimum of 40, while two lines
    // take 50.
    return qMax(40, int(lines) * QFontMetrics(bold).lineSpacing() + 16);
}

QPair<QStringList, bool> MenuEntry::shownTitle() const
{
    return titleLines(titleFont(isChecked()), textWidth(width()));
}

QFont MenuEntry::titleFont(bool current) const
{
    QFont f = font();
    if (current)
        f.setWeight(QFont::DemiBold);
    return f;
}

void MenuEntry::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void MenuEntry::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    // The menu's width is fixed by its panel; the height follows the lines at that width.
    const int needed = heightForWidth(width());
    // setFixedHeight brings another resize event; the height matches by then, which ends the
    // round.
    if (needed != height())
        setFixedHeight(needed);
    updateToolTip();
}

void MenuEntry::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(inset, 2, -inset, -2);
    QColor fill = Qt::transparent;
    if (isChecked())
        fill = Brand::tinted(brand, Brand::Tint::Strong);
    else if (isDown())
        fill = Brand::tinted(brand, Brand::Tint::Medium);
    else if (underMouse())
        fill = Brand::tinted(brand, Brand::Tint::Faint);
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(pill, 10, 10);
    }
    if (hasFocus()) {
        p.setPen(QPen(Brand::secondary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 10, 10);
    }
    const QRect iconRect(int(pill.left()) + iconLeft, (height() - iconSide) / 2, iconSide, iconSide);
    icon().paint(&p, iconRect);

    const QFont f = titleFont(isChecked());
    // Wrapped in the font that draws them, then centred as a block: two lines of 17 in a height of
    // 50 start at y = 8.
    const QStringList lines = titleLines(f, textWidth(width())).first;
    const QFontMetrics fm(f);
    int y = (height() - int(lines.size()) * fm.lineSpacing()) / 2;
    p.setFont(f);
    p.setPen(isChecked() ? brand : Brand::text);
    for (const QString& line : lines) {
        p.drawText(QRect(textLeft, y, textWidth(width()), fm.lineSpacing()), Qt::AlignVCenter | Qt::AlignLeading,
                   line);
        y += fm.lineSpacing();
    }
}

// textLeft is 6 + 6 + 20 + 10 = 42, so a width of 180 leaves 180 - 6 - 2 - 42 = 130. The lower
// bound of 1 keeps the wrapping width positive.
int MenuEntry::textWidth(int width)
{
    return qMax(1, width - inset - endGap - textLeft);
}

QPair<QStringList, bool> MenuEntry::titleLines(const QFont& font, int width) const
{
    const QString title = text();
    const QFontMetrics fm(font);
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool cut = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last line holds the rest; so does a line whose first word alone is too wide.
        if (lines.size() == maxLines - 1 || line.naturalTextWidth() > width) {
            // The rest of the whole title is elided, not this line alone; when it fits it passes
            // unchanged and cut stays false.
            const QString rest = title.mid(line.textStart()).trimmed();
            const QString shown = fm.elidedText(rest, Qt::ElideRight, width);
            cut = shown != rest;
            lines << shown;
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return {lines, cut};
}

void MenuEntry::updateToolTip()
{
    setToolTip(shownTitle().second ? text() : QString());
}

MenuDrawer::MenuDrawer(QWidget* parent, std::function<void()> dismiss)
    : QWidget(parent), m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("partner-drawer"));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("partner-drawer-panel"));
    setRole(m_panel, Role::Panel);
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(24);
    shadow->setOffset(2, 0);
    shadow->setColor(Brand::shadow);
    m_panel->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
}

// The focus chain is a ring, so the walk ends when it is back at the panel. Widgets elsewhere in
// the window are passed over, as are hidden and disabled ones.
QList<QWidget*> MenuDrawer::stops() const
{
    QList<QWidget*> out;
    // The entries need not follow the panel directly in the window's focus chain.
    for (QWidget* w = m_panel->nextInFocusChain(); w && w != m_panel; w = w->nextInFocusChain())
        if (m_panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_panel)
            && w->isEnabled())
            out << w;
    return out;
}

void MenuDrawer::resizeEvent(QResizeEvent*)
{
    // Where the width allows, at least 56 pixels of scrim stay free to click: a width of 320 gives
    // a panel of 264, and from 336 on it stays at 280.
    m_panel->setGeometry(0, 0, qMin(drawerMaxWidth, qMax(0, width() - 56)), height());
}

void MenuDrawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Brand::scrim);
}

void MenuDrawer::mousePressEvent(QMouseEvent* e)
{
    // Clicks on the panel that no child takes arrive here too and must not close the drawer.
    if (!m_panel->geometry().contains(e->position().toPoint()))
        m_dismiss();
}

void MenuDrawer::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        m_dismiss();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool MenuDrawer::focusNextPrevChild(bool next)
{
    const QList<QWidget*> all = stops();
    if (all.isEmpty())
        return false;
    // A focus outside the stops gives -1 and enters at the first stop, or at the last when going
    // back. Otherwise the step wraps: of three stops, going back from 0 gives (0 + 2) % 3 = 2.
    qsizetype at = all.indexOf(QApplication::focusWidget());
    at = at < 0 ? (next ? 0 : all.size() - 1) : (at + (next ? 1 : all.size() - 1)) % all.size();
    all[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
