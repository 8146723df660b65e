#pragma once

#include "finance/money.h"

#include <QString>

// The display form of amounts in one interface language: the locale's standard (CLDR)
// number symbols, grouping every three digits of the whole part.
class AppFormats {
public:
    // The number symbols of the locale's standard decimal number format.
    struct DecimalFormat {
        QString decimalSeparator;  // "," for pt_PT, "." for en_GB
        QString groupingSeparator; // U+00A0 for pt_PT and fi_FI, U+202F for fr_FR
        QString minusSign;         // "-", or U+2212 for fi_FI, sv_SE, nb_NO, eu_ES
    };

    explicit AppFormats(const QString& language);

    // The locale name of the language, with an underscore ("pt_PT", "en_GB").
    const QString& locale() const { return m_locale; }
    const DecimalFormat& decimal() const { return m_decimal; }

    // An amount of cents: the minus sign when negative, the whole part grouped by three,
    // the decimal separator and two digits. The sign is taken from `negative` only.
    QString cents(const Money& cents, bool negative) const;
    QString cents(quint64 cents, bool negative) const;

private:
    QString grouped(QStringView digits, QStringView twoDigits, bool negative) const;

    QString m_locale;
    DecimalFormat m_decimal;
};
