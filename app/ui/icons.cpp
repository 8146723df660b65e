/*
 * Draws the icons with painter calls instead of image files, so they stay sharp at whatever size
 * is asked for. An icon is a QIcon around an Engine, which holds a name, a colour and a drawing
 * function. When Qt asks for a picture, the engine picks the colour for the mode, maps a 24 x 24
 * unit square onto the target, sets the pen and runs the function. The shared name prefix lets
 * isOwn() tell these icons from others later.
 */
#include "ui/icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QtMath>
#include <functional>

namespace Icons {
namespace {

// In units of the 24 x 24 square, so strokes grow with the icon: at 48 px the scale is 2 and a
// line is 3.6 px wide.
constexpr qreal penWidth = 1.8;
// Both icon() and fileIcon() must start their names with this, because isOwn() tests nothing else.
const QString namePrefix = QStringLiteral("fretora-icon-");

// Angles run counter-clockwise from three o'clock, as in Qt's arcs. The sine is subtracted because
// y grows downwards: 90 degrees at radius 9.4 around (12, 12) gives (12, 2.6), above the centre.
QPointF polar(QPointF centre, qreal radius, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return {centre.x() + radius * qCos(a), centre.y() - radius * qSin(a)};
}

void dot(QPainter& p, QPointF centre, qreal radius)
{
    // Read before the pen is switched off, since the NoPen pen no longer carries the icon's
    // colour. The dot is filled because the engine leaves the brush empty.
    const QColor colour = p.pen().color();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Draws `kind` into the 24 x 24 unit square at the origin with the current pen.
void draw(QPainter& p, Kind kind)
{
    // Cases set neither pen nor brush themselves, so colour and line width come from the engine
    // alone. Coordinates should stay far enough inside 0 to 24 for half the pen width, 0.9, to fit
    // as well.
    switch (kind) {
    case Kind::Back:
        p.drawLine(QPointF(20, 12), QPointF(4.5, 12));
        p.drawPolyline(QPolygonF({{11, 5}, {4, 12}, {11, 19}}));
        break;
    case Kind::Menu:
        for (const qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(3.5, y), QPointF(20.5, y));
        break;
    case Kind::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Kind::Check:
        p.drawPolyline(QPolygonF({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}));
        break;
    case Kind::Chevron:
        p.drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
        break;
    case Kind::ChevronBack:
        p.drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
        break;
    case Kind::Person: {
        p.drawEllipse(QPointF(12, 8), 4, 4);
        QPainterPath body;
        body.moveTo(4.5, 20.5);
        body.cubicTo(4.5, 15, 8, 13.8, 12, 13.8);
        body.cubicTo(16, 13.8, 19.5, 15, 19.5, 20.5);
        p.drawPath(body);
        break;
    }
    case Kind::Lock: {
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        QPainterPath shackle;
        shackle.moveTo(8, 10.5);
        shackle.lineTo(8, 7.5);
        // Starts at the left, (8, 7.5), where the line above ended; the negative sweep goes
        // clockwise over the top to (16, 7.5).
        shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        shackle.lineTo(16, 10.5);
        p.drawPath(shackle);
        break;
    }
    case Kind::Eye:
    case Kind::EyeOff: {
        QPainterPath eye;
        eye.moveTo(2.5, 12);
        // A quadratic curve reaches only halfway to its control point: with ends at y 12 and
        // control at y 2 the lid peaks at y 7, and the lower one likewise at 17.
        eye.quadTo(12, 2, 21.5, 12);
        eye.quadTo(12, 22, 2.5, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (kind == Kind::EyeOff)
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    }
    case Kind::Fingerprint: {
        QPainterPath lines;
        // Four arcs around (12, 13) with radii 2.5, 5, 7.5 and 10. Each sweeps clockwise over the
        // top, the inner from 200 to -20 degrees, the outer from 185 to -5, so the ends draw
        // closer to the horizontal outwards.
        for (int i = 0; i < 4; ++i) {
            const qreal r = 2.5 + i * 2.5;
            const QRectF box(12 - r, 13 - r, 2 * r, 2 * r);
            // Begins a new subpath; without it arcTo would join each arc to the one before with a
            // line.
            lines.arcMoveTo(box, 200 - i * 5);
            lines.arcTo(box, 200 - i * 5, -(220 - i * 10));
        }
        lines.moveTo(12, 13);
        lines.lineTo(12, 20);
        p.drawPath(lines);
        break;
    }
    case Kind::Login:
        p.drawPolyline(QPolygonF({{11, 4}, {19, 4}, {19, 20}, {11, 20}}));
        p.drawLine(QPointF(3, 12), QPointF(14, 12));
        p.drawPolyline(QPolygonF({{10, 8}, {14, 12}, {10, 16}}));
        break;
    case Kind::Language:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case Kind::Update: {
        QPainterPath arrow;
        arrow.arcMoveTo(QRectF(4, 4, 16, 16), 60);
        // Runs counter-clockwise from 60 to 320 degrees, leaving a gap of 100 degrees at the
        // right.
        arrow.arcTo(QRectF(4, 4, 16, 16), 60, 260);
        p.drawPath(arrow);
        p.drawPolyline(QPolygonF({{16, 3.5}, {16.2, 5.3}, {14.2, 5.8}}));
        p.drawPolyline(QPolygonF({{12, 8}, {12, 12}, {15, 14}}));
        break;
    }
    case Kind::Info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        dot(p, QPointF(12, 7.6), 1.15);
        break;
    case Kind::House:
        p.drawPolyline(QPolygonF({{3, 11.5}, {12, 3.8}, {21, 11.5}}));
        p.drawPolyline(QPolygonF({{5.5, 9.6}, {5.5, 20.2}, {18.5, 20.2}, {18.5, 9.6}}));
        p.drawPolyline(QPolygonF({{10, 20.2}, {10, 14.5}, {14, 14.5}, {14, 20.2}}));
        break;
    case Kind::Lorry:
        // Cargo box and cab, with the bottom line broken by the wheels.
        p.drawPolyline(QPolygonF({{4.3, 16.5}, {2.5, 16.5}, {2.5, 6}, {14, 6}, {14, 16.5}, {8.7, 16.5}}));
        p.drawPolyline(QPolygonF({{14, 9.5}, {18, 9.5}, {21.5, 13}, {21.5, 16.5}, {19.2, 16.5}}));
        p.drawLine(QPointF(14, 16.5), QPointF(14.8, 16.5));
        // The wheels span x 4.4 to 8.6 and 14.9 to 19.1; the bottom lines above stop 0.1 short of
        // them on each side. Move a wheel and those end points must move too.
        p.drawEllipse(QPointF(6.5, 17), 2.1, 2.1);
        p.drawEllipse(QPointF(17, 17), 2.1, 2.1);
        break;
    case Kind::PlusCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case Kind::Document:
        p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
        p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
        p.drawLine(QPointF(9, 12.5), QPointF(16, 12.5));
        p.drawLine(QPointF(9, 16.5), QPointF(16, 16.5));
        break;
    case Kind::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.8), QPointF(20.5, 9.8));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        for (const QPointF c : {QPointF(8, 13.5), QPointF(12, 13.5), QPointF(16, 13.5), QPointF(8, 17), QPointF(12, 17)})
            dot(p, c, 1.05);
        break;
    case Kind::History: {
        const QPointF c(13, 12);
        const qreal r = 8;
        // drawArc counts in sixteenths of a degree, unlike QPainterPath. The arc goes clockwise
        // from 190 degrees through 300, which leaves 60 degrees open at the lower left.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 190 * 16, -300 * 16);
        // The arrowhead sits where the arc starts, about (5.1, 13.4), and points down, against the
        // direction in which the arc is drawn.
        const QPointF tip = polar(c, r, 190);
        p.drawPolyline(QPolygonF({{tip.x() - 2.6, tip.y() - 2.6}, tip, {tip.x() + 2.6, tip.y() - 2.6}}));
        p.drawPolyline(QPolygonF({{13, 7.8}, {13, 12}, {16, 14}}));
        break;
    }
    case Kind::Settings: {
        const QPointF c(12, 12);
        QPolygonF outline;
        // One tooth every 45 degrees, four points each: the foot at 15 degrees either side on
        // radius 6.9, the top at 8.5 degrees either side on radius 9.4. Tooth 0 ends at 15 degrees
        // and tooth 1 starts at 30, so the polygon's own edge forms the valley between them.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * 45.0;
            outline << polar(c, 6.9, a - 15) << polar(c, 9.4, a - 8.5) << polar(c, 9.4, a + 8.5)
                    << polar(c, 6.9, a + 15);
        }
        p.drawPolygon(outline);
        p.drawEllipse(c, 2.9, 2.9);
        break;
    }
    case Kind::Wallet:
        p.drawPolyline(QPolygonF({{5, 6.5}, {15.5, 3.5}, {16.5, 6.5}}));
        p.drawRoundedRect(QRectF(3, 6.5, 18, 14), 2.5, 2.5);
        p.drawRoundedRect(QRectF(14.5, 11, 6.5, 5), 1.5, 1.5);
        dot(p, QPointF(17.2, 13.5), 1);
        break;
    case Kind::Receipt:
        p.drawPolygon(QPolygonF(
            {{6, 2.8}, {18, 2.8}, {18, 21}, {16, 19.5}, {14, 21}, {12, 19.5}, {10, 21}, {8, 19.5}, {6, 21}}));
        p.drawLine(QPointF(9, 7.5), QPointF(15, 7.5));
        p.drawLine(QPointF(9, 11), QPointF(15, 11));
        p.drawLine(QPointF(9, 14.5), QPointF(13, 14.5));
        break;
    case Kind::Help: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9.3, 9.6);
        q.cubicTo(9.3, 6.3, 14.7, 6.3, 14.7, 9.6);
        q.cubicTo(14.7, 11.6, 12, 11.8, 12, 14.2);
        p.drawPath(q);
        dot(p, QPointF(12, 17.2), 1.15);
        break;
    }
    case Kind::CheckedList:
        for (const qreal y : {6.5, 12.0, 17.5}) {
            p.drawPolyline(QPolygonF({{3, y}, {4.8, y + 1.8}, {8.2, y - 1.8}}));
            p.drawLine(QPointF(11.5, y), QPointF(21, y));
        }
        break;
    case Kind::Logout:
        p.drawPolyline(QPolygonF({{12.5, 4}, {5, 4}, {5, 20}, {12.5, 20}}));
        p.drawLine(QPointF(10, 12), QPointF(20.5, 12));
        p.drawPolyline(QPolygonF({{16.8, 8.3}, {20.5, 12}, {16.8, 15.7}}));
        break;
    case Kind::Magnifier:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.drawLine(QPointF(15.2, 15.2), QPointF(20.5, 20.5));
        break;
    case Kind::Pencil:
        p.drawPolygon(QPolygonF({{4, 20}, {5, 15.5}, {15.5, 5}, {19, 8.5}, {8.5, 19}}));
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    case Kind::Trash:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({{9, 6.5}, {9.5, 3.5}, {14.5, 3.5}, {15, 6.5}}));
        p.drawPolyline(QPolygonF({{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case Kind::Refresh: {
        QPainterPath arrow;
        arrow.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 80);
        // Ends at 370, that is 10 degrees, so 70 degrees stay open at the upper right, where the
        // arrowhead goes.
        arrow.arcTo(QRectF(4.5, 4.5, 15, 15), 80, 290);
        p.drawPath(arrow);
        p.drawPolyline(QPolygonF({{14.5, 2.5}, {18, 5.6}, {14.2, 8.4}}));
        break;
    }
    case Kind::Export:
        p.drawLine(QPointF(12, 3.5), QPointF(12, 14.5));
        p.drawPolyline(QPolygonF({{7.5, 10}, {12, 14.5}, {16.5, 10}}));
        p.drawPolyline(QPolygonF({{4, 14}, {4, 20}, {20, 20}, {20, 14}}));
        break;
    }
}

// Holds no pixels: each request is drawn afresh from the function, which must draw within the 24 x
// 24 square and may rely on the pen and empty brush that paint() sets.
class Engine : public QIconEngine {
public:
    // `selectedInverse`: in the selected mode (a chosen row of a list) the icon takes the
    // palette's highlighted text colour, like the row's text.
    // `name`: what QIcon::name() reports, "fretora-icon-..." for every icon of the set.
    Engine(QString name, std::function<void(QPainter&)> drawing, QColor color, bool selectedInverse = false)
        : m_name(std::move(name))
        , m_draw(std::move(drawing))
        , m_color(color)
        , m_selectedInverse(selectedInverse)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The largest centred square keeps the proportions: in a 40 x 24 rectangle the side is 24
        // and the icon starts 8 px from the left.
        const qreal side = qMin(rect.width(), rect.height());
        if (side <= 0)
            return;
        // An invalid colour stands for the application's text colour, looked up at each paint so
        // that a changed palette is followed.
        QColor c = m_color.isValid() ? m_color : QGuiApplication::palette().color(QPalette::WindowText);
        if (mode == QIcon::Selected && m_selectedInverse)
            c = QGuiApplication::palette().color(QPalette::HighlightedText);
        // Applied last, to whichever colour was chosen; it replaces that colour's own alpha rather
        // than multiplying it.
        if (mode == QIcon::Disabled)
            c.setAlphaF(0.38);
        // The painter may be the caller's, so the transform, the pen and also a font set by the
        // drawing are undone by the restore below.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Moved before scaling, so the offset counts in the target's units and not in icon units.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 24.0, side / 24.0);
        painter->setPen(QPen(c, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Closed shapes stay outlines, whatever brush the caller had set.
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
        // The pixmap has size times scale real pixels, while the ratio set next lets paint() work
        // in the unscaled size: 24 x 24 at scale 2 gives 48 x 48 pixels, drawn as a 24 x 24
        // rectangle.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined until filled, and the drawing covers only its
        // strokes.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // Drawings have no native size, so each requested size is granted as it is.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new Engine(m_name, m_draw, m_color, m_selectedInverse); }
    QString iconName() override { return m_name; }

private:
    QString m_name;
    std::function<void(QPainter&)> m_draw;
    QColor m_color;
    bool m_selectedInverse = false;
};

} // namespace

QList<Kind> allKinds()
{
    QList<Kind> kinds;
    // Relies on Back being the first kind, Export the last and the values between them having no
    // gaps. A kind added after Export is left out until this bound moves.
    for (int k = int(Kind::Back); k <= int(Kind::Export); ++k)
        kinds << Kind(k);
    return kinds;
}

QIcon icon(Kind kind, const QColor& color)
{
    // QIcon takes ownership of the engine. The kind is captured by value because the drawing runs
    // long after this call, and its number ends the name.
    return QIcon(new Engine(namePrefix + QString::number(int(kind)), [kind](QPainter& p) { draw(p, kind); }, color));
}

// Judges by the name alone, never the contents: "scans/Bill.PDF?v=2" loses the query, then the
// folder, and "pdf" gives Pdf. The query goes first, so that a slash inside it is not taken for a
// path separator.
FileKind fileKindOf(const QString& name)
{
    // The ending of the last path segment, without a query.
    const QString last = name.section(QLatin1Char('?'), 0, 0).trimmed().section(QLatin1Char('/'), -1);
    // The last dot counts, so "a.pdf.zip" is Other; so are a name without a dot and one that ends
    // in a dot.
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return FileKind::Other;
    const QString ending = last.mid(dot + 1).toLower();
    if (ending == QLatin1String("pdf"))
        return FileKind::Pdf;
    static const QStringList pictures = {QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("tif"),
                                         QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("heic")};
    return pictures.contains(ending) ? FileKind::Image : FileKind::Other;
}

// Unlike icon(), it asks the engine for the highlighted text colour in selected rows. The "file-"
// in the name keeps its numbers apart from those of icon().
QIcon fileIcon(FileKind kind, const QColor& color)
{
    return QIcon(new Engine(
        namePrefix + QStringLiteral("file-") + QString::number(int(kind)),
        [kind](QPainter& p) {
            if (kind == FileKind::Other) {
                draw(p, Kind::Document);
                return;
            }
            // The same page and folded corner as Kind::Document, without the text lines, to leave
            // room for the mark below.
            p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
            p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
            if (kind == FileKind::Pdf) {
                // The letters in the lower half of the page, bold enough to read at 20 px.
                QFont font = p.font();
                // Pixels here are icon units, scaled with the rest: in a 24 px icon the letters
                // are 7 px, in a 48 px one 14.
                font.setPixelSize(7);
                font.setBold(true);
                font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
                p.setFont(font);
                p.drawText(QRectF(5, 11, 15, 9), Qt::AlignCenter, QStringLiteral("PDF"));
                return;
            }
            // A picture: a sun above two hills.
            dot(p, QPointF(10, 10.5), 1.4);
            p.drawPolyline(QPolygonF({{6.5, 19}, {10.5, 14.5}, {13, 17}, {15, 15}, {18.5, 19}}));
        },
        color, true));
}

bool isOwn(const QIcon& icon)
{
    // A null icon has an empty name and gives false; file icons count as own, since their longer
    // prefix starts with this one.
    return icon.name().startsWith(namePrefix);
}

} // namespace Icons
