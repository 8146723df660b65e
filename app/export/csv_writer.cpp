/*
 * Turns a table into CSV bytes, one line at a time. The constructor fixes separator and decimal
 * mark from the table's language, and both stay the same for the title line and the rows. Titles
 * and text cells pass through appendField, which guards and quotes them, while valid numbers
 * bypass it.
 */
#include "export/csv_writer.h"

#include "export/plain_number.h"
#include "texts/number_format.h"

// Keeps a reference to the table, not a copy, so the table must outlive the writer.
CsvWriter::CsvWriter(const ExportTable& table) : m_table(table)
{
    if (NumberFormat(table.language).symbols().decimalSeparator == QStringLiteral(",")) {
        m_separator = ';';
        m_decimal = QLatin1Char(',');
    }
}

namespace {

// A text that a spreadsheet would take for a formula begins with one of these.
bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t'
        || first == u'\r';
}

void appendField(QByteArray& out, QString text, char separator)
{
    if (looksLikeFormula(text))
        text.prepend(QLatin1Char('\''));
    const QByteArray bytes = text.toUtf8();
    if (bytes.contains(separator) || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        out += '"';
        // Going byte by byte is enough, since UTF-8 never uses ASCII values inside a longer
        // sequence. A quote is doubled: a"b becomes "a""b".
        for (char c : bytes) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    } else {
        out += bytes;
    }
}

} // namespace

QByteArray CsvWriter::head() const
{
    QByteArray out("\xEF\xBB\xBF");
    for (qsizetype c = 0; c < m_table.columns.size(); ++c) {
        if (c > 0)
            out += m_separator;
        appendField(out, m_table.columns.at(c).title, m_separator);
    }
    out += "\r\n";
    return out;
}

void CsvWriter::appendRow(QByteArray& out, qsizetype i) const
{
    const QStringList cells = m_table.row(i);
    for (qsizetype c = 0; c < m_table.columns.size(); ++c) {
        if (c > 0)
            out += m_separator;
        // A row with too few cells yields empty strings here, so its line still has one field per
        // column.
        const QString cell = cells.value(c);
        const ExportKind kind = m_table.columns.at(c).kind;
        if (kind == ExportKind::amount || kind == ExportKind::number) {
            if (PlainNumber::fractionDigits(cell) >= 0) {
                // A number is written as a number, in the decimal mark of the language;
                // an amount always with two decimals (a cent more is kept as given).
                QString number = kind == ExportKind::amount ? PlainNumber::withCents(cell) : cell;
                // With a decimal comma, "-3.5" becomes -3,5 unquoted, because the separator is
                // then ";". Its minus sign gets no apostrophe, unlike that of a text.
                out += number.replace(QLatin1Char('.'), m_decimal).toLatin1();
                continue;
            }
        }
        appendField(out, cell, m_separator);
    }
    out += "\r\n";
}

QByteArray CsvWriter::toBytes(const ExportTable& table)
{
    const CsvWriter writer(table);
    QByteArray out = writer.head();
    for (qsizetype i = 0; i < table.rowCount; ++i)
        writer.appendRow(out, i);
    return out;
}
