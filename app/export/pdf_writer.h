#pragma once

#include "export/export_document.h"

#include <QString>
#include <memory>

class QIODevice;

// A table as a PDF document on A4 (QPdfWriter, no print dialog): the title and the
// detail lines (company, period, address filter) on top of the first page, the table
// with its column titles repeated at the top of every page, emphasised rows in bold,
// the totals row at the end, and "page n of m" at the foot of every page, all in the
// table's language. Amounts and numbers are shown as the screen shows them (the
// language's decimal mark and grouping). Written in steps: each call to writeSome()
// lays out and draws about `rows` rows, so that the window keeps working between steps.
class PdfWriter {
public:
    PdfWriter(const ExportTable& table, QIODevice* device);
    ~PdfWriter();
    // Draws up to `rows` more rows; false when the whole document is written.
    bool writeSome(qsizetype rows);
    // Rows drawn so far.
    qsizetype written() const;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
