#include "export/ics_writer.h"

namespace {

// A TEXT value: backslash, semicolon and comma escaped, every line break as "\n".
QByteArray escaped(const QString& text)
{
    QByteArray out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size() + 8);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\r':
            if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// One content line, folded so that no line is longer than 75 octets (a continuation line
// begins with a space, which counts), never inside a UTF-8 sequence; ends in CRLF.
void appendLine(QByteArray& out, const QByteArray& line)
{
    constexpr qsizetype limit = 75;
    qsizetype start = 0;
    qsizetype room = limit;
    while (line.size() - start > room) {
        qsizetype end = start + room;
        while (end > start && (static_cast<unsigned char>(line.at(end)) & 0xC0) == 0x80)
            --end; // back to the first byte of the sequence the limit falls in
        out += line.mid(start, end - start);
        out += "\r\n ";
        start = end;
        room = limit - 1;
    }
    out += line.mid(start);
    out += "\r\n";
}

QByteArray dateOf(const QDate& day)
{
    return day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

} // namespace

QByteArray IcsWriter::toBytes(const ExportCalendar& calendar, const QDateTime& stamp)
{
    QByteArray out;
    const QByteArray dtstamp = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    appendLine(out, "BEGIN:VCALENDAR");
    appendLine(out, "VERSION:2.0");
    appendLine(out, "PRODID:-//Norvela//Fretora//EN");
    appendLine(out, "CALSCALE:GREGORIAN");
    appendLine(out, "METHOD:PUBLISH");
    if (!calendar.name.isEmpty())
        appendLine(out, "X-WR-CALNAME:" + escaped(calendar.name));
    for (const ExportEvent& event : calendar.events) {
        appendLine(out, "BEGIN:VEVENT");
        appendLine(out, "UID:" + escaped(event.uid));
        appendLine(out, "DTSTAMP:" + dtstamp);
        appendLine(out, "DTSTART;VALUE=DATE:" + dateOf(event.day));
        appendLine(out, "DTEND;VALUE=DATE:" + dateOf(event.day.addDays(1)));
        appendLine(out, "SUMMARY:" + escaped(event.summary));
        if (!event.description.isEmpty())
            appendLine(out, "DESCRIPTION:" + escaped(event.description));
        appendLine(out, "TRANSP:TRANSPARENT");
        appendLine(out, "END:VEVENT");
    }
    appendLine(out, "END:VCALENDAR");
    return out;
}
