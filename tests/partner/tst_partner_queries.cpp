// What the partner's screens load and how they shape the rows, without a widget: each
// loader against a scripted HTTP client (what it sends, what it makes of the reply, how
// it fails).
#include "base/clock.h"
#include "base/errors.h"
#include "partner/partner_queries.h"
#include "support/run_task.h"
#include "support/test_fixture.h"

#include <QtTest>

using Fields = QList<std::pair<QString, QString>>;
// The alias is what makes the macro usable: the full type contains a comma, which would be read as
// a second macro argument.
Q_DECLARE_METATYPE(Fields)
using Load = std::function<QCoro::Task<void>()>;
// A function that makes the task, not the task itself. Data functions run before init, when no
// fixture exists, and a QCoro task starts as soon as it is created; the call therefore has to wait
// for the test body.
Q_DECLARE_METATYPE(Load)

namespace {

const Session session{{"Sessao", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"Lingua", "DE"}};

// Sets the fields in the order given, which counts because the preparation tests compare entries()
// as an ordered list.
Row rowOf(const Fields& fields)
{
    Row row;
    for (const auto& [key, value] : fields)
        row.set(key, value);
    return row;
}

// The text in more goes ahead of the rows so that its fields belong to the reply as a whole.
// Placed after them, it would be read as part of the last record.
QByteArray reply(const QList<Fields>& rows, const QByteArray& more = {})
{
    QByteArray inner;
    for (const Fields& r : rows)
        for (const auto& [key, value] : r)
            inner += "<" + key.toUtf8() + ">" + value.toHtmlEscaped().toUtf8() + "</" + key.toUtf8() + ">";
    return soapReply("<Error>0</Error>" + more + inner); // a record runs to the next key or the end
}

// Turns a task of any result into a task without one, so that loaders of different types fit one
// Load column. The task is taken by value and lives until it has finished; an exception from it
// still reaches the caller.
template <typename T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// The action line of a recorded request: from <Action> to the line end.
QString paramsOf(const FakeHttpClient::Request& rq)
{
    const QString t = rq.text();
    const qsizetype a = t.indexOf(QLatin1String("<Action>"));
    // The length is the distance from the tag to the line end, so the newline itself is left out.
    // Comparing this whole line checks the order of the parameters and also that nothing extra is
    // sent.
    return t.mid(a, t.indexOf(QLatin1Char('\n'), a) - a);
}

} // namespace

class PartnerQueriesTest : public QObject {
    Q_OBJECT
    std::optional<TestFixture> fx;

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        // Replies need not be held here, since no test looks at the time between a request and its
        // reply.
        fx->http->timing = FakeHttpClient::When::AtOnce;
    }
    void cleanup() { fx.reset(); }

    void prepareFreight_data()
    {
        QTest::addColumn<Fields>("in");
        QTest::addColumn<Fields>("out");
        // Four fields have a stand-by: Cidade_Origem takes Origem, Cidade_Destino takes Destino,
        // Tipo_Carga_Descricao takes Tipo_Carga and Chave takes Matricula. The sources stay, and
        // the filled fields are appended in that order.
        QTest::newRow("fallbacks fill absent fields")
            << Fields{{"Agenda", "1"}, {"Origem", "Porto"}, {"Destino", "Vigo"}, {"Tipo_Carga", "Paletes"},
                      {"Matricula", "12-AB-34"}}
            << Fields{{"Agenda", "1"}, {"Origem", "Porto"}, {"Destino", "Vigo"}, {"Tipo_Carga", "Paletes"},
                      {"Matricula", "12-AB-34"}, {"Cidade_Origem", "Porto"}, {"Cidade_Destino", "Vigo"},
                      {"Tipo_Carga_Descricao", "Paletes"}, {"Chave", "12-AB-34"}};
        // What counts is whether the field is present, not whether it has text: Chave stays empty
        // although Matricula has the value X.
        QTest::newRow("own fields win, even empty")
            << Fields{{"Cidade_Origem", "Lisboa"}, {"Origem", "Porto"}, {"Chave", ""}, {"Matricula", "X"},
                      {"Cidade_Destino", "Faro"}, {"Tipo_Carga_Descricao", "Granel"}}
            << Fields{{"Cidade_Origem", "Lisboa"}, {"Origem", "Porto"}, {"Chave", ""}, {"Matricula", "X"},
                      {"Cidade_Destino", "Faro"}, {"Tipo_Carga_Descricao", "Granel"}};
        // With no source either, the four fields are still added, as empty text, so a prepared row
        // has them in every case. Documento_Cliente is removed from the row.
        QTest::newRow("neither: empty; customer document dropped")
            << Fields{{"Agenda", "2"}, {"Documento_Cliente", "800123"}}
            << Fields{{"Agenda", "2"}, {"Cidade_Origem", ""}, {"Cidade_Destino", ""}, {"Tipo_Carga_Descricao", ""},
                      {"Chave", ""}};
    }
    void prepareFreight()
    {
        QFETCH(Fields, in);
        QFETCH(Fields, out);
        QCOMPARE(prepareFreightRow(rowOf(in)).entries(), out);
    }

    void prepareRequest_data()
    {
        QTest::addColumn<Fields>("in");
        QTest::addColumn<Fields>("out");
        // The same rule as for freight: an empty description that was sent is kept and the code
        // PAL does not replace it.
        QTest::newRow("description kept, even empty")
            << Fields{{"Pedido", "1"}, {"Tipo_Carga", "PAL"}, {"Tipo_Carga_Descricao", ""}}
            << Fields{{"Pedido", "1"}, {"Tipo_Carga", "PAL"}, {"Tipo_Carga_Descricao", ""}};
        QTest::newRow("code when no description") << Fields{{"Pedido", "1"}, {"Tipo_Carga", "PAL"}}
                                                  << Fields{{"Pedido", "1"}, {"Tipo_Carga", "PAL"},
                                                            {"Tipo_Carga_Descricao", "PAL"}};
        QTest::newRow("neither: empty") << Fields{{"Pedido", "1"}}
                                        << Fields{{"Pedido", "1"}, {"Tipo_Carga_Descricao", ""}};
    }
    void prepareRequest()
    {
        QFETCH(Fields, in);
        QFETCH(Fields, out);
        QCOMPARE(prepareRequestRow(rowOf(in)).entries(), out);
    }

    // Each loader sends its operation with the session's language and its arguments in
    // their places (dates from their texts, the perspective and the view not swapped).
    void sends_data()
    {
        QTest::addColumn<Load>("load");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sent");
        // The two dates differ in month and day, so a swapped start and end would be noticed.
        const QString period = QStringLiteral("<Data_Inicio>2026-02-28</Data_Inicio><Data_Fim>2026-03-31</Data_Fim>");
        QTest::newRow("history rows")
            << Load([] { return discard(loadHistoryRows(session, "2026-02-28", "2026-03-31", "C")); }) << reply({})
            << "<Action>Trans.Partner.History</Action><Language>DE</Language>" + period
                   + "<Tipo_Entidade>C</Tipo_Entidade>";
        QTest::newRow("assigned freight")
            << Load([] { return discard(loadPartnerFreight(session, "2026-02-28", "2026-03-31", "agendados")); })
            << reply({}) << "<Action>Trans.Partner.Agenda</Action><Language>DE</Language>" + period
                                + "<Vista>agendados</Vista>";
        QTest::newRow("requests") << Load([] { return discard(loadPartnerRequests(session)); }) << reply({})
                                  << "<Action>Trans.Partner.Requests</Action><Language>DE</Language>";
        // This loader has no result to throw away, so it fits the Load column without discard.
        QTest::newRow("cancel") << Load([] { return cancelPartnerRequest(session, "17"); })
                                << reply({{{"Pedido", "17"}}})
                                << "<Action>Trans.Partner.Cancel</Action><Language>DE</Language><Pedido>17</Pedido>";
        // Only the request is compared, not what becomes of the answer's fields. Here Agenda comes
        // before Tipo_Entidade, while the history lookup sends them the other way round.
        QTest::newRow("invoice")
            << Load([] { return discard(historyFreightInvoice(session, "8", "F")); })
            << reply({}, "<Servidor>print.example/r</Servidor><Relatorio>FT</Relatorio><Empresa>NV</Empresa>"
                         "<Documento>12</Documento><Tipo_Documento>FT</Tipo_Documento><Pais>PT</Pais>"
                         "<Sessao>s</Sessao>")
            << "<Action>Trans.Partner.Invoice</Action><Language>DE</Language><Agenda>8</Agenda>"
               "<Tipo_Entidade>F</Tipo_Entidade>";
        // This loader takes dates rather than texts, yet must send the same period as the history
        // row above. The empty braces stand for a group that has not loaded before.
        QTest::newRow("freight group")
            << Load([] { return discard(loadFreightGroup(session, {2026, 2, 28}, {2026, 3, 31}, "F", {})); })
            << reply({}) << "<Action>Trans.Partner.History</Action><Language>DE</Language>" + period
                                + "<Tipo_Entidade>F</Tipo_Entidade>";
        QTest::newRow("requests group") << Load([] { return discard(loadRequestsGroup(session, {})); }) << reply({})
                                        << "<Action>Trans.Partner.Requests</Action><Language>DE</Language>";
    }
    void sends()
    {
        QFETCH(Load, load);
        QFETCH(QByteArray, answer);
        QFETCH(QString, sent);
        fx->http->answers << FakeHttpClient::ok(answer);
        // The task is created here, after the answer has been queued, and run to its end before
        // the request is looked at.
        test_support::run(load());
        QCOMPARE(fx->http->requestCount(), 1);
        QCOMPARE(paramsOf(fx->http->requests.at(0)), sent);
    }

    // The lists come back with every row prepared.
    void listsArePrepared()
    {
        fx->http->answers << FakeHttpClient::ok(reply({{{"Agenda", "1"}, {"Origem", "Porto"}, {"Documento_Cliente", "9"}},
                                                       {{"Agenda", "2"}, {"Cidade_Origem", "Braga"}}}));
        const Rows freight = test_support::run(loadPartnerFreight(session, "2026-03-01", "2026-03-31", "pedidos"));
        QCOMPARE(freight.size(), 2);
        // Only shows that the loader applies the preparation; the next check names the dropped
        // field outright, so the two cannot both be satisfied by a preparation that keeps it.
        QCOMPARE(freight[0], prepareFreightRow(Row{{"Agenda", "1"}, {"Origem", "Porto"}, {"Documento_Cliente", "9"}}));
        QVERIFY(!freight[0].contains("Documento_Cliente"));
        QCOMPARE(freight[1].value("Cidade_Origem"), QStringLiteral("Braga"));

        // The first answer has been used up by the freight load, so this one is next in line for
        // the requests.
        fx->http->answers << FakeHttpClient::ok(
            reply({{{"Pedido", "5"}, {"Tipo_Carga", "PAL"}}, {{"Pedido", "6"}, {"Tipo_Carga_Descricao", "Granel"}}}));
        const Rows requests = test_support::run(loadPartnerRequests(session));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].value("Tipo_Carga_Descricao"), QStringLiteral("PAL"));
        QCOMPARE(requests[1].value("Tipo_Carga_Descricao"), QStringLiteral("Granel"));
    }

    // A history freight: exactly one row of History, then its Documents; otherwise
    // "Freight not found" and no Documents asked for.
    void historyFreight_data()
    {
        QTest::addColumn<int>("found");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void historyFreight()
    {
        QFETCH(int, found);
        const Fields freight{{"Agenda", "8"}, {"Estado", "F"}};
        // Makes the given number of copies of the same freight. Two copies with Agenda 8 remain
        // two records, so the lookup is ambiguous and must fail just as it does with none.
        fx->http->answers << FakeHttpClient::ok(reply(QList<Fields>(found, freight)));
        // Queued in all three cases but used only when one freight was found; the request count
        // below shows that it stays untouched otherwise.
        fx->http->answers << FakeHttpClient::ok(
            reply({{{"Ficheiro", "1"}, {"Nome_Ficheiro", "cmr.pdf"}, {"URL", "https://files.example/1"}},
                   {{"Ficheiro", "2"}, {"Nome_Ficheiro", ""}, {"URL", "https://files.example/2"}}},
                  "<Documento_Entidade>700123</Documento_Entidade>"));
        // settle hands back either a value or an error, so one call serves the case that succeeds
        // and the two that fail.
        const auto out =
            test_support::settle(loadHistoryFreight(session, {2026, 3, 1}, {2026, 3, 31}, QStringLiteral("C"), "8"));
        QCOMPARE(paramsOf(fx->http->requests.at(0)),
                 QStringLiteral("<Action>Trans.Partner.History</Action><Language>DE</Language>"
                                "<Data_Inicio>2026-03-01</Data_Inicio><Data_Fim>2026-03-31</Data_Fim>"
                                "<Tipo_Entidade>C</Tipo_Entidade><Agenda>8</Agenda>"));
        if (found != 1) {
            QVERIFY(out.error);
            // Rethrowing is the way to get at the type and message of a stored exception. One that
            // is not a StateError passes this catch and fails the test.
            try {
                std::rethrow_exception(out.error);
            } catch (const StateError& e) {
                QCOMPARE(e.message(), QStringLiteral("Freight not found"));
            }
            QCOMPARE(fx->http->requestCount(), 1);
            return;
        }
        QVERIFY(!out.error);
        QCOMPARE(paramsOf(fx->http->requests.at(1)),
                 QStringLiteral("<Action>Trans.Partner.Documents</Action><Language>DE</Language>"
                                "<Agenda>8</Agenda><Tipo_Entidade>C</Tipo_Entidade>"));
        const TransportDetail& detail = *out.value;
        // Documento_Entidade stands outside the file records of the Documents reply and is added
        // to the freight found by the first request.
        QCOMPARE(detail.detail, rowOf(freight).with("Documento_Entidade", "700123"));
        // The second file has an empty name and is still kept as an attachment.
        QCOMPARE(detail.attachments.size(), 2);
        QCOMPARE(detail.attachments[0].value("Nome_Ficheiro"), QStringLiteral("cmr.pdf"));
        QCOMPARE(detail.attachments[1].value("URL"), QStringLiteral("https://files.example/2"));
    }

    // A group's load: fresh rows stamped with the local time, or on any failure the rows
    // and time it had, marked failed (the first failure has none).
    void groups_data()
    {
        QTest::addColumn<bool>("freight");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("hadRows");
        QTest::newRow("freight, fresh") << true << false << true;
        QTest::newRow("freight, failed, keeps the last") << true << true << true;
        QTest::newRow("freight, first load failed") << true << true << false;
        QTest::newRow("requests, fresh") << false << false << true;
        QTest::newRow("requests, failed, keeps the last") << false << true << true;
    }
    void groups()
    {
        QFETCH(bool, freight);
        QFETCH(bool, fails);
        QFETCH(bool, hadRows);
        const QDateTime now(QDate(2026, 3, 31), QTime(10, 5));
        Clock::setNowForTests(now);
        DashboardGroup previous;
        // The old row and its time, a day earlier, differ from anything the new reply could give,
        // so it is plain which of the two the group holds afterwards.
        if (hadRows) {
            previous.rows = Rows{Row{{"Agenda", "old"}}};
            previous.updated = QDateTime(QDate(2026, 3, 30), QTime(9, 0));
        }
        // Each kind of group needs its own key, Agenda or Pedido, for the reply to be split into
        // two rows.
        fx->http->answers << (fails ? FakeHttpClient::transport()
                                    : FakeHttpClient::ok(freight ? reply({{{"Agenda", "1"}}, {{"Agenda", "2"}}})
                                                                 : reply({{{"Pedido", "1"}}, {{"Pedido", "2"}}})));
        const DashboardGroup group =
            freight ? test_support::run(loadFreightGroup(session, {2026, 3, 1}, {2026, 3, 31}, "F", previous))
                    : test_support::run(loadRequestsGroup(session, previous));
        QCOMPARE(group.failed, fails);
        if (fails) {
            // After a failed first load there are no rows at all, which has to stay distinct from
            // an empty list: that would mean a successful load that found nothing.
            QCOMPARE(group.rows.has_value(), hadRows);
            QCOMPARE(group.rows, previous.rows);
            QCOMPARE(group.updated, previous.updated);
            return;
        }
        QVERIFY(group.rows);
        QCOMPARE(group.rows->size(), 2);
        // The time is that of the clock set above, compared as local time; the previous group's
        // 09:00 of the day before must be gone.
        QCOMPARE(group.updated, now.toLocalTime());
    }
};

// The loaders need no widgets, so the test runs with a plain QCoreApplication and no display
// platform.
QTEST_GUILESS_MAIN(PartnerQueriesTest)
#include "tst_partner_queries.moc"
