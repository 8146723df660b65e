// The application root, the login page and the settings page, driven through their widgets.
#include "service/api_endpoint.h"
#include "core/app.h"
#include "core/login.h"
#include "base/program_config.h"
#include "core/settings.h"
#include "partner/partner_pages.h"
#include "platform/fake_user_verifier.h"
#include "platform/platform.h"
#include "support/scripted_http_client.h"
#include "texts/partner_texts.h"
#include "ui/page_stack.h"
#include "ui/switch.h"
#include "ui/text_field.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QCoro/QCoroTask>

namespace {

const QByteArray loginReply = soapReply(
    "<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>42</Entity><Enterprise>NV</Enterprise>"
    "<user>jo</user><Server>srv1</Server><Name>Transportes Jo</Name><level>5</level><Country>PT</Country>"
    "<VatNumber>PT500</VatNumber><Error>0</Error>");
const QByteArray partnerReply = soapReply("<Partner>1</Partner><Error>0</Error>");
const QByteArray testReply = soapReply(
    "<Session>1f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>7</Entity><Enterprise>X</Enterprise>"
    "<user>teste</user><Server>t</Server><Name>Teste</Name><level>7</level><Country>PT</Country><Error>0</Error>");

const QString eligibilityPT = QStringLiteral("eligibility");

} // namespace

class AppTest : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryPreferences> prefs;
    std::shared_ptr<MemorySecretStore> secrets;
    std::shared_ptr<FakeUserVerifier> verifier;
    std::shared_ptr<ScriptedHttpClient> http;

    template <typename T>
    static T* find(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    static Login* loginOf(App& app) { return qobject_cast<Login*>(app.content()); }
    static QString message(App& app) { return find<QLabel>(app.content(), "login-message")->text(); }
    static void type(App& app, const QString& user, const QString& password)
    {
        find<TextField>(app.content(), "login-user")->setText(user);
        find<TextField>(app.content(), "login-password")->setText(password);
    }
    void answerSignIn()
    {
        http->answers << ScriptedHttpClient::ok(loginReply) << ScriptedHttpClient::ok(partnerReply);
    }

private Q_SLOTS:
    void init()
    {
        ProgramConfig c = ProgramConfig::defaults();
        c.productionEndpoint = QUrl(QStringLiteral("https://prod.example/service.asmx"));
        c.testEndpoint = QUrl(QStringLiteral("https://test.example/service.asmx"));
        ProgramConfig::setForTests(c);
        ApiEndpoint::resetForTests();
        TestMode::set(false);
        prefs = std::make_shared<MemoryPreferences>();
        secrets = std::make_shared<MemorySecretStore>();
        verifier = std::make_shared<FakeUserVerifier>();
        http = std::make_shared<ScriptedHttpClient>();
        Platform::setPreferences(prefs);
        Platform::setSecrets(secrets);
        Platform::setUserVerifier(verifier);
        auto client = http;
        HttpClient::setContextFactory([client] { return client; });
    }

    void signInFailures_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("empty password") << "jo" << "" << QList<QByteArray>{} << "Indique o utilizador e a senha." << 0;
        QTest::newRow("blank user") << "   " << "x" << QList<QByteArray>{} << "Indique o utilizador e a senha." << 0;
        QTest::newRow("wrong password")
            << "jo" << "bad" << QList<QByteArray>{soapReply("<Error>Utilizador ou senha inválidos.</Error>")}
            << "Não foi possível entrar. Verifique os dados de acesso e a API." << 1;
        QTest::newRow("not a partner") << "jo" << "pw"
                                       << QList<QByteArray>{loginReply, soapFault("Sessao_Parceiro_Invalida")}
                                       << eligibilityPT << 2;
    }
    void signInFailures()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        for (const auto& r : replies)
            http->answers << ScriptedHttpClient::ok(r, r.contains("Fault") ? 500 : 200);
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        type(app, user, password);
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        if (expected == eligibilityPT)
            expected = PartnerTexts(QStringLiteral("pt-PT"))[PartnerText::eligibility];
        QTRY_COMPARE(message(app), expected);
        QCOMPARE(http->requests.size(), requests);
        QVERIFY(find<QPushButton>(app.content(), "login-submit")->isEnabled());
        QVERIFY(!app.session());
        QVERIFY(!secrets->secrets.contains(passwordKey));
    }

    void signInStoresTrimmedUserAndPassword()
    {
        prefs->values.insert(QStringLiteral("lang"), QStringLiteral("en-GB"));
        answerSignIn();
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        QCOMPARE(find<QLabel>(app.content(), "login-subtitle")->text(), QStringLiteral("Sign in with your access details"));
        type(app, QStringLiteral("  jo@x.pt "), QStringLiteral(" pw "));
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("GB"));
        QCOMPARE(prefs->values.value(QStringLiteral("user")).toString(), QStringLiteral("jo@x.pt"));
        QCOMPARE(secrets->secrets.value(passwordKey), QStringLiteral(" pw "));
        QVERIFY(http->requests.first().text().contains(QStringLiteral("<Email>jo@x.pt</Email>")));
        QTRY_VERIFY(qobject_cast<PartnerShell*>(app.content()));
        QVERIFY(!find<QWidget>(&app, "test-ribbon")->isVisible());

        // Sign-out: a login page that is not in test mode, with the stored user filled in.
        app.logout();
        QVERIFY(loginOf(app));
        QVERIFY(!loginOf(app)->testMode());
        QCOMPARE(find<TextField>(app.content(), "login-user")->text(), QStringLiteral("jo@x.pt"));
    }

    void testAccess_data()
    {
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("user");
        QTest::newRow("test button") << true << "";
        QTest::newRow("test word in capitals") << false << "DEMO";
    }
    void testAccess()
    {
        QFETCH(bool, button);
        QFETCH(QString, user);
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        QPointer<Login> first = loginOf(app);
        if (button) {
            QTest::mouseClick(find<QPushButton>(app.content(), "login-test"), Qt::LeftButton);
        } else {
            type(app, user, ProgramConfig::get().testWord);
            QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        }
        QCOMPARE(app.loginCounter(), 1);
        QVERIFY(loginOf(app) && loginOf(app) != first.data());
        QVERIFY(loginOf(app)->testMode());
        QCOMPARE(ApiEndpoint::current(), ProgramConfig::get().testEndpoint);
        // The new page signed in by itself; the test service did not answer: it stays in test mode.
        QTRY_COMPARE(message(app), QStringLiteral("Não foi possível entrar. Verifique os dados de acesso e a API."));
        QCOMPARE(http->requests.size(), 1);
        QVERIFY(loginOf(app)->testMode());
        QCOMPARE(find<TextField>(app.content(), "login-user")->text(), ProgramConfig::get().testWord);

        http->answers << ScriptedHttpClient::ok(testReply);
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        QCOMPARE(app.session()->value(QStringLiteral("Test")), QStringLiteral("1"));
        QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("pt-PT"));
        QCOMPARE(app.loginCounter(), 0);
        QVERIFY(http->requests.first().text().contains(QStringLiteral("Trans.Test.Login")));
        QTRY_VERIFY(find<QWidget>(&app, "test-ribbon")->isVisible());
        QVERIFY(!prefs->values.contains(QStringLiteral("user")));
        QVERIFY(secrets->secrets.isEmpty());

        // Sign-out restores the configured endpoint and an ordinary login page.
        app.logout();
        QTRY_COMPARE(ApiEndpoint::current(), ProgramConfig::get().productionEndpoint);
        QVERIFY(loginOf(app) && !loginOf(app)->testMode());
        QCOMPARE(app.loginIdentity(), ProgramConfig::get().productionEndpoint.toString() + QStringLiteral(":0"));
        QVERIFY(!find<QWidget>(&app, "test-ribbon")->isVisible());
        QVERIFY(!TestMode::get());
    }

    void biometricButton_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("biometric");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("shown");
        QTest::newRow("remembered, on") << "pw" << true << false << true;
        QTest::newRow("remembered, automatic") << "pw" << true << true << true;
        QTest::newRow("remembered, off") << "pw" << false << false << false;
        QTest::newRow("nothing remembered") << "" << true << true << false;
    }
    void biometricButton()
    {
        QFETCH(QString, stored);
        QFETCH(bool, biometric);
        QFETCH(bool, automatic);
        QFETCH(bool, shown);
        if (!stored.isEmpty())
            secrets->secrets.insert(passwordKey, stored);
        prefs->values.insert(QStringLiteral("user"), QStringLiteral("jo"));
        prefs->values.insert(QStringLiteral("biometric"), biometric);
        prefs->values.insert(QStringLiteral("biometricAutomatic"), automatic);
        verifier->confirms = false; // a prompt that opens is refused: nothing else happens
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        QTest::qWait(50);
        QCOMPARE(find<QPushButton>(app.content(), "login-biometric")->isVisible(), shown);
        QCOMPARE(find<TextField>(app.content(), "login-user")->text(), QStringLiteral("jo"));
        QCOMPARE(verifier->reasons.size(), shown && automatic ? 1 : 0);
        QVERIFY(message(app).isEmpty());
    }

    void biometricSignIn()
    {
        secrets->secrets.insert(passwordKey, QStringLiteral("pw"));
        prefs->values.insert(QStringLiteral("user"), QStringLiteral("jo"));
        answerSignIn();
        App app;
        app.show();
        QTRY_VERIFY(find<QPushButton>(app.content(), "login-biometric")->isVisible());
        QTest::mouseClick(find<QPushButton>(app.content(), "login-biometric"), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        QCOMPARE(verifier->reasons, QStringList{QStringLiteral("Identifique-se para entrar nos Transportes")});

        // A verifier that fails shows row 9.
        app.logout();
        verifier->failing = true;
        QTRY_VERIFY(loginOf(app));
        loginOf(app)->biometricLogin();
        QTRY_COMPARE(message(app), QStringLiteral("Não foi possível usar a biometria."));
    }

    void languageChangeWhileSignedIn()
    {
        answerSignIn();
        App app;
        app.resize(1000, 700);
        app.show();
        QTRY_VERIFY(app.configLoaded());
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        loginOf(app)->go();
        QTRY_VERIFY(qobject_cast<PartnerShell*>(app.content()));
        const Session before = *app.session();

        auto* settings = new Settings(QStringLiteral("PT"), before, [&app](QString t) { app.changeLanguage(t); });
        app.stack()->push(settings);
        auto* chooser = find<QComboBox>(settings, "settings-language");
        QCOMPARE(chooser->currentText(), QStringLiteral("Português"));
        const int english = chooser->findData(QStringLiteral("en-GB"));
        chooser->setCurrentIndex(english);
        Q_EMIT chooser->activated(english);

        QVERIFY(app.session().has_value());
        QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("GB"));
        Session expected = before.with(QStringLiteral("Lingua"), QStringLiteral("GB"));
        QCOMPARE(*app.session(), expected);
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("en-GB"));
        QCOMPARE(app.interfaceLocale().name(), QStringLiteral("en_GB"));
        QCOMPARE(app.stack()->top(), settings); // the settings page stays open
        QCOMPARE(find<QPushButton>(settings, "settings-save")->text(), QStringLiteral("Save"));
        auto* shell = qobject_cast<PartnerShell*>(app.content());
        QVERIFY(shell);
        QCOMPARE(shell->language(), QStringLiteral("GB"));
    }

    void settingsLoadsStoredValuesAndSaves()
    {
        prefs->values.insert(QStringLiteral("lang"), QStringLiteral("de-DE"));
        prefs->values.insert(QStringLiteral("biometricAutomatic"), true);
        PageStack stack;
        stack.setRoot(new QWidget);
        auto* settings = new Settings(std::nullopt, std::nullopt, [](QString) {});
        stack.push(settings);
        stack.show();
        auto* automatic = find<Switch>(settings, "settings-automatic");
        QTRY_COMPARE(find<QComboBox>(settings, "settings-language")->currentText(), QStringLiteral("Deutsch"));
        QVERIFY(automatic->isChecked());
        QVERIFY(automatic->isVisible());
        QVERIFY(!find<QPushButton>(settings, "settings-save")->text().isEmpty());

        find<Switch>(settings, "settings-biometric")->click(); // off: the automatic switch goes too
        QVERIFY(!automatic->isVisible());
        find<Switch>(settings, "settings-updates")->click();
        QPointer<Settings> guard = settings;
        QTest::mouseClick(find<QPushButton>(settings, "settings-save"), Qt::LeftButton);
        QTRY_VERIFY(guard.isNull() || stack.depth() == 0);
        QCOMPARE(prefs->values.value(QStringLiteral("biometric")).toBool(), false);
        QCOMPARE(prefs->values.value(QStringLiteral("biometricAutomatic")).toBool(), false);
        QCOMPARE(prefs->values.value(QStringLiteral("updates")).toBool(), false);
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("de-DE"));
    }
};

QTEST_MAIN(AppTest)
#include "tst_app.moc"
