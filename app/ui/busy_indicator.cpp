/*
 * Draws a three-quarter arc that a timer turns: showing the widget starts the timer, hiding it
 * stops it, and each tick moves the angle and requests a repaint.
 */
#include "ui/busy_indicator.h"

#include <QPainter>
#include <QTimer>

BusyIndicator::BusyIndicator(QWidget* parent, int size, QColor color)
    : QWidget(parent)
    , m_size(size)
    , m_color(color)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("busy"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Steps of 8 degrees every 16 ms make a full turn in 45 ticks, about 0.72 s.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

QSize BusyIndicator::sizeHint() const
{
    return {m_size, m_size};
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_color.isValid() ? m_color : palette().color(QPalette::Highlight);
    const qreal pen = qMax(2.0, m_size / 9.0);
    // Inset by a full pen width so the stroke, centred on the arc, is not clipped.
    QRectF r(pen, pen, m_size - 2 * pen, m_size - 2 * pen);
    r.moveCenter(QRectF(rect()).center());
    p.setPen(QPen(c, pen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}
