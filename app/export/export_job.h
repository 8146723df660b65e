#pragma once

#include "export/export_document.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

// The result of writing an export file.
struct ExportOutcome {
    bool written = false;   // the whole file is in place
    bool cancelled = false; // the user stopped it; the file on disk is as it was
    QString error;          // why it failed, in the system's words (empty otherwise)
};

// Writes `document` as `format` to `path` in slices, giving the event loop a turn
// between slices, so that the window keeps working through a long table. The file is
// written beside its final place and moved over it only when complete, so that a
// failure or a cancel never leaves half a file (or destroys the one there before).
// `progress` is updated as rows are written; `cancelled` in it stops the write.
QCoro::Task<ExportOutcome> writeExport(ExportFormat format, ExportDocument document, QString path,
                                       std::shared_ptr<ExportProgress> progress);
