#pragma once

#include "export/export_document.h"

#include <QByteArray>
#include <QDateTime>

// A calendar file (iCalendar, RFC 5545): one all-day VEVENT per event (DTSTART and
// DTEND as dates, the end the next day), its UID as given so that importing the file
// again updates the events instead of adding them twice. Texts are escaped and lines
// folded at 75 octets; lines end in CRLF. `stamp` is the DTSTAMP of every event (UTC).
namespace IcsWriter {
QByteArray toBytes(const ExportCalendar& calendar, const QDateTime& stamp);
}
