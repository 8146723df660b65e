#pragma once

#include "export/export_document.h"

#include <QByteArray>

// A table as a spreadsheet file (RFC 4180) that the spreadsheet programs users have
// open as it is meant: UTF-8 with a byte-order mark, CRLF line ends, the column titles
// first. In a language that writes decimals with a comma the separator is ";" and
// amounts and numbers take a decimal comma; otherwise "," and a point. Amounts are plain
// numbers with two decimals, dates yyyy-MM-dd. A field is quoted when it holds the
// separator, a quote or a line break. A text that a spreadsheet would run as a formula
// (it begins with "=", "+", "-", "@", a tab or a carriage return) is written with a
// leading apostrophe, so that it is shown as text and never evaluated.
class CsvWriter {
public:
    explicit CsvWriter(const ExportTable& table);
    // The byte-order mark and the title line.
    QByteArray head() const;
    // Row `i` of the table as one line, appended to `out`.
    void appendRow(QByteArray& out, qsizetype i) const;
    // The whole file (tests, small tables).
    static QByteArray toBytes(const ExportTable& table);

    char separator() const { return m_separator; }
    QChar decimalMark() const { return m_decimal; }

private:
    const ExportTable& m_table;
    char m_separator = ',';
    QChar m_decimal = QLatin1Char('.');
};
