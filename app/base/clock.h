#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

// "Now" and "today" for every default period and date rule; tests fix them.
namespace Clock {
QDateTime now();
QDate today();
void setNowForTests(std::optional<QDateTime> now);
} // namespace Clock
