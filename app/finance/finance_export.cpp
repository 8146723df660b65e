/*
 * Builds the table handed to the exporters from the finance rows, using the grid's own column
 * list, titles and cell texts so that both agree. Amounts take another path: financePlainAmount()
 * parses the text and plainCents() writes it with a point and no grouping. Cells are made one row
 * at a time when the table's row function is called, while the details and totals are worked out
 * at once. The rows must already carry their Subtotal, since the final balance is read from the
 * last one.
 */
#include "finance/finance_export.h"

#include "finance/finance_grid.h"
#include "finance/money.h"
#include "texts/export_texts.h"

#include <memory>

using namespace FinanceGridRules;

namespace {

const QString kSubtotal = QStringLiteral("Subtotal");

// Keeps the leading zero: 5 gives "05", so 1205 cents read 12.05 and not 12.5.
QString twoDigits(unsigned rest)
{
    return QString::number(rest / 10) + QString::number(rest % 10);
}

// Rounds the magnitude and puts the sign back last: -12350 gives 124 cents and then "-1.24". The
// zero test comes before the sign, so "-0.00" cannot appear.
QString plainCents(const Money& tenThousandths)
{
    const Money cents = (boost::multiprecision::abs(tenThousandths) + 50) / 100; // halves away from zero
    if (cents == 0)
        return {};
    const QString out = QString::fromStdString(Money(cents / 100).str()) + QLatin1Char('.')
        + twoDigits(static_cast<unsigned>(cents % 100));
    return tenThousandths < 0 ? QLatin1Char('-') + out : out;
}

QString plainCents(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // The subtraction is done unsigned so that the lowest qint64 does not overflow.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
    const quint64 cents = (magnitude + 50) / 100; // halves away from zero
    if (cents == 0)
        return {};
    const QString out = QString::number(cents / 100) + QLatin1Char('.') + twoDigits(static_cast<unsigned>(cents % 100));
    return negative ? QLatin1Char('-') + out : out;
}

// The running balance is the client's own total: it may have more digits than one amount.
int wholeDigitsOf(FinanceColumn key)
{
    return key == FinanceColumn::running || key == FinanceColumn::balance ? money::maxTotalDigits
                                                                          : money::maxWholeDigits;
}

// The sum of one amount element over the rows that `counts`; nothing when one of them
// is not an amount.
template <typename Counts>
std::optional<Money> sum(const Rows& rows, const QString& key, Counts counts)
{
    // One unreadable amount drops the whole sum, rather than giving a total that silently leaves
    // it out. A row that does not count is not parsed, so its text cannot spoil the sum.
    money::Total total;
    try {
        for (const Row& row : rows)
            if (counts(row))
                total.add(money::parse(row.value(key)));
    } catch (const MoneyFormatError&) {
        return std::nullopt;
    }
    return total.value();
}

// A failed sum and a sum that rounds to zero both give an empty cell.
QString plain(const std::optional<Money>& value)
{
    return value ? plainCents(*value) : QString();
}

} // namespace

QString financePlainAmount(QStringView text, int wholeDigits)
{
    try {
        const money::Parsed value = money::parse(text, wholeDigits);
        return value.big ? plainCents(*value.big) : plainCents(value.small);
    } catch (const MoneyFormatError&) {
        return text.trimmed().toString();
    }
}

QStringList financeTotals(const Rows& rows, bool debt, const QString& label)
{
    // The last Subtotal is the running total over the rows, so it is read and not summed again.
    // This holds only while the rows keep the order they were totalled in.
    const QString finalBalance =
        rows.isEmpty() ? QString() : financePlainAmount(rows.last().value(kSubtotal), money::maxTotalDigits);
    if (!debt) {
        const auto all = [](const Row&) { return true; };
        // One cell per statement column, in the order of columns(false): a change to that list
        // needs the same change here.
        return {label, QString(), plain(sum(rows, QStringLiteral("Valor_Debito"), all)),
                plain(sum(rows, QStringLiteral("Valor_Credito"), all)), finalBalance};
    }
    // An opening balance counts in the running total but not in these sums, so the outstanding sum
    // and the final balance can differ.
    const auto documents = [](const Row& row) { return !balanceRow(row); };
    // Six cells, matching columns(true); the two blanks stand under the document date and the
    // description.
    return {label,
            QString(),
            QString(),
            plain(sum(rows, QStringLiteral("Valor_Total"), documents)),
            plain(sum(rows, QStringLiteral("Valor_Divida"), documents)),
            finalBalance};
}

ExportTable financeExportTable(const Rows& rows, bool debt, const FinanceTexts& texts, const FinanceExportContext& context)
{
    const QString language = texts.language();
    const ExportTexts exportTexts(language);
    ExportTable table;
    table.language = language;
    table.title = texts[debt ? FinanceText::debt : FinanceText::statement];
    if (!context.company.isEmpty())
        table.details << context.company;
    // The dates as the page's fields and the table write them.
    table.details << exportTexts[ExportText::period].arg(context.start.toString(Qt::ISODate),
                                                         context.end.toString(Qt::ISODate));
    table.details << texts[FinanceText::address] + QStringLiteral(": ") + context.address;

    // A view of a constant array that lasts as long as the program, so the row function below can
    // keep it after this call returns.
    const auto specs = columns(debt);
    for (const FinanceColumnSpec& spec : specs) {
        ExportKind kind = ExportKind::text;
        if (spec.kind == FinanceColumnSpec::Amount)
            kind = ExportKind::amount;
        else if (spec.kind == FinanceColumnSpec::Date)
            kind = ExportKind::date;
        table.columns.append({title(spec.key, texts), kind});
    }
    table.rowCount = rows.size();
    // Copies only: the rows (shared, not copied), the formats and the mark.
    auto formats = std::make_shared<const AppFormats>(language);
    // Called after this function has returned, so nothing is captured by reference. The index must
    // be below rowCount.
    table.row = [rows, specs, formats, mark = cancelledMark(language)](qsizetype i) {
        const Row& row = rows.at(i);
        QStringList cells;
        cells.reserve(qsizetype(specs.size()));
        for (const FinanceColumnSpec& spec : specs)
            cells << (spec.kind == FinanceColumnSpec::Amount
                          ? financePlainAmount(row.value(QLatin1String(spec.rowKey)), wholeDigitsOf(spec.key))
                          : cellText(row, spec, *formats, mark));
        return cells;
    };
    table.emphasis = [rows](qsizetype i) { return balanceRow(rows.at(i)); };
    // Worked out now, with a pass over the rows for each sum, unlike the cells.
    table.totals = financeTotals(rows, debt, exportTexts[ExportText::total]);
    return table;
}

QString financeExportStem(bool debt, const FinanceTexts& texts, const QDate& start, const QDate& end)
{
    // ISO dates hold only digits and hyphens, so they add no character that a file name forbids.
    // No extension is added here.
    return texts[debt ? FinanceText::debt : FinanceText::statement] + QLatin1Char(' ') + start.toString(Qt::ISODate)
        + QLatin1Char(' ') + end.toString(Qt::ISODate);
}
