/*
 * Draws each menu icon from strokes and dots in a 24-unit square whose y axis points down, and
 * turns it into a QIcon. menuIcon passes drawGlyph on as a callback to the shared icon painter, so
 * the glyphs choose no stroke of their own: they use the pen they are given, and dots are filled
 * with that pen's colour.
 */
#include "ui/menu_icons.h"

#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Angles run counterclockwise from the right, as in QPainter's arcs; the sine is subtracted
// because y grows downwards. Around (12, 12) with radius 9.4, 90 degrees gives (12, 2.6).
QPointF polar(QPointF centre, qreal radius, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return {centre.x() + radius * qCos(a), centre.y() - radius * qSin(a)};
}

void dot(QPainter& p, QPointF centre, qreal radius)
{
    // Taken before setPen(Qt::NoPen), which replaces the pen and its colour.
    const QColor colour = p.pen().color();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Draws `kind` into the 24 x 24 unit square at the origin with the current pen.
void drawGlyph(QPainter& p, MenuIcon kind)
{
    switch (kind) {
    case MenuIcon::House: {
        p.drawPolyline(QPolygonF({{3, 11.5}, {12, 3.8}, {21, 11.5}}));
        p.drawPolyline(QPolygonF({{5.5, 9.6}, {5.5, 20.2}, {18.5, 20.2}, {18.5, 9.6}}));
        p.drawPolyline(QPolygonF({{10, 20.2}, {10, 14.5}, {14, 14.5}, {14, 20.2}}));
        break;
    }
    case MenuIcon::Lorry: {
        // Cargo box and cab, with the bottom line broken by the wheels.
        p.drawPolyline(QPolygonF({{4.3, 16.5}, {2.5, 16.5}, {2.5, 6}, {14, 6}, {14, 16.5}, {8.7, 16.5}}));
        p.drawPolyline(QPolygonF({{14, 9.5}, {18, 9.5}, {21.5, 13}, {21.5, 16.5}, {19.2, 16.5}}));
        p.drawLine(QPointF(14, 16.5), QPointF(14.8, 16.5));
        // This wheel spans x 4.4 to 8.6, inside the gap from 4.3 to 8.7 left in the bottom line.
        p.drawEllipse(QPointF(6.5, 17), 2.1, 2.1);
        p.drawEllipse(QPointF(17, 17), 2.1, 2.1);
        break;
    }
    case MenuIcon::PlusCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case MenuIcon::Document:
        p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
        p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
        p.drawLine(QPointF(9, 12.5), QPointF(16, 12.5));
        p.drawLine(QPointF(9, 16.5), QPointF(16, 16.5));
        break;
    case MenuIcon::Calendar: {
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.8), QPointF(20.5, 9.8));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        for (const QPointF c : {QPointF(8, 13.5), QPointF(12, 13.5), QPointF(16, 13.5), QPointF(8, 17), QPointF(12, 17)})
            dot(p, c, 1.05);
        break;
    }
    case MenuIcon::History: {
        const QPointF c(13, 12);
        const qreal r = 8;
        // QPainter counts arcs in sixteenths of a degree, and a negative span runs clockwise: from
        // 190 degrees over the top to 250, leaving a gap of 60 degrees at the lower left. The
        // arrowhead sits at the arc's start, so both must use 190.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 190 * 16, -300 * 16);
        const QPointF tip = polar(c, r, 190);
        p.drawPolyline(QPolygonF({{tip.x() - 2.6, tip.y() - 2.6}, tip, {tip.x() + 2.6, tip.y() - 2.6}}));
        p.drawPolyline(QPolygonF({{13, 7.8}, {13, 12}, {16, 14}}));
        break;
    }
    case MenuIcon::Gear: {
        const QPointF c(12, 12);
        QPolygonF outline;
        for (int i = 0; i < 8; ++i) {
            // Each tooth adds four points around its middle: tooth 0 goes from -15 at the root to
            // -8.5 and 8.5 at the tip and back to 15. Tooth 1 starts at 30, and the edge from 15
            // to 30 forms the gap.
            const qreal a = i * 45.0;
            outline << polar(c, 6.9, a - 15) << polar(c, 9.4, a - 8.5) << polar(c, 9.4, a + 8.5) << polar(c, 6.9, a + 15);
        }
        p.drawPolygon(outline);
        p.drawEllipse(c, 2.9, 2.9);
        break;
    }
    case MenuIcon::Wallet:
        p.drawPolyline(QPolygonF({{5, 6.5}, {15.5, 3.5}, {16.5, 6.5}}));
        p.drawRoundedRect(QRectF(3, 6.5, 18, 14), 2.5, 2.5);
        p.drawRoundedRect(QRectF(14.5, 11, 6.5, 5), 1.5, 1.5);
        dot(p, QPointF(17.2, 13.5), 1);
        break;
    case MenuIcon::Receipt:
        p.drawPolygon(QPolygonF({{6, 2.8}, {18, 2.8}, {18, 21}, {16, 19.5}, {14, 21}, {12, 19.5}, {10, 21}, {8, 19.5}, {6, 21}}));
        p.drawLine(QPointF(9, 7.5), QPointF(15, 7.5));
        p.drawLine(QPointF(9, 11), QPointF(15, 11));
        p.drawLine(QPointF(9, 14.5), QPointF(13, 14.5));
        break;
    case MenuIcon::QuestionCircle: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9.3, 9.6);
        q.cubicTo(9.3, 6.3, 14.7, 6.3, 14.7, 9.6);
        // Starts where the first curve ends and stops at y 14.2, clear of the dot, whose top is at
        // 16.05.
        q.cubicTo(14.7, 11.6, 12, 11.8, 12, 14.2);
        p.drawPath(q);
        dot(p, QPointF(12, 17.2), 1.15);
        break;
    }
    case MenuIcon::CheckedList:
        for (const qreal y : {6.5, 12.0, 17.5}) {
            p.drawPolyline(QPolygonF({{3, y}, {4.8, y + 1.8}, {8.2, y - 1.8}}));
            p.drawLine(QPointF(11.5, y), QPointF(21, y));
        }
        break;
    case MenuIcon::SignOut:
        p.drawPolyline(QPolygonF({{12.5, 4}, {5, 4}, {5, 20}, {12.5, 20}}));
        p.drawLine(QPointF(10, 12), QPointF(20.5, 12));
        p.drawPolyline(QPolygonF({{16.8, 8.3}, {20.5, 12}, {16.8, 15.7}}));
        break;
    case MenuIcon::Magnifier:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        // The handle starts about 6.65 from the centre, just outside the circle's radius of 6.5.
        p.drawLine(QPointF(15.2, 15.2), QPointF(20.5, 20.5));
        break;
    }
}

} // namespace

QIcon menuIcon(MenuIcon kind, const QColor& colour)
{
    // `kind` is captured by value, so the callback does not depend on this call's parameters
    // staying alive.
    return Icons::painted([kind](QPainter& p) { drawGlyph(p, kind); }, colour, 1.8);
}
