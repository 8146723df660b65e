/*
 * Maps an export format to its file extension; a value outside the enum gives a null string.
 */
#include "export/export_document.h"

QString exportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::csv:
        return QStringLiteral("csv");
    case ExportFormat::pdf:
        return QStringLiteral("pdf");
    case ExportFormat::ics:
        return QStringLiteral("ics");
    }
    return {};
}
