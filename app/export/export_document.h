#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

// What a screen hands over when the user exports: a snapshot of what it shows, taken
// when the user asks (copies only, never a widget), written to a file afterwards while
// the window keeps working.

// The file kinds a screen can offer.
enum class ExportFormat { csv, pdf, ics };

// The file name extension of a format, without the dot ("csv", "pdf", "ics").
QString exportExtension(ExportFormat format);

// How a column's cells are written.
enum class ExportKind {
    text,   // as shown on screen
    date,   // "yyyy-MM-dd", or empty
    amount, // money: "-1234.50", a point and two decimals, never grouped; empty for none
    number, // a quantity or weight: "12.5", "-3", a point, never grouped; a cell that is
            // not a number is the text as given and is written as text
};

struct ExportColumn {
    QString title; // the column title in the user's language, as on screen
    ExportKind kind = ExportKind::text;
};

// A table: the rows a screen shows, in its order, in the columns it shows. The cells
// are made one row at a time by `row` so that a long table is never formatted twice
// in memory nor all at once; `row` reads only the copies it captured.
struct ExportTable {
    QString language;    // the interface language code ("PT", "GB", "FI", ...)
    QString title;       // the section as the screen names it ("Conta corrente")
    QStringList details; // lines under the title in a PDF: company, period, address filter
    QList<ExportColumn> columns;
    qsizetype rowCount = 0;
    std::function<QStringList(qsizetype)> row;      // the cells of row i, one per column
    std::function<bool(qsizetype)> emphasis;        // the row is drawn bold (PDF); may be empty
    QStringList totals; // a closing totals row for the PDF (one cell per column, the
                        // first cell its label); empty for none
};

// One all-day event of a calendar file.
struct ExportEvent {
    QString uid;         // the same for the same freight in every export
    QDate day;           // the day of the event
    QString summary;     // one line
    QString description; // may hold line breaks
};

struct ExportCalendar {
    QString language;
    QString name; // the calendar's name ("Agenda")
    QList<ExportEvent> events;
};

using ExportDocument = std::variant<ExportTable, ExportCalendar>;

// How far a write has come, shared between the writer and whoever shows the progress.
// `total` steps in all (rows or events), `done` of them written. Setting `cancelled`
// stops the write; the file on disk is then left as it was.
struct ExportProgress {
    qint64 done = 0;
    qint64 total = 0;
    bool cancelled = false;
};
