#include "export/ics_writer.h"

// First cut: events without escaping or folding.
QByteArray IcsWriter::toBytes(const ExportCalendar& calendar, const QDateTime& stamp)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Norvela//Fretora//EN\r\n";
    for (const ExportEvent& event : calendar.events) {
        out += "BEGIN:VEVENT\r\nUID:" + event.uid.toUtf8() + "\r\nDTSTAMP:"
            + stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8()
            + "\r\nDTSTART;VALUE=DATE:" + event.day.toString(QStringLiteral("yyyyMMdd")).toUtf8()
            + "\r\nDTEND;VALUE=DATE:" + event.day.addDays(1).toString(QStringLiteral("yyyyMMdd")).toUtf8()
            + "\r\nSUMMARY:" + event.summary.toUtf8() + "\r\nEND:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}
