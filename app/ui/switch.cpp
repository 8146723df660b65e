#include "ui/switch.h"

#include "ui/theme.h"

#include <QPainter>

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
    const qreal d = height() - 4;
    QRectF knob(on ? width() - d - 2 : 2, 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob.adjusted(1, 1, -1, -1));
}
