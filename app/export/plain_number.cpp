/*
 * Checks a number text in one pass from left to right, and pads amounts to two decimals by the
 * digit count found.
 */
#include "export/plain_number.h"

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

qsizetype PlainNumber::fractionDigits(const QString& text)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype wholeStart = i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    // No whole digit: an empty text, "-" and ".5" all end here.
    if (i == wholeStart)
        return -1;
    if (i == text.size())
        return 0;
    if (text.at(i) != u'.')
        return -1;
    const qsizetype fractionStart = ++i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    // Refuses "12." and "1.5x".
    if (i != text.size() || i == fractionStart)
        return -1;
    return i - fractionStart;
}

QString PlainNumber::withCents(const QString& text)
{
    switch (fractionDigits(text)) {
    case 0: return text + QStringLiteral(".00");
    case 1: return text + QLatin1Char('0');
    // Takes -1 as well as two or more decimals, so "1.234" stays whole.
    default: return text;
    }
}
