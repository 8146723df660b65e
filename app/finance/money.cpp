/*
 * Reads amount texts into exact counts of ten-thousandths, adds them up without rounding and
 * writes totals back as text with four decimals. An amount goes through parse(), which yields a
 * Parsed holding either a 64-bit value or a cpp_int; Total takes these one by one, and
 * Total::text() prints the sum. The financialMoney() overloads end in the same parse() and widen
 * its result to Money. Ordinary values stay in 64-bit arithmetic throughout, and cpp_int comes in
 * only where an overflow check fails. A malformed text leaves through refuse() as an exception, so
 * no partial value is returned.
 */
#include "finance/money.h"

#include <array>
#include <limits>
#include <string>

// The message handed to the base is fixed and does not contain the amount; what was read is found
// only through source().
MoneyFormatError::MoneyFormatError(QString source)
    : FormatError(QStringLiteral("Valor monetário inválido na conta corrente")), m_source(std::move(source))
{
}

namespace money {
namespace {

// Decides which characters parse() skips wherever they stand, so "1 234,5" reads as 1234,5.
bool isSpace(char16_t c)
{
    // Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. ASCII is
    // settled here without a look into the Unicode tables, which pays because parse() asks this
    // for each character that is not a digit.
    if (c < 0x80)
        return c == u' ' || (c >= 9 && c <= 13);
    // Takes in the Unicode spaces, among them the no-break space U+00A0 and the narrow one U+202F,
    // which number formats of several languages put between thousands.
    return QChar(c).isSpace();
}

// Factor that brings a fraction to four decimals, indexed by the number of fraction digits read:
// "5" has one digit and becomes 5 * 1000 = 5000, "56" becomes 56 * 100 = 5600. Index 0 stands for
// no fraction; the fraction is 0 then, so its factor has no effect.
constexpr std::array<quint32, 5> kScale{10000, 1000, 100, 10, 1};

// Marked noreturn so that parse() can call it in the middle of a branch and the compiler knows
// that nothing after the call runs.
[[noreturn]] void refuse(QStringView text)
{
    // Copies the characters, because the view does not own them and the exception can outlive the
    // buffer it points to. The copy is the whole text as given, with spaces and separators.
    throw MoneyFormatError(text.toString());
}

// The whole part of an amount whose digits do not fit in 64 bits, read again from the
// text: the digits before the decimal mark, without their leading zeros.
Money bigWhole(QStringView text, bool comma)
{
    // Leading zeros have to go because cpp_int reads a digit string that starts with 0 as octal.
    // Signs, spaces and thousands points drop out as well, since only digits are appended; parse()
    // has already checked their places by the time this runs.
    std::string digits;
    // The decimal mark is chosen by the same comma flag as in parse(), so both read the same whole
    // part. With "1.234,5" the point is passed over and the comma ends the loop, leaving "1234".
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if ((comma && c == u',') || (!comma && c == u'.'))
            break;
        // A zero is dropped only while nothing has been collected: "00120" gives "120", keeping
        // its last zero.
        if (c >= u'0' && c <= u'9' && !(digits.empty() && c == u'0'))
            digits += static_cast<char>(c);
    }
    // An empty string is not a number to cpp_int, so a whole part made of zeros alone is answered
    // with 0 directly.
    return digits.empty() ? Money(0) : Money(digits);
}

} // namespace

// Makes one pass with a small state machine and leaves early through refuse(). For "1.234,56" the
// comma makes the point a separator: whole becomes 1234, fraction 56 with two digits, and the
// value is 1234 * 10000 + 5600 = 12345600. `wholeDigits` bounds the work on long texts, as the
// nineteenth significant digit already stops the default call. A caller reading a total back needs
// a larger limit, such as maxTotalDigits.
Parsed parse(QStringView text, int wholeDigits)
{
    // White space goes wherever it stands; with a comma in the text the points are
    // thousands separators and the comma is the decimal mark; without one the point is.
    // What is left must read [+-]?digits(.digits{1,4})?.
    const bool comma = text.contains(u',');
    // `start` means that no digit has been read, though a sign may have been; `whole` needs at
    // least one digit; `mark` means that the decimal mark was the last thing that counted;
    // `fraction` needs at least one digit after it. Only `whole` and `fraction` are valid places
    // to stop with a number.
    enum class State { start, whole, mark, fraction } state = State::start;
    bool sign = false;
    bool negative = false;
    bool overflow = false;
    quint64 whole = 0;
    int digits = 0; // of the whole part, from its first that is not a leading zero
    quint32 fraction = 0;
    int fractionDigits = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9') {
            const unsigned digit = c - u'0';
            if (state == State::start || state == State::whole) {
                state = State::whole;
                // Counts from the first digit that is not zero, so "000123" counts as three
                // digits. The first test lets later zeros count: in "100" the two zeros are digits
                // two and three. The state is already `whole` here, which makes "0,50" valid
                // although its count stays 0.
                if ((digits > 0 || digit != 0) && ++digits > wholeDigits)
                    refuse(text);
                // The builtins store the wrapped result even when they report an overflow, so
                // `whole` is meaningless once `overflow` is set and is not touched again. Up to 18
                // digits fit in 64 bits, so the default limit does not lead here; a limit such as
                // 28 can. Reading goes on after the overflow because the rest of the text must
                // still be checked.
                if (!overflow && (__builtin_mul_overflow(whole, 10u, &whole) ||
                                  __builtin_add_overflow(whole, digit, &whole)))
                    overflow = true;
            } else {
                // A fifth decimal is refused, not rounded, because it cannot be held exactly. This
                // also holds for a zero: "1,00000" is refused.
                if (fractionDigits == 4)
                    refuse(text);
                // At most four digits arrive here, so the value stays at 9999 or below and cannot
                // overflow 32 bits.
                fraction = fraction * 10 + digit;
                ++fractionDigits;
                state = State::fraction;
            }
        } else if (isSpace(c) || (comma && c == u'.')) {
            // The state stays as it was, so a skipped character may stand between digits, before
            // the sign or after the mark. With a comma in the text, the points are not checked for
            // groups of three: "1.2.34,5" reads as 1234,5.
            continue;
        } else if (c == u',' || c == u'.') {
            // A mark must follow a whole digit. This turns away ",5", and also a second mark, as
            // in "1,2,3" or "1.2.3", because the state is `fraction` by then.
            if (state != State::whole)
                refuse(text);
            state = State::mark;
        } else if ((c == u'+' || c == u'-') && state == State::start && !sign) {
            // One sign at most, and before the first digit: "- 5" is accepted, "--5" and "5-" are
            // refused. A sign leaves the state at `start`, which is why it has a flag of its own
            // for the check after the loop.
            sign = true;
            negative = c == u'-';
        } else {
            refuse(text);
        }
    }
    // Empty text and text of white space alone count as zero. A lone sign does not: it falls
    // through to the next check and is refused.
    if (state == State::start && !sign)
        return {};
    // Turns away a text that ends too early: "-" is still in `start` and "12," is still in `mark`.
    if (state != State::whole && state != State::fraction)
        refuse(text);

    // At most 9999, whatever the number of decimals: "7" in one digit gives 7000, "0007" in four
    // digits gives 7.
    const quint64 part = quint64(fraction) * kScale[static_cast<std::size_t>(fractionDigits)];
    quint64 magnitude = 0;
    // The order of the tests matters: `whole` may be used only when it did not overflow, and
    // `magnitude` only when both builtins succeeded. The last test keeps the magnitude at 2^63 - 1
    // or below, so 922337203685477,5807 is the largest amount held in 64 bits. With a minus sign,
    // the value -2^63 goes to cpp_int too, which keeps each small value negatable.
    if (!overflow && !__builtin_mul_overflow(whole, quint64(10000), &magnitude) &&
        !__builtin_add_overflow(magnitude, part, &magnitude) &&
        magnitude <= quint64(std::numeric_limits<qint64>::max())) {
        // The conversion and the negation below cannot overflow, because the magnitude is within
        // the positive range of qint64. "-0" gives plain 0.
        const auto value = static_cast<qint64>(magnitude);
        return {negative ? -value : value, nullptr};
    }
    // Reached when the value does not fit in 64 bits, which does not require `overflow`: eighteen
    // whole digits fit in `whole` but not after the multiplication by 10000. The product and the
    // sum are therefore made in cpp_int.
    Money big = (overflow ? bigWhole(text, comma) : Money(whole)) * 10000 + part;
    if (negative)
        big = -big;
    // `small` is left at 0 beside a big value, so readers must look at `big` first, as
    // Parsed::value() and Total do.
    return {0, std::make_unique<const Money>(std::move(big))};
}

// Empties the 64-bit part into the cpp_int part, leaving the sum of both unchanged. Callers use it
// when the next amount would overflow, then start m_small again with that amount: at 2^63 - 1,
// adding 1 leaves 2^63 - 1 in m_big and 1 in m_small. Once set, m_hasBig stays set, even if later
// amounts bring the total back within 64 bits.
void Total::spill()
{
    m_big += m_small;
    m_small = 0;
    m_hasBig = true;
}

// Adds to the cpp_int part only; m_small keeps what it had, since the value is the sum of both
// parts. The flag must be set, because value() and text() ignore m_big without it.
void Total::addBig(const Money& amount)
{
    m_big += amount;
    m_hasBig = true;
}

// Takes over from subtract() in two cases: the amount is a cpp_int, or the 64-bit difference would
// overflow. In the second case m_small still holds the old value, as subtract() writes its result
// to a local first.
void Total::subtractSlow(const Parsed& amount)
{
    if (amount.big) {
        addBig(-*amount.big);
        return;
    }
    // Must come before the assignment below, which would otherwise overwrite the sum so far. With
    // m_small at -(2^63 - 1) and 2 to subtract, m_big takes the old value and m_small becomes -2.
    spill();
    m_small = -amount.small; // |small| <= 2^63 - 1, so the negation fits
}

// Prints the same text whether or not the total has ever gone through cpp_int, because the Money
// overload hands values that fit in 64 bits back to the 64-bit one.
QString Total::text() const
{
    // The leading :: is needed: inside this namespace the name finds the qint64 overload and hides
    // the global one that takes Money.
    return m_hasBig ? ::subtotalText(m_big + m_small) : subtotalText(m_small);
}

// Writes the digits from right to left into a local buffer, so no length has to be known
// beforehand. The value 5 gives "0.0005" and -1250000 gives "-125.0000". The magnitude is taken in
// unsigned arithmetic because the smallest qint64 has no positive counterpart.
QString subtotalText(qint64 value)
{
    // The digits of the magnitude, at least five, with the point before the last four.
    quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    // The longest result takes 21 characters: 19 digits for 2^63, the point and the sign. No
    // terminating zero is written, so the length is passed on when the QString is made.
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    int count = 0;
    // Runs on past the last digit that is not zero until five are written, which gives small
    // values their zeros: four decimals and one digit before the point.
    while (magnitude != 0 || count < 5) {
        // Four digits stand to the right by now, so the point goes in before the fifth. The loop
        // reaches at least five digits, so the point is always written.
        if (count == 4)
            *--p = '.';
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++count;
    }
    // The sign is decided from the original value, since `magnitude` is 0 after the loop. It goes
    // in last because the text grows to the left.
    if (value < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

} // namespace money

// Widens the result to Money even when it fits in 64 bits. Code that adds up many rows can keep
// the Parsed and feed it to money::Total instead.
Money financialMoney(QStringView text)
{
    return money::parse(text).value();
}

// Without this overload a QString argument would be ambiguous, as it converts equally well to a
// view and to an optional.
Money financialMoney(const QString& text)
{
    // The explicit view picks the parsing overload; passing `text` itself would call this function
    // again without end.
    return financialMoney(QStringView(text));
}

// An absent amount counts as zero, the same as an empty text. The test comes first because an
// empty optional must not be dereferenced.
Money financialMoney(const std::optional<QString>& text)
{
    return text ? financialMoney(QStringView(*text)) : Money(0);
}

// Gives one format for both sizes of value: what fits in 64 bits goes to the digit loop above, the
// rest is built from the decimal string of cpp_int.
QString subtotalText(const Money& value)
{
    // Both bounds are included, so the cast below loses nothing. The smallest qint64 also goes
    // this way, and the 64-bit overload can print it.
    if (value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max())
        return money::subtotalText(static_cast<qint64>(value));
    // The sign is taken off first so that the string holds digits alone and positions can be
    // counted from its end.
    std::string digits = Money(boost::multiprecision::abs(value)).str();
    // A value outside the 64-bit range has at least 19 digits, so the position cannot go below
    // zero and no zeros need to be filled in.
    digits.insert(digits.size() - 4, 1, '.');
    // Goes in after the point: a sign added earlier would not move the point, but `digits` would
    // then no longer hold digits alone while it is being placed.
    if (value < 0)
        digits.insert(0, 1, '-');
    return QString::fromStdString(digits);
}
