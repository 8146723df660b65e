#pragma once

#include "base/errors.h"

#include <QString>
#include <QStringView>
#include <boost/multiprecision/cpp_int.hpp>
#include <memory>
#include <optional>

// A money value: a signed integer of any size counting ten-thousandths of the currency
// unit (one unit is 10000). Never floating point; zero is never negative.
using Money = boost::multiprecision::cpp_int;

// An amount text that is not a money amount. The message is always
// "Valor monetário inválido na conta corrente"; source() is the text as it was given.
class MoneyFormatError : public FormatError {
public:
    explicit MoneyFormatError(QString source);
    const QString& source() const { return m_source; }

private:
    QString m_source;
};

// The money value of an amount text of the service ("1.234,56", "1 234,5", "125.0000",
// "-0,05", "+7"; empty or absent is zero). Throws MoneyFormatError, also for an amount
// whose whole part has more than money::maxWholeDigits digits (leading zeros aside).
Money financialMoney(QStringView text);
Money financialMoney(const QString& text);
Money financialMoney(const std::optional<QString>& text);

// The subtotal text of a money value: four decimals, a point as decimal mark, "-" in
// front when negative ("0.0000", "0.0005", "-125.0000").
QString subtotalText(const Money& value);

namespace money {

// An amount as parsed, as small as a 64-bit value and a pointer: `big` holds the value
// only when it does not fit in 64 bits.
struct Parsed {
    qint64 small = 0;
    std::unique_ptr<const Money> big;
    bool isBig() const { return big != nullptr; }
    Money value() const { return big ? *big : Money(small); }
};

// The most digits (leading zeros aside) of an amount's whole part: a quintillion less
// one unit is more than any currency's amounts reach. An amount of more digits is
// refused, so that a hostile reply cannot make summing or showing one cost seconds.
inline constexpr int maxWholeDigits = 18;
// The most of a running total's whole digits: amounts of maxWholeDigits, summed over
// more rows than a list can hold (2^31), stay below it.
inline constexpr int maxTotalDigits = 28;

// Parses as financialMoney does, keeping values that fit in 64 bits out of cpp_int.
// Throws MoneyFormatError, also for more than `wholeDigits` whole digits.
Parsed parse(QStringView text, int wholeDigits = maxWholeDigits);

// A running total: a 64-bit part that takes every amount while it does not overflow,
// and a cpp_int part that takes the 64-bit part when it would, and amounts too large for
// 64 bits. The value is their sum, exact for any number of rows of any size.
class Total {
public:
    void add(const Parsed& amount)
    {
        if (amount.big) [[unlikely]]
            addBig(*amount.big);
        else
            add(amount.small);
    }
    void subtract(const Parsed& amount)
    {
        qint64 result = 0;
        if (!amount.big && !__builtin_sub_overflow(m_small, amount.small, &result)) [[likely]] {
            m_small = result;
            return;
        }
        subtractSlow(amount);
    }
    void add(qint64 amount)
    {
        qint64 result = 0;
        if (!__builtin_add_overflow(m_small, amount, &result)) [[likely]] {
            m_small = result;
            return;
        }
        spill();
        m_small = amount;
    }
    // True once any part of the total is held in cpp_int (the value may fit again).
    bool isBig() const { return m_hasBig; }
    // The total when no part of it is held in cpp_int.
    std::optional<qint64> small() const { return m_hasBig ? std::nullopt : std::optional<qint64>(m_small); }
    Money value() const { return m_hasBig ? m_big + m_small : Money(m_small); }
    QString text() const;

private:
    void spill();
    void addBig(const Money& amount);
    void subtractSlow(const Parsed& amount);
    qint64 m_small = 0;
    bool m_hasBig = false;
    Money m_big;
};

// The subtotal text of a value that fits in 64 bits.
QString subtotalText(qint64 value);

} // namespace money
