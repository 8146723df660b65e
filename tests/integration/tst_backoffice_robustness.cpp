// The demo back office on its own: hostile requests get a SOAP fault and never bring it
// down; injected failures look on the wire as they are meant to; the document server
// refuses what it does not know.
#include "backoffice_process.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <pugixml.hpp>

namespace {
// Serves both as the XML namespace of the entry element and as the start of the SOAPAction header,
// so the closing slash matters: ns + "Mob" ends in "services/Mob".
const QByteArray ns = "http://norvela.pt/services/";
const QByteArray soapNs = "http://schemas.xmlsoap.org/soap/envelope/";

// Joins the parts without escaping, so params must already be XML and a test can pass markup or
// broken bytes on purpose. The hostile rows edit the result by search and replace: changing the
// spelling of a tag here can turn such a replace into a no-op and leave the row with a valid
// request.
QByteArray mobEnvelope(const QByteArray& action, const QByteArray& params, const QByteArray& session = "0")
{
    // The empty xmlns on the inner xml element cancels the default namespace, so Action and the
    // parameters belong to none.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:soap=\"" + soapNs + "\">\n<soap:Body><Mob xmlns=\""
        + ns + "\">\n<Session>" + session + "</Session><job><xml xmlns=\"\" ComId=\"fretora-1\">\n<Action>" + action
        + "</Action>" + params + "</xml></job>\n</Mob></soap:Body></soap:Envelope>";
}

QByteArray loginParams(const QByteArray& user, const QByteArray& password)
{
    return "<Services>norvela.partners</Services><Email>" + user + "</Email><Password>" + password
        + "</Password><CelularId>Mobile</CelularId>";
}

// The defaults are an account listed in the start-up output, which makes a bare loginEnvelope()
// the known good request that most hostile rows are derived from.
QByteArray loginEnvelope(const QByteArray& user = "silva", const QByteArray& password = "demo7")
{
    return mobEnvelope("Entity.User.Login", loginParams(user, password));
}

// The trimmed text of the first element of that name, or a null string.
QString first(const QByteArray& body, const char* name)
{
    pugi::xml_document doc;
    // A body that doesn't parse gives a null string too. It compares equal to an empty one, which
    // the "malformed" row relies on.
    if (!doc.load_buffer(body.constData(), size_t(body.size())))
        return {};
    const pugi::xml_node n = doc.find_node([name](const pugi::xml_node& x) {
        const char* full = x.name();
        // pugixml keeps the prefix as part of the name, so it is skipped here: "soap:Body" is
        // found as "Body".
        const char* colon = std::strchr(full, ':');
        return std::strcmp(colon ? colon + 1 : full, name) == 0;
    });
    return n ? QString::fromUtf8(n.text().get()).trimmed() : QString();
}

bool parses(const QByteArray& body)
{
    pugi::xml_document doc;
    return bool(doc.load_buffer(body.constData(), size_t(body.size())));
}
} // namespace

class BackofficeRobustnessTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    // One process serves the whole class. It is declared after the state directory and so
    // destroyed before it: the process is gone by the time its directory is removed.
    BackofficeProcess m_server;

    // Posts to the main endpoint. The entry goes into the header only, so it can differ from the
    // element in the body, and a limitMs shorter than an injected delay gives status 0.
    RawReply soap(const QByteArray& body, const QByteArray& entry = "Mob", int limitMs = 60000)
    {
        return m_server.post(m_server.endpoint, body, {{"SOAPAction", ns + entry}}, limitMs);
    }

private Q_SLOTS:
    // When a check fails here, Qt Test skips the test functions, so they can count on a running
    // server.
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
    }

    // Runs after each data row as well. Otherwise the "*=error:9" rule would still be in force for
    // the next row, which expects error 0. It also fails the test if the server no longer answers.
    void cleanup() { QVERIFY(m_server.controlPost(QStringLiteral("reset"))); }

    void startupPrintsAddressesAndAccounts()
    {
        QCOMPARE(m_server.endpoint.path(), QStringLiteral("/service.asmx"));
        QCOMPARE(m_server.endpoint.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(m_server.testEndpoint.path(), QStringLiteral("/test/service.asmx"));
        // get() verifies the certificate against the host in this address, so the name matters and
        // not just the machine it leads to.
        QCOMPARE(m_server.files.host(), QStringLiteral("localhost"));
        QVERIFY(QFile::exists(m_server.caFile));
        QVERIFY(m_server.output.contains(QLatin1String("account silva demo7")));
        QVERIFY(m_server.output.contains(QLatin1String("account cliente demo")));
    }

    void hostileRequestsGetAFault_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("entry");
        // Empty where the row accepts any fault text, as long as there is some.
        QTest::addColumn<QString>("faultContains");

        const QByteArray login = loginEnvelope();
        QTest::newRow("empty") << QByteArray() << QByteArray("Mob") << QString();
        QTest::newRow("blank") << QByteArray(" \n\t") << QByteArray("Mob") << QString();
        QTest::newRow("truncated") << login.left(login.size() / 2) << QByteArray("Mob") << "XML";
        QTest::newRow("not xml") << QByteArray("{\"action\":\"login\"}") << QByteArray("Mob") << "XML";
        // Prefix and element names stay the same and only the namespace address changes, so a
        // check by name alone would let this through.
        QTest::newRow("SOAP 1.2 namespace")
            << QByteArray(login).replace(soapNs, "http://www.w3.org/2003/05/soap-envelope") << QByteArray("Mob") << QString();
        QTest::newRow("no body") << QByteArray("<soap:Envelope xmlns:soap=\"" + soapNs + "\"><soap:Header/></soap:Envelope>")
                                 << QByteArray("Mob") << QString();
        // The start and end tags are replaced separately because "Mob" also begins the value
        // "Mobile" in the login parameters.
        QTest::newRow("unknown entry") << QByteArray(login).replace("<Mob ", "<Foo ").replace("</Mob>", "</Foo>")
                                       << QByteArray("Mob") << QString();
        // The body is a valid login for Mob; the header alone is at odds with it.
        QTest::newRow("SOAPAction names the other entry") << login << QByteArray("SX") << "SOAPAction";
        QTest::newRow("no action") << QByteArray(login).replace("<Action>Entity.User.Login</Action>", "")
                                   << QByteArray("Mob") << QString();
        QTest::newRow("unknown action") << mobEnvelope("Drop.Everything", "") << QByteArray("Mob") << "Drop.Everything";
        // The bytes FF and FE never occur in UTF-8, whatever surrounds them.
        QTest::newRow("invalid UTF-8") << QByteArray(login).replace("demo7", "de\xff\xfemo") << QByteArray("Mob") << "UTF-8";
        QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
        // Each entity names the one before it twice: lol1 holds two of &lol;, lol2 two of &lol1;,
        // and so on, so lol9 stands for 2^9 = 512 copies. Removing "0" makes the first reference
        // plain &lol;. It touches no other number, as i - 1 stays below 10.
        for (int i = 1; i < 10; ++i)
            bomb += "<!ENTITY lol" + QByteArray::number(i) + " \"" + QByteArray("&lol") + QByteArray::number(i - 1).replace("0", "")
                + ";" + QByteArray("&lol") + QByteArray::number(i - 1).replace("0", "") + ";\">";
        // The login's own XML declaration is cut off, because one may stand only at the very start
        // and the text already has it.
        bomb += "]>" + login.mid(login.indexOf("<soap:Envelope")).replace("<Email>silva", "<Email>&lol9;");
        QTest::newRow("entity bomb") << bomb << QByteArray("Mob") << QString();
        // The markup is well formed, so the parser has no reason to reject it and the fault is
        // expected to name the field. Code that recurses once per level would go 200,000 calls
        // deep.
        QTest::newRow("deep nesting") << QByteArray(login).replace(
            "<Email>silva</Email>", "<Email>" + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000) + "</Email>")
                                      << QByteArray("Mob") << "Email";
        // Smaller than the body of the next row, so it is expected to fail as unfinished XML and
        // not for its size.
        QTest::newRow("50 MB unclosed") << "<soap:Envelope xmlns:soap=\"" + soapNs + "\"><soap:Body><Mob xmlns=\"" + ns + "\"><Session>"
                + QByteArray(50 * 1024 * 1024, 'x')
                                        << QByteArray("Mob") << "XML";
        QTest::newRow("over the size limit") << QByteArray(65 * 1024 * 1024, '<') << QByteArray("Mob") << "grande";
        // In this text "Mob" occurs only in the two tags, so a single replace is enough. The
        // session stays at the default "0".
        QTest::newRow("partner call without a session")
            << QByteArray(mobEnvelope("Trans.Partner.Requests", "<Language>PT</Language>")).replace("Mob", "SX")
            << QByteArray("SX") << "Sessao_Parceiro_Invalida";
    }

    void hostileRequestsGetAFault()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, entry);
        QFETCH(QString, faultContains);
        const RawReply r = soap(body, entry);
        QCOMPARE(r.status, 500);
        QVERIFY(r.contentType.startsWith("text/xml"));
        const QString fault = first(r.body, "faultstring");
        QVERIFY2(!fault.isEmpty(), r.body.left(300).constData());
        if (!faultContains.isEmpty())
            QVERIFY2(fault.contains(faultContains), qPrintable(fault));

        // Still up and answering.
        QVERIFY(m_server.running());
        // running() alone would also pass for a process that is stuck on the bad request, so a
        // normal login has to succeed too.
        const RawReply ok = soap(loginEnvelope());
        QCOMPARE(ok.status, 200);
        QCOMPARE(first(ok.body, "Error"), QStringLiteral("0"));
    }

    void otherRequestsAreRefusedPlainly()
    {
        QUrl u = m_server.endpoint;
        // "/service.asmx" becomes "/" and then "/other.asmx". Header and body are those of a good
        // login, which leaves the path as the cause of the 404.
        QCOMPARE(m_server.post(u.adjusted(QUrl::RemoveFilename).resolved(QUrl(QStringLiteral("other.asmx"))), loginEnvelope(),
                               {{"SOAPAction", ns + "Mob"}})
                     .status,
                 404);
        // The three rules lack an equals sign, name an unknown kind and give a delay that is no
        // number.
        QCOMPARE(m_server.controlPost(QStringLiteral("fault"), "no action here"), false);
        QCOMPARE(m_server.controlPost(QStringLiteral("fault"), "Entity.User.Login=explode"), false);
        QCOMPARE(m_server.controlPost(QStringLiteral("fault"), "Entity.User.Login=delay:soon"), false);
    }

    void signInChecksTheAccount_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("user name") << QByteArray("silva") << QByteArray("demo7") << "0";
        QTest::newRow("e-mail, other case") << QByteArray("TRAFEGO@transportes-silva.example") << QByteArray("demo7") << "0";
        QTest::newRow("wrong password") << QByteArray("silva") << QByteArray("demo") << "1";
        QTest::newRow("password case matters") << QByteArray("silva") << QByteArray("DEMO7") << "1";
        QTest::newRow("unknown user") << QByteArray("nobody") << QByteArray("demo") << "1";
        QTest::newRow("refused account") << QByteArray("bloqueado") << QByteArray("demo") << "1";
    }

    void signInChecksTheAccount()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);
        QFETCH(QString, error);
        const RawReply r = soap(loginEnvelope(user, password));
        // A refused sign-in is an ordinary answer with status 200, an error code and no session,
        // unlike the 500 of a faulty request.
        QCOMPARE(r.status, 200);
        QCOMPARE(first(r.body, "Error"), error);
        const QString session = first(r.body, "Session");
        QCOMPARE(!session.isEmpty(), error == QLatin1String("0"));
    }

    void sessionsAreFreshGuids()
    {
        const QString a = first(soap(loginEnvelope()).body, "Session");
        const QString b = first(soap(loginEnvelope()).body, "Session");
        // Groups of 8, 4, 4, 4 and 12 hexadecimal digits; the middle part repeats three times.
        static const QRegularExpression guid(QStringLiteral("^[0-9a-fA-F]{8}(-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}$"));
        QVERIFY(guid.match(a).hasMatch());
        QVERIFY(a != b);
    }

    void testLoginOnlyOnTheTestEndpoint()
    {
        const QByteArray body = mobEnvelope("Trans.Test.Login", "<Profile>Partner</Profile>");
        const RawReply onTest = m_server.post(m_server.testEndpoint, body, {{"SOAPAction", ns + "Mob"}});
        QCOMPARE(onTest.status, 200);
        QCOMPARE(first(onTest.body, "Enterprise"), QStringLiteral("x"));
        QCOMPARE(first(onTest.body, "level"), QStringLiteral("7"));
        // The same bytes sent to the main endpoint have to end in a fault, so the address alone
        // decides.
        QCOMPARE(soap(body).status, 500);
    }

    void injectedFailuresOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("fault") << QByteArray("Entity.User.Login=fault:Em manutenção") << 500 << true << "Em manutenção" << "";
        // Here and in the "status" row only the HTTP status changes. The body is still a
        // successful login with error 0, so a client that ignores the status would take it for
        // success.
        QTest::newRow("http500") << QByteArray("Entity.User.Login=http500") << 500 << true << "" << "0";
        QTest::newRow("status") << QByteArray("Entity.User.Login=status:404") << 404 << true << "" << "0";
        QTest::newRow("malformed") << QByteArray("Entity.User.Login=malformed") << 200 << false << "" << "";
        QTest::newRow("error code") << QByteArray("Entity.User.Login=error:12") << 200 << true << "" << "12";
        QTest::newRow("every action") << QByteArray("*=error:9") << 200 << true << "" << "9";
        // The rule names an action this test doesn't send, so the login must come back unchanged.
        QTest::newRow("another action untouched") << QByteArray("Trans.Partner.Requests=http500") << 200 << true << "" << "0";
    }

    void injectedFailuresOnTheWire()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, status);
        QFETCH(bool, wellFormed);
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QVERIFY(m_server.inject(rule));
        const RawReply r = soap(loginEnvelope());
        QCOMPARE(r.status, status);
        QCOMPARE(parses(r.body), wellFormed);
        QCOMPARE(first(r.body, "faultstring"), fault);
        // A fault or a malformed body has no error code to compare, so the column is left unused
        // for those rows.
        if (wellFormed && fault.isEmpty())
            QCOMPARE(first(r.body, "Error"), error);
    }

    void charsetFailureAnswersInLatin1()
    {
        QVERIFY(m_server.inject("Trans.Test.Login=charset"));
        const RawReply r = m_server.post(m_server.testEndpoint, mobEnvelope("Trans.Test.Login", "<Profile>Partner</Profile>"),
                                         {{"SOAPAction", ns + "Mob"}});
        QCOMPARE(r.status, 200);
        QVERIFY(r.contentType.contains("ISO-8859-1"));
        // Header and XML declaration must agree, since a client may go by either one.
        QVERIFY(r.body.contains("encoding=\"ISO-8859-1\""));
        QVERIFY(QString::fromLatin1(r.body).contains(QLatin1String("<Enterprise>x</Enterprise>")));
    }

    void delayAndHang()
    {
        QVERIFY(m_server.inject("Entity.User.Login=delay:600"));
        QElapsedTimer t;
        t.start();
        QCOMPARE(soap(loginEnvelope()).status, 200);
        // The limit is 50 ms below the injected delay, as a timer can fire slightly early.
        QVERIFY(t.elapsed() >= 550);

        QVERIFY(m_server.inject("Entity.User.Login=hang"));
        // The earlier 600 ms delay would have answered within this 1000 ms limit, so status 0
        // shows that the newer rule is the one in force.
        const RawReply hung = soap(loginEnvelope(), "Mob", 1000);
        QCOMPARE(hung.status, 0);
        // A delayed answer whose client gave up is dropped quietly.
        QVERIFY(m_server.inject("Entity.User.Login=delay:800"));
        QCOMPARE(soap(loginEnvelope(), "Mob", 200).status, 0);
        // The client leaves after 200 ms and the answer is due at 800, so it falls into this wait,
        // with nobody left to receive it.
        QTest::qWait(900);
        // Done here and not left to cleanup(), because the delay rule would still hold up the
        // login below.
        QVERIFY(m_server.controlPost(QStringLiteral("reset")));
        QCOMPARE(soap(loginEnvelope()).status, 200);
        QVERIFY(m_server.running());
    }

    void faultsFromTheCommandLine()
    {
        // Runs beside the shared server without a clash, since start() asks for free ports. Its
        // fault rule ends with the process and needs no reset.
        BackofficeProcess other;
        QVERIFY(other.start({QStringLiteral("--state-dir"), m_stateDir.path(), QStringLiteral("--quiet"),
                             QStringLiteral("--fault"), QStringLiteral("Entity.User.Login=error:1")}));
        // The quiet option drops the account lines but not the address lines and "ready", without
        // which start() would have failed.
        QVERIFY(!other.output.contains(QLatin1String("account ")));
        const RawReply r = other.post(other.endpoint, loginEnvelope(), {{"SOAPAction", ns + "Mob"}});
        QCOMPARE(first(r.body, "Error"), QStringLiteral("1"));
    }

    void refusesToListenBeyondLoopback()
    {
        BackofficeProcess other;
        // start() fails because the process exits before it prints "ready". The next check tells
        // that apart from a process that runs on without getting ready.
        QVERIFY(!other.start({QStringLiteral("--host"), QStringLiteral("0.0.0.0")}));
        QVERIFY(!other.running());
    }

    void documentServerRefusesUnknownRequests()
    {
        // The document server takes its session from the query, so a login over SOAP has to come
        // first.
        const QString session = first(soap(loginEnvelope()).body, "Session");
        QUrl print = m_server.files;
        print.setPath(QStringLiteral("/print"));
        print.setQuery(QStringLiteral("s=00000000-0000-0000-0000-000000000000&e=TSF&t=FT&d=1&p=PT&c=pt-PT&r=X"));
        QCOMPARE(m_server.get(print).status, 403);
        print.setQuery(QStringLiteral("s=%1&e=OTHER&t=FT&d=1&p=PT&c=pt-PT&r=X").arg(session));
        QCOMPARE(m_server.get(print).status, 403);
        // Differs from the query before it in e alone, so that value decides between 403 and 200.
        print.setQuery(QStringLiteral("s=%1&e=TSF&t=FT&d=1&p=PT&c=pt-PT&r=X").arg(session));
        const RawReply pdf = m_server.get(print);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF-"));
        QUrl file = m_server.files;
        file.setPath(QStringLiteral("/File/abc123_1.pdf"));
        // An unknown file gives 404, where a refused print gives 403.
        QCOMPARE(m_server.get(file).status, 404);
    }
};

// The network calls need an application object for their event loop, but no window, so the test
// also runs without a display.
QTEST_GUILESS_MAIN(BackofficeRobustnessTest)
#include "tst_backoffice_robustness.moc"
