// The partner's freight lists: the first window of the assigned freight, and what each
// mode asks Agenda for (suspending HTTP fake). The row preparation: tst_partner_queries.
#include "base/clock.h"
#include "partner/partner_list.h"
#include "support/ui_fixture.h"
#include "transports/transport_history_page.h"

#include <QTest>

// Expected dates rest on a stated time: initialWindow takes it as an argument, while firstRequest
// sets the clock before it creates the list.
class PartnerListsTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private Q_SLOTS:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    // The window runs from 30 days before today to 90 days after it. From 31 March 2026 that gives
    // 1 March and 29 June; from 1 January 2024 it gives 2 December and, counting 29 February, 31
    // March.
    void initialWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("31 March, 10:00") << QDateTime(QDate(2026, 3, 31), QTime(10, 0)) << QDate(2026, 3, 1)
                                         << QDate(2026, 6, 29);
        QTest::newRow("1 January, leap year ahead") << QDateTime(QDate(2024, 1, 1), QTime(0, 0)) << QDate(2023, 12, 2)
                                                    << QDate(2024, 3, 31);
    }
    void initialWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const auto window = PartnerList::initialWindow(now);
        QCOMPARE(window.first, start);
        QCOMPARE(window.second, end);
    }

    // Each mode asks Agenda for its period and view and names an exported file by its
    // section and period; a reply for a list that is gone changes nothing.
    void firstRequest_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("stem");
        QTest::newRow("pedidos") << "pedidos"
                                 << "<Data_Inicio>2026-03-01</Data_Inicio><Data_Fim>2026-06-29</Data_Fim>"
                                    "<Vista>pedidos</Vista>"
                                 << "Fretes para realizar 2026-03-01 2026-06-29";
        // On the same day this mode asks for the calendar month, 1 to 31 March, instead of the 30
        // and 90 day window, and its file name needs only the month.
        QTest::newRow("agendados") << "agendados"
                                   << "<Data_Inicio>2026-03-01</Data_Inicio><Data_Fim>2026-03-31</Data_Fim>"
                                      "<Vista>agendados</Vista>"
                                   << "Agenda 2026-03";
    }
    void firstRequest()
    {
        QFETCH(QString, mode);
        QFETCH(QString, period);
        QFETCH(QString, stem);
        Clock::setNowForTests(QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
        fx->http->answers.append(FakeHttpClient::ok(soapReply("<Agenda>1</Agenda><Error>0</Error>")).held());
        auto list = std::make_unique<PartnerList>(Session{{"Sessao", "s"}, {"Lingua", "PT"}}, mode);
        list->show();
        // There is no wait here, so the request must already be out when show() returns.
        QCOMPARE(fx->http->requestCount(), 1);
        QVERIFY2(fx->http->requests.at(0).text().contains(period), qPrintable(fx->http->requests.at(0).text()));
        // The opening tag <Data_Inicio> is 13 characters long and an ISO date has 10, so this cuts
        // the expected start out of the period text.
        QCOMPARE(list->page()->start().toString(Qt::ISODate), period.mid(13, 10));
        QCOMPARE(list->page()->exportStem(), stem);
        // The list goes before its held reply is released; the short wait then lets the reply
        // arrive with nobody left to show it.
        list.reset();
        fx->http->release();
        QTest::qWait(10);
    }
};

QTEST_MAIN(PartnerListsTest)
#include "tst_partner_lists.moc"
