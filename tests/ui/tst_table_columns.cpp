// How the tables share their width among the columns (TableColumns::fit).
#include "ui/table_columns.h"

#include <QTest>

using TableColumns::Need;

class TableColumnsTest : public QObject {
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QList<int>>("wide");
        QTest::addColumn<QList<int>>("narrow");
        QTest::addColumn<QList<int>>("grow");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("expected");
        // Room for every text on one line: the rest to the growing columns, by weight.
        QTest::newRow("room left over to the places") << QList<int>{100, 200, 200, 60} << QList<int>{80, 120, 120, 60}
                                                      << QList<int>{0, 1, 1, 0} << 661 << QList<int>{100, 250, 251, 60};
        QTest::newRow("no column grows: by width") << QList<int>{100, 300} << QList<int>{100, 300} << QList<int>{0, 0}
                                                   << 800 << QList<int>{200, 600};
        QTest::newRow("exactly wide") << QList<int>{100, 200} << QList<int>{50, 100} << QList<int>{0, 1} << 300
                                      << QList<int>{100, 200};
        // Short of room: second lines first, the room above the narrow widths to the
        // columns by what they lack.
        QTest::newRow("second lines") << QList<int>{100, 200, 60} << QList<int>{60, 100, 60} << QList<int>{0, 1, 0}
                                      << 290 << QList<int>{80, 150, 60};
        QTest::newRow("exactly narrow") << QList<int>{100, 200} << QList<int>{60, 100} << QList<int>{0, 1} << 160
                                        << QList<int>{60, 100};
        // Below the narrow widths: those, and the table scrolls sideways.
        QTest::newRow("scrolls") << QList<int>{100, 200} << QList<int>{60, 100} << QList<int>{0, 1} << 90
                                 << QList<int>{60, 100};
    }
    void fit()
    {
        QFETCH(QList<int>, wide);
        QFETCH(QList<int>, narrow);
        QFETCH(QList<int>, grow);
        QFETCH(int, room);
        QFETCH(QList<int>, expected);
        QList<Need> needs;
        for (qsizetype i = 0; i < wide.size(); ++i)
            needs << Need::spanning(wide[i], narrow[i]);
        QCOMPARE(TableColumns::fit(needs, grow, room), expected);
    }

    // A heading breaks at the space that makes the wider of its two lines the narrowest.
    void twoLineWidth()
    {
        const QFont font(QStringLiteral("DejaVu Sans"), 10);
        const QFontMetrics fm(font);
        const QString heading = QStringLiteral("Kennzeichen / Anhänger");
        const int w = TableColumns::twoLineWidth(fm, heading);
        // "Kennzeichen" over "/ Anhänger" is narrower than "Kennzeichen /" over "Anhänger".
        QCOMPARE(w, std::max(fm.horizontalAdvance(QStringLiteral("Kennzeichen")), fm.horizontalAdvance(QStringLiteral("/ Anhänger"))) + 1);
        QCOMPARE(TableColumns::wrapped(heading, font, w).size(), 2);
        QVERIFY(!TableColumns::wrapped(heading, font, w).last().endsWith(QChar(0x2026)));
        QCOMPARE(TableColumns::twoLineWidth(fm, QStringLiteral("Quantidade")), fm.horizontalAdvance(QStringLiteral("Quantidade")) + 1);
    }
};

QTEST_MAIN(TableColumnsTest)
#include "tst_table_columns.moc"
