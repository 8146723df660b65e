// financialMoney against a slow reference that follows the amount rule step by step
// (remove white space; with a comma drop the points and make the comma the mark; match
// [+-]?\d+(\.\d{1,4})?; at most money::maxWholeDigits whole digits after the leading
// zeros; whole part times 10000 plus the padded fraction). The input is
// the amount text as UTF-8. Both must give the same value or both must refuse; an
// accepted value must read back from its subtotal text and from its display in cents.

#include "finance/current_account_rows.h"
#include "finance/money.h"

#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void differ(const QString& text, const char* what)
{
    std::fprintf(stderr, "financialMoney differs from the reference (%s) for \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

std::optional<Money> reference(const QString& given)
{
    QString text;
    for (const QChar c : given)
        if (!c.isSpace())
            text += c;
    if (text.isEmpty())
        return Money(0);
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression amount(QStringLiteral("^[+-]?\\d+(\\.\\d{1,4})?$"));
    if (!amount.match(text).hasMatch())
        return std::nullopt;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == QLatin1Char('0'))
        ++zeros;
    if (whole.size() - zeros > money::maxWholeDigits)
        return std::nullopt;
    const QString fraction = text.section(QLatin1Char('.'), 1, 1).leftJustified(4, QLatin1Char('0'));
    Money value = 0;
    for (const QChar c : whole + fraction)
        value = value * 10 + (c.unicode() - u'0');
    return negative ? Money(-value) : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Money> expected = reference(text);
    std::optional<Money> got;
    try {
        got = financialMoney(QStringView(text));
    } catch (const MoneyFormatError& e) {
        if (e.source() != text)
            differ(text, "the error names another text");
    }
    if (got.has_value() != expected.has_value())
        differ(text, got ? "accepted, the reference refuses" : "refused, the reference accepts");
    if (!got)
        return 0;
    if (*got != *expected)
        differ(text, "another value");
    if (financialMoney(QStringView(subtotalText(*got))) != *got)
        differ(text, "the subtotal text reads back as another value");
    // The display in cents, read back, is the value rounded half away from zero.
    const QString shown = financialAmount(text, QStringLiteral("GB"));
    const Money magnitude = boost::multiprecision::abs(*got);
    const Money cents = (magnitude + 50) / 100;
    const Money back = shown.isEmpty() ? Money(0) : financialMoney(QString(shown).remove(QLatin1Char(',')));
    if (back != (*got < 0 ? -cents : cents) * 100)
        differ(text, "the displayed amount");
    return 0;
}
