/*
 * Turns a count of cents into display text. Both forms of cents() split off the last two digits
 * and hand the digits of the whole part to grouped(), which joins them with the language's
 * symbols. Amounts that fit 64 bits are written in a small buffer; larger ones go through a
 * decimal string.
 */
#include "finance/app_formats.h"

#include "texts/text_table.h"


AppFormats::AppFormats(const QString& language)
    : m_locale(texts::localeOf(language).name()), m_numbers(language)
{
}

QString AppFormats::grouped(QStringView digits, QStringView twoDigits, bool negative) const
{
    const NumberFormat::Symbols& symbols = m_numbers.symbols();
    QString out;
    out.reserve(digits.size() + digits.size() / 3 * symbols.groupingSeparator.size() + 8);
    if (negative)
        out += symbols.minusSign;
    m_numbers.appendGrouped(out, digits);
    out += symbols.decimalSeparator;
    out += twoDigits;
    return out;
}

QString AppFormats::cents(quint64 cents, bool negative) const
{
    // The largest quint64 has 20 digits, so 24 places are enough. They are filled from the end
    // backwards.
    char16_t whole[24];
    char16_t* end = whole + 24;
    char16_t* p = end;
    quint64 units = cents / 100;
    // Runs at least once, so that 5 cents still gets its "0" before the decimal separator.
    do {
        *--p = static_cast<char16_t>(u'0' + units % 10);
        units /= 10;
    } while (units != 0);
    const auto rest = static_cast<unsigned>(cents % 100);
    const char16_t two[2] = {static_cast<char16_t>(u'0' + rest / 10), static_cast<char16_t>(u'0' + rest % 10)};
    return grouped(QStringView(p, end - p), QStringView(two, 2), negative);
}

QString AppFormats::cents(const Money& cents, bool negative) const
{
    const Money magnitude = boost::multiprecision::abs(cents);
    if (magnitude <= std::numeric_limits<quint64>::max())
        return this->cents(static_cast<quint64>(magnitude), negative);
    const QString whole = QString::fromStdString(Money(magnitude / 100).str());
    const auto rest = static_cast<unsigned>(magnitude % 100);
    const char16_t two[2] = {static_cast<char16_t>(u'0' + rest / 10), static_cast<char16_t>(u'0' + rest % 10)};
    return grouped(whole, QStringView(two, 2), negative);
}
