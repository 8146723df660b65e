#pragma once

#include "export/export_document.h"

#include <QString>
#include <memory>

class QIODevice;

// A table as a PDF document on A4 (QPdfWriter, no print dialog): the title and the
// detail lines (company, period, address filter) on top of the first page with the day
// it was made, the table with its column titles on a tinted band repeated at the top of
// every page, emphasised rows in bold, the totals row at the end under a rule, and
// "page n of m" at the foot of every page, all in the table's language. The page turns
// to landscape when the columns need it. Amounts and numbers are shown as the screen
// shows them (the language's decimal mark, grouping and minus sign); a long text wraps to
// two lines and ends in an ellipsis. Letters of every interface language are in the
// embedded font (DejaVu Sans).
//
// Written in steps so that the window keeps working: the rows are first measured (to
// know the pages, so that every foot can say how many there are), then drawn; each call
// to writeSome() measures or draws up to `rows` rows, and the last one closes the file.
class PdfWriter {
public:
    PdfWriter(const ExportTable& table, QIODevice* device);
    ~PdfWriter();
    // Measures or draws up to `rows` more rows; false when the whole document is written
    // (or could not be: see failed()).
    bool writeSome(qsizetype rows);
    // Rows drawn so far.
    qsizetype written() const;
    // Steps of the whole write (each row measured, each row drawn, the close) and the
    // steps done, for a progress.
    qint64 steps() const;
    qint64 stepsDone() const;
    // The document could not be started on the device.
    bool failed() const;
    // Pages of the document; known once every row is measured.
    int pageCount() const;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
