/*
 * Checks how number texts are read and written again: for display in the user's language, with and
 * without the unit, and in a plain form with a decimal point. The input may use a comma or a point
 * for decimals and may already be grouped, so the rows pair such spellings with the exact output.
 * Text that does not parse as a number must come back untouched. Each _data slot feeds the slot of
 * the same name, one row at a time.
 */
#include "texts/number_format.h"

#include <QTest>

// Quantities and weights as the back office writes them, shown in the user's language.
class NumberFormatTest : public QObject {
    Q_OBJECT

private slots:
    void shown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("weight");
        const QString nbsp(QChar(0x00A0));
        const QString narrow(QChar(0x202F));
        // The unit is joined with a no-break space, so number and unit cannot be split across
        // lines.
        const QString kg = nbsp + "kg";
        // The back office's decimal comma, and the point that the request form sends.
        QTest::newRow("PT comma") << "PT" << "12,5" << "12,5" << "12,5" + kg;
        QTest::newRow("GB comma") << "GB" << "12,5" << "12.5" << "12.5" + kg;
        QTest::newRow("GB point") << "GB" << "12.5" << "12.5" << "12.5" + kg;
        QTest::newRow("DE point") << "DE" << "12.5" << "12,5" << "12,5" + kg;
        // Grouping by three in the locale's separator.
        QTest::newRow("PT weight") << "PT" << "12381,1" << "12" + nbsp + "381,1" << "12" + nbsp + "381,1" + kg;
        // The whole part 12381 becomes 12,381, and the decimal comma turns into a point in front
        // of the fraction 1.
        QTest::newRow("GB weight") << "GB" << "12381,1" << "12,381.1" << "12,381.1" + kg;
        QTest::newRow("DE weight") << "DE" << "12381,1" << "12.381,1" << "12.381,1" + kg;
        QTest::newRow("FI weight") << "FI" << "12381,1" << "12" + nbsp + "381,1" << "12" + nbsp + "381,1" + kg;
        QTest::newRow("FR weight") << "FR" << "12381,1" << "12" + narrow + "381,1" << "12" + narrow + "381,1" + kg;
        QTest::newRow("GB millions, no fraction") << "GB" << "1234567" << "1,234,567" << "1,234,567" + kg;
        QTest::newRow("three digits not grouped") << "DE" << "381" << "381" << "381" + kg;
        // Already grouped, either way round, or by spaces.
        QTest::newRow("PT-style grouping to GB") << "GB" << "12.381,1" << "12,381.1" << "12,381.1" + kg;
        // When both separators occur, the last one marks the decimals and the other one groups.
        // The same rule reads the row above the other way round.
        QTest::newRow("GB-style grouping to DE") << "DE" << "12,381.1" << "12.381,1" << "12.381,1" + kg;
        // A separator that occurs twice cannot be a decimal mark, so both points are read as
        // grouping.
        QTest::newRow("grouping only") << "GB" << "1.234.567" << "1,234,567" << "1,234,567" + kg;
        // The outer blanks go, the inner one groups, and the final zero of the fraction stays.
        QTest::newRow("spaces group") << "DE" << " 12 381,10 " << "12.381,10" << "12.381,10" + kg;
        // Fraction digits as written; leading zeros of the whole part go.
        QTest::newRow("fraction kept") << "GB" << "0,050" << "0.050" << "0.050" + kg;
        // 007 shrinks to 7, while the 0 of "0,050" above stays, so at least one digit is left
        // before the decimal mark.
        QTest::newRow("leading zeros") << "GB" << "007,5" << "7.5" << "7.5" + kg;
        QTest::newRow("FI minus") << "FI" << "-12,5" << QChar(0x2212) + QString("12,5") << QChar(0x2212) + QString("12,5") + kg;
        QTest::newRow("plus dropped") << "GB" << "+3" << "3" << "3" + kg;
        // Nothing, and texts that are no number: shown as given, never a unit.
        QTest::newRow("empty") << "GB" << "" << "" << "";
        // Blanks alone count as nothing and become empty, unlike unreadable text, which keeps its
        // blanks.
        QTest::newRow("blanks") << "GB" << "   " << "" << "";
        // A decimal mark needs digits on both sides, and groups need three digits, also when a
        // space separates them. The last entry is a digit outside 0 to 9, which QChar::isDigit()
        // would accept.
        const QStringList garbage = {"12 t", "abc", "12,", ",5", "1,2,3,4", "12.34.5", "1.2,3.4", "--1", "-", "1 2",
                                     "12,5 kg", "1e3", "٣"};
        // Finnish writes both the decimal mark and the minus sign differently from most of these
        // texts, so a partial conversion would show.
        for (const QString& g : garbage)
            QTest::addRow("garbage %s", qPrintable(g)) << "FI" << g << g << g;
        QTest::newRow("garbage keeps its blanks") << "GB" << " n/a " << " n/a " << " n/a ";
    }
    void shown()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, quantity);
        QFETCH(QString, weight);
        const NumberFormat format(language);
        QCOMPARE(format.quantity(text), quantity);
        QCOMPARE(format.weight(text), weight);
    }

    // The plain form a file takes, the same in every language.
    void plain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("decimal comma") << "12,5" << "12.5";
        QTest::newRow("PT grouping") << "1.234,5" << "1234.5";
        // The grouping comma goes, the final zero of the fraction stays.
        QTest::newRow("GB grouping") << "12,381.10" << "12381.10";
        QTest::newRow("spaces group") << " 12 381,1 " << "12381.1";
        // The reverse of the Finnish display: the true minus sign is read and written as an ASCII
        // hyphen.
        QTest::newRow("minus sign") << QChar(0x2212) + QString("3") << "-3";
        QTest::newRow("plus and leading zeros") << "+007" << "7";
        QTest::newRow("not a number, as given") << " n/a " << " n/a ";
        QTest::newRow("bad grouping, as given") << "1.2.3" << "1.2.3";
    }
    void plain()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        // Called without an object, as the plain form depends on no language.
        QCOMPARE(NumberFormat::plain(text), plain);
    }
};

QTEST_GUILESS_MAIN(NumberFormatTest)
#include "tst_number_format.moc"
