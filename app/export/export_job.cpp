#include "export/export_job.h"

#include "export/csv_writer.h"
#include "export/ics_writer.h"
#include "export/pdf_writer.h"

#include <QSaveFile>

// First cut: the whole file at once.
QCoro::Task<ExportOutcome> writeExport(ExportFormat format, ExportDocument document, QString path,
                                       std::shared_ptr<ExportProgress> progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        co_return ExportOutcome{false, false, file.errorString()};
    if (const auto* table = std::get_if<ExportTable>(&document)) {
        progress->total = table->rowCount;
        if (format == ExportFormat::pdf) {
            PdfWriter writer(*table, &file);
            while (writer.writeSome(1000)) {
            }
        } else {
            file.write(CsvWriter::toBytes(*table));
        }
        progress->done = table->rowCount;
    } else if (const auto* calendar = std::get_if<ExportCalendar>(&document)) {
        file.write(IcsWriter::toBytes(*calendar, QDateTime::currentDateTimeUtc()));
    }
    if (!file.commit())
        co_return ExportOutcome{false, false, file.errorString()};
    co_return ExportOutcome{true, false, {}};
}
