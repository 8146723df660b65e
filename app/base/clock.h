#pragma once

#include <QDate>
#include <QDateTime>
#include <QtGlobal>
#include <optional>

// "Now" and "today" for every default period, date rule and time stamp; tests fix them.
namespace Clock {
QDateTime now();
QDate today();
// Whole microseconds since 1970-01-01T00:00Z. The running clock never gives the same
// value twice in one process, so time stamps taken together still differ.
qint64 nowMicros();
// Fixes now (and nowMicros at its millisecond); nothing returns to the running clock.
void setNowForTests(std::optional<QDateTime> now);
// Fixes nowMicros (and now at the millisecond it falls in); nothing returns to the
// running clock.
void setNowMicrosForTests(std::optional<qint64> micros);
} // namespace Clock
