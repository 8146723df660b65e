/*
 * Drives PartnerBackend against a scripted HTTP client, checking both the bytes it sends and what
 * it makes of canned replies. Each test queues its answers on the client first, then runs the
 * operation to its end through test_support::run, and reads the recorded requests back. Most tests
 * hand the client to the backend directly; the static login takes no client, so it gets the same
 * one from the context factory set in init. The clock is fixed once for the whole run because the
 * envelope carries a time-based ComId.
 */
#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "base/clock.h"
#include "base/errors.h"
#include "service/partner_backend.h"
#include "support/run_task.h"
#include "support/scripted_http_client.h"

#include <QtTest>

namespace {
// Gives the tests a signed-in session. A null lingua leaves the Lingua key out entirely, while an
// empty but non-null one would be stored as it is.
Session session(const QString& lingua = QStringLiteral("GB"))
{
    Session s{{"Sessao", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"Entity", "42"}};
    if (!lingua.isNull())
        s.set(QStringLiteral("Lingua"), lingua);
    return s;
}

// The parameters section of a recorded SX request: everything after </Action> up to the line feed.
QString paramsOf(const ScriptedHttpClient::Request& rq)
{
    const QString t = rq.text();
    // The 9 is the length of "</Action>", so the result starts just after the tag. It works only
    // because the envelope puts a line feed straight after the last parameter.
    const qsizetype a = t.indexOf(QLatin1String("</Action>")) + 9;
    return t.mid(a, t.indexOf(QLatin1Char('\n'), a) - a);
}

// The action line of a recorded SX request: from <Action> up to the line feed.
QString actionLine(const ScriptedHttpClient::Request& rq)
{
    const QString t = rq.text();
    // Starts at the tag itself, so that the action name and the parameters are compared together
    // as one string.
    const qsizetype a = t.indexOf(QLatin1String("<Action>"));
    return t.mid(a, t.indexOf(QLatin1Char('\n'), a) - a);
}

// One operation of PartnerBackend, started on a backend.
struct Operation {
    const char* name;
    // Always a Task<void>, so that operations with different result types fit in one list. The
    // tests that read results call the backend directly instead.
    std::function<QCoro::Task<void>(PartnerBackend&)> start;
    QString line; // the expected action line
};

// Awaits a task and drops its result, while an exception from it still reaches the caller. The
// task is taken by value so that it lives in this coroutine's frame; a reference to the temporary
// passed in would dangle once the caller's expression ends.
template <typename T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Matches the default language of session(), which the operations run with. Changing one without
// the other breaks all the expected action lines.
const QString lang = QStringLiteral("<Language>GB</Language>");

QList<Operation> operations()
{
    // Month and day are single digits in the first date, so the expected lines also prove the zero
    // padding: 5 March becomes 2024-03-05.
    const QDate a(2024, 3, 5), b(2024, 4, 1);
    // Builds an expected line, for example action("Cancel", "<Pedido>17</Pedido>") gives
    // <Action>Trans.Partner.Cancel</Action><Language>GB</Language><Pedido>17</Pedido>. The name is
    // filled in before the parameters are joined on, so a percent sign in them is never taken for
    // a placeholder.
    const auto action = [](const char* op, const QString& params) {
        return QStringLiteral("<Action>Trans.Partner.%1</Action>").arg(QLatin1String(op)) + lang + params;
    };
    return {
        {"requests", [](PartnerBackend& p) { return discard(p.requests()); }, action("Requests", "")},
        {"history with id",
         [a, b](PartnerBackend& p) { return discard(p.history(a, b, QStringLiteral("F"), QStringLiteral("77"))); },
         action("History", "<Data_Inicio>2024-03-05</Data_Inicio><Data_Fim>2024-04-01</Data_Fim>"
                           "<Tipo_Entidade>F</Tipo_Entidade><Agenda>77</Agenda>")},
        {"history without id", [a, b](PartnerBackend& p) { return discard(p.history(a, b, QStringLiteral("C"))); },
         action("History", "<Data_Inicio>2024-03-05</Data_Inicio><Data_Fim>2024-04-01</Data_Fim>"
                           "<Tipo_Entidade>C</Tipo_Entidade>")},
        {"agenda", [a, b](PartnerBackend& p) { return discard(p.agenda(a, b, QStringLiteral("agendados"))); },
         action("Agenda", "<Data_Inicio>2024-03-05</Data_Inicio><Data_Fim>2024-04-01</Data_Fim><Vista>agendados</Vista>")},
        {"combos, type only", [](PartnerBackend& p) { return discard(p.combos(QStringLiteral("pais"))); },
         action("Combos", "<Tipo>pais</Tipo>")},
        {"combos with country",
         [](PartnerBackend& p) { return discard(p.combos(QStringLiteral("estado"), QStringLiteral("PT"))); },
         action("Combos", "<Tipo>estado</Tipo><Pais>PT</Pais>")},
        {"combos with country and state",
         [](PartnerBackend& p) {
             return discard(p.combos(QStringLiteral("cidade"), QStringLiteral("PT"), QStringLiteral("13")));
         },
         action("Combos", "<Tipo>cidade</Tipo><Pais>PT</Pais><Estado>13</Estado>")},
        {"invoice", [](PartnerBackend& p) { return discard(p.invoice(QStringLiteral("7"), QStringLiteral("F"))); },
         action("Invoice", "<Agenda>7</Agenda><Tipo_Entidade>F</Tipo_Entidade>")},
        {"documents", [](PartnerBackend& p) { return discard(p.documents(QStringLiteral("8"), QStringLiteral("C"))); },
         action("Documents", "<Agenda>8</Agenda><Tipo_Entidade>C</Tipo_Entidade>")},
        {"cancel", [](PartnerBackend& p) { return p.cancel(QStringLiteral("17")); }, action("Cancel", "<Pedido>17</Pedido>")},
        {"save keeps the order of its fields",
         [](PartnerBackend& p) {
             // The fields are not in alphabetical order, so a container that sorted its keys would
             // produce a different line and fail.
             return discard(p.save(Params{{"Pedido_Id", "k"}, {"Tipo_Carga", "PAL"}, {"Marcar", "1"},
                                          {"Pais_Origem", "PT"}, {"Morada_Destino", "R. 1"}}));
         },
         action("Save", "<Pedido_Id>k</Pedido_Id><Tipo_Carga>PAL</Tipo_Carga><Marcar>1</Marcar>"
                        "<Pais_Origem>PT</Pais_Origem><Morada_Destino>R. 1</Morada_Destino>")},
    };
}

// A reply that every operation accepts.
const QByteArray acceptedByAll = soapReply(
    "<Pedido>17</Pedido><Agenda>7</Agenda><Codigo>PT</Codigo><Servidor>print.norvela.pt/r</Servidor>"
    "<Relatorio>FT</Relatorio><Empresa>NV</Empresa><Documento>12</Documento><Tipo_Documento>FT</Tipo_Documento>"
    "<Pais>PT</Pais><Sessao>s</Sessao><Documento_Entidade>9</Documento_Entidade><Error>0</Error>");

// Langue differs from the languages the login tests ask for, which lets them tell whose value ends
// up in the session.
const QByteArray loginReply = soapReply(
    "<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>42</Entity><Enterprise>NV</Enterprise>"
    "<user>jo</user><Server>s</Server><Name>N</Name><level>3</level><Country>PT</Country><VatNumber>V</VatNumber>"
    "<Langue>fr-FR</Langue><Error>0</Error>");
} // namespace

class TestPartnerBackend : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedHttpClient> http;

private Q_SLOTS:
    void initTestCase()
    {
        // These three settings are global and are made once, before the first test. The fixed time
        // is what makes partner-1700000000000001 a predictable ComId.
        ProgramConfig::setForTests(ProgramConfig::defaults());
        ApiEndpoint::resetForTests();
        Clock::setNowMicrosForTests(1700000000000001);
    }
    void init()
    {
        // A new client for each test, so that no unread answer or recorded request carries over
        // from the one before.
        http = std::make_shared<ScriptedHttpClient>();
        // The lambda reads the member when it is called, so it hands out the client of the current
        // test.
        HttpClient::setContextFactory([this] { return std::static_pointer_cast<HttpClient>(http); });
    }
    // Qt Test calls this after each test, also when a check in it failed, so the factory that
    // captured this object does not stay installed.
    void cleanup() { HttpClient::setContextFactory({}); }

    // Compares the whole request byte for byte, line feeds included. The session holds a raw a&b,
    // which must go out as a&amp;b, and it has no Lingua, so the PT in the expected text is the
    // fallback language.
    void sxEnvelopeIsExact()
    {
        http->answers.append(ScriptedHttpClient::ok(soapReply("<Partner>1</Partner><Error>0</Error>")));
        PartnerBackend backend(Session{{"Sessao", "a&b"}}, http);
        test_support::run(backend.call(QStringLiteral("Check")));
        const auto& rq = http->requests.first();
        const QString expected = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
            "<soap:Body><SX xmlns=\"http://norvela.pt/services/\">\n"
            "<Session>a&amp;b</Session><job><xml xmlns=\"\" ComId=\"partner-1700000000000001\">\n"
            "<Action>Trans.Partner.Check</Action><Language>PT</Language>\n"
            "</xml></job></SX></soap:Body></soap:Envelope>");
        QCOMPARE(rq.text(), expected);
        // The count is checked as well as the two entries, so an additional header would fail the
        // test too.
        QCOMPARE(rq.headers.size(), 2);
        QCOMPARE(rq.headers[0], qMakePair(QByteArray("SOAPAction"), QByteArray("http://norvela.pt/services/SX")));
        QCOMPARE(rq.headers[1], qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    }

    // The session says fr-FR, but the parameters carry their own Language in second place. The
    // expected text shows that the parameter's value wins, moves to the front and is written a
    // single time.
    void languageComesFirstOnce()
    {
        http->answers.append(ScriptedHttpClient::ok(soapReply("<Error>0</Error>")));
        PartnerBackend backend(session(QStringLiteral("fr-FR")), http);
        test_support::run(backend.call(QStringLiteral("X"), Params{{"A", "1"}, {"Language", "GB"}}));
        QCOMPARE(paramsOf(http->requests.first()), QStringLiteral("<Language>GB</Language><A>1</A>"));
    }

    void callFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // An empty string means that the call returns normally; "format" and "parse" are both
        // FormatError and differ only in their message.
        QTest::addColumn<QString>("failure"); // "", "denied", "format", "parse"
        QTest::newRow("ok") << 200 << soapReply("<Error>0</Error>") << "";
        // A reply without an Error element counts as success, just like an Error of 0.
        QTest::newRow("no Error") << 200 << soapReply("<A/>") << "";
        QTest::newRow("Error 12") << 200 << soapReply("<Error>12</Error>") << "format";
        // On the customer side an Error of 1 has a message of its own; here it must fail like
        // every other non-zero code.
        QTest::newRow("Error 1 no special text") << 200 << soapReply("<Error>1</Error>") << "format";
        // The second Error is 9, yet the call passes, because the first one has already decided
        // the outcome.
        QTest::newRow("only first leaf Error counts") << 200 << soapReply("<Error>0</Error><Error>9</Error>") << "";
        // The marker is found inside a longer fault text, and the next row shows that it is the
        // text and not the status that decides.
        QTest::newRow("invalid partner 500") << 500 << soapFault("Erro: Sessao_Parceiro_Invalida (x)") << "denied";
        QTest::newRow("invalid partner 200") << 200 << soapFault("Sessao_Parceiro_Invalida") << "denied";
        QTest::newRow("other fault 200") << 200 << soapFault("Boom") << "format";
        // The body alone would pass, so this row shows that the status is checked as well.
        QTest::newRow("status 404") << 404 << soapReply("<Error>0</Error>") << "format";
        QTest::newRow("empty body") << 200 << QByteArray() << "parse";
        // With status 500 and an unreadable body the parse failure is the one reported, not the
        // unconfirmed operation.
        QTest::newRow("truncated") << 500 << QByteArray("<soap:Envelope>") << "parse";
    }
    void callFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        http->answers.append(ScriptedHttpClient::ok(body, status));
        PartnerBackend backend(session(), http);
        // Stays empty when nothing is thrown, which is what the succeeding rows expect.
        QString got;
        try {
            test_support::run(backend.call(QStringLiteral("Requests")));
        } catch (const PartnerAccessDenied&) {
            got = QStringLiteral("denied");
        } catch (const FormatError& e) {
            // Told apart by message, since both cases share one exception type. A change to that
            // text in the backend turns the "format" rows into "parse" here.
            got = e.message() == QLatin1String("Partner operation not confirmed") ? QStringLiteral("format")
                                                                                 : QStringLiteral("parse");
        }
        QCOMPARE(got, failure);
    }

    void loginAddsPartner()
    {
        // Login makes two requests, so the answers are queued in that order: the login reply
        // first, then the reply to the partner check.
        http->answers.append(ScriptedHttpClient::ok(loginReply));
        http->answers.append(ScriptedHttpClient::ok(soapReply("<Partner>1</Partner><Error>0</Error>")));
        const Session s = test_support::run(PartnerBackend::login(QStringLiteral("jo"), QStringLiteral("pw"),
                                                               QStringLiteral("DE")));
        // Only the names and order of the first eleven keys are compared. Email is among them
        // although the login reply has no such element, and Partner has to come after them.
        QCOMPARE(s.keys().mid(0, 11), QStringList({"Sessao", "Entity", "User", "Email", "Empresa", "Server", "Name",
                                                   "Level", "Country", "VatNumber", "Lingua"}));
        QCOMPARE(s.value("Partner"), QStringLiteral("1"));
        // The language passed to login wins over the fr-FR in the reply.
        QCOMPARE(s.value("Lingua"), QStringLiteral("DE"));
        QCOMPARE(http->requests.size(), 2);
        QCOMPARE(actionLine(http->requests[1]), QStringLiteral("<Action>Trans.Partner.Check</Action><Language>DE</Language>"));
        // The check must already use the session identifier that the first reply delivered.
        QVERIFY(http->requests[1].text().contains(
            QLatin1String("<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session>")));
    }

    void loginCheckFailures_data()
    {
        QTest::addColumn<QByteArray>("checkReply");
        QTest::addColumn<int>("checkStatus");
        QTest::addColumn<QString>("failure");
        // Error is 0 in this row and the next, so the call itself succeeds and the failure comes
        // from the Partner value. A missing Partner is treated like 0.
        QTest::newRow("partner 0") << soapReply("<Partner>0</Partner><Error>0</Error>") << 200
                                   << "Partner access not confirmed";
        QTest::newRow("no partner") << soapReply("<Error>0</Error>") << 200 << "Partner access not confirmed";
        QTest::newRow("denied") << soapFault("Sessao_Parceiro_Invalida") << 500 << "denied";
    }
    void loginCheckFailures()
    {
        QFETCH(QByteArray, checkReply);
        QFETCH(int, checkStatus);
        QFETCH(QString, failure);
        http->answers.append(ScriptedHttpClient::ok(loginReply));
        http->answers.append(ScriptedHttpClient::ok(checkReply, checkStatus));
        try {
            test_support::run(PartnerBackend::login(QStringLiteral("jo"), QStringLiteral("pw"), QStringLiteral("PT")));
            QFAIL("login should fail");
        } catch (const PartnerAccessDenied&) {
            // Also catches a wrong kind of failure: a row that expects a message does not hold
            // "denied", so the comparison fails.
            QCOMPARE(failure, QStringLiteral("denied"));
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), failure);
        }
    }

    // Every operation: its action name and its parameters, in order, optional ones only when given.
    void operationActionsAndParameters_data()
    {
        // The row carries only an index, as an Operation holds a std::function and is not a type
        // known to the test tables. The test calls operations() again, which returns the same list
        // in the same order.
        QTest::addColumn<int>("index");
        const auto all = operations();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }
    void operationActionsAndParameters()
    {
        QFETCH(int, index);
        // A copy, because the list is a temporary that is gone after this statement.
        const Operation op = operations().at(index);
        http->answers.append(ScriptedHttpClient::ok(acceptedByAll));
        PartnerBackend backend(session(), http);
        test_support::run(op.start(backend));
        // An operation must send exactly one request; a hidden second call would show here.
        QCOMPARE(http->requests.size(), 1);
        QCOMPARE(actionLine(http->requests.first()), op.line);
    }

    void operationsReadTheirReplies()
    {
        PartnerBackend backend(session(), http);
        // A second Agenda starts a new row, so this reply reads as two rows: one with 7 and F, the
        // next with 8.
        const QByteArray rows = soapReply("<Agenda>7</Agenda><Estado>F</Estado><Agenda>8</Agenda><Error>0</Error>");
        http->answers.append(ScriptedHttpClient::ok(rows));
        const Rows h = test_support::run(backend.history(QDate(2024, 3, 5), QDate(2024, 4, 1), QStringLiteral("F"),
                                                      QStringLiteral("77")));
        QCOMPARE(h.size(), 2);

        http->answers.append(ScriptedHttpClient::ok(rows));
        QCOMPARE(test_support::run(backend.agenda(QDate(2024, 1, 1), QDate(2024, 1, 31), QStringLiteral("agendados")))
                     .at(1)
                     .value("Agenda"),
                 QStringLiteral("8"));

        // No Error element here, so a lookup list is accepted without a confirmation.
        http->answers.append(ScriptedHttpClient::ok(soapReply("<Codigo>PT</Codigo><Descricao>Portugal</Descricao>")));
        const Rows c = test_support::run(backend.combos(QStringLiteral("cidade"), QStringLiteral("PT"), QStringLiteral("13")));
        QCOMPARE(c.first(), (Row{{"Codigo", "PT"}, {"Descricao", "Portugal"}}));

        http->answers.append(ScriptedHttpClient::ok(soapReply("<Pedido>3</Pedido><Agenda>0</Agenda><Error>0</Error>")));
        QCOMPARE(test_support::run(backend.requests()).first().value("Pedido"), QStringLiteral("3"));

        http->answers.append(ScriptedHttpClient::ok(soapReply(
            "<Documento_Entidade>991</Documento_Entidade><Ficheiro>1</Ficheiro><Nome_Ficheiro>CMR</Nome_Ficheiro>"
            "<URL>https://files.norvela.pt/File/ab_1.pdf</URL><Error>0</Error>")));
        // The result is a pair: the entity document number and the list of files, of which this
        // reply describes one.
        const auto docs = test_support::run(backend.documents(QStringLiteral("7"), QStringLiteral("C")));
        QCOMPARE(docs.first, QStringLiteral("991"));
        QCOMPARE(docs.second.size(), 1);
    }

    // Follows the reply's fields into a print address. Servidor has no scheme, so https is put in
    // front; s&amp;1 is decoded to s&1 and then escaped as s%261, since a bare & would start a new
    // query item; the space in "FT A" becomes a plus sign. The language comes from the session,
    // not from the reply.
    void invoiceAddress()
    {
        PartnerBackend backend(session(QStringLiteral("fi-FI")), http);
        http->answers.append(ScriptedHttpClient::ok(soapReply(
            "<Servidor>print.norvela.pt/r</Servidor><Relatorio>FT A</Relatorio><Empresa>NV</Empresa>"
            "<Documento>12</Documento><Tipo_Documento>FT</Tipo_Documento><Pais>PT</Pais><Sessao>s&amp;1</Sessao>"
            "<Error>0</Error>")));
        const QUrl url = test_support::run(backend.invoice(QStringLiteral("7"), QStringLiteral("F")));
        // The fully encoded form is compared, so that the escapes themselves are checked.
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://print.norvela.pt/r?s=s%261&e=NV&t=FT&d=12&p=PT&c=fi-FI&r=FT+A"));
    }

    // An unknown letter, a lower-case c and a null string are all refused, so the accepted types
    // are matched with regard to case.
    void entityTypeCheckedBeforeSending()
    {
        PartnerBackend backend(session(), http);
        QVERIFY_THROWS_EXCEPTION(InvalidArgument,
                                 test_support::run(backend.history(QDate(2024, 1, 1), QDate(2024, 1, 2), QStringLiteral("X"))));
        QVERIFY_THROWS_EXCEPTION(InvalidArgument, test_support::run(backend.invoice(QStringLiteral("1"), QStringLiteral("c"))));
        QVERIFY_THROWS_EXCEPTION(InvalidArgument,
                                 test_support::run(backend.documents(QStringLiteral("1"), QString())));
        // No answer was queued either: the argument check has to come before any traffic.
        QVERIFY(http->requests.isEmpty());
    }

    void saveNumber_data()
    {
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<QString>("result"); // empty: fails
        // Only a number above zero confirms a saved request; zero, a negative number, other text
        // and a missing element all end in the same message.
        QTest::newRow("42") << QByteArray("<Pedido>42</Pedido>") << "42";
        QTest::newRow("0") << QByteArray("<Pedido>0</Pedido>") << "";
        QTest::newRow("-3") << QByteArray("<Pedido>-3</Pedido>") << "";
        QTest::newRow("abc") << QByteArray("<Pedido>abc</Pedido>") << "";
        QTest::newRow("missing") << QByteArray() << "";
    }
    void saveNumber()
    {
        QFETCH(QByteArray, pedido);
        QFETCH(QString, result);
        http->answers.append(ScriptedHttpClient::ok(soapReply(pedido + "<Error>0</Error>")));
        PartnerBackend backend(session(), http);
        try {
            QCOMPARE(test_support::run(backend.save(Params{{"Pedido_Id", "k"}})), result);
        } catch (const FormatError& e) {
            QVERIFY(result.isEmpty());
            QCOMPARE(e.message(), QStringLiteral("Request not confirmed"));
        }
    }

    void cancelEcho_data()
    {
        QTest::addColumn<QByteArray>("echo");
        QTest::addColumn<bool>("ok");
        // The service confirms a cancellation by sending the number back. Blanks around it are
        // ignored, but 18 in answer to 17 is not a confirmation.
        QTest::newRow("trimmed echo") << QByteArray("<Pedido> 17 </Pedido>") << true;
        QTest::newRow("other") << QByteArray("<Pedido>18</Pedido>") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void cancelEcho()
    {
        QFETCH(QByteArray, echo);
        QFETCH(bool, ok);
        http->answers.append(ScriptedHttpClient::ok(soapReply(echo + "<Error>0</Error>")));
        PartnerBackend backend(session(), http);
        try {
            test_support::run(backend.cancel(QStringLiteral("17")));
            QVERIFY(ok);
        } catch (const FormatError& e) {
            QVERIFY(!ok);
            QCOMPARE(e.message(), QStringLiteral("Cancellation not confirmed"));
        }
        // Runs for the refused rows too: the request is the same whatever the service answers.
        QCOMPARE(paramsOf(http->requests.last()), QStringLiteral("<Language>GB</Language><Pedido>17</Pedido>"));
    }

    void financeOperationsRouteThroughCall()
    {
        PartnerBackend backend(session(), http);
        http->answers.append(ScriptedHttpClient::ok(soapReply("<Empresa>NV</Empresa><Documento>1</Documento><Error>0</Error>")));
        // The dotted name is joined on behind Trans.Partner., and the lone percent sign must
        // arrive unchanged.
        test_support::run(backend.call(QStringLiteral("Finance.Statement"),
                                    Params{{"Data_Inicio", "2024-01-01"}, {"Data_Fim", "2024-02-01"}, {"Morada", "%"}}));
        // The line feed at the end of the expected text makes sure that nothing follows the last
        // parameter.
        QVERIFY(http->requests.last().text().contains(QLatin1String(
            "<Action>Trans.Partner.Finance.Statement</Action><Language>GB</Language><Data_Inicio>2024-01-01"
            "</Data_Inicio><Data_Fim>2024-02-01</Data_Fim><Morada>%</Morada>\n")));
    }

    void factoryIsReplaceable()
    {
        const auto saved = PartnerBackend::factory;
        int made = 0;
        // Counts its calls and passes on the session it is given, so the checks below show that
        // make used it once and with the right session.
        PartnerBackend::factory = [&made, this](const Session& s) {
            ++made;
            return std::make_shared<PartnerBackend>(s, http);
        };
        auto b = PartnerBackend::make(session());
        QCOMPARE(made, 1);
        QCOMPARE(b->session().value("Entity"), QStringLiteral("42"));
        // The replacement refers to the local counter, which ends with this function, so the
        // earlier factory is put back.
        PartnerBackend::factory = saved;
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPartnerBackend)
#include "tst_partner_backend.moc"
