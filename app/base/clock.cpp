#include "base/clock.h"

namespace {
std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> t;
    return t;
}
} // namespace

namespace Clock {
QDateTime now() { return fixedNow() ? *fixedNow() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setNowForTests(std::optional<QDateTime> t) { fixedNow() = std::move(t); }
} // namespace Clock
