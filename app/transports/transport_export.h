#pragma once

#include "base/ordered_map.h"
#include "export/export_document.h"

#include <QString>

class TransportHistoryModel;

// What the transport history page hands over when the user exports: the listed rows as
// a table (the table's columns and values, the status, document and dates each in a
// column of their own, the quantity as a plain number) and the rows of the period as
// calendar events. Snapshots: copies of the rows, never the model.
namespace TransportExport {

// The listed rows of `model` in the model's headings (its language's texts).
ExportTable table(const TransportHistoryModel& model, const QString& language, const QString& title);

// One all-day event per row of the period (listed or not) on its loading day
// (Data_Origem). A row without a calendar date or without a number (Agenda) has none.
// `owner` tells whose freights these are (the session's company or entity) and makes
// the events' identifiers unique beyond one back office's numbers.
ExportCalendar calendar(const TransportHistoryModel& model, const QString& language, const QString& name,
                        const QString& owner);

// The identifier of a freight's event: the same for the same freight in every export,
// whatever the order of the rows or the time. Empty when the row has no number.
QString eventUid(const Row& row, const QString& owner);

// Whose the freights of a session are, for the event identifiers: its company
// (Empresa), else its entity (Entity).
QString owner(const Session& session);

} // namespace TransportExport
