#include "export/pdf_writer.h"

#include "base/language.h"
#include "export/plain_number.h"
#include "texts/export_texts.h"
#include "texts/number_format.h"

#include <QDate>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

namespace {

constexpr int kResolution = 300; // device units per inch

constexpr double mm(double millimetres)
{
    return millimetres * kResolution / 25.4;
}

// Rows whose cells are measured to choose the columns' widths, spread over the table.
constexpr qsizetype kSampledRows = 200;

const QColor kBand(0xE4, 0xEA, 0xF1);  // the column titles
const QColor kTint(0xF5, 0xF7, 0xFA);  // every second row
const QColor kRule(0x8A, 0x94, 0xA0);
const QColor kFaint(0x5A, 0x62, 0x6C); // the printed line and the foot

// DejaVu Sans has every letter of the interface languages and is embedded in the file;
// where it is not installed (Windows), Segoe UI and Arial have them too.
QFont dejaVu(double points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Segoe UI"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

struct Column {
    ExportKind kind = ExportKind::text;
    double x = 0;
    double width = 0;
    bool right() const { return kind == ExportKind::amount || kind == ExportKind::number; }
};

} // namespace

struct PdfWriter::Parts {
    Parts(const ExportTable& t, QIODevice* device)
        : table(t), writer(device), numbers(t.language), texts(t.language)
    {
    }

    const ExportTable& table;
    QPdfWriter writer;
    QPainter painter;
    NumberFormat numbers;
    ExportTexts texts;

    QFont font = dejaVu(8.5);
    QFont bold = dejaVu(8.5, true);
    QFont small = dejaVu(7.5);
    QFont titleFont = dejaVu(16, true);
    QFont detailFont = dejaVu(9.5);
    std::unique_ptr<QFontMetricsF> fontMetrics, boldMetrics;

    QList<Column> columns;
    double pageWidth = 0;  // the area inside the margins
    double pageHeight = 0;
    double line = 0;       // the height of a line of the table
    double padY = mm(1.2); // above and below a row's text
    double padX = mm(1.5); // left and right of a cell's text
    double bandHeight = 0; // the column titles
    double footHeight = 0; // the page number, at the foot of every page
    double headHeight = 0; // the title block of the first page
    double totalsHeight = 0;

    std::vector<quint8> lines; // the lines of each row (1 or 2)
    QList<qsizetype> pageStarts{0}; // the first row of each page
    double y = 0;                   // while measuring: where the next row goes
    qsizetype measured = 0;
    qsizetype drawn = 0;
    int page = 0;
    bool started = false;
    bool finished = false;
    bool failed = false;

    bool measuredAll() const { return measured == table.rowCount; }
    double bottom() const { return pageHeight - footHeight; }
    double rowHeight(int count) const { return count * line + 2 * padY; }
    const QFontMetricsF& metricsOf(bool emphasised) const { return emphasised ? *boldMetrics : *fontMetrics; }
    bool emphasised(qsizetype row) const { return table.emphasis && table.emphasis(row); }

    // A cell as the screen shows it: amounts and numbers in the language.
    QString shown(const QString& cell, ExportKind kind) const
    {
        if ((kind == ExportKind::amount || kind == ExportKind::number) && PlainNumber::fractionDigits(cell) >= 0)
            return numbers.quantity(kind == ExportKind::amount ? PlainNumber::withCents(cell) : cell);
        if (kind == ExportKind::text)
            return cell.trimmed();
        return cell;
    }

    // The text cell on at most two lines of `width`: broken after the last space that
    // fits (or at a line break of its own), the second line ending in an ellipsis when
    // the rest does not fit.
    static QStringList wrapped(QString text, const QFontMetricsF& metrics, double width)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const qsizetype newline = text.indexOf(u'\n');
        if (newline < 0 && metrics.horizontalAdvance(text) <= width)
            return {text};
        QString first = newline < 0 ? text : text.left(newline);
        QString rest;
        if (metrics.horizontalAdvance(first) <= width) {
            rest = text.mid(newline + 1);
        } else {
            // The longest beginning that fits, then back to the last space in it.
            qsizetype low = 0, high = first.size();
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (metrics.horizontalAdvance(first.left(mid)) <= width)
                    low = mid;
                else
                    high = mid - 1;
            }
            qsizetype cut = std::max<qsizetype>(low, 1);
            const qsizetype space = first.left(low + 1).lastIndexOf(u' ');
            if (space > 0)
                cut = space + 1;
            rest = text.mid(cut);
            first = first.left(cut);
        }
        rest = rest.simplified();
        if (rest.isEmpty())
            return {first.trimmed()};
        return {first.trimmed(), metrics.elidedText(rest, Qt::ElideRight, width)};
    }

    int linesOf(const QString& text, const QFontMetricsF& metrics, double width) const
    {
        return !text.contains(u'\n') && !text.contains(u'\r') && metrics.horizontalAdvance(text) <= width ? 1 : 2;
    }

    void chooseLayout();
    void measure(qsizetype count);
    void start();
    void drawHead();
    void drawBand(double top);
    void drawRow(qsizetype row, const QStringList& cells, double top, int count, bool emphasis, bool tint);
    void drawFoot();
    void newPage();
    void draw(qsizetype count);
    void finish();
};

// The columns' natural widths (their titles and a sample of their cells, a text at most
// 80 mm) choose the orientation; the width left over or missing goes to the texts.
void PdfWriter::Parts::chooseLayout()
{
    writer.setResolution(kResolution);
    QFontMetricsF measureBold(bold, &writer);
    QFontMetricsF measureFont(font, &writer);
    const qsizetype n = table.columns.size();
    QList<double> natural(n, 0.0);
    for (qsizetype c = 0; c < n; ++c)
        natural[c] = measureBold.horizontalAdvance(table.columns.at(c).title);
    // Any row may be bold; a number not sampled may have a digit more.
    auto take = [&](const QStringList& cells) {
        for (qsizetype c = 0; c < n; ++c) {
            const ExportKind kind = table.columns.at(c).kind;
            const QString text = shown(cells.value(c), kind);
            natural[c] = std::max(natural[c], kind == ExportKind::text
                                      ? std::min(measureFont.horizontalAdvance(text), mm(80))
                                      : measureBold.horizontalAdvance(text));
        }
    };
    const qsizetype samples = std::min(table.rowCount, kSampledRows);
    for (qsizetype s = 0; s < samples; ++s)
        take(table.row(s * table.rowCount / samples));
    if (!table.totals.isEmpty())
        take(table.totals);
    double sum = 0;
    for (qsizetype c = 0; c < n; ++c) {
        const ExportKind kind = table.columns.at(c).kind;
        if (kind == ExportKind::amount || kind == ExportKind::number)
            natural[c] += measureBold.horizontalAdvance(QStringLiteral("0"));
        natural[c] += 2 * padX;
        sum += natural[c];
    }

    const QMarginsF margins(15, 15, 15, 15);
    const bool landscape = sum > mm(210 - margins.left() - margins.right());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                                     QPageLayout::Millimeter));
    pageWidth = writer.width();
    pageHeight = writer.height();

    // The texts take the difference, in proportion to their widths; without texts, or
    // when the texts would fall under 15 mm, every column does.
    double texts = 0;
    int textColumns = 0;
    for (qsizetype c = 0; c < n; ++c) {
        if (table.columns.at(c).kind == ExportKind::text) {
            texts += natural[c];
            ++textColumns;
        }
    }
    const double difference = pageWidth - sum;
    const bool textsTake = textColumns > 0 && texts + difference >= mm(15) * textColumns;
    double x = 0;
    for (qsizetype c = 0; c < n; ++c) {
        Column column;
        column.kind = table.columns.at(c).kind;
        column.x = x;
        if (textsTake)
            column.width = column.kind == ExportKind::text ? natural[c] + difference * natural[c] / texts : natural[c];
        else
            column.width = natural[c] * pageWidth / sum;
        if (textsTake && column.kind == ExportKind::text && column.width < mm(15))
            column.width = mm(15);
        x += column.width;
        columns << column;
    }
    if (x > pageWidth + 0.5) { // texts at their least still too wide: all shrink
        const double scale = pageWidth / x;
        x = 0;
        for (Column& column : columns) {
            column.x = x;
            column.width *= scale;
            x += column.width;
        }
    }

    fontMetrics = std::make_unique<QFontMetricsF>(font, &writer);
    boldMetrics = std::make_unique<QFontMetricsF>(bold, &writer);
    line = boldMetrics->lineSpacing();
    bandHeight = line + 2 * padY;
    totalsHeight = line + 2 * padY + mm(0.6);
    footHeight = QFontMetricsF(small, &writer).lineSpacing() + mm(4);
    headHeight = QFontMetricsF(titleFont, &writer).lineSpacing() + mm(1.5)
        + table.details.size() * QFontMetricsF(detailFont, &writer).lineSpacing()
        + QFontMetricsF(small, &writer).lineSpacing() + mm(5);
    y = headHeight + bandHeight;
    lines.reserve(static_cast<size_t>(table.rowCount));
}

void PdfWriter::Parts::measure(qsizetype count)
{
    const qsizetype end = std::min(table.rowCount, measured + count);
    for (; measured < end; ++measured) {
        const QStringList cells = table.row(measured);
        const QFontMetricsF& metrics = metricsOf(emphasised(measured));
        int count = 1;
        for (qsizetype c = 0; c < columns.size() && count < 2; ++c)
            if (columns.at(c).kind == ExportKind::text)
                count = std::max(count, linesOf(cells.value(c).trimmed(), metrics, columns.at(c).width - 2 * padX));
        lines.push_back(static_cast<quint8>(count));
        const double height = rowHeight(count);
        if (y + height > bottom() && y > bandHeight + 0.5) { // a row never stands alone on a page
            pageStarts << measured;
            y = bandHeight;
        }
        y += height;
    }
    if (measuredAll()) {
        const double last = table.rowCount == 0 ? line + 2 * padY : (table.totals.isEmpty() ? 0 : totalsHeight);
        if (y + last > bottom() && y > bandHeight + 0.5)
            pageStarts << table.rowCount; // the totals on a page of their own
    }
}

void PdfWriter::Parts::start()
{
    started = true;
    writer.setCreator(QStringLiteral("Fretora"));
    writer.setTitle(table.title);
    if (!painter.begin(&writer)) {
        failed = true;
        return;
    }
    drawHead();
    drawBand(headHeight);
}

void PdfWriter::Parts::drawHead()
{
    double top = 0;
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    const QFontMetricsF title(titleFont, &writer);
    painter.drawText(QPointF(0, top + title.ascent()), title.elidedText(table.title, Qt::ElideRight, pageWidth));
    top += title.lineSpacing() + mm(1.5);
    painter.setFont(detailFont);
    const QFontMetricsF detail(detailFont, &writer);
    for (const QString& text : table.details) {
        painter.drawText(QPointF(0, top + detail.ascent()), detail.elidedText(text, Qt::ElideRight, pageWidth));
        top += detail.lineSpacing();
    }
    painter.setFont(small);
    painter.setPen(kFaint);
    // The day written as the tables of the program write dates.
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    painter.drawText(QPointF(0, top + QFontMetricsF(small, &writer).ascent()), texts[ExportText::printed].arg(day));
}

void PdfWriter::Parts::drawBand(double top)
{
    painter.fillRect(QRectF(0, top, pageWidth, bandHeight), kBand);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const Column& column = columns.at(c);
        const QString title = boldMetrics->elidedText(table.columns.at(c).title, Qt::ElideRight, column.width - 2 * padX);
        const double x = column.right() ? column.x + column.width - padX - boldMetrics->horizontalAdvance(title)
                                        : column.x + padX;
        painter.drawText(QPointF(x, top + padY + boldMetrics->ascent()), title);
    }
    painter.setPen(QPen(kRule, mm(0.2)));
    painter.drawLine(QPointF(0, top + bandHeight), QPointF(pageWidth, top + bandHeight));
}

void PdfWriter::Parts::drawRow(qsizetype row, const QStringList& cells, double top, int count, bool emphasis,
                               bool tint)
{
    if (tint)
        painter.fillRect(QRectF(0, top, pageWidth, rowHeight(count)), kTint);
    const QFontMetricsF& metrics = metricsOf(emphasis);
    painter.setFont(emphasis ? bold : font);
    painter.setPen(Qt::black);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const Column& column = columns.at(c);
        const double width = column.width - 2 * padX;
        const QString text = shown(cells.value(c), column.kind);
        if (text.isEmpty())
            continue;
        const double baseline0 = top + padY + metrics.ascent();
        if (column.kind != ExportKind::text) {
            // A date, amount or number is never cut: one wider than its column (one that
            // the sample of rows missed) is drawn narrower.
            const double advance = metrics.horizontalAdvance(text);
            if (advance <= width) {
                const double x = column.right() ? column.x + column.width - padX - advance : column.x + padX;
                painter.drawText(QPointF(x, baseline0), text);
            } else {
                painter.save();
                painter.translate(column.x + padX, baseline0);
                painter.scale(width / advance, 1);
                painter.drawText(QPointF(0, 0), text);
                painter.restore();
            }
            continue;
        }
        const QStringList parts = row < 0 || lines[static_cast<size_t>(row)] > 1
            ? wrapped(text, metrics, width)
            : QStringList{metrics.elidedText(text, Qt::ElideRight, width)};
        double baseline = baseline0;
        for (const QString& part : parts) {
            painter.drawText(QPointF(column.x + padX, baseline), part);
            baseline += line;
        }
    }
}

void PdfWriter::Parts::drawFoot()
{
    painter.setFont(small);
    painter.setPen(kFaint);
    const QFontMetricsF metrics(small, &writer);
    const double baseline = pageHeight - metrics.descent();
    const QString number = texts[ExportText::page].arg(page + 1).arg(pageStarts.size());
    const double numberWidth = metrics.horizontalAdvance(number);
    painter.drawText(QPointF(pageWidth - numberWidth, baseline), number);
    painter.drawText(QPointF(0, baseline),
                     metrics.elidedText(table.title, Qt::ElideRight, pageWidth - numberWidth - mm(5)));
}

void PdfWriter::Parts::newPage()
{
    drawFoot();
    writer.newPage();
    ++page;
    drawBand(0);
    y = bandHeight;
}

void PdfWriter::Parts::draw(qsizetype count)
{
    const qsizetype end = std::min(table.rowCount, drawn + count);
    for (; drawn < end; ++drawn) {
        if (page + 1 < pageStarts.size() && drawn == pageStarts.at(page + 1))
            newPage();
        const int rowLines = lines[static_cast<size_t>(drawn)];
        drawRow(drawn, table.row(drawn), y, rowLines, emphasised(drawn), drawn % 2 == 1);
        y += rowHeight(rowLines);
    }
}

void PdfWriter::Parts::finish()
{
    if (page + 1 < pageStarts.size())
        newPage();
    if (table.rowCount == 0) {
        painter.setFont(font);
        painter.setPen(kFaint);
        painter.drawText(QPointF(padX, y + padY + fontMetrics->ascent()), texts[ExportText::nothing]);
    } else if (!table.totals.isEmpty()) {
        painter.setPen(QPen(Qt::black, mm(0.3)));
        painter.drawLine(QPointF(0, y + mm(0.3)), QPointF(pageWidth, y + mm(0.3)));
        QStringList totals = table.totals;
        if (!totals.isEmpty() && totals.first().isEmpty())
            totals.first() = texts[ExportText::total];
        drawRow(-1, totals, y + mm(0.6), 1, true, false);
    }
    drawFoot();
    painter.end();
    finished = true;
}

PdfWriter::PdfWriter(const ExportTable& table, QIODevice* device) : d(new Parts(table, device))
{
    d->chooseLayout();
    // A table with no rows is measured at once.
    if (table.rowCount == 0)
        d->measure(0);
}

PdfWriter::~PdfWriter()
{
    if (d->painter.isActive())
        d->painter.end();
}

bool PdfWriter::writeSome(qsizetype rows)
{
    if (d->finished || d->failed)
        return false;
    if (!d->measuredAll()) {
        d->measure(rows);
        return true;
    }
    if (!d->started) {
        d->y = d->headHeight + d->bandHeight;
        d->start();
        if (d->failed)
            return false;
    }
    if (d->drawn < d->table.rowCount) {
        d->draw(rows);
        return true;
    }
    d->finish();
    return false;
}

qsizetype PdfWriter::written() const
{
    return d->drawn;
}

qint64 PdfWriter::steps() const
{
    return 2 * d->table.rowCount + 1;
}

qint64 PdfWriter::stepsDone() const
{
    return d->measured + d->drawn + (d->finished ? 1 : 0);
}

bool PdfWriter::failed() const
{
    return d->failed;
}

int PdfWriter::pageCount() const
{
    return static_cast<int>(d->pageStarts.size());
}
