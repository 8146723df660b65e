#include "export/pdf_writer.h"

#include <QIODevice>

// First cut: no drawing yet.
struct PdfWriter::Parts {
    const ExportTable& table;
    QIODevice* device;
    qsizetype written = 0;
};

PdfWriter::PdfWriter(const ExportTable& table, QIODevice* device) : d(new Parts{table, device}) {}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::writeSome(qsizetype rows)
{
    d->written = std::min(d->table.rowCount, d->written + rows);
    return d->written < d->table.rowCount;
}

qsizetype PdfWriter::written() const
{
    return d->written;
}
