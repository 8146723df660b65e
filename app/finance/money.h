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
// "-0,05", "+7"; empty or absent is zero). Throws MoneyFormatError.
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

// Parses as financialMoney does, keeping values that fit in 64 bits out of cpp_int.
// Throws MoneyFormatError.
Parsed parse(QStringView text);

// A running total: adds in 64 bits while the total fits and moves to cpp_int for good
// once it does not, so it is exact for any number of rows of any size.
class Total {
public:
    void add(const Parsed& amount)
    {
        if (amount.big)
            addBig(*amount.big);
        else
            add(amount.small);
    }
    void subtract(const Parsed& amount)
    {
        qint64 result = 0;
        if (!amount.big && !m_isBig && !__builtin_sub_overflow(m_small, amount.small, &result)) [[likely]] {
            m_small = result;
            return;
        }
        subtractSlow(amount);
    }
    void add(qint64 amount)
    {
        qint64 result = 0;
        if (!m_isBig && !__builtin_add_overflow(m_small, amount, &result)) [[likely]] {
            m_small = result;
            return;
        }
        addBig(Money(amount));
    }
    bool isBig() const { return m_isBig; }
    // The total while it fits in 64 bits.
    std::optional<qint64> small() const { return m_isBig ? std::nullopt : std::optional<qint64>(m_small); }
    Money value() const { return m_isBig ? m_big : Money(m_small); }
    QString text() const;

private:
    void addBig(const Money& amount);
    void subtractSlow(const Parsed& amount);
    qint64 m_small = 0;
    bool m_isBig = false;
    Money m_big;
};

// The subtotal text of a value that fits in 64 bits.
QString subtotalText(qint64 value);

} // namespace money
