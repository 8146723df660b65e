/*
 * Checks that an address text, stored settings and the shared service endpoint stay in step, and
 * that a test session opens only under the right conditions. A text such as a bare host is
 * completed by ApiEndpoint::parse. Config::load and Config::save carry it between the preference
 * store and the endpoint that the service clients use. Endpoint, program configuration, test mode
 * and platform stores are process-wide, so each test starts from a reset and then changes what it
 * needs. Most tests seed or inspect in-memory stores, while the round-trip test goes through a
 * real settings file and the session tests through a scripted HTTP client.
 */
#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "service/test_session.h"
#include "platform/platform.h"
#include "base/errors.h"
#include "support/run_task.h"
#include "support/scripted_http_client.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The boolean fields of a record by their preference key.
bool& booleanField(Config& c, const QString& key)
{
    // The result is a reference into c, so assigning to it changes the record itself. It is valid
    // only as long as c lives.
    if (key == PreferenceKey::https)
        return c.https;
    if (key == PreferenceKey::biometric)
        return c.biometric;
    if (key == PreferenceKey::biometricAutomatic)
        return c.biometricAutomatic;
    // Any other key ends here, including a misspelt one. A new boolean needs its own branch above
    // as well as an entry in booleanKeys, or its rows would flip and check updates instead.
    return c.updates;
}
// Reads the value from a fresh record instead of repeating it, so the rows built from it follow a
// changed default. The bool is copied out before the local record is gone.
bool defaultOf(const QString& key)
{
    Config c;
    return booleanField(c, key);
}
// Literal names, so the tests hold the stored spelling fixed. The first three must equal their
// PreferenceKey constants, or booleanField would take them for updates.
const QStringList booleanKeys{"https", "biometric", "biometricAutomatic", "updates"};
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name without it, and init runs again before each row.
class TestEndpointConfig : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryPreferences> prefs;
    // Platform is given the same objects as these two members hold, so a test can seed values
    // before a call and look at what was written after it.
    std::shared_ptr<MemorySecretStore> secrets;

private Q_SLOTS:
    // Without this reset, an endpoint set by one test or a test mode left on would reach the next
    // one. The stores are made anew, so writes starts empty and no key is present.
    void init()
    {
        ProgramConfig::setForTests(ProgramConfig::defaults());
        ApiEndpoint::resetForTests();
        TestMode::set(false);
        prefs = std::make_shared<MemoryPreferences>();
        secrets = std::make_shared<MemorySecretStore>();
        Platform::setPreferences(prefs);
        Platform::setSecrets(secrets);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        // The scheme assumed for a text that has none. The two "kept" rows pass the opposite of
        // the written scheme, to show that the written one wins.
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("result"); // empty: fails with "API"
        QTest::newRow("bare host") << "api.example.pt" << true << "https://api.example.pt/service.asmx";
        QTest::newRow("bare host http") << "api.example.pt" << false << "http://api.example.pt/service.asmx";
        QTest::newRow("scheme kept") << "http://api.example.pt" << true << "http://api.example.pt/service.asmx";
        QTest::newRow("https kept") << "https://h" << false << "https://h/service.asmx";
        // The service file name is added after exactly one slash, whether or not the text ends in
        // one.
        QTest::newRow("segment slash") << "https://h/ws/" << true << "https://h/ws/service.asmx";
        // A path that already ends in .asmx, in any letter case, counts as complete: nothing is
        // added and its case is kept.
        QTest::newRow("ASMX") << "https://h/x/Service.ASMX" << true << "https://h/x/Service.ASMX";
        // Trailing slashes go before the ending is looked at. Otherwise a.asmx// would count as a
        // folder and get a second file name.
        QTest::newRow("asmx slashes") << "https://h/a.asmx//" << true << "https://h/a.asmx";
        // By URI syntax "h:8080" could also be a scheme h followed by a path, so this row pins the
        // reading as host and port. The surrounding blanks are dropped.
        QTest::newRow("port") << " h:8080 " << true << "https://h:8080/service.asmx";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("blank") << "   " << true << "";
        QTest::newRow("ftp") << "ftp://h" << true << "";
        QTest::newRow("user info") << "https://u@h" << true << "";
        QTest::newRow("query") << "https://h/?a=1" << true << "";
        // The query is present but empty here, so a check for non-empty query text alone would let
        // it pass.
        QTest::newRow("bare ?") << "https://h/x?" << true << "";
        QTest::newRow("fragment") << "https://h/#f" << true << "";
        QTest::newRow("dot dot") << "https://h/a/../b" << true << "";
        QTest::newRow("no host") << "https:///service.asmx" << true << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, https);
        QFETCH(QString, result);
        // One body serves both outcomes. If a row with an empty result parses after all, the
        // comparison fails on the address it got; if a row with a result throws, the check in the
        // handler fails and prints the input.
        try {
            QCOMPARE(ApiEndpoint::parse(text, https).toString(), result);
        } catch (const FormatError& e) {
            QVERIFY2(result.isEmpty(), qPrintable(text));
            QCOMPARE(e.message(), QStringLiteral("API"));
        }
    }

    void settingTheEndpointNotifiesOnChangeOnly()
    {
        QSignalSpy spy(&ApiEndpoint::instance(), &ApiEndpoint::changed);
        // The spy counts from its creation. Setting the current address again leaves it at 0, and
        // setting one new address twice brings it to 1, not 2.
        ApiEndpoint::set(ApiEndpoint::current());
        QCOMPARE(spy.count(), 0);
        ApiEndpoint::set(QUrl(QStringLiteral("https://other/service.asmx")));
        ApiEndpoint::set(QUrl(QStringLiteral("https://other/service.asmx")));
        QCOMPARE(spy.count(), 1);
    }

    // With an empty store the record keeps the bare host as its server text, while the endpoint is
    // the full address completed from it with the https default.
    void loadDefaults()
    {
        QSignalSpy spy(&ApiEndpoint::instance(), &ApiEndpoint::changed);
        const Config c = test_support::run(Config::load());
        QCOMPARE(c.description, QStringLiteral("Fretora"));
        QCOMPARE(c.server, QStringLiteral("services.norvela.pt"));
        QVERIFY(c.https);
        QCOMPARE(c.language, QStringLiteral("pt-PT"));
        QVERIFY(c.biometric);
        QVERIFY(!c.biometricAutomatic);
        QVERIFY(c.updates);
        QCOMPARE(ApiEndpoint::current(), QUrl(QStringLiteral("https://services.norvela.pt/service.asmx")));
        // The load arrives at the address already in force, so it is not announced as a change.
        QCOMPARE(spy.count(), 0);
        // Defaults are not written back, so a setting the user has not saved stays absent from the
        // store.
        QVERIFY(prefs->writes.isEmpty());
    }

    void loadMigratesTheTestEndpoint_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("server only") << "server" << "https://test.norvela.pt/service.asmx";
        QTest::newRow("api, host form") << "api" << "test.norvela.pt";
    }
    // A stored test address, as a full address or as a bare host, gives way to the production one.
    // Both keys are rewritten even though only one was present, and the returned record carries
    // the new text too.
    void loadMigratesTheTestEndpoint()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        prefs->values.insert(key, stored);
        const Config c = test_support::run(Config::load());
        QCOMPARE(prefs->values.value("api").toString(), QStringLiteral("https://services.norvela.pt/service.asmx"));
        QCOMPARE(prefs->values.value("server").toString(), QStringLiteral("https://services.norvela.pt/service.asmx"));
        QCOMPARE(c.server, QStringLiteral("https://services.norvela.pt/service.asmx"));
    }

    void loadReadsStoredValues()
    {
        prefs->values.insert("api", "http://local:81/x/");
        // This value must lose: a usable api takes precedence over server.
        prefs->values.insert("server", "ignored");
        prefs->values.insert("lang", "de-DE");
        prefs->values.insert("biometric", false);
        prefs->values.insert("updates", false);
        const Config c = test_support::run(Config::load());
        // The record keeps the stored text as it was, while the endpoint checked below has the
        // file name added.
        QCOMPARE(c.server, QStringLiteral("http://local:81/x/"));
        QCOMPARE(c.language, QStringLiteral("de-DE"));
        QVERIFY(!c.biometric);
        QVERIFY(!c.updates);
        QCOMPARE(ApiEndpoint::current(), QUrl(QStringLiteral("http://local:81/x/service.asmx")));

        // In test mode the stored settings do not move the endpoint.
        ApiEndpoint::set(ProgramConfig::get().testEndpoint);
        TestMode::set(true);
        // The stored api still names local:81, so a load that applied it would move the endpoint
        // off the test address just set.
        test_support::run(Config::load());
        QCOMPARE(ApiEndpoint::current(), ProgramConfig::get().testEndpoint);
    }

    void loadFallsBackFromAnUnusableServer_data()
    {
        // A QVariant column can tell an absent key, given as an invalid QVariant, from a key that
        // holds a text.
        QTest::addColumn<QVariant>("api");
        QTest::addColumn<QVariant>("server");
        QTest::addColumn<QString>("endpoint");
        const QString production = QStringLiteral("https://services.norvela.pt/service.asmx");
        QTest::newRow("api unusable") << QVariant("ftp://nope") << QVariant() << production;
        QTest::newRow("both unusable") << QVariant("ftp://nope") << QVariant("https://h/?q") << production;
        QTest::newRow("server unusable, no api") << QVariant() << QVariant("https://u@h") << production;
        // What earlier versions saved: `api` decoded, `server` as the user wrote it.
        QTest::newRow("decoded api, server usable") << QVariant("https://h/my ws/service.asmx")
                                                    << QVariant("https://h/my%20ws/") << "https://h/my%20ws/service.asmx";
    }
    void loadFallsBackFromAnUnusableServer()
    {
        QFETCH(QVariant, api);
        QFETCH(QVariant, server);
        QFETCH(QString, endpoint);
        // An invalid value is not inserted, since the key would then exist in the store without a
        // value, which is a different case.
        if (api.isValid())
            prefs->values.insert("api", api);
        if (server.isValid())
            prefs->values.insert("server", server);
        const Config c = test_support::run(Config::load());
        // In fully encoded form a space shows as %20. In the last row "my ws" under api and
        // "my%20ws/" under server must therefore lead to this one address, in the record and in
        // the shared endpoint alike.
        QCOMPARE(c.uri().toString(QUrl::FullyEncoded), endpoint);
        QCOMPARE(ApiEndpoint::current().toString(QUrl::FullyEncoded), endpoint);
    }

    // A failing store must surface as an error. If it were taken for an empty one, the user would
    // silently get the defaults.
    void loadFailsWhenTheStoreFails()
    {
        prefs->failing = true;
        QVERIFY_THROWS_EXCEPTION(StateError, test_support::run(Config::load()));
    }

    void saveStoresInOrderAndForgetsThePassword()
    {
        secrets->secrets.insert(passwordKey, "pw");
        Config c;
        c.server = QStringLiteral("other.example");
        c.language = QStringLiteral("fr-FR");
        c.biometric = false;
        QSignalSpy spy(&ApiEndpoint::instance(), &ApiEndpoint::changed);
        test_support::run(c.save());
        // writes lists the keys in the order they were stored, so this fixes the order and also
        // rules out any further write.
        QCOMPARE(prefs->writes, QStringList({"desc", "server", "api", "https", "lang", "biometric",
                                             "biometricAutomatic", "updates"}));
        // server keeps the text as entered, while api gets the completed address.
        QCOMPARE(prefs->values.value("server").toString(), QStringLiteral("other.example"));
        QCOMPARE(prefs->values.value("api").toString(), QStringLiteral("https://other.example/service.asmx"));
        // The save moved the endpoint to another address, and the remembered password goes with
        // that change.
        QVERIFY(!secrets->secrets.contains(passwordKey));
        QCOMPARE(spy.count(), 1);

        // Same endpoint again: the password stays.
        secrets->secrets.insert(passwordKey, "pw");
        test_support::run(c.save());
        QVERIFY(secrets->secrets.contains(passwordKey));
    }

    // In test mode the settings are stored as usual, but the shared endpoint does not follow them,
    // and the password stays although the stored server now names another host.
    void saveInTestMode()
    {
        secrets->secrets.insert(passwordKey, "pw");
        TestMode::set(true);
        const QUrl before = ApiEndpoint::current();
        Config c;
        c.server = QStringLiteral("elsewhere.example");
        test_support::run(c.save());
        QCOMPARE(prefs->values.value("server").toString(), QStringLiteral("elsewhere.example"));
        QCOMPARE(ApiEndpoint::current(), before);
        QVERIFY(secrets->secrets.contains(passwordKey));
    }

    void saveRefusesAnUnusableServer()
    {
        Config c;
        c.server = QStringLiteral("https://h/?q");
        QVERIFY_THROWS_EXCEPTION(FormatError, test_support::run(c.save()));
        // The address has to be checked before the first write, so that a refused server leaves no
        // half-saved record behind.
        QVERIFY(prefs->writes.isEmpty());
    }

    // Save then load, through the real preferences file, gives back the same endpoint.
    void saveThenLoadKeepsTheEndpoint_data()
    {
        QTest::addColumn<QString>("server");
        // Only the assumption for a text without a scheme. Two rows make it contradict the written
        // scheme, and the flag must still come back as it was saved.
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("endpoint"); // the endpoint in fully encoded form
        QTest::newRow("host only") << "api.example.pt" << true << "https://api.example.pt/service.asmx";
        QTest::newRow("host only, http") << "api.example.pt" << false << "http://api.example.pt/service.asmx";
        QTest::newRow("host and port") << "api.example.pt:8443" << true << "https://api.example.pt:8443/service.asmx";
        QTest::newRow("http URI, https assumed") << "http://10.0.0.5:8080/ws/" << true
                                                << "http://10.0.0.5:8080/ws/service.asmx";
        QTest::newRow("https URI, http assumed") << "https://h.example/ws" << false << "https://h.example/ws/service.asmx";
        QTest::newRow("%20 in the path") << "https://h/my%20ws/" << true << "https://h/my%20ws/service.asmx";
        // Decoding once too often would turn 100%25 into 100%, which is no longer a valid escape
        // when read again.
        QTest::newRow("%25 in the path") << "https://h/100%25/" << true << "https://h/100%25/service.asmx";
        // The letter ä is encoded as its two UTF-8 bytes, C3 A4.
        QTest::newRow("non-ASCII path") << QString::fromUtf8("https://h/välja/") << true
                                        << "https://h/v%C3%A4lja/service.asmx";
        // An escape that is already there must not be encoded again: %C3 would become %25C3. The
        // ending in capitals still counts as complete.
        QTest::newRow("encoded non-ASCII path") << "https://h/v%C3%A4lja/Ws.ASMX" << true << "https://h/v%C3%A4lja/Ws.ASMX";
        // These characters are legal in a path and must stay unescaped.
        QTest::newRow("sub-delimiters in the path") << "https://h/a;b=c/d+e(1)/" << true
                                                    << "https://h/a;b=c/d+e(1)/service.asmx";
        // A host is encoded differently from a path: it takes its ASCII (Punycode) form, not
        // percent escapes.
        QTest::newRow("non-ASCII host") << QString::fromUtf8("https://bücher.example/") << true
                                        << "https://xn--bcher-kva.example/service.asmx";
        QTest::newRow("IPv4") << "127.0.0.1:81" << false << "http://127.0.0.1:81/service.asmx";
        // The brackets separate the colons of the address from the one before the port.
        QTest::newRow("IPv6 literal") << "https://[::1]:8443/ws/" << true << "https://[::1]:8443/ws/service.asmx";
        // Scheme and host do not depend on letter case and become lower case. The path may depend
        // on it, so WS stays as written.
        QTest::newRow("upper-case scheme and host") << "HTTPS://H.Example/WS/" << true << "https://h.example/WS/service.asmx";
    }
    void saveThenLoadKeepsTheEndpoint()
    {
        QFETCH(QString, server);
        QFETCH(bool, https);
        QFETCH(QString, endpoint);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("fretora.ini"));
        // Replaces the in-memory store from init, so the values pass through the text form of the
        // settings file with its own escaping.
        Platform::setPreferences(std::make_shared<SettingsPreferences>(ini));

        Config saved;
        saved.server = server;
        saved.https = https;
        test_support::run(saved.save());
        QCOMPARE(ApiEndpoint::current().toString(QUrl::FullyEncoded), endpoint);

        // A later start: a new store on the same file, the endpoint back at production.
        auto store = std::make_shared<SettingsPreferences>(ini);
        // A missing key yields an empty text here and fails the comparison. api must hold the
        // encoded address and server the text exactly as entered.
        QCOMPARE(store->text(QStringLiteral("api")).value_or(QString()), endpoint);
        QCOMPARE(store->text(QStringLiteral("server")).value_or(QString()), server);
        Platform::setPreferences(store);
        // Needed before the load: the save has already moved the endpoint, so without the reset
        // the endpoint check below would pass even if the load did nothing.
        ApiEndpoint::resetForTests();
        const Config loaded = test_support::run(Config::load());
        QCOMPARE(loaded.uri().toString(QUrl::FullyEncoded), endpoint);
        QCOMPARE(ApiEndpoint::current().toString(QUrl::FullyEncoded), endpoint);
        QCOMPARE(loaded.https, https);

        // And once more: what the loaded record saves loads to the same endpoint.
        test_support::run(loaded.save());
        // The loaded record holds the completed address from api, not the text first entered. This
        // round shows that completing it a second time adds nothing.
        ApiEndpoint::resetForTests();
        QCOMPARE(test_support::run(Config::load()).uri().toString(QUrl::FullyEncoded), endpoint);
    }

    // Each key of the store reaches its own field (and only that one).
    void loadReadsEachKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("desc") << "desc" << QVariant(QString::fromUtf8("Armazém 3"));
        QTest::newRow("lang") << "lang" << QVariant(QStringLiteral("de-DE"));
        // The stored value is the opposite of the default, so an ignored key cannot pass by
        // chance: https is true by default, so its row stores false, and biometricAutomatic is
        // false, so its row stores true.
        for (const QString& key : booleanKeys)
            QTest::newRow(qPrintable(key)) << key << QVariant(!defaultOf(key));
    }
    void loadReadsEachKey()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        // A host without a scheme, so that the https flag has an effect that can be seen in the
        // endpoint.
        prefs->values.insert(QStringLiteral("server"), QStringLiteral("h.example"));
        prefs->values.insert(key, stored);
        const Config c = test_support::run(Config::load());
        // Starts from the defaults and takes on just the one change. Comparing whole records then
        // also catches a key that ends up in a second field.
        Config expected;
        expected.server = QStringLiteral("h.example");
        if (key == PreferenceKey::desc)
            expected.description = stored.toString();
        else if (key == PreferenceKey::lang)
            expected.language = stored.toString();
        else
            booleanField(expected, key) = stored.toBool();
        QCOMPARE(c, expected);
        // The https flag decides the scheme of a server text without one.
        QCOMPARE(ApiEndpoint::current().scheme(), expected.https ? QStringLiteral("https") : QStringLiteral("http"));
    }

    // Host, port and path all come from server, and the stored https flag of false gives the http
    // scheme.
    void loadTakesServerWhenApiIsAbsent()
    {
        prefs->values.insert("server", "other.example:81/ws");
        prefs->values.insert("https", false);
        const Config c = test_support::run(Config::load());
        QCOMPARE(c.server, QStringLiteral("other.example:81/ws"));
        QCOMPARE(ApiEndpoint::current(), QUrl(QStringLiteral("http://other.example:81/ws/service.asmx")));
        // Reading server in place of api does not fill in the missing key. Of the loads tested
        // here, the move away from the test address is the one that writes.
        QVERIFY(prefs->writes.isEmpty());
    }

    // Every boolean is written under its own key, as a boolean, with its own value.
    void saveWritesEachBoolean_data()
    {
        QTest::addColumn<QString>("flipped");
        for (const QString& key : booleanKeys)
            QTest::newRow(qPrintable(key)) << key;
    }
    void saveWritesEachBoolean()
    {
        QFETCH(QString, flipped);
        Config c;
        c.server = QStringLiteral("h.example");
        c.description = QString::fromUtf8("Armazém 3");
        // Exactly one of the four values differs from its default, so two keys swapped in the save
        // show up as a mismatch in some row.
        booleanField(c, flipped) = !booleanField(c, flipped);
        test_support::run(c.save());
        const Config defaults;
        for (const QString& key : booleanKeys) {
            const QVariant v = prefs->values.value(key);
            // toBool also accepts numbers and texts such as "true", so the value check alone would
            // not notice a boolean stored as something else.
            QCOMPARE(v.typeId(), QMetaType::Bool);
            // In the https row, https must be stored as false and the other three as their
            // defaults.
            QCOMPARE(v.toBool(), key == flipped ? !defaultOf(key) : defaultOf(key));
        }
        QCOMPARE(prefs->values.value("desc").toString(), QString::fromUtf8("Armazém 3"));
        QCOMPARE(prefs->values.value("lang").toString(), defaults.language);
    }

    // lastUser gives an empty text while no user is stored. A language stored on its own must land
    // under the same key that a full load reads.
    void singleValuesHaveTheirKeys()
    {
        QCOMPARE(Config::lastUser(), QString());
        Config::rememberUser(QStringLiteral("silva"));
        Config::storeLanguage(QStringLiteral("sv-SE"));
        QCOMPARE(prefs->values.value("user").toString(), QStringLiteral("silva"));
        QCOMPARE(Config::lastUser(), QStringLiteral("silva"));
        QCOMPARE(test_support::run(Config::load()).language, QStringLiteral("sv-SE"));
    }

    void testSession_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure"); // empty: accepted
        // The one acceptable reply. Each later row changes a single element in a copy of it, so a
        // refusal can be traced to that element.
        const QByteArray good = "<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session><Enterprise>X</Enterprise>"
                                "<Entity>9</Entity><level>7</level><user>t</user><Name>Teste</Name><Server>s</Server>"
                                "<Country>PT</Country><Error>0</Error>";
        const QString refused = QStringLiteral("Test entity session not confirmed");
        QTest::newRow("capital X accepted") << good << "";
        // The level must match as text: a comparison as numbers would accept 07 for 7.
        QTest::newRow("level 07") << QByteArray(good).replace("<level>7", "<level>07") << refused;
        QTest::newRow("enterprise y") << QByteArray(good).replace("<Enterprise>X", "<Enterprise>y") << refused;
        QTest::newRow("entity 0") << QByteArray(good).replace("<Entity>9", "<Entity>0") << refused;
        QTest::newRow("zero guid") << QByteArray(good).replace("0f8fad5b-d9cb-469f-a165-70867728950e",
                                                               "00000000-0000-0000-0000-000000000000") << refused;
        // An error text sent by the service is passed on as the message, in place of the general
        // refusal.
        QTest::newRow("Error text") << QByteArray(good).replace("<Error>0", "<Error>Fechado") << "Fechado";
    }
    void testSession()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        auto http = std::make_shared<ScriptedHttpClient>();
        http->answers.append(ScriptedHttpClient::ok(soapReply(reply)));
        // The lambda holds its own reference to the scripted client, so the client lives as long
        // as the factory is installed. The test keeps another to read the recorded requests.
        TestAccess::soapFactory = [http] { return std::make_shared<CustomerSoap>(http); };
        TestMode::set(true);
        // Test mode and the test endpoint are both required. With either one missing, open fails
        // before it sends a request.
        ApiEndpoint::set(ProgramConfig::get().testEndpoint);
        try {
            const Session s = test_support::run(TestAccess::open(QStringLiteral("pt-PT")));
            // Reached only when the session was accepted, so a row that expects a refusal fails
            // here. A row that expects success but is refused fails in the handler, because its
            // expected message is empty.
            QVERIFY(failure.isEmpty());
            QCOMPARE(s.keys(), QStringList({"Sessao", "User", "Name", "Empresa", "Entity", "Server", "Level", "Country",
                                            "Lingua", "Test", "Partner"}));
            // The reply said X: the letter is matched in either case and kept as lower case.
            QCOMPARE(s.value("Empresa"), QStringLiteral("x"));
            // Taken from the argument of open, as the reply has no such element.
            QCOMPARE(s.value("Lingua"), QStringLiteral("pt-PT"));
            QCOMPARE(s.value("Test"), QStringLiteral("1"));
            QVERIFY(http->requests.first().text().contains(
                QLatin1String("<Action>Trans.Test.Login</Action><Profile>Partner</Profile>")));
            QCOMPARE(http->requests.first().url, ProgramConfig::get().testEndpoint);
        } catch (const ServiceError& e) {
            QCOMPARE(e.message(), failure);
        }
    }

    void testSessionNeedsTheTestEndpoint()
    {
        auto http = std::make_shared<ScriptedHttpClient>();
        TestAccess::soapFactory = [http] { return std::make_shared<CustomerSoap>(http); };
        TestMode::set(true); // but the endpoint is still production
        try {
            test_support::run(TestAccess::open(QStringLiteral("pt-PT")));
            QFAIL("should fail");
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), QStringLiteral("Test API not selected"));
        }
        // The opposite half: now the endpoint is right but test mode is off, which must be refused
        // as well.
        TestMode::set(false);
        ApiEndpoint::set(ProgramConfig::get().testEndpoint);
        QVERIFY_THROWS_EXCEPTION(FormatError, test_support::run(TestAccess::open(QStringLiteral("pt-PT"))));
        // Covers both attempts above. No answer is scripted either, as nothing should get as far
        // as the client.
        QVERIFY(http->requests.isEmpty());
    }
};

// Provides a main with a QCoreApplication, so the tests run without a display. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestEndpointConfig)
#include "tst_endpoint_config.moc"
