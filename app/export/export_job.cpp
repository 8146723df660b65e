#include "export/export_job.h"

#include "export/csv_writer.h"
#include "export/ics_writer.h"
#include "export/pdf_writer.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QSaveFile>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// The time a slice may take before the event loop has its turn: well under a frame.
constexpr qint64 kSliceNs = 8'000'000;

// Writes in slices: `slice` does work until `clock` has run the budget and says whether
// more is left. Between slices the event loop turns (a zero timer: input and painting
// first); a cancel stops it with the file on disk as it was, a failure to write ends it.
// `close`, when given, lets the writer finish with the file before it is committed or
// dropped (a PDF writer that stops early still writes its end).
QCoro::Task<ExportOutcome> sliced(QSaveFile& file, ExportProgress& progress,
                                  std::function<bool(const QElapsedTimer&, QString& error)> slice,
                                  std::function<void()> close = {})
{
    QElapsedTimer clock;
    QString error;
    for (bool more = true; more;) {
        if (progress.cancelled)
            break;
        clock.start();
        more = slice(clock, error);
        if (error.isEmpty() && file.error() != QFileDevice::NoError)
            error = file.errorString();
        if (!error.isEmpty()) {
            if (close)
                close();
            file.cancelWriting();
            file.commit();
            co_return ExportOutcome{false, false, error};
        }
        if (more)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (close)
        close();
    if (progress.cancelled) {
        file.cancelWriting();
        file.commit(); // removes the unfinished file beside; the one in place stays
        co_return ExportOutcome{false, true, {}};
    }
    if (!file.commit())
        co_return ExportOutcome{false, false, file.errorString()};
    co_return ExportOutcome{true, false, {}};
}

bool overBudget(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() >= kSliceNs;
}

} // namespace

QCoro::Task<ExportOutcome> writeExport(ExportFormat format, ExportDocument document, QString path,
                                       std::shared_ptr<ExportProgress> progress)
{
    // A calendar is written as ICS, a table as CSV or PDF.
    Q_ASSERT((format == ExportFormat::ics) == std::holds_alternative<ExportCalendar>(document));
    if (!progress)
        progress = std::make_shared<ExportProgress>();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        co_return ExportOutcome{false, false, file.errorString()};

    if (const auto* calendar = std::get_if<ExportCalendar>(&document)) {
        // A calendar holds a month of events: one slice.
        progress->total = calendar->events.size();
        co_return co_await sliced(file, *progress, [&](const QElapsedTimer&, QString&) {
            file.write(IcsWriter::toBytes(*calendar, QDateTime::currentDateTimeUtc()));
            progress->done = progress->total;
            return false;
        });
    }

    const ExportTable& table = std::get<ExportTable>(document);
    if (format == ExportFormat::pdf) {
        auto writer = std::make_unique<PdfWriter>(table, &file);
        progress->total = writer->steps();
        co_return co_await sliced(
            file, *progress,
            [&](const QElapsedTimer& clock, QString& error) {
                bool more = true;
                while (more && !overBudget(clock))
                    more = writer->writeSome(4);
                progress->done = writer->stepsDone();
                if (writer->failed())
                    error = QStringLiteral("The PDF document could not be started.");
                return more;
            },
            [&] { writer.reset(); });
    }

    const CsvWriter writer(table);
    progress->total = table.rowCount;
    qsizetype next = -1; // the title line first
    QByteArray buffer;
    co_return co_await sliced(file, *progress, [&](const QElapsedTimer& clock, QString&) {
        buffer.clear();
        if (next < 0) {
            buffer = writer.head();
            next = 0;
        }
        while (next < table.rowCount) {
            writer.appendRow(buffer, next++);
            if (next % 16 == 0 && overBudget(clock))
                break;
        }
        file.write(buffer);
        progress->done = next;
        return next < table.rowCount;
    });
}
