#pragma once

#include <QString>
#include <QStringView>

// Numbers that the back office writes as plain text (a quantity "12,5", a weight
// "12381,1"), shown in one interface language: the decimal mark, grouping separator and
// minus sign of the language's locale (its standard CLDR number symbols, as QLocale has
// them), the whole part grouped by three. The back office's own text is kept wherever it
// is sent back; this is for showing only.
class NumberFormat {
public:
    // The number symbols of the locale's standard decimal number format.
    struct Symbols {
        QString decimalSeparator;  // "," for pt_PT, "." for en_GB
        QString groupingSeparator; // U+00A0 for pt_PT and fi_FI, U+202F for fr_FR
        QString minusSign;         // "-", or U+2212 for fi_FI, sv_SE, nb_NO, eu_ES
    };

    explicit NumberFormat(const QString& language);

    const Symbols& symbols() const { return m_symbols; }

    // A number as the back office writes it, in this language. Accepted: an optional
    // sign, digits, and a decimal mark that is a comma or a point ("12,5", "12.5"); digits
    // grouped by three with the other mark or spaces ("12.381,1", "12,381.1",
    // "12 381,1"). The fraction keeps the digits written. Empty gives empty; any other
    // text is returned exactly as given.
    QString quantity(const QString& text) const;
    // A weight in kilograms: the number as `quantity` shows it, a no-break space and the
    // unit symbol "kg" (the same in every language). Empty gives empty; a text that is
    // not a number is returned as given, without a unit.
    QString weight(const QString& text) const;

    // A number as the back office writes it (accepted as `quantity` accepts it) in the
    // plain form a file takes, in every language: an optional "-", the digits without
    // grouping and a point before the fraction ("1.234,5" gives "1234.5"). A text that
    // is not a number is returned exactly as given.
    static QString plain(const QString& text);
    // `digits` with the grouping separator before every complete group of three digits
    // counted from the right, appended to `out`.
    void appendGrouped(QString& out, QStringView digits) const;

private:
    QString shown(const QString& text, QStringView unit) const;

    Symbols m_symbols;
};
