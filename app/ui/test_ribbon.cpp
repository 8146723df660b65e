#include "ui/test_ribbon.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Distance from the corner to the band's middle line. The text stays whole inside the
// square while this is at least half the text's width plus half its height.
constexpr qreal middle = 46;

} // namespace

TestRibbon::TestRibbon(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("test-ribbon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(side, side);
}

QFont TestRibbon::textFont() const
{
    // A point size, because pixel sizes are whole numbers: 10.2 px at this DPI.
    QFont f = font();
    f.setPointSizeF(textPixels * 72.0 / logicalDpiY());
    f.setWeight(QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return f;
}

QTransform TestRibbon::bandTransform() const
{
    // Origin in the top-end corner, x along the band, y away from the corner.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QTransform t;
    t.translate(rtl ? 0 : side, 0);
    t.rotate(rtl ? -45 : 45);
    return t;
}

QRectF TestRibbon::bandRect() const
{
    return {-2.0 * side, middle - band / 2, 4.0 * side, band};
}

QPolygonF TestRibbon::textArea() const
{
    const QFontMetricsF fm(textFont(), this);
    const qreal width = fm.horizontalAdvance(text());
    return bandTransform().map(QPolygonF(QRectF(-width / 2, middle - fm.height() / 2, width, fm.height())));
}

void TestRibbon::place()
{
    const QWidget* p = parentWidget();
    const bool rtl = p->layoutDirection() == Qt::RightToLeft;
    move(rtl ? 0 : p->width() - side, 0);
    raise();
}

void TestRibbon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(bandTransform());
    const QRectF r = bandRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawRect(r);
    p.setFont(textFont());
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text());
}
