/*
 * Reads the time from a shared fixed value when one is set and from the system clock otherwise;
 * both setters fill or clear its two fields together, so the date-time and the microseconds tell
 * the same moment to the millisecond.
 */
#include "base/clock.h"

#include <chrono>

namespace {
struct Fixed {
    std::optional<QDateTime> now;
    std::optional<qint64> micros;
};

Fixed& fixed()
{
    static Fixed f;
    return f;
}

qint64 runningMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

namespace Clock {
QDateTime now() { return fixed().now ? *fixed().now : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

qint64 nowMicros()
{
    if (fixed().micros)
        return *fixed().micros;
    // Everything runs on the interface thread; no lock is needed.
    static qint64 last = 0;
    // A clock that stands still or steps back still gives a larger value: last 1000 and a reading
    // of 998 give 1001.
    last = std::max(runningMicros(), last + 1);
    return last;
}

void setNowForTests(std::optional<QDateTime> t)
{
    fixed().micros = t ? std::optional<qint64>(t->toMSecsSinceEpoch() * 1000) : std::nullopt;
    fixed().now = std::move(t);
}

void setNowMicrosForTests(std::optional<qint64> micros)
{
    fixed().micros = micros;
    fixed().now = micros ? std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(*micros / 1000)) : std::nullopt;
}
} // namespace Clock
