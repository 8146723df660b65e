// The partner's freight lists: the row preparation, the first window of the assigned
// freight, and what each mode asks Agenda for (suspending HTTP fake).
#include "base/clock.h"
#include "partner/partner_search_pages.h"
#include "support/ui_fixture.h"
#include "transports/transport_history_page.h"

#include <QTest>

using Fields = QList<std::pair<QString, QString>>;
// QTest keeps data columns as QVariant, so the type must be registered before addColumn and QFETCH
// can use it. The alias is needed because the comma inside the pair would split the macro's
// argument.
Q_DECLARE_METATYPE(Fields)

namespace {

// Sets the fields in the order given. The order matters: prepare() compares entries() with a list,
// so a field in the wrong place fails as a wrong value does.
Row rowOf(const Fields& fields)
{
    Row row;
    for (const auto& [key, value] : fields)
        row.set(key, value);
    return row;
}

} // namespace

// The fixture is built anew for every data row and destroyed after it, so request counts start at
// zero and a queued answer cannot reach the next row.
class PartnerListsTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private Q_SLOTS:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void prepare_data()
    {
        QTest::addColumn<Fields>("in");
        QTest::addColumn<Fields>("out");
        // Each absent field is appended after the existing ones with its fallback's value, and the
        // fallback stays: Origem "Porto" also gives Cidade_Origem "Porto", and Matricula
        // "12-AB-34" gives Chave.
        QTest::newRow("fallbacks fill absent fields")
            << Fields{{"Agenda", "1"}, {"Origem", "Porto"}, {"Destino", "Vigo"}, {"Tipo_Carga", "Paletes"},
                      {"Matricula", "12-AB-34"}}
            << Fields{{"Agenda", "1"}, {"Origem", "Porto"}, {"Destino", "Vigo"}, {"Tipo_Carga", "Paletes"},
                      {"Matricula", "12-AB-34"}, {"Cidade_Origem", "Porto"}, {"Cidade_Destino", "Vigo"},
                      {"Tipo_Carga_Descricao", "Paletes"}, {"Chave", "12-AB-34"}};
        // Presence decides, not content: Chave is there but empty, so Matricula "X" does not
        // replace it.
        QTest::newRow("own fields win, even empty")
            << Fields{{"Cidade_Origem", "Lisboa"}, {"Origem", "Porto"}, {"Chave", ""}, {"Matricula", "X"},
                      {"Cidade_Destino", "Faro"}, {"Tipo_Carga_Descricao", "Granel"}}
            << Fields{{"Cidade_Origem", "Lisboa"}, {"Origem", "Porto"}, {"Chave", ""}, {"Matricula", "X"},
                      {"Cidade_Destino", "Faro"}, {"Tipo_Carga_Descricao", "Granel"}};
        // With no fallback either, the four fields are still added, as empty strings.
        QTest::newRow("neither: empty; customer document dropped")
            << Fields{{"Agenda", "2"}, {"Documento_Cliente", "800123"}}
            << Fields{{"Agenda", "2"}, {"Cidade_Origem", ""}, {"Cidade_Destino", ""}, {"Tipo_Carga_Descricao", ""},
                      {"Chave", ""}};
    }
    void prepare()
    {
        QFETCH(Fields, in);
        QFETCH(Fields, out);
        QCOMPARE(prepareFreightRow(rowOf(in)).entries(), out);
    }

    void initialWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The window runs from 30 days back to 90 days ahead, counted in days and not months: 31
        // March less 30 is 1 March, plus 90 is 29 June.
        QTest::newRow("31 March, 10:00") << QDateTime(QDate(2026, 3, 31), QTime(10, 0)) << QDate(2026, 3, 1)
                                         << QDate(2026, 6, 29);
        // 29 February counts as one of the 90 days, so the end is 31 March; in a common year it
        // would be 1 April.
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

    // Each mode asks Agenda for its period and view; a reply for a list that is gone
    // changes nothing.
    void firstRequest_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("period");
        QTest::newRow("pedidos") << "pedidos"
                                 << "<Data_Inicio>2026-03-01</Data_Inicio><Data_Fim>2026-06-29</Data_Fim>"
                                    "<Vista>pedidos</Vista>";
        // Both modes start 30 days back, but this one ends on the current day instead of 90 days
        // ahead.
        QTest::newRow("agendados") << "agendados"
                                   << "<Data_Inicio>2026-03-01</Data_Inicio><Data_Fim>2026-03-31</Data_Fim>"
                                      "<Vista>agendados</Vista>";
    }
    void firstRequest()
    {
        QFETCH(QString, mode);
        QFETCH(QString, period);
        // The clock is set before the list is built, since the expected dates derive from it.
        Clock::setNowForTests(QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
        // A held answer stays outstanding until release(), which lets the list be destroyed in
        // between.
        fx->http->answers.append(FakeHttpClient::ok(soapReply("<Agenda>1</Agenda><Error>0</Error>")).held());
        auto list = std::make_unique<PartnerList>(Session{{"Sessao", "s"}, {"Lingua", "PT"}}, mode);
        list->show();
        QCOMPARE(fx->http->requestCount(), 1);
        QVERIFY2(fx->http->requests.at(0).text().contains(period), qPrintable(fx->http->requests.at(0).text()));
        // "<Data_Inicio>" is 13 characters long, so mid(13, 10) cuts out the date, here
        // 2026-03-01.
        QCOMPARE(list->page()->start().toString(Qt::ISODate), period.mid(13, 10));
        // The list must go before the release. The short wait then runs the event loop, so that a
        // late reply touching the destroyed list would show up here.
        list.reset();
        fx->http->release();
        QTest::qWait(10);
    }
};

QTEST_MAIN(PartnerListsTest)
#include "partner_lists_test.moc"
