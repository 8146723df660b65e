#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QCalendarWidget;

// A month calendar made for the keyboard and for screen readers: its month arrows become
// Tab stops named, with a tooltip, in `language` and drawn with the program's chevrons
// (not the style's stock arrows) and a focus ring; its grid of
// days is read as the weekdays' full names and each day's full date under the calendar's
// locale, followed by what `place` says of that day, when it says something. Called again
// when the language changes.
void makeCalendarAccessible(QCalendarWidget* calendar, const QString& language,
                            std::function<QString(QDate)> place = {});

// The date shown at `row`, `column` of the calendar's grid (row 0 holds the weekday names);
// invalid outside the days.
QDate calendarDateAt(const QCalendarWidget* calendar, int row, int column);

// What a screen reader says for that cell: a weekday's full name, or a day's full date and
// its place.
QString calendarCellName(const QCalendarWidget* calendar, int row, int column);
