/*
 * Checks how amount texts are parsed, summed into running totals, rounded and shown. An amount is
 * a whole number of ten-thousandths in a Money that can exceed 64 bits, so sums stay exact. Tables
 * worked by hand fix the rules first; then seeded random amounts and rows go through both this
 * code and a Python program, and the two results are compared text by text. The remaining tests
 * cover the rules built on rows: balance labels, which documents can be printed, and the first day
 * of a period.
 */
#include "finance/app_formats.h"
#include "finance/current_account_rows.h"
#include "finance/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// These characters look like an ordinary space or hyphen in an editor, so the expected texts are
// put together from names.
const QString nbsp = QStringLiteral("\u00a0");
const QString nnbsp = QStringLiteral("\u202f");
const QString minus = QStringLiteral("\u2212");
// No parsed amount prints as letters, so this word can share a column with the expected numbers.
const QString refused = QStringLiteral("refused");

// Gives the ten-thousandths as text, so "125.0000" becomes "1250000". Only MoneyFormatError turns
// into the refused word; another exception escapes and fails the test.
QString moneyText(const QString& amount)
{
    try {
        return QString::fromStdString(financialMoney(QStringView(amount)).str());
    } catch (const MoneyFormatError&) {
        return refused;
    }
}

// A debit raises the running total and a credit lowers it. An empty text on either side counts as
// zero.
Row statementRow(const QString& debit, const QString& credit)
{
    return Row{{"Empresa", "1"}, {"Valor_Debito", debit}, {"Valor_Credito", credit}};
}

QStringList subtotals(const Rows& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.value(QStringLiteral("Subtotal"));
    return out;
}

// Amount texts of every form the service writes, and some it must not, drawn from a
// fixed seed so that a failure can be repeated.
class AmountMaker {
public:
    // The draws form one sequence, so adding, removing or moving a draw changes the amounts made
    // after it.
    explicit AmountMaker(quint32 seed) : m_random(seed) {}

    // With more than one digit the first is not 0, so the number really has count digits.
    // Fractions pass true, since 0 may well be their first digit. The upper bound 10 is exclusive.
    QString digits(int count, bool leadingZeroAllowed = false)
    {
        QString s;
        for (int i = 0; i < count; ++i) {
            const int low = (i == 0 && !leadingZeroAllowed && count > 1) ? 1 : 0;
            s += QChar(u'0' + m_random.bounded(low, 10));
        }
        return s;
    }
    // Gives 0 to n - 1. Where it picks from a list, n has to equal the length of that list: a
    // larger n reads past the end, and a smaller one leaves the last forms untried.
    int pick(int n) { return m_random.bounded(n); }

    // A valid amount with at most `wholeDigits` digits in its whole part.
    QString valid(int wholeDigits)
    {
        // The empty sign is listed twice, so about half of the amounts have none.
        const QString sign = QStringList{"", "", "-", "+"}[pick(4)];
        const QString whole = digits(1 + pick(wholeDigits));
        // Two draws in three give a fraction of one to four digits; the third gives none.
        const QString fraction = pick(3) ? digits(1 + pick(4), true) : QString();
        switch (pick(5)) {
        case 0: // 125.0000
            return sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
        case 1: // 1.234,56
            // An empty fraction becomes 0 here because grouping points are accepted only together
            // with a comma: 1.234.567,0 is valid while 1.234.567 is refused.
            return sign + grouped(whole, QStringLiteral(".")) + QLatin1Char(',') + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
        case 2: { // 1 234,5 with a space, a no-break space or a narrow no-break space
            const QString group = QStringList{" ", nbsp, nnbsp}[pick(3)];
            return sign + grouped(whole, group) + QLatin1Char(',') + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
        }
        case 3: // below half a cent, or a negative zero
            // At most two digits are added, so the longest results, such as 0,0049, stay within
            // four decimals.
            return QStringList{"0,00", "-0,00", "0.00", "-0,0"}[pick(4)] + digits(1 + pick(2), true);
        default: // white space anywhere
            // A fresh fraction is drawn because the comma is always written here and needs a digit
            // after it. A result looks like " - 12 ,5" followed by a tab.
            return QLatin1Char(' ') + sign + QLatin1Char(' ') + whole + QStringLiteral(" ,") + digits(1 + pick(4), true) + QLatin1Char('\t');
        }
    }

    // An amount that may be refused.
    QString any()
    {
        // Half of the draws, 4 to 7, fall to the default.
        switch (pick(8)) {
        // 1.2345 with a 6 added has five decimals and is refused, while 12.3 with a 4 added is
        // still valid.
        case 0: return valid(3) + digits(1);                                   // maybe five decimals
        case 1: return digits(1 + pick(3)) + QLatin1Char(',') + digits(3) + QLatin1Char('.') + digits(2); // 1,234.56
        // A suffix after the digits makes the text invalid, including the last one, which is a
        // digit but not one of 0 to 9.
        case 2: return digits(1 + pick(4)) + QStringList{"x", "e3", "+", "..", "-", "½", "٣"}[pick(7)];
        // The empty text, the blank and the two signed zeros count as 0. A sign alone, or a mark
        // lacking digits on either side, is refused.
        case 3: return QStringList{"", " ", "-", "+", ",", ".", "-0", "+0,0000", "0.", ".5", ",5"}[pick(11)];
        // One in ten of these may have up to 30 whole digits, which reaches past the 18 that are
        // accepted.
        default: return valid(pick(10) == 0 ? 30 : 12);
        }
    }

private:
    // A separator goes in wherever the digits still to come are a multiple of three: 1234567 is
    // split with 6 and with 3 digits left, giving 1.234.567. The test i > 0 keeps 123 from
    // starting with a separator.
    static QString grouped(const QString& whole, const QString& group)
    {
        QString out;
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                out += group;
            out += whole[i];
        }
        return out;
    }
    QRandomGenerator m_random;
};

// Sends the input as JSON to the Python program on standard input and reads its JSON answer from
// standard output.
QJsonObject reference(const QJsonObject& input)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(FRETORA_FINANCE_TEST_DIR "/money_reference.py")});
    // Stops the whole test program, since there is nothing to compare with when the program cannot
    // start.
    if (!python.waitForStarted(20000))
        qFatal("python3 did not start: the independent reference needs it (scripts/setup installs it)");
    python.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    // Closing the channel gives the program its end of input; one that reads to the end would
    // otherwise keep waiting.
    python.closeWriteChannel();
    python.waitForFinished(120000);
    if (python.exitCode() != 0)
        qFatal("money_reference.py failed: %s", python.readAllStandardError().constData());
    // Output that is not valid JSON gives an empty object, and the size check in the caller then
    // fails.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
} // namespace

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Worked by hand from the parsing rule.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // ten-thousandths, or "refused"
        const auto row = [](const char* name, const QString& text, const QString& expected) {
            QTest::newRow(name) << text << expected;
        };
        row("point, four decimals", "125.0000", "1250000");
        // Where there is a comma, points only group: 1.234,56 is read as 1234.56, which is
        // 12345600 ten-thousandths.
        row("point groups and a decimal comma", "1.234,56", "12345600");
        row("space groups", "1 234,5", "12345000");
        row("no-break space groups", "1" + nbsp + "234,56", "12345600");
        row("narrow no-break space groups", "1" + nnbsp + "234,56", "12345600");
        row("negative comma", "-0,05", "-500");
        row("plus sign, no decimals", "+7", "70000");
        // Empty is zero and not an error, because statement rows leave one of their two columns
        // blank.
        row("empty", "", "0");
        row("blank", " \t ", "0");
        row("negative zero", "-0", "0");
        row("negative zero with decimals", "-0,0000", "0");
        row("white space everywhere", " - 1 2 , 3 4 \n", "-123400");
        row("points removed before the sign is read", ".-5,0", "-50000");
        // The size of a group is not checked: 1.2,3 becomes 12,3.
        row("point after a group with a comma", "1.2,3", "123000");
        // Leading zeros do not count towards the limit of 18 whole digits.
        row("leading zeros", "000000000000000000000000012,5", "125000");
        row("largest 64-bit value", "922337203685477,5807", "9223372036854775807");
        // One ten-thousandth more than a signed 64-bit integer holds, so the value must not pass
        // through one.
        row("just past 64 bits", "922337203685477,5808", "9223372036854775808");
        row("negative, 2^63", "-922337203685477,5808", "-9223372036854775808");
        row("18 whole digits, past 64 bits", "123456789012345678", "1234567890123456780000");
        row("18 whole digits after leading zeros", "0000000000000000000000123456789012345678,2", "1234567890123456782000");
        // The limit is on digits, not on value: 18 whole digits are accepted and 19 are refused.
        row("19 whole digits", "1234567890123456789", refused);
        row("19 whole digits, grouped", "-1.234.567.890.123.456.789,00", refused);
        row("200,000 digits", QString(200000, u'9'), refused);
        // A fifth decimal is refused and not rounded away.
        row("five decimals", "12.34567", refused);
        row("five decimals, comma", "0,00005", refused);
        // Without a comma a point is the decimal mark, and there can be just one.
        row("points without a comma", "1.234.567", refused);
        // With the point removed this reads 1,23456, which has five decimals.
        row("comma then point", "1,234.56", refused);
        row("two commas", "1,2,3", refused);
        row("mark without digits after", "1.", refused);
        row("mark without digits before", ".5", refused);
        row("comma without digits before", ",5", refused);
        row("sign alone", "-", refused);
        row("two signs", "--1", refused);
        row("sign after", "1-", refused);
        row("exponent", "1e3", refused);
        row("hexadecimal", "0x10", refused);
        // A Unicode digit, but only 0 to 9 are accepted.
        row("other digits", QStringLiteral("\u0663"), refused);
        // This is the minus sign that some locales use for display, so a displayed negative amount
        // cannot always be parsed again.
        row("minus sign U+2212", minus + "5", refused);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(moneyText(text), expected);
        // A column that is absent counts as zero, just like an empty one.
        QCOMPARE(financialMoney(std::optional<QString>()), Money(0));
        if (expected == refused) {
            // The comparison above has already shown that this text throws, so the catch block is
            // sure to run.
            try {
                financialMoney(QStringView(text));
            } catch (const MoneyFormatError& e) {
                QCOMPARE(e.message(), QStringLiteral("Valor monetário inválido na conta corrente"));
                // The exception carries the text as it was given, before points or white space are
                // removed.
                QCOMPARE(e.source(), text);
            }
        }
    }

    void subtotalTexts()
    {
        // Four decimals, a point and no grouping, whatever the size.
        QCOMPARE(subtotalText(Money(0)), QStringLiteral("0.0000"));
        QCOMPARE(subtotalText(Money(5)), QStringLiteral("0.0005"));
        // The whole part of -5 / 10000 is 0 and has lost its sign, so the minus has to be written
        // separately.
        QCOMPARE(subtotalText(Money(-5)), QStringLiteral("-0.0005"));
        QCOMPARE(subtotalText(Money(-1250000)), QStringLiteral("-125.0000"));
        // The smallest 64-bit value has no positive counterpart in that type, so negating it there
        // would overflow.
        QCOMPARE(subtotalText(Money(std::numeric_limits<qint64>::min())), QStringLiteral("-922337203685477.5808"));
        QCOMPARE(subtotalText(Money("-123456789012345678901234")), QStringLiteral("-12345678901234567890.1234"));
        // The form that takes a plain 64-bit integer has to give the same text at that limit.
        QCOMPARE(money::subtotalText(std::numeric_limits<qint64>::min()), QStringLiteral("-922337203685477.5808"));
    }

    // GB symbols; worked by hand from the rounding rule.
    void display_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("125.0000") << "125.0000" << "125.00";
        QTest::newRow("grouped") << "1234567,891" << "1,234,567.89";
        // Halves round away from zero: -0.0050 becomes -0.01, as 0,0150 becomes 0.02.
        QTest::newRow("minus half a cent") << "-0.0050" << "-0.01";
        // An amount that rounds to zero is shown as nothing, and a negative one leaves no stray
        // minus.
        QTest::newRow("below half a cent") << "0.0049" << "";
        QTest::newRow("minus, below half a cent") << "-0,0049" << "";
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("negative zero") << "-0,00" << "";
        QTest::newRow("half up") << "0,0150" << "0.02";
        QTest::newRow("below half") << "0,0149" << "0.01";
        // Grouping has to follow rounding: 999,995 gains a digit and only then needs a separator.
        QTest::newRow("carry into the thousands") << "999,995" << "1,000.00";
        QTest::newRow("three digits, no group") << "-123" << "-123.00";
        QTest::newRow("six digits") << "100000" << "100,000.00";
        QTest::newRow("past 64 bits") << "123456789012345678,5" << "123,456,789,012,345,678.50";
        QTest::newRow("2^63 ten-thousandths") << "-922337203685477,5808" << "-922,337,203,685,477.58";
    }
    void display()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The country code governs the output alone: 1234567,891 is read with a decimal comma and
        // written with a decimal point.
        QCOMPARE(financialAmount(text, QStringLiteral("GB")), expected);
    }

    void malformedDisplayFails()
    {
        // It throws instead of returning an empty text, which would look the same as zero.
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, financialAmount(u"1,234.56", QStringLiteral("PT")));
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, financialAmount(QString(200000, u'7'), QStringLiteral("PT")));
    }

    // A running total may have more whole digits than any one amount: it is shown whole.
    void longRunningTotalsAreShown()
    {
        // 28 whole digits, and a fraction of exactly half a cent that rounds up to .01.
        const QString total = QStringLiteral("1234567890123456789012345678.0050");
        // The last argument raises the digit limit for totals. Left out, the limit for single
        // amounts applies and the same text is refused below.
        QCOMPARE(financialAmount(total, AppFormats(QStringLiteral("GB")), money::maxTotalDigits),
                 QStringLiteral("1,234,567,890,123,456,789,012,345,678.01"));
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, financialAmount(total, AppFormats(QStringLiteral("GB"))));
        // Amounts of the most digits, summed, stay within what a total may have.
        const QString most = QString(money::maxWholeDigits, u'9') + QStringLiteral(",9999");
        // A thousand amounts just below 10^18 add up to just below 10^21, which is 21 whole
        // digits.
        const Rows rows(1000, statementRow(most, ""));
        const QString last = subtotals(currentAccountRows(rows)).last();
        QVERIFY(!financialAmount(last, AppFormats(QStringLiteral("GB")), money::maxTotalDigits).isEmpty());
    }

    // An amount of more digits than any currency needs fails the read at once, however
    // long it is: a summed column refuses the whole list.
    void hugeAmountsAreRefused()
    {
        // The bad amount stands between two good ones, and still no rows are returned.
        const Rows rows{statementRow("100", ""), statementRow(QString(200000, u'9'), ""), statementRow("5", "")};
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, currentAccountRows(rows));
        const Rows debt{Row{{"Documento", "5"}, {"Valor_Divida", "1" + QString(200000, u'0')}}};
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, debtRunningRows(debt));
    }

    // The CLDR number symbols of the 17 locales, written out from the CLDR tables.
    void localeSymbols_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("minusSign");
        const auto row = [](const char* code, const char* locale, const QString& d, const QString& g, const QString& m) {
            QTest::newRow(code) << code << locale << d << g << m;
        };
        row("PT", "pt_PT", ",", nbsp, "-");
        row("BR", "pt_BR", ",", ".", "-");
        row("GB", "en_GB", ".", ",", "-");
        row("US", "en_US", ".", ",", "-");
        row("ES", "es_ES", ",", ".", "-");
        row("GL", "gl_ES", ",", ".", "-");
        row("CA", "ca_ES", ",", ".", "-");
        row("EU", "eu_ES", ",", ".", minus);
        row("FR", "fr_FR", ",", nnbsp, "-");
        row("DE", "de_DE", ",", ".", "-");
        row("IT", "it_IT", ",", ".", "-");
        row("NL", "nl_NL", ",", ".", "-");
        row("GA", "ga_IE", ".", ",", "-");
        row("SV", "sv_SE", ",", nbsp, minus);
        row("DA", "da_DK", ",", ".", "-");
        row("FI", "fi_FI", ",", nbsp, minus);
        row("NB", "nb_NO", ",", nbsp, minus);
        // Stands for a code that is not in the table: the test passes XX and expects the
        // Portuguese symbols.
        row("unknown code", "pt_PT", ",", nbsp, "-");
    }
    void localeSymbols()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(QString, minusSign);
        const AppFormats formats(language == QLatin1String("unknown code") ? QStringLiteral("XX") : language);
        QCOMPARE(formats.locale(), locale);
        QCOMPARE(formats.decimal().decimalSeparator, decimal);
        QCOMPARE(formats.decimal().groupingSeparator, group);
        QCOMPARE(formats.decimal().minusSign, minusSign);
        // Four digits are grouped in every locale (Qt's own formatting would not for es_ES and pt_PT).
        QCOMPARE(formats.cents(quint64(123456), true), minusSign + "1" + group + "234" + decimal + "56");
    }

    void displayInLocales()
    {
        // One decimal is filled up to two, and both separators are no-break spaces.
        QCOMPARE(financialAmount(u"-1234567,5", QStringLiteral("FI")), minus + "1" + nbsp + "234" + nbsp + "567,50");
        QCOMPARE(financialAmount(u"1 234,5", QStringLiteral("FR")), "1" + nnbsp + "234,50");
        QCOMPARE(financialAmount(u"1234,5", QStringLiteral("ES")), QStringLiteral("1.234,50"));
        QCOMPARE(financialAmount(u"1234,5", QStringLiteral("PT")), "1" + nbsp + "234,50");
        QCOMPARE(financialAmount(u"-0,05", QStringLiteral("SV")), minus + "0,05");
    }

    // Every amount form, long statements past 2^63 ten-thousandths, amounts below half a
    // cent and negative zeros, against Python's decimal module.
    void againstIndependentReference()
    {
#ifdef Q_OS_WIN
        // The reference is a Python program of the build machine; under Wine the Windows
        // build has none to start. The Linux build compares the same arithmetic with it.
        QSKIP("the independent reference runs with the Linux build");
#endif
        AmountMaker maker(20261215);
        // The same texts go to both sides in the same order, because the results are matched by
        // position.
        QJsonArray amounts;
        for (int i = 0; i < 4000; ++i)
            amounts.append(maker.any());
        Rows rows;
        QJsonArray rowTexts;
        for (int i = 0; i < 3000; ++i) {
            // In every other run of 500 rows huge amounts take the total far past 2^63 ten-thousandths.
            const bool huge = (i / 500) % 2 == 1 && maker.pick(4) == 0;
            // A huge debit has 18 whole digits and a huge credit 17, so the total tends to climb.
            // A single huge debit is already more than 2^63 ten-thousandths.
            const QString debit = maker.pick(2) ? (huge ? maker.digits(18) + QStringLiteral(",5") : maker.valid(9)) : QString();
            const QString credit = maker.pick(2) ? (huge ? maker.digits(17) : maker.valid(9)) : QString();
            rows.append(statementRow(debit, credit));
            rowTexts.append(QJsonArray{debit, credit});
        }
        // Between them these cover a decimal point and a comma, three different group separators
        // and both minus signs.
        const QList<AppFormats> formats{AppFormats(QStringLiteral("GB")), AppFormats(QStringLiteral("FI")),
                                        AppFormats(QStringLiteral("FR")), AppFormats(QStringLiteral("PT"))};
        QJsonArray symbols;
        // The reference gets the symbols from here, so it checks the arithmetic and the layout;
        // the symbols themselves are checked by localeSymbols.
        for (const AppFormats& f : formats)
            symbols.append(QJsonArray{f.decimal().decimalSeparator, f.decimal().groupingSeparator, f.decimal().minusSign});

        const QJsonObject expected = reference({{"amounts", amounts}, {"rows", rowTexts}, {"symbols", symbols}});
        const QJsonArray results = expected.value(QStringLiteral("amounts")).toArray();
        // Checked before the loop indexes both arrays; an empty answer stops the test here.
        QCOMPARE(results.size(), amounts.size());
        int refusedCount = 0;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            const QString text = amounts[i].toString();
            const QJsonObject want = results[i].toObject();
            // Null is how the reference says refused. A missing key is undefined and not null, so
            // it goes on to the comparison below and fails there.
            if (want.value(QStringLiteral("ten_thousandths")).isNull()) {
                ++refusedCount;
                QVERIFY2(moneyText(text) == refused, qPrintable(text));
                continue;
            }
            // Compared as text, because a JSON number is read as a double and would lose digits in
            // large values.
            QCOMPARE(moneyText(text), want.value(QStringLiteral("ten_thousandths")).toString());
            const QJsonArray shown = want.value(QStringLiteral("display")).toArray();
            // The displays come in the order in which the symbols were sent.
            for (qsizetype k = 0; k < formats.size(); ++k)
                QCOMPARE(financialAmount(text, formats[k]), shown[k].toString());
        }
        // Guards the generator: over 100 refused and over 1000 accepted amounts are needed, so the
        // loop cannot pass on one kind alone.
        QVERIFY(refusedCount > 100 && refusedCount < amounts.size() - 1000);

        const QJsonArray wantTotals = expected.value(QStringLiteral("subtotals")).toArray();
        const QStringList got = subtotals(currentAccountRows(rows));
        QCOMPARE(got.size(), wantTotals.size());
        bool pastInt64 = false;
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i], wantTotals[i].toString());
            // Once this is true the later totals are not parsed, and must not be: they can grow
            // past the 18 whole digits that financialMoney accepts.
            pastInt64 = pastInt64 || financialMoney(QStringView(got[i])) > std::numeric_limits<qint64>::max();
        }
        // Fails if the rows never took the total beyond 64 bits, as the comparison would then
        // prove less than intended.
        QVERIFY(pastInt64);
    }

    void statementRunningBalance()
    {
        const Rows rows{statementRow("100", ""), statementRow("", "30,5")};
        const Rows out = currentAccountRows(rows);
        QCOMPARE(subtotals(out), (QStringList{"100.0000", "69.5000"}));
        // The rows passed in stay unchanged; the subtotal exists only in the returned ones.
        QVERIFY(!rows[0].contains(QStringLiteral("Subtotal")));
        // The amount columns keep their own text and are not rewritten with four decimals.
        QCOMPARE(out[1].value(QStringLiteral("Valor_Credito")), QStringLiteral("30,5"));

        // Past 64 bits and back again: the total stays exact on the way down.
        const QString max = QStringLiteral("922337203685477,5807");
        // Three times the maximum is 2767011611056432.7421, and taking away a credit of -0,0001
        // adds 0.0001. After three equal credits exactly that 0.0001 is left.
        QCOMPARE(subtotals(currentAccountRows({statementRow(max, ""), statementRow(max, ""), statementRow(max, "-0,0001"),
                                               statementRow("", max), statementRow("", max), statementRow("", max)})),
                 (QStringList{"922337203685477.5807", "1844674407370955.1614", "2767011611056432.7422",
                              "1844674407370955.1615", "922337203685477.5808", "0.0001"}));
        // Going from -0.0005 back to zero leaves no minus sign.
        QCOMPARE(subtotals(currentAccountRows({statementRow("", "0,0005"), statementRow("0,0005", "")})),
                 (QStringList{"-0.0005", "0.0000"}));
    }

    void malformedSummedAmountFailsEverything()
    {
        const Rows rows{statementRow("100", ""), statementRow("", "1,234.56"), statementRow("5", "")};
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, currentAccountRows(rows));
        // The debt column follows the same rule: a fifth decimal stops the read.
        const Rows debt{Row{{"Documento", "5"}, {"Valor_Divida", "12.34567"}}};
        QVERIFY_THROWS_EXCEPTION(MoneyFormatError, debtRunningRows(debt));
    }

    void outstandingRunningBalance()
    {
        const Rows rows{
            Row{{"Empresa", "1"}, {"Documento", "-1"}, {"Sistema", "1"}, {"Valor_Divida", "100"}},
            Row{{"Empresa", "1"}, {"Documento", "881"}, {"Sistema", "0"}, {"Valor_Divida", "50"}},
            Row{{"Empresa", "1"}, {"Documento", "0"}, {"Sistema", "1"}, {"Valor_Divida", "150"}},
        };
        // The opening row, document -1, does add its 100; the closing row, document 0, repeats the
        // total.
        QCOMPARE(subtotals(debtRunningRows(rows)), (QStringList{"100.0000", "150.0000", "150.0000"}));

        // Only the closing row of an exact flag adds nothing; a malformed amount there is never read.
        const Rows more{
            Row{{"Documento", " +0 "}, {"Sistema", "true"}, {"Valor_Divida", "not read"}},
            Row{{"Documento", "0"}, {"Sistema", " TRUE "}, {"Valor_Divida", "1"}},
            Row{{"Documento", "abc"}, {"Sistema", "1"}, {"Valor_Divida", "2"}},
            Row{{"Sistema", "1"}, {"Valor_Divida", "4"}},
            Row{{"Documento", "-00"}, {"Sistema", "1"}, {"Valor_Divida", "8"}},
        };
        // Only the first and last rows are skipped. " +0 " and "-00" both count as document zero,
        // but " TRUE " with spaces is not an exact flag, and letters or no document are not zero,
        // so 1, 2 and 4 are added.
        QCOMPARE(subtotals(debtRunningRows(more)), (QStringList{"0.0000", "1.0000", "3.0000", "7.0000", "7.0000"}));
    }

    void balanceLabels()
    {
        // With an exact flag the document number picks the label: negative for opening, zero for
        // closing. A positive number or a lone minus keeps its text, and a number beyond 64 bits
        // still counts as negative.
        const Rows rows{
            Row{{"Documento", "-1"}, {"Descricao", "x"}, {"Sistema", "1"}},
            Row{{"Documento", "0"}, {"Descricao", "x"}, {"Sistema", "true"}},
            Row{{"Documento", "-99999999999999999999999"}, {"Descricao", "x"}, {"Sistema", "1"}},
            Row{{"Documento", "0"}, {"Descricao", "kept"}, {"Sistema", " TRUE "}},
            Row{{"Documento", "0"}, {"Descricao", "kept"}, {"Sistema", "0"}},
            Row{{"Documento", "12"}, {"Descricao", "kept"}, {"Sistema", "1"}},
            Row{{"Documento", "-"}, {"Descricao", "kept"}, {"Sistema", "1"}},
        };
        QStringList pt;
        for (const Row& r : debtBalanceRows(rows, QStringLiteral("PT")))
            pt << r.value(QStringLiteral("Descricao"));
        QCOMPARE(pt, (QStringList{"Saldo anterior", "Saldo posterior", "Saldo anterior", "kept", "kept", "kept", "kept"}));
        // Row 1 is a closing row, labelled in English for this code.
        QCOMPARE(debtBalanceRows(rows, QStringLiteral("US"))[1].value(QStringLiteral("Descricao")),
                 QStringLiteral("Closing balance"));
    }

    void printable_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("printable");
        // A missing flag counts as not set.
        QTest::newRow("document") << Row{{"Documento", "881"}} << true;
        QTest::newRow("padded, plus") << Row{{"Documento", " +12 "}, {"Sistema", "0"}, {"Anulado", "false"}} << true;
        // The number need not fit a 64-bit integer, so reading it into one would wrongly refuse
        // it.
        QTest::newRow("larger than 64 bits") << Row{{"Documento", "123456789012345678901234567890"}} << true;
        QTest::newRow("zero") << Row{{"Documento", "0"}} << false;
        QTest::newRow("negative") << Row{{"Documento", "-3"}} << false;
        QTest::newRow("letters") << Row{{"Documento", "FT 12"}} << false;
        QTest::newRow("none") << Row{{"Descricao", "x"}} << false;
        QTest::newRow("decimal") << Row{{"Documento", "1.5"}} << false;
        // Here the flag is accepted with spaces around it, unlike in the running balance and the
        // labels, where " TRUE " has no effect.
        QTest::newRow("system TRUE with spaces") << Row{{"Documento", "5"}, {"Sistema", " TRUE "}} << false;
        QTest::newRow("system 1") << Row{{"Documento", "5"}, {"Sistema", "1"}} << false;
        QTest::newRow("cancelled") << Row{{"Documento", "5"}, {"Anulado", "True"}} << false;
        QTest::newRow("cancelled 1") << Row{{"Documento", "5"}, {"Anulado", "1"}} << false;
    }
    void printable()
    {
        QFETCH(Row, row);
        QFETCH(bool, printable);
        QCOMPARE(financeDocumentCanPrint(row), printable);
    }

    void periodStart_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QDate>("start");
        // A statement starts three months back and a debt list two years back. Where the month has
        // no such day its last day is used: 31 February becomes 29 February 2024.
        QTest::newRow("31 May, leap year") << QDate(2024, 5, 31) << false << QDate(2024, 2, 29);
        QTest::newRow("31 May") << QDate(2025, 5, 31) << false << QDate(2025, 2, 28);
        QTest::newRow("debt from 31 May") << QDate(2024, 5, 31) << true << QDate(2022, 5, 31);
        QTest::newRow("into the year before") << QDate(2024, 2, 15) << false << QDate(2023, 11, 15);
        QTest::newRow("January") << QDate(2024, 1, 31) << false << QDate(2023, 10, 31);
        QTest::newRow("31 December") << QDate(2024, 12, 31) << false << QDate(2024, 9, 30);
        // 2022 is not a leap year, so the day moves to the 28th.
        QTest::newRow("debt from 29 February") << QDate(2024, 2, 29) << true << QDate(2022, 2, 28);
    }
    void periodStart()
    {
        QFETCH(QDate, today);
        QFETCH(bool, debt);
        QFETCH(QDate, start);
        // Today is passed in, so the result does not depend on the clock.
        QCOMPARE(financeStart(today, debt), start);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
