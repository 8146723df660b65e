/*
 * Measures what table columns need, divides the available width among them, and draws a header
 * whose labels wrap. A Need gathers the largest one-line and two-line widths of the texts it is
 * given, and fit() turns a list of Needs into pixel widths. The header breaks its labels with the
 * same wrapped() that other callers can use, and what it reports as shown is what it paints.
 */
#include "ui/table_columns.h"

#include "ui/theme.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <algorithm>

namespace TableColumns {

QStringList wrapped(const QString& text, const QFont& font, int width, int lines)
{
    QStringList out;
    if (text.isEmpty() || width <= 0 || lines <= 0)
        return out;
    const QFontMetrics fm(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line takes all the text that is left, not just what the layout put on
        // it, so that the elision can tell whether something is cut. A rest that fits comes back
        // unchanged.
        if (out.size() == lines - 1) {
            out << fm.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int twoLineWidth(const QFontMetrics& fm, const QString& text)
{
    // With 10 px a character, "Date of birth" takes 130 on one line, 80 when broken after "Date"
    // and 70 when broken after "of", so the result is 71. A single word has no break and keeps its
    // full width.
    const QString t = text.simplified();
    int best = fm.horizontalAdvance(t);
    // Every break at a space: the wider of the two lines.
    for (qsizetype i = t.indexOf(u' '); i >= 0; i = t.indexOf(u' ', i + 1))
        best = std::min(best, std::max(fm.horizontalAdvance(t.left(i)), fm.horizontalAdvance(t.mid(i + 1))));
    // Ceiling of the fractional advance, and a pixel for the layout's rounding.
    return best + 1;
}

void Need::line(const QFontMetrics& fm, const QString& text, int beside)
{
    // The same width goes into both bounds, so a text that may not wrap also limits how narrow the
    // column can get.
    const int w = fm.horizontalAdvance(text) + 1 + beside + m_padding;
    m_wide = std::max(m_wide, w);
    m_narrow = std::max(m_narrow, w);
}

void Need::wraps(const QFontMetrics& fm, const QString& text, int beside)
{
    m_wide = std::max(m_wide, fm.horizontalAdvance(text.simplified()) + 1 + beside + m_padding);
    m_narrow = std::max(m_narrow, twoLineWidth(fm, text) + beside + m_padding);
}

void Need::fixed(int width)
{
    m_wide = std::max(m_wide, width + m_padding);
    m_narrow = std::max(m_narrow, width + m_padding);
}

Need Need::exactly(int width)
{
    Need n(0);
    n.m_wide = n.m_narrow = width;
    return n;
}

Need Need::spanning(int wide, int narrow)
{
    Need n(0);
    n.m_wide = wide;
    // Keeps narrow at or below wide; fit() takes the difference as a weight, which must not be
    // negative.
    n.m_narrow = std::min(narrow, wide);
    return n;
}

QList<int> fit(const QList<Need>& needs, const QList<int>& grow, int room)
{
    const qsizetype n = needs.size();
    QList<int> out(n, 0);
    qint64 wide = 0, narrow = 0;
    for (const Need& need : needs) {
        wide += need.wide();
        narrow += need.narrow();
    }
    // Shares `extra` by `weights`; the pixels that rounding leaves go to the last column
    // with a weight.
    const auto share = [&](qint64 extra, const QList<qint64>& weights) {
        // 64-bit sums and products keep extra * weight from overflowing. With extra 100 and
        // weights 1, 1, 1 each column gets 33, and the last one also gets the pixel left over, so
        // the widths add up to the room exactly.
        qint64 total = 0;
        qsizetype last = -1;
        for (qsizetype i = 0; i < n; ++i)
            if (weights[i] > 0) {
                total += weights[i];
                last = i;
            }
        // Also covers a list without a positive weight, where the division by total and the index
        // last would be invalid.
        if (total <= 0 || extra <= 0)
            return;
        qint64 given = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const qint64 part = extra * weights[i] / total;
            out[i] += int(part);
            given += part;
        }
        out[last] += int(extra - given);
    };
    if (wide <= room) {
        QList<qint64> weights(n, 0);
        bool anyGrows = false;
        for (qsizetype i = 0; i < n; ++i) {
            out[i] = needs[i].wide();
            // A grow list shorter than the needs counts as 0 for the columns it does not reach.
            weights[i] = i < grow.size() ? grow[i] : 0;
            anyGrows = anyGrows || weights[i] > 0;
        }
        if (!anyGrows)
            for (qsizetype i = 0; i < n; ++i)
                weights[i] = needs[i].wide();
        share(room - wide, weights);
        return out;
    }
    QList<qint64> lacking(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = needs[i].narrow();
        // Wide widths 200 and 100 with narrow ones 120 and 100 in a room of 260: the 40 px above
        // the narrow sum all go to the first column, which lacks 80, giving 160 and 100.
        lacking[i] = needs[i].wide() - needs[i].narrow();
    }
    if (narrow < room)
        share(room - narrow, lacking);
    return out;
}

WrappingHeader::WrappingHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHighlightSections(false);
    // A stretched last section would take the leftover room by itself, whatever width it was set
    // to.
    setStretchLastSection(false);
}

QFont WrappingHeader::labelFont() const
{
    return font();
}

QStringList WrappingHeader::shownLines(int logical) const
{
    if (!model())
        return {};
    const QString text = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
    return wrapped(text, labelFont(), sectionSize(logical) - 2 * padding, maxLines);
}

QSize WrappingHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Room for two lines is reserved even when every label fits on one, so the height does not
    // depend on the column widths.
    size.setHeight(std::max(size.height(), maxLines * QFontMetrics(labelFont()).lineSpacing() + 12));
    return size;
}

void WrappingHeader::paintSection(QPainter* p, const QRect& rect, int logical) const
{
    if (!rect.isValid())
        return;
    // The section's frame and background as the style draws them, without the label.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.text.clear();
    p->save();
    style()->drawControl(QStyle::CE_Header, &opt, p, this);
    p->restore();
    if (!model())
        return;
    const QVariant alignment = model()->headerData(logical, orientation(), Qt::TextAlignmentRole);
    // Only the horizontal part of the alignment is used; the block of lines is centred vertically
    // by hand below.
    const auto align = (alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment())
        & Qt::AlignHorizontal_Mask;
    const QFont f = labelFont();
    const QStringList lines = shownLines(logical);
    const int lineHeight = QFontMetrics(f).lineSpacing();
    const QRect area = rect.adjusted(padding, 0, -padding, 0);
    p->save();
    p->setFont(f);
    p->setPen(Brand::primary);
    // In a section 44 high with lines of 16, two lines start 6 px down and a single one 14 px
    // down.
    int y = area.top() + (area.height() - int(lines.size()) * lineHeight) / 2;
    for (const QString& line : lines) {
        p->drawText(QRect(area.left(), y, area.width(), lineHeight), int(align | Qt::AlignVCenter), line);
        y += lineHeight;
    }
    p->restore();
}

} // namespace TableColumns
