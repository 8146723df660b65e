#pragma once

#include <QString>

// The numbers of amount and number cells as screens hand them over: an optional minus,
// digits, and an optional point followed by digits ("-1234.50", "12.5", "3").
namespace PlainNumber {
// The fraction digits of `text`, or -1 when it is not such a number.
qsizetype fractionDigits(const QString& text);
// An amount with at least two decimals ("3" gives "3.00", "1.5" gives "1.50"); a text
// that is not a plain number is returned as given.
QString withCents(const QString& text);
}
