#include "texts/number_format.h"

#include "texts/text_table.h"

#include <optional>

namespace {

// A number read from the back office's text: its sign, whole digits (no leading zeros,
// at least one digit) and fraction digits as written.
struct Parsed {
    bool negative = false;
    QString whole;
    QString fraction;
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isGroupSpace(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// The whole part "12.381" or "12 381" with `group` (or a space) between groups of
// three, or plain digits; nothing when the groups are not of three.
std::optional<QString> wholeDigits(QStringView text, QChar group)
{
    QString digits;
    int run = 0;       // digits since the last separator
    bool grouped = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            digits += c;
            ++run;
            continue;
        }
        if (c != group && !isGroupSpace(c))
            return std::nullopt;
        // A separator after one to three digits (the first group) or exactly three.
        if (run == 0 || run > 3 || (grouped && run != 3))
            return std::nullopt;
        grouped = true;
        run = 0;
    }
    if (run == 0 || (grouped && run != 3))
        return std::nullopt;
    return digits;
}

std::optional<Parsed> parse(QStringView text)
{
    Parsed out;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+' || text.front() == QChar(0x2212))) {
        out.negative = text.front() != u'+';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The decimal mark: the last comma or point. When both kinds stand in the text, the
    // other kind groups the whole part; when one kind stands more than once, it groups.
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype point = text.lastIndexOf(u'.');
    qsizetype mark = -1;
    QChar group = u' ';
    if (comma >= 0 && point >= 0) {
        mark = std::max(comma, point);
        group = mark == comma ? u'.' : u',';
    } else if (comma >= 0 || point >= 0) {
        const QChar c = comma >= 0 ? u',' : u'.';
        if (text.count(c) == 1)
            mark = std::max(comma, point);
        group = c;
    }
    const QStringView wholeText = mark >= 0 ? text.left(mark) : text;
    if (mark >= 0) {
        const QStringView fraction = text.mid(mark + 1);
        if (fraction.isEmpty())
            return std::nullopt;
        for (const QChar c : fraction)
            if (!isDigit(c))
                return std::nullopt;
        out.fraction = fraction.toString();
    }
    const std::optional<QString> whole = wholeDigits(wholeText, group);
    if (!whole)
        return std::nullopt;
    qsizetype zeros = 0;
    while (zeros + 1 < whole->size() && whole->at(zeros) == u'0')
        ++zeros;
    out.whole = whole->mid(zeros);
    return out;
}

} // namespace

NumberFormat::NumberFormat(const QString& language)
{
    const QLocale locale = texts::localeOf(language).locale();
    m_symbols = {locale.decimalPoint(), locale.groupSeparator(), locale.negativeSign()};
}

void NumberFormat::appendGrouped(QString& out, QStringView digits) const
{
    const qsizetype n = digits.size();
    out.reserve(out.size() + n + n / 3 * m_symbols.groupingSeparator.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += m_symbols.groupingSeparator;
        out += digits[i];
    }
}

QString NumberFormat::shown(const QString& text, QStringView unit) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const std::optional<Parsed> number = parse(trimmed);
    if (!number)
        return text;
    QString out;
    if (number->negative)
        out += m_symbols.minusSign;
    appendGrouped(out, number->whole);
    if (!number->fraction.isEmpty())
        out += m_symbols.decimalSeparator + number->fraction;
    if (!unit.isEmpty())
        out += QChar(0x00A0) + unit.toString();
    return out;
}

QString NumberFormat::plain(const QString& text)
{
    const std::optional<Parsed> number = parse(text.trimmed());
    if (!number)
        return text;
    QString out = number->negative ? QStringLiteral("-") + number->whole : number->whole;
    if (!number->fraction.isEmpty())
        out += QLatin1Char('.') + number->fraction;
    return out;
}

QString NumberFormat::quantity(const QString& text) const
{
    return shown(text, {});
}

QString NumberFormat::weight(const QString& text) const
{
    return shown(text, u"kg");
}
