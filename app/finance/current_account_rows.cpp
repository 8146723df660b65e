/*
 * Works out what the finance rows need beyond the values they arrive with: running totals, balance
 * labels, whether a document prints, rounded amounts and the start of the period. The row
 * functions build a new list and set one key on the rows they change. documentNumberSign() tells
 * the kinds of row apart: above zero a document, zero the closing balance, below zero the opening
 * one. Parsed amounts are in ten-thousandths and become cents only for display.
 */
#include "finance/current_account_rows.h"

#include "finance/finance_texts.h"
#include "service/client_service.h"

namespace {

const QString kDebit = QStringLiteral("Valor_Debito");
const QString kCredit = QStringLiteral("Valor_Credito");
const QString kOutstanding = QStringLiteral("Valor_Divida");
const QString kSubtotal = QStringLiteral("Subtotal");
const QString kDocument = QStringLiteral("Documento");
const QString kSystem = QStringLiteral("Sistema");
const QString kCancelled = QStringLiteral("Anulado");
const QString kDescription = QStringLiteral("Descricao");

// Sistema exactly "1" or "true", as the back office writes it on the balance rows.
bool generatedRow(const Row& row)
{
    const QString system = row.value(kSystem);
    return system == QLatin1String("1") || system == QLatin1String("true");
}

} // namespace

std::optional<int> documentNumberSign(QStringView text)
{
    text = text.trimmed();
    int sign = 1;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        sign = text.front() == u'-' ? -1 : 1;
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The digits are tested but never added up, so a number of any length is fine: "-12" gives -1
    // and "-000" gives 0.
    bool nonZero = false;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        nonZero = nonZero || c != u'0';
    }
    return nonZero ? sign : 0;
}

QString financialAmount(QStringView text, const AppFormats& formats, int wholeDigits)
{
    const money::Parsed value = money::parse(text, wholeDigits);
    if (!value.big) {
        // Negated as unsigned, because the lowest qint64 has no positive counterpart in its own
        // type.
        const quint64 magnitude =
            value.small < 0 ? 0 - static_cast<quint64>(value.small) : static_cast<quint64>(value.small);
        // 12345 (1.2345) gives 123 cents and 12350 gives 124; the sign is applied afterwards, so
        // -12350 gives -1.24.
        const quint64 cents = (magnitude + 50) / 100; // halves away from zero
        return cents == 0 ? QString() : formats.cents(cents, value.small < 0);
    }
    const Money cents = (boost::multiprecision::abs(*value.big) + 50) / 100;
    return cents == 0 ? QString() : formats.cents(cents, *value.big < 0);
}

QString financialAmount(QStringView text, const QString& language)
{
    return financialAmount(text, AppFormats(language));
}

Rows currentAccountRows(const Rows& rows)
{
    Rows out;
    out.reserve(rows.size());
    money::Total total;
    for (const Row& row : rows) {
        total.add(money::parse(row.value(kDebit)));
        total.subtract(money::parse(row.value(kCredit)));
        // The total already includes this row: a debit of 100 and then a credit of 30 show 100 and
        // 70.
        out.append(row.with(kSubtotal, total.text()));
    }
    return out;
}

Rows debtRunningRows(const Rows& rows)
{
    Rows out;
    out.reserve(rows.size());
    money::Total total;
    for (const Row& row : rows) {
        // An opening row, with its negative number, does count, so the totals after it start from
        // that balance. The closing row still receives the total reached so far.
        const bool closing = generatedRow(row) && documentNumberSign(row.value(kDocument)) == 0;
        if (!closing)
            total.add(money::parse(row.value(kOutstanding)));
        out.append(row.with(kSubtotal, total.text()));
    }
    return out;
}

Rows debtBalanceRows(const Rows& rows, const QString& language)
{
    const FinanceTexts texts(language);
    const QString opening = texts.balance(true);
    const QString closing = texts.balance(false);
    Rows out;
    out.reserve(rows.size());
    for (const Row& row : rows) {
        const std::optional<int> sign = documentNumberSign(row.value(kDocument));
        if (sign && *sign <= 0 && generatedRow(row))
            out.append(row.with(kDescription, *sign < 0 ? opening : closing));
        else
            out.append(row);
    }
    return out;
}

bool financeDocumentCanPrint(const Row& row)
{
    // A Documento that is not an integer has no sign, which never equals 1, so such a row does not
    // print.
    return documentNumberSign(row.value(kDocument)) == 1 && !flag(row.get(kSystem)) && !financeDocumentCancelled(row);
}

bool financeDocumentCancelled(const Row& row)
{
    return flag(row.get(kCancelled));
}

QDate financeStart(const QDate& today, bool debt)
{
    int year = today.year();
    int month = today.month();
    if (debt) {
        year -= 2;
    } else {
        // February gives -1, which becomes month 11 of the year before.
        month -= 3;
        if (month < 1) {
            month += 12;
            --year;
        }
    }
    // 31 May less three months would be 31 February, an invalid date, so the day drops to 28 or
    // 29.
    const int last = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(today.day(), last));
}
