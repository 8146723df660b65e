/*
 * Runs matchesTransportIdentifiers over a table: QtTest calls identifiers() once per row added by
 * identifiers_data(), and each run builds a Row from two values and passes the other two as
 * filters.
 */
#include "transports/transport_search.h"

#include <QtTest>

class TransportSearchTest : public QObject {
    Q_OBJECT
private slots:
    void identifiers_data()
    {
        QTest::addColumn<QString>("agenda");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("matches");
        QTest::newRow("no filters") << "123" << "CMR-1" << "" << "" << true;
        QTest::newRow("hash and spaces") << "451230" << "" << "" << "#  123" << true;
        QTest::newRow("substring of the number") << "9123" << "" << "" << " 12 " << true;
        QTest::newRow("number absent") << "456" << "" << "" << "123" << false;
        // Only a leading hash is dropped: without the inner one, "12" would not be found in
        // "1#23".
        QTest::newRow("hash inside is kept") << "1#23" << "" << "" << "1#2" << true;
        // Nothing is left to search for once the hash goes, so the filter lets the row through.
        QTest::newRow("hash only") << "77" << "" << "" << "#" << true;
        QTest::newRow("document any case") << "" << "Cmr-AB12" << " ab1 " << "" << true;
        QTest::newRow("document absent") << "" << "CMR-9" << "ab" << "" << false;
        // "cmr" is found in "CMR-9", but "124" is not in "123".
        QTest::newRow("both must hold") << "123" << "CMR-9" << "cmr" << "124" << false;
        QTest::newRow("row without keys") << QString() << QString() << "" << "1" << false;
    }
    void identifiers()
    {
        QFETCH(QString, agenda);
        QFETCH(QString, guide);
        QFETCH(QString, document);
        QFETCH(QString, number);
        QFETCH(bool, matches);
        Row row;
        // A null string leaves the key out of the row, while "" stores an empty value.
        if (!agenda.isNull())
            row.set(QStringLiteral("Agenda"), agenda);
        if (!guide.isNull())
            row.set(QStringLiteral("Guia_Transporte"), guide);
        QCOMPARE(matchesTransportIdentifiers(row, document, number), matches);
    }
};

QTEST_GUILESS_MAIN(TransportSearchTest)
#include "tst_transport_search.moc"
