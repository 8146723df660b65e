/*
 * Drives FinanceService through its calls against the fake HTTP client held by the fixture. A test
 * queues a canned SOAP reply first, then runs one task, and afterwards checks the request text
 * that went out and the rows, address or exception that came back. The queue has to be filled
 * before the call, because the reply is taken while the task runs. Refusals made before sending
 * are told apart from refused replies by the request count staying at 0.
 */
#include "base/errors.h"
#include "finance/finance_service.h"
#include "finance/money.h"
#include "service/partner_backend.h"
#include "support/run_task.h"
#include "support/test_fixture.h"

#include <QUrlQuery>
#include <QtTest>

namespace {
// The defaults describe a session that is let in: level "7", language FI. Passing a null QString
// for the language leaves the key out altogether, which is how the fallback to PT is tested.
Session session(const QString& level = QStringLiteral("7"), const QString& lingua = QStringLiteral("FI"))
{
    Session s{{"Sessao", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"Entity", "42"}, {"Level", level}};
    // isNull and not isEmpty: an empty but non-null text would still be stored as a language.
    if (!lingua.isNull())
        s.set(QStringLiteral("Lingua"), lingua);
    return s;
}

// From <Action> up to the line feed after the parameters.
QString actionLine(const FakeHttpClient::Request& rq)
{
    const QString t = rq.text();
    // The search for the line feed starts at the action, so line breaks earlier in the envelope do
    // not cut the result short.
    const qsizetype a = t.indexOf(QLatin1String("<Action>"));
    return t.mid(a, t.indexOf(QLatin1Char('\n'), a) - a);
}

// Neither argument is escaped: rest is markup, and documento has to be plain text that needs no
// escaping.
QByteArray record(const QByteArray& documento, const QByteArray& rest)
{
    return "<Linha><Empresa>1</Empresa><Documento>" + documento + "</Documento>" + rest + "</Linha>";
}

// Debit 100, then credit 30,5. The unused side is written once as a self-closed element and once
// as an empty pair, and both have to count as zero.
const QByteArray statement = soapReply(
    "<Error>0</Error><Movimentos>" +
    record("-1", "<Descricao>Saldo</Descricao><Sistema>1</Sistema><Valor_Debito>100</Valor_Debito><Valor_Credito/>") +
    record("881", "<Descricao>Fatura</Descricao><Valor_Debito></Valor_Debito><Valor_Credito>30,5</Valor_Credito>") +
    "</Movimentos>");

// An opening row of 100, a document of 50 and a closing row that repeats the sum, 150. Only the
// first row has Valor_Total, a column that takes no part in the sum.
const QByteArray debt = soapReply(
    "<Error>0</Error>" +
    record("-1", "<Descricao>x</Descricao><Sistema>1</Sistema><Valor_Total>0</Valor_Total><Valor_Divida>100</Valor_Divida>") +
    record("77", "<Descricao>Fatura 77</Descricao><Sistema>0</Sistema><Valor_Divida>50</Valor_Divida>") +
    record("0", "<Descricao>y</Descricao><Sistema>1</Sistema><Valor_Divida>150</Valor_Divida>"));

// The values are chosen to need conversion: the session arrives as s&amp;1 and means s&1, and the
// report name holds a space. Server and type are pasted in as they are, so a test can pass odd
// ones.
QByteArray printReply(const QByteArray& server, const QByteArray& type = "FT")
{
    return soapReply("<Error>0</Error><Servidor>" + server +
                     "</Servidor><Relatorio>R 1</Relatorio><Empresa>1</Empresa><Documento>881</Documento>"
                     "<Tipo_Documento>" + type + "</Tipo_Documento><Pais>PT</Pais><Sessao>s&amp;1</Sessao>");
}

// Gives one text per row in row order, so comparing the list also checks the number of rows.
QStringList column(const Rows& rows, const char* key)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.value(QLatin1String(key));
    return out;
}
} // namespace

// Qt Test runs the private slots; one whose name ends in _data fills the table for the slot of the
// same name.
class TestFinanceService : public QObject {
    Q_OBJECT

    std::optional<TestFixture> fx;

private Q_SLOTS:
    // Called before each data row as well as each plain test, so a request made for one row is
    // never counted in the next.
    void init() { fx.emplace(); }
    // Also runs after a failed check has returned early from the test.
    void cleanup() { fx.reset(); }

    // The level is compared as exact text: "07" would pass as a number and "7 " would pass if
    // trimmed, yet both are refused.
    void access_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("7") << "7" << true;
        QTest::newRow("07") << "07" << false;
        QTest::newRow("7 and a space") << "7 " << false;
        QTest::newRow("6") << "6" << false;
        QTest::newRow("empty") << "" << false;
    }
    void access()
    {
        QFETCH(QString, level);
        QFETCH(bool, allowed);
        FinanceService service(session(level));
        QCOMPARE(service.allowed(), allowed);
        // A session with no level at all is refused like a wrong one.
        QCOMPARE(FinanceService(Session{{"Sessao", "x"}}).allowed(), false);
        if (allowed)
            return;
        // Refused before anything is sent.
        const auto denied = [](const std::exception_ptr& e) {
            // An exception_ptr cannot be looked into directly, so it is rethrown here; another
            // type or another message gives false.
            try {
                std::rethrow_exception(e);
            } catch (const StateError& s) {
                return s.message() == QLatin1String("FINANCE_ACCESS_DENIED");
            } catch (...) {
                return false;
            }
        };
        QVERIFY(denied(test_support::settle(service.read(QStringLiteral("%"), false, "2024-05-31", "2024-02-29")).error));
        QVERIFY(denied(test_support::settle(service.read(QStringLiteral("%"), true, "2024-05-31", "2022-05-31")).error));
        QVERIFY(denied(test_support::settle(service.addresses()).error));
        QVERIFY(denied(test_support::settle(service.printDocument(Row{{"Documento", "881"}})).error));
        // Counted after all four calls, so one request from any of them would show.
        QCOMPARE(fx->http->requestCount(), 0);
    }

    void statementOnTheWire()
    {
        fx->http->answers.append(FakeHttpClient::ok(statement));
        const Rows rows = test_support::run(
            FinanceService(session()).read(QStringLiteral("M&1"), false, QStringLiteral("2024-05-31"), QStringLiteral("2024-02-29")));
        QCOMPARE(fx->http->requestCount(), 1);
        // read takes the end date before the start date, while the request writes the start first.
        // The ampersand in the address code has to be escaped.
        QCOMPARE(actionLine(fx->http->requests[0]),
                 QStringLiteral("<Action>Trans.Partner.Finance.Statement</Action><Language>FI</Language>"
                                "<Data_Inicio>2024-02-29</Data_Inicio><Data_Fim>2024-05-31</Data_Fim><Morada>M&amp;1</Morada>"));
        QVERIFY(fx->http->requests[0].text().contains(QLatin1String("<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session>")));
        // 0 + 100 = 100, then 100 - 30.5 = 69.5, written with four decimals and a point although
        // the reply used a comma.
        QCOMPARE(column(rows, "Subtotal"), (QStringList{"100.0000", "69.5000"}));
        // Statement balance rows keep their own description.
        QCOMPARE(column(rows, "Descricao"), (QStringList{"Saldo", "Fatura"}));
        // Fields keep the order of the reply; sorted by name, Descricao would come first.
        QCOMPARE(rows[0].keys().first(), QStringLiteral("Empresa"));
    }

    void debtRelabelledAndRunning()
    {
        fx->http->answers.append(FakeHttpClient::ok(debt));
        const Rows rows = test_support::run(
            FinanceService(session("7", QString())).read(QStringLiteral("%"), true, QStringLiteral("2024-05-31"), QStringLiteral("2022-05-31")));
        QCOMPARE(actionLine(fx->http->requests[0]),
                 QStringLiteral("<Action>Trans.Partner.Finance.Debt</Action><Language>PT</Language>"
                                "<Data_Inicio>2022-05-31</Data_Inicio><Data_Fim>2024-05-31</Data_Fim><Morada>%</Morada>"));
        // 100, then 100 + 50 = 150. The closing row has document 0 and the system flag, so its own
        // 150 is not added again.
        QCOMPARE(column(rows, "Subtotal"), (QStringList{"100.0000", "150.0000", "150.0000"}));
        // The texts x and y are replaced by labels in the fallback language, and the ordinary
        // document keeps its text.
        QCOMPARE(column(rows, "Descricao"), (QStringList{"Saldo anterior", "Fatura 77", "Saldo posterior"}));
    }

    void malformedSummedAmountFailsTheRead()
    {
        // A copy is altered, so the shared reply stays intact for the other tests.
        QByteArray bad = statement;
        bad.replace("30,5", "1,234.56");
        fx->http->answers.append(FakeHttpClient::ok(bad));
        const auto out = test_support::settle(FinanceService(session()).read("%", false, "2024-05-31", "2024-02-29"));
        // There is no partial list: the valid first row is lost with the bad second one.
        QVERIFY(!out.value);
        try {
            std::rethrow_exception(out.error);
        } catch (const MoneyFormatError& e) {
            QCOMPARE(e.message(), QStringLiteral("Valor monetário inválido na conta corrente"));
            QCOMPARE(e.source(), QStringLiteral("1,234.56"));
        }
        // A malformed amount in a shown-only column does not fail the read.
        QByteArray shown = debt;
        // Five decimals would be refused in a summed column.
        shown.replace("<Valor_Total>0</Valor_Total>", "<Valor_Total>12.34567</Valor_Total>");
        fx->http->answers.append(FakeHttpClient::ok(shown));
        QCOMPARE(test_support::run(FinanceService(session()).read("%", true, "2024-05-31", "2022-05-31")).size(), 3);
    }

    void exchangeErrorsPassThrough()
    {
        // Each failure keeps its own type: a non-zero error code, a fault sent with status 500,
        // and a timeout.
        fx->http->answers.append(FakeHttpClient::ok(soapReply("<Error>12</Error>")));
        QVERIFY_THROWS_EXCEPTION(FormatError, test_support::run(FinanceService(session()).addresses()));
        fx->http->answers.append(FakeHttpClient::ok(soapFault("Sessao_Parceiro_Invalida"), 500));
        QVERIFY_THROWS_EXCEPTION(PartnerAccessDenied, test_support::run(FinanceService(session()).read("%", false, "a", "b")));
        fx->http->answers.append(FakeHttpClient::timeout());
        QVERIFY_THROWS_EXCEPTION(TimeoutError, test_support::run(FinanceService(session()).printDocument(Row{{"Documento", "1"}})));
    }

    void addresses()
    {
        fx->http->answers.append(FakeHttpClient::ok(soapReply(
            "<Error>0</Error><M><Codigo_Morada>1</Codigo_Morada><Morada>Rua A</Morada></M>"
            "<M><Codigo_Morada>2</Codigo_Morada><Morada>Cais B</Morada></M>")));
        const Rows rows = test_support::run(FinanceService(session()).addresses());
        // This action has no parameters, so the line ends after the language.
        QCOMPARE(actionLine(fx->http->requests[0]),
                 QStringLiteral("<Action>Trans.Partner.Finance.Addresses</Action><Language>FI</Language>"));
        QCOMPARE(column(rows, "Codigo_Morada"), (QStringList{"1", "2"}));
        QCOMPARE(column(rows, "Morada"), (QStringList{"Rua A", "Cais B"}));
    }

    void printAddress()
    {
        fx->http->answers.append(FakeHttpClient::ok(printReply("docs.example:8443/print")));
        const QUrl url = test_support::run(
            FinanceService(session()).printDocument(Row{{"Documento", "881"}, {"Sistema", "0"}, {"Anulado", "0"}}));
        QCOMPARE(actionLine(fx->http->requests[0]),
                 QStringLiteral("<Action>Trans.Partner.Finance.Print</Action><Language>FI</Language><Documento>881</Documento>"));
        // A server given without a scheme gets https. In the query s&1 becomes s%261, so it cannot
        // split the parameter, the space in R 1 becomes a plus sign, and language FI becomes
        // fi-FI.
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://docs.example:8443/print?s=s%261&e=1&t=FT&d=881&p=PT&c=fi-FI&r=R+1"));
    }

    // Flags are recognised in capitals and with a leading space. The rows without flags are
    // refused for their document number alone.
    void printRefusals_data()
    {
        QTest::addColumn<Row>("row");
        QTest::newRow("closing balance") << Row{{"Documento", "0"}, {"Sistema", "1"}};
        QTest::newRow("negative") << Row{{"Documento", "-3"}};
        QTest::newRow("letters") << Row{{"Documento", "abc"}};
        QTest::newRow("none") << Row{{"Descricao", "x"}};
        QTest::newRow("cancelled") << Row{{"Documento", "12"}, {"Anulado", " true"}};
        QTest::newRow("system TRUE") << Row{{"Documento", "12"}, {"Sistema", "TRUE"}};
    }
    void printRefusals()
    {
        QFETCH(Row, row);
        const auto out = test_support::settle(FinanceService(session()).printDocument(row));
        QVERIFY(out.error);
        QVERIFY_THROWS_EXCEPTION(StateError, std::rethrow_exception(out.error));
        // The row is judged before anything is sent.
        QCOMPARE(fx->http->requestCount(), 0);
    }

    void printReplyRefused_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain http server") << printReply("http://docs.example/print") << "Invalid HTTPS print server";
        QTest::newRow("server with a query") << printReply("https://docs.example/print?x=1") << "Invalid HTTPS print server";
        QTest::newRow("server with user info") << printReply("https://u@docs.example/") << "Invalid HTTPS print server";
        QTest::newRow("no server") << printReply("") << "Invalid HTTPS print server";
        // A document type of one space counts as empty.
        QTest::newRow("empty document type") << printReply("docs.example", " ") << "Incomplete print response: Tipo_Documento";
        // Several values are absent here, and the message names just Relatorio.
        QTest::newRow("missing values") << soapReply("<Error>0</Error><Servidor>docs.example</Servidor>")
                                        << "Incomplete print response: Relatorio";
    }
    void printReplyRefused()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        fx->http->answers.append(FakeHttpClient::ok(reply));
        try {
            test_support::run(FinanceService(session()).printDocument(Row{{"Documento", "881"}}));
            // Without this, a call that threw nothing would pass.
            QFAIL("an address was made");
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void callGoesThroughTheFactory()
    {
        int made = 0;
        // The count shows that one call builds one backend, and builds it through the replaceable
        // factory.
        PartnerBackend::factory = [&made](const Session& s) {
            ++made;
            return std::make_shared<PartnerBackend>(s);
        };
        fx->http->answers.append(FakeHttpClient::ok(soapReply("<Error>0</Error><X>1</X>")));
        // The caller gives the last part of the action name; the prefix is added, and the
        // parameter becomes an element after the language.
        const ReplyDocument doc = test_support::run(FinanceService(session()).call(QStringLiteral("Debt"), Params{{"A", "1"}}));
        QCOMPARE(CustomerSoap::value(doc, QStringLiteral("X")), QStringLiteral("1"));
        QCOMPARE(made, 1);
        QCOMPARE(actionLine(fx->http->requests[0]),
                 QStringLiteral("<Action>Trans.Partner.Finance.Debt</Action><Language>FI</Language><A>1</A>"));
    }
};

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestFinanceService)
#include "tst_finance_service.moc"
