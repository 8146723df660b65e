#include "ui/icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace Icons {
namespace {

// All paths are drawn on a 24 x 24 grid.
void draw(QPainter& p, Kind kind)
{
    QPainterPath path;
    switch (kind) {
    case Kind::Back:
        path.moveTo(20, 12);
        path.lineTo(4.5, 12);
        path.moveTo(11, 5);
        path.lineTo(4, 12);
        path.lineTo(11, 19);
        break;
    case Kind::Menu:
        for (qreal y : {6.0, 12.0, 18.0}) {
            path.moveTo(3.5, y);
            path.lineTo(20.5, y);
        }
        break;
    case Kind::Close:
        path.moveTo(6, 6);
        path.lineTo(18, 18);
        path.moveTo(18, 6);
        path.lineTo(6, 18);
        break;
    case Kind::Check:
        path.moveTo(4.5, 12.5);
        path.lineTo(9.5, 17.5);
        path.lineTo(19.5, 6.5);
        break;
    case Kind::Settings: {
        // A gear: eight teeth around a ring.
        QPainterPath gear;
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal step = M_PI / teeth;
            const qreal a0 = i * step - step / 2, a1 = a0 + step;
            const qreal r = (i % 2 == 0) ? 9.5 : 7.2;
            QPointF from(12 + r * std::cos(a0), 12 + r * std::sin(a0));
            QPointF to(12 + r * std::cos(a1), 12 + r * std::sin(a1));
            if (i == 0)
                gear.moveTo(from);
            else
                gear.lineTo(from);
            gear.lineTo(to);
        }
        gear.closeSubpath();
        path.addPath(gear);
        path.addEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case Kind::Person:
        path.addEllipse(QPointF(12, 8), 4, 4);
        path.moveTo(4.5, 20.5);
        path.cubicTo(4.5, 15, 8, 13.8, 12, 13.8);
        path.cubicTo(16, 13.8, 19.5, 15, 19.5, 20.5);
        break;
    case Kind::Lock:
        path.addRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        path.moveTo(8, 10.5);
        path.lineTo(8, 7.5);
        path.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        path.lineTo(16, 10.5);
        break;
    case Kind::Eye:
    case Kind::EyeOff:
        path.moveTo(2.5, 12);
        path.quadTo(12, 2, 21.5, 12);
        path.quadTo(12, 22, 2.5, 12);
        path.addEllipse(QPointF(12, 12), 3, 3);
        if (kind == Kind::EyeOff) {
            path.moveTo(4, 4);
            path.lineTo(20, 20);
        }
        break;
    case Kind::Fingerprint:
        for (int i = 0; i < 4; ++i) {
            const qreal r = 2.5 + i * 2.5;
            path.arcMoveTo(QRectF(12 - r, 13 - r, 2 * r, 2 * r), 200 - i * 5);
            path.arcTo(QRectF(12 - r, 13 - r, 2 * r, 2 * r), 200 - i * 5, -(220 - i * 10));
        }
        path.moveTo(12, 13);
        path.lineTo(12, 20);
        break;
    case Kind::Logout:
        path.moveTo(13, 4);
        path.lineTo(5, 4);
        path.lineTo(5, 20);
        path.lineTo(13, 20);
        path.moveTo(10, 12);
        path.lineTo(21, 12);
        path.moveTo(17, 8);
        path.lineTo(21, 12);
        path.lineTo(17, 16);
        break;
    case Kind::Help:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(9.3, 9.5);
        path.cubicTo(9.3, 6.5, 14.7, 6.5, 14.7, 9.5);
        path.cubicTo(14.7, 11.5, 12, 11.5, 12, 14);
        path.moveTo(12, 17);
        path.lineTo(12, 17.2);
        break;
    case Kind::Info:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(12, 11);
        path.lineTo(12, 17);
        path.moveTo(12, 7.5);
        path.lineTo(12, 7.7);
        break;
    case Kind::Calendar:
        path.addRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        path.moveTo(3.5, 10);
        path.lineTo(20.5, 10);
        path.moveTo(8, 3);
        path.lineTo(8, 7);
        path.moveTo(16, 3);
        path.lineTo(16, 7);
        break;
    case Kind::Update:
        path.arcMoveTo(QRectF(4, 4, 16, 16), 60);
        path.arcTo(QRectF(4, 4, 16, 16), 60, 260);
        path.moveTo(16, 3.5);
        path.lineTo(16.2, 5.3);
        path.lineTo(14.2, 5.8);
        path.moveTo(12, 8);
        path.lineTo(12, 12);
        path.lineTo(15, 14);
        break;
    case Kind::Login:
        path.moveTo(11, 4);
        path.lineTo(19, 4);
        path.lineTo(19, 20);
        path.lineTo(11, 20);
        path.moveTo(3, 12);
        path.lineTo(14, 12);
        path.moveTo(10, 8);
        path.lineTo(14, 12);
        path.lineTo(10, 16);
        break;
    case Kind::Chevron:
        path.moveTo(9, 5);
        path.lineTo(16, 12);
        path.lineTo(9, 19);
        break;
    case Kind::Language:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.addEllipse(QRectF(8, 3, 8, 18));
        path.moveTo(3, 12);
        path.lineTo(21, 12);
        break;
    }
    p.drawPath(path);
}

class Engine : public QIconEngine {
public:
    Engine(std::function<void(QPainter&)> draw, QColor color, qreal penWidth)
        : m_draw(std::move(draw))
        , m_color(color)
        , m_penWidth(penWidth)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal side = qMin(rect.width(), rect.height());
        if (side <= 0)
            return;
        QColor c = m_color.isValid() ? m_color : QGuiApplication::palette().color(QPalette::WindowText);
        if (mode == QIcon::Disabled)
            c.setAlphaF(0.38);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 24.0, side / 24.0);
        painter->setPen(QPen(c, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        m_draw(*painter);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new Engine(m_draw, m_color, m_penWidth); }

private:
    std::function<void(QPainter&)> m_draw;
    QColor m_color;
    qreal m_penWidth;
};

} // namespace

QIcon painted(std::function<void(QPainter&)> draw, const QColor& color, qreal penWidth)
{
    return QIcon(new Engine(std::move(draw), color, penWidth));
}

QIcon icon(Kind kind, const QColor& color)
{
    return painted([kind](QPainter& p) { draw(p, kind); }, color, 2.0);
}

} // namespace Icons
