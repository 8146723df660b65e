#pragma once

#include "finance/money.h"
#include "texts/number_format.h"

#include <QString>

// The display form of amounts in one interface language: the locale's standard (CLDR)
// number symbols, grouping every three digits of the whole part.
class AppFormats {
public:
    // The number symbols of the locale's standard decimal number format, the same that
    // quantities and weights are shown with.
    using DecimalFormat = NumberFormat::Symbols;

    explicit AppFormats(const QString& language);

    // The locale name of the language, with an underscore ("pt_PT", "en_GB").
    const QString& locale() const { return m_locale; }
    const DecimalFormat& decimal() const { return m_numbers.symbols(); }

    // An amount of cents: the minus sign when negative, the whole part grouped by three,
    // the decimal separator and two digits. The sign is taken from `negative` only.
    QString cents(const Money& cents, bool negative) const;
    QString cents(quint64 cents, bool negative) const;

private:
    QString grouped(QStringView digits, QStringView twoDigits, bool negative) const;

    QString m_locale;
    NumberFormat m_numbers;
};
