/*
 * Paints an on/off switch from its checked, enabled and focus state, and builds a settings row
 * around one. The row holds no on/off state of its own: a left click that ends on it is handed to
 * the switch as a click, so the state and its signals come from the button alone.
 */
#include "ui/switch.h"

#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    QRectF track(2, 4, width() - 4, height() - 8);
    QColor trackColor = on ? Brand::secondary : QColor(0xC5, 0xD0, 0xD9);
    if (!isEnabled())
        trackColor.setAlphaF(0.4);
    p.setPen(hasFocus() ? QPen(Brand::primary, 1.5) : Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // At the hinted 46 by 28 the knob is 24 wide and sits at x = 2 when off and at x = 46 - 24 - 2
    // = 20 when on.
    const qreal d = height() - 4;
    QRectF knob(on ? width() - d - 2 : 2, 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob.adjusted(1, 1, -1, -1));
}

SwitchRow::SwitchRow(const QIcon& icon, QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(14);
    auto* badge = new QLabel(this);
    badge->setFixedSize(24, 24);
    badge->setPixmap(icon.pixmap(QSize(24, 24), devicePixelRatioF()));
    h->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    QFont f = m_title->font();
    f.setWeight(QFont::DemiBold);
    m_title->setFont(f);
    m_subtitle = new QLabel(this);
    setRole(m_subtitle, Role::Muted);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    h->addLayout(texts, 1);
    m_switch = new Switch(this);
    h->addWidget(m_switch, 0, Qt::AlignVCenter);
}

void SwitchRow::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_switch->setAccessibleName(title);
    m_switch->setAccessibleDescription(subtitle);
}

void SwitchRow::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press makes Qt send the matching release here too; presses of other
    // buttons pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A release off the row cancels the click, as on a button. click() toggles and emits as a real
    // click would.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_switch->isEnabled())
        m_switch->click();
}
