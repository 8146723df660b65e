// The client's service layer against the demo back office over real HTTP: sign-in,
// the test session, every partner operation, finance and profile at the protocol level,
// and the failures the back office can be told to produce.
#include "client_config.h"

#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "service/test_session.h"
#include "service/client_service.h"
#include "base/errors.h"
#include "base/language.h"
#include "service/finance_service.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <functional>
#include <QTemporaryDir>
#include "support/run_task.h"

#include <QtTest>
#include <QCoro/QCoroTask>
#include <pugixml.hpp>

namespace {

using test_support::run;
using test_support::settle;

// The class name and message of a failure ("" for none).
QString describe(const std::exception_ptr& error)
{
    // Rethrowing a null exception_ptr is undefined, so success has to leave here. The empty string
    // returned is what the tests compare with "".
    if (!error)
        return {};
    try {
        // Rethrowing is the way to get at the type of a stored exception. The handlers are tried
        // from top to bottom, so a class derived from another one caught here has to stand above
        // it, or the base's text is returned instead. Something thrown that is not a
        // std::exception passes straight out of this function.
        std::rethrow_exception(error);
    } catch (const PartnerAccessDenied&) {
        return QStringLiteral("PartnerAccessDenied");
    } catch (const TimeoutError&) {
        return QStringLiteral("TimeoutError");
    } catch (const TransportError&) {
        return QStringLiteral("TransportError");
    } catch (const GeneralError& e) {
        return QStringLiteral("GeneralError: ") + e.message();
    } catch (const FormatError& e) {
        return QStringLiteral("FormatError: ") + e.message();
    } catch (const InvalidArgument&) {
        return QStringLiteral("InvalidArgument");
    } catch (const ServiceError& e) {
        return QStringLiteral("ServiceError: ") + e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("exception: ") + QString::fromUtf8(e.what());
    }
}

// Drives the task to its end with settle, which hands back the outcome instead of throwing, and
// reduces it to the text from describe. The task's value is dropped, so use this where only
// success or the kind of failure matters.
template <typename T>
QString failureOf(QCoro::Task<T>&& task)
{
    return describe(settle(std::move(task)).error);
}

// The amount grammar of the finance rows: spaces anywhere, thousands points before a
// decimal comma, at most four decimals. Gives ten-thousandths.
std::optional<qint64> money(QString text)
{
    // Blanks go first, so "1 234,50" and "1234,50" are the same from here on.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // A blank amount counts as zero and not as unreadable, so a row that fills only one of its
    // debit and credit columns still passes the checks below.
    if (text.isEmpty())
        return 0;
    // Points are thousands marks only when a comma is present: "1.234,50" becomes "1234.50", while
    // "1.234" has no comma and keeps its point as the decimal one.
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // The limit of four decimals matters below: the fraction is padded to four digits, and a
    // longer one would be added at the wrong scale.
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d+(\\.\\d{1,4})?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The sign is remembered before it is stripped. For "-0,50" the whole part is 0, which could
    // not carry it.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    // Padding on the right turns the fraction into ten-thousandths: "5" gives 5000, and no
    // fraction gives 0000. So "1.234,5" ends as 1234 * 10000 + 5000 = 12345000.
    const QString frac = text.section(QLatin1Char('.'), 1).leftJustified(4, QLatin1Char('0'));
    const qint64 v = whole.toLongLong() * 10000 + frac.toLongLong();
    return negative ? -v : v;
}

int countWhere(const Rows& rows, const std::function<bool(const Row&)>& pred)
{
    return int(std::count_if(rows.begin(), rows.end(), pred));
}

// In pugixml a missing child is a null node whose text reads as "", so this cannot tell an absent
// element from an empty one. Where presence matters, the tests look at the node itself.
QString childText(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(n.child(name).text().get()); }

} // namespace

// One back office process serves all the tests. initTestCase starts it once, and init puts the
// server and the client's global settings back before each test function and each data row, so a
// test may inject failures, expire sessions or save requests without cleaning up. Each slot with a
// _data partner runs once per row. The client configuration is the exception: init leaves it
// alone, so a test that replaces it must put it back.
class ClientBackofficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    // Declared after m_stateDir and therefore destroyed before it, so the directory the server was
    // started with outlives the server object.
    BackofficeProcess m_server;
    // The configuration that fits the running server. tlsIsVerified works on a copy of it and
    // reinstalls this one at the end.
    ProgramConfig m_config;

    // Signs in over HTTP at the current endpoint and wraps the resulting session. Each call is a
    // new sign-in, and lang decides the language of the descriptions the back office returns.
    std::shared_ptr<PartnerBackend> backendFor(const QString& user, const QString& password, const QString& lang = "PT")
    {
        const Session s = run(PartnerBackend::login(user, password, lang));
        return std::make_shared<PartnerBackend>(s);
    }
    // The level 7 partner account, which most tests need. Finance calls are refused for the level
    // 5 account "norte".
    std::shared_ptr<PartnerBackend> silva(const QString& lang = "PT") { return backendFor("silva", "demo7", lang); }

    // A profile request as the entity profile service writes it: one Mob envelope whose
    // job element carries the action and, for a save, the Profile element.
    HttpReply profileRequest(const QString& session, const QString& action, const QByteArray& profile = {})
    {
        // The empty xmlns on the xml element takes it and its children out of the service
        // namespace that Mob declares. The session, action and profile text are pasted in without
        // escaping, so callers must pass text that is already valid XML.
        const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:soap=\""
            + m_config.envelopeNamespace.toUtf8() + "\"><soap:Body><Mob xmlns=\"" + m_config.serviceNamespace.toUtf8()
            + "\"><Session>" + session.toUtf8() + "</Session><job><xml xmlns=\"\" ComId=\"profile-1\"><Action>"
            + action.toUtf8() + "</Action>" + profile + "</xml></job></Mob></soap:Body></soap:Envelope>";
        NetworkHttpClient client;
        // The reply is returned unparsed, so that callers can check the HTTP status as well as the
        // Error code in the body.
        return run(client.post(ApiEndpoint::current(),
                               {{"SOAPAction", m_config.serviceNamespace.toUtf8() + "Mob"},
                                {"Content-Type", "text/xml; charset=utf-8"}},
                               body));
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test, and a failure here stops the whole run.
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        // The server's own output becomes the failure message, since a failed start has little
        // else to show.
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        // Built from the server object, so this has to follow a successful start.
        m_config = clientConfigFor(m_server);
        ProgramConfig::setForTests(m_config);
    }

    // Qt Test calls this before every test function and every data row. It undoes what an earlier
    // test may have left, even one that stopped half way at a failed check: the test mode and
    // endpoint on the client side, and injected rules on the server side.
    void init()
    {
        TestMode::set(false);
        ApiEndpoint::set(m_server.endpoint);
        HttpClient::setContextFactory({});
        QVERIFY(m_server.controlPost(QStringLiteral("reset")));
    }

    void customerLoginBuildsTheSession()
    {
        CustomerSoap soapClient;
        // The sign-in uses the e-mail address, yet the User checked below is the short name
        // "silva". The profile test signs in with that short name through the same method.
        const Session s = run(soapClient.login("trafego@transportes-silva.example", "demo7"));
        QVERIFY(soap::isGuid(s.value("Sessao")));
        // The whole key list is compared, so an added, missing or reordered key fails here even
        // when the values below are right.
        QCOMPARE(s.keys(), (QStringList{"Sessao", "Entity", "User", "Email", "Empresa", "Server", "Name", "Level",
                                        "Country", "VatNumber", "Lingua"}));
        QCOMPARE(s.value("Empresa"), QStringLiteral("TSF"));
        QCOMPARE(s.value("User"), QStringLiteral("silva"));
        QCOMPARE(s.value("Email"), QStringLiteral("trafego@transportes-silva.example"));
        QCOMPARE(s.value("Name"), QStringLiteral("Transportes Silva & Filhos, Lda."));
        QCOMPARE(s.value("Level"), QStringLiteral("7"));
        QCOMPARE(s.value("Lingua"), QStringLiteral("PT"));
    }

    void partnerLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Text as describe gives it. An empty value means that the sign-in must succeed, and only
        // then is the level column used.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("level");
        QTest::newRow("level 7") << "silva" << "demo7" << "" << "7";
        QTest::newRow("level 5") << "norte" << "demo5" << "" << "5";
        QTest::newRow("not a partner") << "cliente" << "demo" << "PartnerAccessDenied" << "";
        // A refused account and a wrong password must give the same message, while a valid
        // customer who is no partner gets PartnerAccessDenied.
        QTest::newRow("refused") << "bloqueado" << "demo" << QString::fromUtf8("GeneralError: Utilizador ou senha inválidos.") << "";
        QTest::newRow("wrong password") << "silva" << "x" << QString::fromUtf8("GeneralError: Utilizador ou senha inválidos.") << "";
    }

    void partnerLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, failure);
        QFETCH(QString, level);
        // settle is used in place of run because several rows expect a failure, and the error has
        // to be compared and not thrown.
        auto out = settle(PartnerBackend::login(user, password, "GB"));
        QCOMPARE(describe(out.error), failure);
        // A failed sign-in has no value to look at, so the refused rows end here, before out.value
        // is dereferenced.
        if (out.error)
            return;
        const Session& s = *out.value;
        QCOMPARE(s.value("Partner"), QStringLiteral("1"));
        // The language asked for at sign-in comes back in the session.
        QCOMPARE(s.value("Lingua"), QStringLiteral("GB"));
        QCOMPARE(s.value("Level"), level);
    }

    void testSessionOnTheTestEndpoint()
    {
        // Both settings are global to the client and have to be in place before the session is
        // opened. init switches them back before the next test.
        TestMode::set(true);
        ApiEndpoint::set(m_server.testEndpoint);
        const Session s = run(TestAccess::open("pt-PT"));
        QCOMPARE(s.value("Test"), QStringLiteral("1"));
        QCOMPARE(s.value("Empresa"), QStringLiteral("x"));
        QCOMPARE(s.value("Level"), QStringLiteral("7"));
        QCOMPARE(s.value("Lingua"), QStringLiteral("pt-PT"));
        // The test session is a partner session for every operation.
        PartnerBackend backend(s);
        QVERIFY(!run(backend.requests()).isEmpty());
        QVERIFY(!run(backend.combos("carga")).isEmpty());
    }

    void unknownOrExpiredSessionsAreRefused()
    {
        // A well-formed session id that no sign-in of this test returned, so the refusal is about
        // the session being unknown and not about its shape.
        PartnerBackend stranger(Session{{"Sessao", "6f1c1a52-3b3e-4a61-9d38-2f4f1a0e0c11"}, {"Lingua", "PT"}});
        QCOMPARE(failureOf(stranger.requests()), QStringLiteral("PartnerAccessDenied"));
        auto backend = silva();
        // Shows that the session works first, so that the refusal after the expiry can only come
        // from the expiry.
        QVERIFY(!run(backend->requests()).isEmpty());
        QVERIFY(m_server.controlPost(QStringLiteral("expire-sessions")));
        QCOMPARE(failureOf(backend->requests()), QStringLiteral("PartnerAccessDenied"));
    }

    void requestsInEveryState()
    {
        const Rows rows = run(silva()->requests());
        // Reads a yes/no column through flag, so the test does not depend on how the service
        // spells true and false.
        auto set = [](const Row& r, const char* key) { return flag(r.get(QString::fromLatin1(key))); };
        QVERIFY(countWhere(rows, [](const Row& r) { return isDraft(r); }) >= 2);
        QVERIFY(countWhere(rows, [&](const Row& r) { return set(r, "Rejeitado"); }) >= 1);
        // A request counts as accepted when it is marked Validado or already has an Agenda number.
        // An empty Agenda converts to 0 and so does not count.
        QVERIFY(countWhere(rows, [&](const Row& r) { return set(r, "Validado") || r.value("Agenda").toInt() > 0; }) >= 2);
        // Sent but still undecided: Marcado is set, and there is no sign of acceptance, refusal or
        // cancellation. Each exclusion keeps rows of the other states out of this count.
        QVERIFY(countWhere(rows, [&](const Row& r) {
                    return set(r, "Marcado") && !set(r, "Validado") && !set(r, "Rejeitado") && r.value("Agenda").isEmpty()
                        && !set(r, "Cancelado") && !set(r, "Anulado");
                }) >= 1);
        QVERIFY(countWhere(rows, [&](const Row& r) { return set(r, "Cancelado") || set(r, "Anulado"); }) >= 1);
        for (const Row& r : rows) {
            QCOMPARE(r.keys().first(), QStringLiteral("Pedido"));
            QVERIFY(r.value("Pedido").toInt() > 0);
            QVERIFY(r.contains("Tipo_Carga_Descricao") || r.contains("Tipo_Carga"));
        }
        // Dereferencing the search result relies on the earlier check that at least one row is
        // Rejeitado. Keep that check ahead of this line.
        const Row rejected = *std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return set(r, "Rejeitado"); });
        QVERIFY(!rejected.value("Motivo_Rejeicao").isEmpty());
    }

    void historyAsSupplierAndCustomer()
    {
        auto backend = silva();
        const QDate today = QDate::currentDate();
        // Collected over both roles, so each state checked after the loop needs to turn up for
        // only one of them.
        QSet<QString> codes;
        for (const QString& role : {QStringLiteral("F"), QStringLiteral("C")}) {
            const Rows rows = run(backend->history(today.addYears(-2), today, role));
            QVERIFY2(rows.size() > 20, qPrintable(role));
            for (const Row& r : rows) {
                QVERIFY(r.value("Agenda").toInt() > 0);
                const QDate loading = QDate::fromString(r.value("Data_Origem"), Qt::ISODate);
                // Data_Origem is the date the period applies to, with both ends included.
                QVERIFY(loading >= today.addYears(-2) && loading <= today);
                codes << r.value("Estado");
            }
            // One freight by number, whatever the dates.
            const QString id = rows.first().value("Agenda");
            // The period is only today, while the freight taken from the first row may be up to
            // two years old. Getting exactly that row back shows that the number overrides the
            // dates.
            const Rows one = run(backend->history(today, today, role, id));
            QCOMPARE(one.size(), 1);
            QCOMPARE(one.first().value("Agenda"), id);
        }
        for (const char* code : {"C", "P", "E", "T", "F", "A"})
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        // A role other than F or C gives InvalidArgument, a different failure from the "not
        // confirmed" one that other refused operations give.
        QCOMPARE(failureOf(backend->history(today, today, "X")), QStringLiteral("InvalidArgument"));
    }

    void descriptionsFollowTheLanguage()
    {
        const QDate today = QDate::currentDate();
        const Rows pt = run(silva("PT")->history(today.addYears(-2), today, "F"));
        const Rows gb = run(silva("GB")->history(today.addYears(-2), today, "F"));
        // Equal sizes must be established before the loop, which uses one index for both lists.
        QCOMPARE(pt.size(), gb.size());
        QStringList ptTexts, gbTexts;
        for (int i = 0; i < pt.size(); ++i) {
            // Trimmed because the test is about the wording, not about padding around the
            // descriptions.
            ptTexts << pt[i].value("Estado_Descricao").trimmed();
            gbTexts << gb[i].value("Estado_Descricao").trimmed();
        }
        QVERIFY(ptTexts.contains(QStringLiteral("Finalizado")) && ptTexts.contains(QStringLiteral("Concluído")));
        // Either letter case of this description is accepted.
        QVERIFY(ptTexts.contains(QStringLiteral("EM EXECUÇÃO")) || ptTexts.contains(QStringLiteral("em execução")));
        QVERIFY(gbTexts.contains(QStringLiteral("Completed")) && gbTexts.contains(QStringLiteral("Cancelled")));
        const Rows countriesPt = run(silva("PT")->combos("pais"));
        const Rows countriesGb = run(silva("GB")->combos("pais"));
        // Gives an empty string when the list has no ES row, so a missing country fails the
        // comparison below instead of going unnoticed.
        auto spain = [](const Rows& rows) {
            for (const Row& r : rows)
                if (r.value("Codigo") == QLatin1String("ES"))
                    return r.value("Descricao");
            return QString();
        };
        QCOMPARE(spain(countriesPt), QStringLiteral("Espanha"));
        QCOMPARE(spain(countriesGb), QStringLiteral("Spain"));
    }

    void agendaForThisMonth()
    {
        auto backend = silva();
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        // The last day of the month, whatever its length: from 1 February, one month on is 1
        // March, and one day back is 28 or 29 February.
        const QDate last = first.addMonths(1).addDays(-1);
        const Rows scheduled = run(backend->agenda(first, last, "agendados"));
        QVERIFY(scheduled.size() >= 5);
        // Scheduled rows come in more than one shape. This asks for at least one with Matricula
        // but no Chave, and the next check for one with Origem but no Cidade_Origem, so code
        // reading these rows cannot count on a single set of columns.
        QVERIFY(countWhere(scheduled, [](const Row& r) { return r.contains("Matricula") && !r.contains("Chave"); }) > 0);
        QVERIFY(countWhere(scheduled, [](const Row& r) { return r.contains("Origem") && !r.contains("Cidade_Origem"); }) > 0);
        // The "pedidos" list must hold no freight in state F or A. invoiceAndAttachmentsOpen
        // relies on that to find a freight without an invoice.
        const Rows assigned = run(backend->agenda(today.addDays(-30), today.addDays(90), "pedidos"));
        QVERIFY(assigned.size() >= 5);
        for (const Row& r : assigned)
            QVERIFY(r.value("Estado") != QLatin1String("F") && r.value("Estado") != QLatin1String("A"));
        // An unknown kind of agenda is refused by the operation, not answered with an empty list.
        QCOMPARE(failureOf(backend->agenda(first, last, "todos")), QStringLiteral("FormatError: Partner operation not confirmed"));
    }

    void optionLists()
    {
        auto backend = silva();
        QVERIFY(run(backend->combos("pais")).size() >= 3);
        QVERIFY(run(backend->combos("carga")).size() >= 4);
        // The lists are chained: districts need a country code, and towns need the country and a
        // district code taken from the list before.
        const Rows districts = run(backend->combos("estado", QStringLiteral("PT")));
        QVERIFY(districts.size() >= 3);
        const Rows towns = run(backend->combos("cidade", QStringLiteral("PT"), districts.first().value("Codigo")));
        QVERIFY(!towns.isEmpty());
        QVERIFY(!towns.first().value("Descricao").isEmpty());
        // An unknown country gives an empty list and not a failure.
        QVERIFY(run(backend->combos("estado", QStringLiteral("ZZ"))).isEmpty());
    }

    void invoiceAndAttachmentsOpen()
    {
        auto backend = silva();
        const QDate today = QDate::currentDate();
        // Ending the period 30 days ago leaves out recent freights, and the search then picks one
        // in state F that has a description.
        const Rows rows = run(backend->history(today.addYears(-2), today.addDays(-30), "F"));
        const auto done = std::find_if(rows.begin(), rows.end(), [](const Row& r) {
            return r.value("Estado") == QLatin1String("F") && !r.value("Estado_Descricao").isEmpty();
        });
        // Must come before done is dereferenced, since a search without a match returns end().
        QVERIFY(done != rows.end());
        const QString id = done->value("Agenda");

        const QUrl invoice = run(backend->invoice(id, "F"));
        QCOMPARE(invoice.scheme(), QStringLiteral("https"));
        QCOMPARE(invoice.host(), QStringLiteral("localhost"));
        // The link carries the session itself and a locale: the backend signed in with "PT", and
        // the link says pt-PT.
        QCOMPARE(QUrlQuery(invoice).queryItemValue("s"), backend->session().value("Sessao"));
        QCOMPARE(QUrlQuery(invoice).queryItemValue("c"), QStringLiteral("pt-PT"));
        // Fetching the link shows that the address really opens a PDF, not only that it is well
        // formed.
        const RawReply pdf = m_server.get(invoice);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF-"));

        const auto [document, files] = run(backend->documents(id, "F"));
        QVERIFY(document.toInt() > 0);
        QVERIFY(files.size() >= 2);
        // At least one attachment must have no file name, so the data covers that case for code
        // that displays the list.
        QVERIFY(countWhere(files, [](const Row& r) { return r.value("Nome_Ficheiro").isEmpty(); }) >= 1);
        for (const Row& f : files) {
            QCOMPARE(f.keys().first(), QStringLiteral("Ficheiro"));
            const QUrl url = attachmentUri(f.value("URL"));
            const RawReply file = m_server.get(url);
            QCOMPARE(file.status, 200);
            QVERIFY(file.body.startsWith("%PDF-"));
        }
        // A freight still on the road has no invoice yet.
        const Rows open = run(backend->agenda(today.addDays(1), today.addDays(90), "pedidos"));
        QVERIFY(!open.isEmpty());
        QCOMPARE(failureOf(backend->invoice(open.first().value("Agenda"), "F")),
                 QStringLiteral("FormatError: Partner operation not confirmed"));
    }

    void saveUpdatesAndCancelRemovesDrafts()
    {
        auto backend = silva();
        const QDate day = QDate::currentDate().addDays(5);
        // The millisecond clock makes Pedido_Id new on every run. That matters because saving
        // again under the same Pedido_Id updates the existing request instead of adding one. The
        // remarks contain &, < and > and accented letters to show that they survive the trip
        // through XML and back. With Marcar at "0" the request stays a draft.
        Params fields{{"Pedido_Id", "it-" + QString::number(QDateTime::currentMSecsSinceEpoch())},
                      {"Tipo_Carga", "PAL"}, {"Quantidade", "12.5"}, {"Quantidade_Fretes", "2"}, {"Preco", "850.00"},
                      {"Data_Origem", isoDate(day)}, {"Data_Destino", isoDate(day.addDays(1))}, {"Guia_Transporte", "GT-1"},
                      {"Observacoes", "Cais 2 & <portão> azul"}, {"Marcar", "0"},
                      {"Pais_Origem", "PT"}, {"Estado_Origem", "11"}, {"Origem", "1106"}, {"Nome_Origem", "Ana"},
                      {"Telefone_Origem", "210000000"}, {"Morada_Origem", "Rua A"},
                      {"Pais_Destino", "ES"}, {"Estado_Destino", "MD"}, {"Destino", "28079"}, {"Nome_Destino", "Luis"},
                      {"Telefone_Destino", "910000000"}, {"Morada_Destino", "Calle B"}};
        const QString number = run(backend->save(fields));
        QVERIFY(number.toInt() > 0);
        // Narrows a full request list to the rows with the number just saved. The sizes checked
        // below show that there is one such row, not a duplicate.
        auto mine = [&](const Rows& rows) {
            Rows out;
            for (const Row& r : rows)
                if (r.value("Pedido") == number)
                    out << r;
            return out;
        };
        Rows found = mine(run(backend->requests()));
        QCOMPARE(found.size(), 1);
        QVERIFY(isDraft(found.first()));
        QCOMPARE(found.first().value("Observacoes"), QStringLiteral("Cais 2 & <portão> azul"));
        // The form sent the town as code 28079, and the list returns its name.
        QCOMPARE(found.first().value("Cidade_Destino"), QStringLiteral("Madrid"));

        // The same form again: the same request, updated.
        fields.set("Quantidade", "14");
        // Pedido_Id is unchanged, so the number must stay the same and the list must still hold
        // one row with the new quantity.
        QCOMPARE(run(backend->save(fields)), number);
        found = mine(run(backend->requests()));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("Quantidade"), QStringLiteral("14"));

        // Continuing the draft by number and sending it.
        Params send;
        // Copies the form in its original order, with two changes: Marcar becomes "1", which sends
        // the request, and Pedido with the known number is put directly after Pedido_Id.
        for (const auto& [k, v] : fields.entries()) {
            send.append(k, k == QLatin1String("Marcar") ? QStringLiteral("1") : v);
            if (k == QLatin1String("Pedido_Id"))
                send.append("Pedido", number);
        }
        QCOMPARE(run(backend->save(send)), number);
        found = mine(run(backend->requests()));
        QVERIFY(!isDraft(found.first()));
        // Once sent, the request can be neither cancelled nor saved again. Both attempts come back
        // as not confirmed.
        QCOMPARE(failureOf(backend->cancel(number)), QStringLiteral("FormatError: Partner operation not confirmed"));
        QCOMPARE(failureOf(backend->save(send)), QStringLiteral("FormatError: Partner operation not confirmed"));

        // A draft cancelled leaves the list.
        fields.set("Pedido_Id", fields.value("Pedido_Id") + "-b");
        const QString draft = run(backend->save(fields));
        QVERIFY(draft != number);
        run(backend->cancel(draft));
        const Rows after = run(backend->requests());
        QCOMPARE(countWhere(after, [&](const Row& r) { return r.value("Pedido") == draft; }), 0);
        // Cancelling is not repeatable: a draft already gone is refused.
        QCOMPARE(failureOf(backend->cancel(draft)), QStringLiteral("FormatError: Partner operation not confirmed"));

        // Unusable fields are refused.
        fields.set("Pedido_Id", fields.value("Pedido_Id") + "-c");
        fields.set("Destino", "99999");
        QCOMPARE(failureOf(backend->save(fields)), QStringLiteral("FormatError: Partner operation not confirmed"));
    }

    void financeStatementAndDebt()
    {
        auto backend = silva();
        const QDate today = QDate::currentDate();
        const Rows addresses = CustomerSoap::rows(run(backend->call("Finance.Addresses")), "Codigo_Morada");
        QVERIFY(addresses.size() >= 2);
        for (const Row& a : addresses)
            QVERIFY(!a.value("Morada").isEmpty());

        // Runs the same checks for the "%" address value and for one real address code.
        for (const QString& address : {QStringLiteral("%"), addresses.first().value("Codigo_Morada")}) {
            const Params period{{"Data_Inicio", isoDate(today.addMonths(-3))}, {"Data_Fim", isoDate(today)}, {"Morada", address}};
            const Rows statement = CustomerSoap::rows(run(backend->call("Finance.Statement", period)), "Empresa");
            QVERIFY(statement.size() >= 3);
            // A statement is framed by two balance rows: the first has document number -1 and the
            // last has 0. Real documents have numbers above 0, which is how the searches further
            // down skip the balances.
            QCOMPARE(statement.first().value("Documento"), QStringLiteral("-1"));
            QCOMPARE(statement.last().value("Documento"), QStringLiteral("0"));
            for (const Row& r : statement) {
                // money gives nothing for text outside its grammar, so this checks that both
                // columns can be read. A blank column passes as zero.
                QVERIFY2(money(r.value("Valor_Debito")) && money(r.value("Valor_Credito")), qPrintable(r.value("Documento")));
                QVERIFY(!r.value("Data_Movimento").isEmpty());
            }
            // Both balance rows must be flagged in Sistema, and either spelling of true is
            // accepted.
            for (const Row* balance : {&statement.first(), &statement.last()})
                QVERIFY(balance->value("Sistema") == QLatin1String("1") || balance->value("Sistema") == QLatin1String("true"));
        }

        const Params twoYears{{"Data_Inicio", isoDate(today.addYears(-2))}, {"Data_Fim", isoDate(today)}, {"Morada", "%"}};
        const Rows debt = CustomerSoap::rows(run(backend->call("Finance.Debt", twoYears)), "Empresa");
        QVERIFY(debt.size() >= 3);
        qint64 total = 0;
        // Stops one short of the end, because the last row is the closing total and would
        // otherwise be counted twice.
        for (int i = 0; i + 1 < debt.size(); ++i) {
            QVERIFY(money(debt[i].value("Valor_Total")));
            total += *money(debt[i].value("Valor_Divida"));
        }
        // The closing row carries the outstanding total it closes.
        QCOMPARE(debt.last().value("Documento"), QStringLiteral("0"));
        // The sums are whole ten-thousandths, so exact equality is right here, with no rounding to
        // allow for.
        QCOMPARE(*money(debt.last().value("Valor_Divida")), total);

        // Every spelling the parser accepts turns up somewhere.
        QStringList amounts;
        const Rows all = CustomerSoap::rows(run(backend->call("Finance.Statement", twoYears)), "Empresa");
        for (const Row& r : all)
            amounts << r.value("Valor_Debito") << r.value("Valor_Credito");
        // The three patterns stand for "1.234,56", "1 234,56" and a leading minus. If the data
        // lost one of these spellings, the amount checks above would pass without having tried it.
        QVERIFY(amounts.filter(QRegularExpression("^\\d{1,3}(\\.\\d{3})+,\\d{2}$")).size() > 0);
        QVERIFY(amounts.filter(QRegularExpression("^\\d{1,3}( \\d{3})+,\\d{2}$")).size() > 0);
        QVERIFY(amounts.filter(QRegularExpression("^-")).size() > 0);
        // Voided documents must be present too. The search below has to pass over them to reach
        // one that prints.
        QVERIFY(countWhere(all, [](const Row& r) { return flag(r.get("Anulado")) && r.value("Documento").toInt() > 0; }) > 0);

        // A printable document opens on the document server.
        const auto doc = std::find_if(all.begin(), all.end(), [](const Row& r) {
            return r.value("Documento").toInt() > 0 && !flag(r.get("Anulado"));
        });
        const ReplyDocument print = run(backend->call("Finance.Print", Params{{"Documento", doc->value("Documento")}}));
        // The print call returns the parts of an address and not a finished link. They are copied
        // from the reply under the same names, and the locale, which is not taken from the reply,
        // is added before documentPrintUri builds the link.
        OrderedMap values;
        for (const char* key : {"Servidor", "Relatorio", "Empresa", "Documento", "Tipo_Documento", "Pais", "Sessao"})
            values.append(QLatin1String(key), CustomerSoap::value(print, QLatin1String(key)));
        values.append("Codigo_Lingua", financeLocale("PT"));
        const QUrl url = documentPrintUri(values);
        const RawReply pdf = m_server.get(url);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF-"));

        // Finance is for level 7 only.
        QCOMPARE(failureOf(backendFor("norte", "demo5")->call("Finance.Statement", twoYears)),
                 QStringLiteral("FormatError: Partner operation not confirmed"));
    }

    void profileReadAndChangeRequests()
    {
        CustomerSoap soapClient;
        const Session s = run(soapClient.login("silva", "demo7"));
        // Goes through profileRequest because this test looks at the raw protocol: status, Error
        // code and the XML text itself.
        HttpReply read = profileRequest(s.value("Sessao"), "Trans.Profile.Read");
        QCOMPARE(read.status, 200);
        ReplyDocument doc = soap::parseReply(read, "unreadable");
        QCOMPARE(CustomerSoap::value(doc, "Error"), QStringLiteral("0"));
        QCOMPARE(CustomerSoap::value(doc, "CanEdit"), QStringLiteral("1"));
        QCOMPARE(CustomerSoap::value(doc, "Name"), s.value("Name"));
        // The Profile value is itself XML held as text inside the reply, so it needs a second
        // parse.
        const QByteArray profileText = CustomerSoap::value(doc, "Profile").toUtf8();
        // The nodes collected below are handles into this document and stay valid only while it
        // lives. doc is replaced near the end of the test, but profile is not, so the ids and
        // versions used later are still those of the first read.
        pugi::xml_document profile;
        QVERIFY(profile.load_buffer(profileText.constData(), size_t(profileText.size())));
        const pugi::xml_node root = profile.document_element();
        QCOMPARE(childText(root, "RequestOnly"), QStringLiteral("true"));
        QCOMPARE(childText(root, "Pending"), QStringLiteral("0"));
        QList<pugi::xml_node> addresses, contacts;
        for (auto a : root.child("Addresses").children("Address"))
            addresses << a;
        for (auto c : root.child("Contacts").children("Contact"))
            contacts << c;
        // The first address is the one changed below. The last is marked as not editable and
        // serves for the refusal with code 5.
        QCOMPARE(addresses.size(), 2);
        QVERIFY(contacts.size() >= 2);
        // Tests that each element is present, even if empty, which childText could not tell.
        for (const char* field : {"Id", "Version", "Editable", "Morada1", "Numero", "Morada2", "Localidade", "Codigo_Postal",
                                  "Descricao_Postal"})
            QVERIFY2(addresses.first().child(field), field);
        QCOMPARE(childText(addresses.last(), "Editable"), QStringLiteral("0"));
        const pugi::xml_node number = contacts.first().child("Numbers").child("Number");
        for (const char* field : {"Type", "Kind", "Version", "Value", "Extension"})
            QVERIFY2(number.child(field), field);

        // Builds a save request for one address with the given version and street, copying its
        // other fields from the profile as read. Version and street are parameters so that each
        // call below can be wrong in exactly one way.
        auto addressChange = [&](const pugi::xml_node& a, const QString& version, const QString& street) {
            QByteArray x = "<Profile><Addresses><Address><Id>" + childText(a, "Id").toUtf8() + "</Id><Version>" + version.toUtf8()
                + "</Version><Morada1>" + street.toUtf8() + "</Morada1>";
            for (const char* f : {"Numero", "Morada2", "Localidade", "Codigo_Postal", "Descricao_Postal"})
                x += "<" + QByteArray(f) + ">" + childText(a, f).toUtf8() + "</" + QByteArray(f) + ">";
            return x + "</Address></Addresses><Contacts/></Profile>";
        };
        // Sends a save and gives its Error code. If the HTTP status is not 200, it gives the
        // status instead, so a comparison that fails shows "500" and not an empty code.
        auto errorOf = [&](const QByteArray& profileXml) {
            const HttpReply r = profileRequest(s.value("Sessao"), "Trans.Profile.Save", profileXml);
            return r.status == 200 ? CustomerSoap::value(soap::parseReply(r, "x"), "Error") : QString::number(r.status);
        };
        const pugi::xml_node head = addresses.first(), shared = addresses.last();
        // The codes these checks establish: 3 for an outdated version, 5 for an address that may
        // not be edited, 4 for a blank street and also for a profile without any change. None of
        // the refused requests may leave the profile pending, or the contact change below would
        // not be accepted.
        QCOMPARE(errorOf(addressChange(head, "stale", "Rua Nova")), QStringLiteral("3"));
        QCOMPARE(errorOf(addressChange(shared, childText(shared, "Version"), "Rua Nova")), QStringLiteral("5"));
        QCOMPARE(errorOf(addressChange(head, childText(head, "Version"), "  ")), QStringLiteral("4"));
        QCOMPARE(errorOf("<Profile><Addresses/><Contacts/></Profile>"), QStringLiteral("4"));
        // A contact carries its own Id and Version, and each number inside it has a Version as
        // well, so all of them are taken from the profile just read. The name is written with a
        // character reference, &#225;, which has to decode to an accented a.
        const QByteArray contactChange = "<Profile><Addresses/><Contacts><Contact><Id>" + childText(contacts.first(), "Id").toUtf8()
            + "</Id><Version>" + childText(contacts.first(), "Version").toUtf8() + "</Version><Name>Tr&#225;fego</Name><Numbers><Number><Type>"
            + childText(number, "Type").toUtf8() + "</Type><Version>" + childText(number, "Version").toUtf8()
            + "</Version><Value>+351 219 580 101</Value><Extension>22</Extension></Number></Numbers></Contact></Contacts></Profile>";
        QCOMPARE(errorOf(contactChange), QStringLiteral("0"));
        // Kept for approval: the profile is pending and a second request is refused.
        read = profileRequest(s.value("Sessao"), "Trans.Profile.Read");
        doc = soap::parseReply(read, "unreadable");
        QVERIFY(CustomerSoap::value(doc, "Profile").contains(QLatin1String("<Pending>1</Pending>")));
        // The address and version are the ones from the first read, so the pending request is what
        // is being tested. Code 7 is the answer to a second change while the first one waits.
        QCOMPARE(errorOf(addressChange(head, childText(head, "Version"), "Rua Nova")), QStringLiteral("7"));

        // A read-only profile, and an unknown session.
        const Session norte = run(soapClient.login("norte", "demo5"));
        const HttpReply other = profileRequest(norte.value("Sessao"), "Trans.Profile.Read");
        QCOMPARE(CustomerSoap::value(soap::parseReply(other, "x"), "CanEdit"), QStringLiteral("0"));
        // Refusing a read-only profile is not an HTTP error: the status is still 200, and the
        // reason is code 2 in the body.
        QCOMPARE(profileRequest(norte.value("Sessao"), "Trans.Profile.Save", contactChange).status, 200);
        QCOMPARE(CustomerSoap::value(soap::parseReply(profileRequest(norte.value("Sessao"), "Trans.Profile.Save", contactChange), "x"),
                                     "Error"),
                 QStringLiteral("2"));
        // A bad session, in contrast, shows up in the status itself.
        QCOMPARE(profileRequest(soap::zeroSession, "Trans.Profile.Read").status, 500);
    }

    void injectedFailuresReachTheClient_data()
    {
        // A rule names an operation, then "=", then the effect, with an argument after a colon
        // where the effect takes one: "delay:300" or "fault:Boom".
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<bool>("partnerCall");  // Requests over SX, else the Mob sign-in
        QTest::addColumn<QString>("failure");
        // Shared by the rows where different causes, such as a fault, a status of 500 or an error
        // code, must all reach the caller as the same failure.
        const QString notConfirmed = QStringLiteral("FormatError: Partner operation not confirmed");
        QTest::newRow("SX fault") << QByteArray("Trans.Partner.Requests=fault:Boom") << true << notConfirmed;
        // The marker sits in the middle of a longer fault text, and must still turn the failure
        // into PartnerAccessDenied. Compare the "Boom" row, which has no marker.
        QTest::newRow("SX fault naming the partner session")
            << QByteArray("Trans.Partner.Requests=fault:Erro: Sessao_Parceiro_Invalida (expirou)") << true << "PartnerAccessDenied";
        QTest::newRow("SX status 500") << QByteArray("Trans.Partner.Requests=http500") << true << notConfirmed;
        QTest::newRow("SX Error code") << QByteArray("Trans.Partner.Requests=error:12") << true << notConfirmed;
        // The star asks for some failure without fixing which one.
        QTest::newRow("SX malformed") << QByteArray("Trans.Partner.Requests=malformed") << true << "*";
        // Unlike the partner operations, the sign-in passes the service's own text on to the user,
        // and the rows below put the HTTP status into the message.
        QTest::newRow("Mob fault") << QByteArray("Entity.User.Login=fault:Em manutenção") << false
                                   << QString::fromUtf8("GeneralError: Em manutenção");
        QTest::newRow("Mob status 500") << QByteArray("Entity.User.Login=http500") << false
                                        << QString::fromUtf8("GeneralError: Não foi possível contactar o serviço (500).");
        QTest::newRow("Mob status 404") << QByteArray("Entity.User.Login=status:404") << false
                                        << QString::fromUtf8("GeneralError: Não foi possível contactar o serviço (404).");
        QTest::newRow("Mob malformed") << QByteArray("Entity.User.Login=malformed") << false
                                       << QString::fromUtf8("GeneralError: O serviço não devolveu uma resposta válida.");
        // Code 1 becomes the same message as a wrong password, while a text in place of a code, as
        // in the next row, is shown as it is.
        QTest::newRow("Mob Error 1") << QByteArray("Entity.User.Login=error:1") << false
                                     << QString::fromUtf8("GeneralError: Utilizador ou senha inválidos.");
        QTest::newRow("Mob Error text") << QByteArray("Entity.User.Login=error:Conta suspensa") << false
                                        << QStringLiteral("GeneralError: Conta suspensa");
        // The last two rows expect success: a reply that is merely late, or in another character
        // set, must not count as a failure.
        QTest::newRow("short delay") << QByteArray("Trans.Partner.Requests=delay:300") << true << "";
        QTest::newRow("Latin-1 reply") << QByteArray("Trans.Partner.Requests=charset") << true << "";
    }

    void injectedFailuresReachTheClient()
    {
        QFETCH(QByteArray, rule);
        QFETCH(bool, partnerCall);
        QFETCH(QString, failure);
        // Signing in before the rule is set keeps this sign-in out of reach of the rows that make
        // Entity.User.Login fail.
        auto backend = silva();
        QVERIFY(m_server.inject(rule));
        QString got;
        // In the sign-in branch the CustomerSoap is a temporary. It lives until the end of the
        // full expression, and failureOf finishes the task within that, so the object outlasts its
        // own call.
        if (partnerCall)
            got = failureOf(backend->requests());
        else
            got = failureOf(CustomerSoap().login("silva", "demo7"));
        if (failure == QLatin1String("*"))
            QVERIFY(!got.isEmpty());
        else if (failure.startsWith(QLatin1String("*: ")))
            QCOMPARE(got.section(QStringLiteral(": "), 1), failure.mid(3));
        else
            QCOMPARE(got, failure);
    }

    void latin1RepliesDecode()
    {
        auto backend = silva();
        // Read before the rule is set, as the reference that the Latin-1 reply has to match row
        // for row.
        const Rows plain = run(backend->requests());
        QVERIFY(m_server.inject("Trans.Partner.Requests=charset"));
        const Rows latin1 = run(backend->requests());
        QVERIFY(latin1 == plain);
        // Needs an é or ô to occur in some name. With plain ASCII data the comparison above would
        // pass even if the character set were ignored.
        QVERIFY(countWhere(latin1, [](const Row& r) { return r.value("Nome_Origem").contains(QChar(0xE9)) ||
                                                              r.value("Nome_Origem").contains(QChar(0xF4)); }) > 0);
    }

    // Certificates are checked: the back office's HTTPS server, whose localhost certificate
    // nothing trusts by default, is refused until the configuration names that certificate
    // (caCertificates), and refused again once it no longer does.
    void tlsIsVerified()
    {
        // Same host and port as the document server, with only the path changed.
        QUrl url = m_server.files;
        url.setPath(QStringLiteral("/service.asmx"));
        const HttpHeaders headers{{"Content-Type", "text/xml; charset=utf-8"}};
        // One client is used for all three attempts, so a change of configuration has to take
        // effect on the next request of an existing client.
        NetworkHttpClient client(std::chrono::milliseconds(20000));
        ProgramConfig untrusted = m_config;
        untrusted.caCertificates.clear();

        // Replaces the configuration for the whole process, not just for this client.
        ProgramConfig::setForTests(untrusted);
        QCOMPARE(failureOf(client.post(url, headers, "<x/>")), QStringLiteral("TransportError"));
        ProgramConfig::setForTests(m_config);
        // The document server answers a POST with 404: a reply, over a verified connection.
        const auto accepted = settle(client.post(url, headers, "<x/>"));
        QCOMPARE(describe(accepted.error), QString());
        QCOMPARE(accepted.value->status, 404);
        // The refusal has to return even though the same client has just had a successful exchange
        // with this server.
        ProgramConfig::setForTests(untrusted);
        QCOMPARE(failureOf(client.post(url, headers, "<x/>")), QStringLiteral("TransportError"));
        // init does not reinstall the configuration, so the tests that follow depend on this line.
        ProgramConfig::setForTests(m_config);
    }

    void slowAndSilentServiceTimesOut_data()
    {
        QTest::addColumn<QByteArray>("rule");
        // Three seconds against a client limit of 500 ms: an answer does come, but far too late.
        QTest::newRow("delay beyond the limit") << QByteArray("Trans.Partner.Requests=delay:3000");
        QTest::newRow("no answer") << QByteArray("Trans.Partner.Requests=hang");
    }

    void slowAndSilentServiceTimesOut()
    {
        QFETCH(QByteArray, rule);
        auto backend = silva();
        QVERIFY(m_server.inject(rule));
        // Reuses the session already signed in, but with its own HTTP client limited to 500 ms.
        // The short limit then applies only to the request under test and not to the sign-in.
        PartnerBackend impatient(backend->session(), std::make_shared<NetworkHttpClient>(std::chrono::milliseconds(500)));
        QElapsedTimer t;
        t.start();
        QCOMPARE(failureOf(impatient.requests()), QStringLiteral("TimeoutError"));
        // The bound lies between the 500 ms limit and the 3000 ms delay, which shows that the
        // client gave up by itself and did not wait for the late reply.
        QVERIFY(t.elapsed() < 2500);
        // Lifts the rule so that the ordinary backend can be asked again. Its session has to
        // survive the reset, and the next line shows that the server still answers after a request
        // was abandoned.
        QVERIFY(m_server.controlPost(QStringLiteral("reset")));
        QVERIFY(!run(backend->requests()).isEmpty());
    }
};

// The guiless form supplies a main with a QCoreApplication, whose event loop the network calls
// need, and requires no display. The moc file has to be included at the end because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ClientBackofficeTest)
#include "tst_client_backoffice.moc"
