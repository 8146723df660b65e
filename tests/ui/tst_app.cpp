// The application root, the login page and the settings page, driven through their widgets.
#include "service/api_endpoint.h"
#include "core/app.h"
#include "core/login.h"
#include "base/program_config.h"
#include "core/settings.h"
#include "partner/partner_pages.h"
#include "support/alerts.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "texts/partner_texts.h"
#include "ui/keyboard.h"
#include "ui/page_stack.h"
#include "ui/switch.h"
#include "ui/theme.h"
#include "ui/title_bar.h"
#include "ui/text_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QCoro/QCoroTask>

namespace {

// The requests a sign-in sent: the dashboard that opens after it loads its own.
int signInRequests(const FakeHttpClient& http)
{
    // Counts by exclusion: a request whose body names either dashboard transaction is skipped, so
    // a login, a partner check and two dashboard loads still give 2. A further kind of request
    // from the dashboard would have to be excluded here too, or the sign-in tests would count it.
    int n = 0;
    for (const auto& r : http.requests)
        if (!r.text().contains(QLatin1String("Trans.Partner.History")) && !r.text().contains(QLatin1String("Trans.Partner.Requests")))
            ++n;
    return n;
}

// An Error of 0 marks success. This reply alone does not finish an ordinary sign-in: the partner
// check follows, so tests queue partnerReply or a fault right after it.
const QByteArray loginReply = soapReply(
    "<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>42</Entity><Enterprise>NV</Enterprise>"
    "<user>jo</user><Server>srv1</Server><Name>Transportes Jo</Name><level>5</level><Country>PT</Country>"
    "<VatNumber>PT500</VatNumber><Error>0</Error>");
const QByteArray partnerReply = soapReply("<Partner>1</Partner><Error>0</Error>");
// Test mode needs only this one reply: testAccess() queues nothing after it and still expects a
// session.
const QByteArray testReply = soapReply(
    "<Session>1f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>7</Entity><Enterprise>X</Enterprise>"
    "<user>teste</user><Server>t</Server><Name>Teste</Name><level>7</level><Country>PT</Country><Error>0</Error>");

// A marker for the data table, not a text that is shown. signInFailures() swaps it for the real
// Portuguese wording before comparing, so it must differ from every literal message in the rows.
const QString eligibilityPT = QStringLiteral("eligibility");

} // namespace

// Each case builds its own App or PageStack on the fakes that init() renews. Stored preferences
// and secrets go in before the root or page is made, because they are read while it loads, and
// replies are queued in the order the requests will be sent.
class AppTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    // The same objects that the fixture holds, kept here for short access. They are replaced by
    // init() for each data row, so a case must not expect anything from an earlier one.
    std::shared_ptr<MemoryPreferences> prefs;
    std::shared_ptr<MemorySecretStore> secrets;
    std::shared_ptr<FakeUserVerifier> verifier;
    std::shared_ptr<FakeHttpClient> http;

    // Searches the whole widget tree below root and gives null when no child has both the type and
    // the object name. Most callers use the result directly, so the page that holds the widget
    // must be the current one.
    template <typename T>
    static T* find(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    // Null when the content is another page, such as the PartnerShell after a sign-in. The tests
    // use that both to check which page is shown and to reach the login page.
    static Login* loginOf(App& app) { return qobject_cast<Login*>(app.content()); }
    // Valid only while the login page is the content: the shell has no such label to read.
    static QString message(App& app) { return find<QLabel>(app.content(), "login-message")->text(); }
    // Replaces the whole text of both fields without key events, so leading and trailing spaces
    // arrive exactly as given and nothing is submitted.
    static void type(App& app, const QString& user, const QString& password)
    {
        find<TextField>(app.content(), "login-user")->setText(user);
        find<TextField>(app.content(), "login-password")->setText(password);
    }
    // The order matters: the first request is the login and the second the partner check, and the
    // answers are handed out in that order.
    void answerSignIn()
    {
        http->answers << FakeHttpClient::ok(loginReply) << FakeHttpClient::ok(partnerReply);
    }
    // Looked up again at each call, because the root may have replaced the login page since the
    // last one.
    static QPushButton* submit(App& app) { return find<QPushButton>(app.content(), "login-submit"); }

private Q_SLOTS:
    // Runs once for the whole test program, while init() and cleanup() run around every test
    // function and every data row.
    void initTestCase() { installKeyboardRules(); }
    void init()
    {
        // Builds a new fixture first; the configuration and the fakes below belong to it. The
        // configuration must be set before a case makes its App.
        fx.emplace();
        fx->setProgramConfig(TestFixture::exampleConfig());
        prefs = fx->prefs;
        secrets = fx->secrets;
        verifier = fx->verifier;
        http = fx->http;
    }
    // Runs after the test function has returned, so an App or PageStack that is local to the case
    // is destroyed before the fixture it works on.
    void cleanup() { fx.reset(); }

    // The requests column tells how far the sign-in got: 0 when the form refuses the input itself,
    // 1 when the login is refused, 2 when the login succeeds and the partner check fails.
    void signInFailures_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("empty password") << "jo" << "" << QList<QByteArray>{} << "Indique o utilizador e a senha." << 0;
        // Three spaces count as no user: the name is trimmed before the check for an empty field,
        // so the password "x" is not sent.
        QTest::newRow("blank user") << "   " << "x" << QList<QByteArray>{} << "Indique o utilizador e a senha." << 0;
        QTest::newRow("wrong password")
            << "jo" << "bad" << QList<QByteArray>{soapReply("<Error>Utilizador ou senha inválidos.</Error>")}
            << "Não foi possível entrar. Verifique os dados de acesso e a API." << 1;
        // The login reply is a success here, and only the second reply refuses. The row shows that
        // a valid login alone neither opens a session nor stores the password.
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
        // A SOAP fault travels with HTTP status 500, an ordinary reply with 200. The wrong
        // password comes as an Error element in a 200 reply, so the rows cover both ways of
        // refusing.
        for (const auto& r : replies)
            http->answers << FakeHttpClient::ok(r, r.contains("Fault") ? 500 : 200);
        App app;
        app.show();
        // Runs the event loop until the stored configuration has been read. Typing earlier could
        // be undone when the load fills in the user field.
        QTRY_VERIFY(app.configLoaded());
        type(app, user, password);
        // Made just before the click, so it holds only what this submission announces.
        const AlertRecorder spoken;
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        // The wording comes from the text table, so the row does not have to repeat it and cannot
        // drift from it.
        if (expected == eligibilityPT)
            expected = PartnerTexts(QStringLiteral("pt-PT"))[PartnerText::eligibility];
        QTRY_COMPARE(message(app), expected);
        // Comparing the whole list also catches a message that is announced twice.
        QCOMPARE(spoken.alerts(), QStringList{expected}); // a screen reader says it at once
        QCOMPARE(http->requests.size(), requests);
        // After a refusal the button must work again, or the user could not correct the input and
        // retry.
        QVERIFY(find<QPushButton>(app.content(), "login-submit")->isEnabled());
        QVERIFY(!app.session());
        QVERIFY(!secrets->secrets.contains(passwordKey));
    }

    void signInStoresTrimmedUserAndPassword()
    {
        // Set before the App exists, so that the first login page already speaks English; the
        // subtitle below checks it.
        prefs->values.insert(QStringLiteral("lang"), QStringLiteral("en-GB"));
        answerSignIn();
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        QCOMPARE(find<QLabel>(app.content(), "login-subtitle")->text(), QStringLiteral("Sign in with your access details"));
        type(app, QStringLiteral("  jo@x.pt "), QStringLiteral(" pw "));
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        // The session holds the short code "GB", not the "en-GB" kept in the preferences.
        QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("GB"));
        QCOMPARE(prefs->values.value(QStringLiteral("user")).toString(), QStringLiteral("jo@x.pt"));
        QCOMPARE(secrets->secrets.value(passwordKey), QStringLiteral(" pw "));
        QVERIFY(http->requests.first().text().contains(QStringLiteral("<Email>jo@x.pt</Email>")));
        // Waited for separately from the session, as the shell may replace the login page a little
        // later than the session is set.
        QTRY_VERIFY(qobject_cast<PartnerShell*>(app.content()));
        QVERIFY(!find<QWidget>(&app, "test-ribbon")->isVisible());

        // Sign-out: a login page that is not in test mode, with the stored user filled in.
        app.logout();
        // Checked without waiting: logout() must have put the login page in place by the time it
        // returns.
        QVERIFY(loginOf(app));
        QVERIFY(!loginOf(app)->testMode());
        QCOMPARE(find<TextField>(app.content(), "login-user")->text(), QStringLiteral("jo@x.pt"));
    }

    // Two ways into test mode that must end alike: the button, and the user "DEMO" with the
    // configured test word as password. The user column is not used by the button row.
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
        // A guarded pointer, because entering test mode replaces this page and may delete it.
        QPointer<Login> first = loginOf(app);
        if (button) {
            QTest::mouseClick(find<QPushButton>(app.content(), "login-test"), Qt::LeftButton);
        } else {
            type(app, user, ProgramConfig::get().testWord);
            QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        }
        // The counter moves from 0 to 1, which makes the root build a new login page. No event
        // loop runs between the click and this check, so the change has to happen within the
        // click.
        QCOMPARE(app.loginCounter(), 1);
        // Holds whether the old page is already deleted or only waiting for it: a cleared pointer
        // and the old address both differ from the new page.
        QVERIFY(loginOf(app) && loginOf(app) != first.data());
        QVERIFY(loginOf(app)->testMode());
        QCOMPARE(ApiEndpoint::current(), ProgramConfig::get().testEndpoint);
        // The new page signed in by itself; the test service did not answer: it stays in test mode.
        QTRY_COMPARE(message(app), QStringLiteral("Não foi possível entrar. Verifique os dados de acesso e a API."));
        // The one request is the new page's own attempt. The click that led to test mode sent
        // none.
        QCOMPARE(http->requests.size(), 1);
        QVERIFY(loginOf(app)->testMode());
        QCOMPARE(find<TextField>(app.content(), "login-user")->text(), ProgramConfig::get().testWord);

        // Queued only now, so that the automatic attempt above had no answer and this retry
        // succeeds.
        http->answers << FakeHttpClient::ok(testReply);
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        QCOMPARE(app.session()->value(QStringLiteral("Test")), QStringLiteral("1"));
        // A test session carries the full "pt-PT", unlike an ordinary one, which has "PT" or "GB".
        QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("pt-PT"));
        // A successful sign-in sets the counter back, so the login page after the sign-out starts
        // from 0 again.
        QCOMPARE(app.loginCounter(), 0);
        QVERIFY(http->requests.first().text().contains(QStringLiteral("Trans.Test.Login")));
        QTRY_VERIFY(find<QWidget>(&app, "test-ribbon")->isVisible());
        // A test sign-in leaves nothing behind: neither the user name nor a password may be
        // remembered from it.
        QVERIFY(!prefs->values.contains(QStringLiteral("user")));
        QVERIFY(secrets->secrets.isEmpty());

        // Sign-out restores the configured endpoint and an ordinary login page.
        app.logout();
        // Waited for, because the configured endpoint may return only after logout() has.
        QTRY_COMPARE(ApiEndpoint::current(), ProgramConfig::get().productionEndpoint);
        QVERIFY(loginOf(app) && !loginOf(app)->testMode());
        // The identity joins the endpoint and the counter with a colon. A change in either part
        // makes the root build a fresh login page, hence ":0" here after the ":1" of test mode.
        QCOMPARE(app.loginIdentity(), ProgramConfig::get().productionEndpoint.toString() + QStringLiteral(":0"));
        QVERIFY(!find<QWidget>(&app, "test-ribbon")->isVisible());
        QVERIFY(!TestMode::get());
    }

    // The button needs a remembered password and the biometric setting. The automatic setting only
    // decides whether the prompt opens by itself, and the last row shows that it does nothing
    // without a password.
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
        // An empty column leaves the secret out altogether, instead of storing an empty password.
        if (!stored.isEmpty())
            secrets->secrets.insert(passwordKey, stored);
        prefs->values.insert(QStringLiteral("user"), QStringLiteral("jo"));
        prefs->values.insert(QStringLiteral("biometric"), biometric);
        prefs->values.insert(QStringLiteral("biometricAutomatic"), automatic);
        verifier->confirms = false; // a prompt that opens is refused: nothing else happens
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        // Time for an automatic prompt to open. Without it the rows that expect no prompt could
        // pass before a wrong one appears.
        QTest::qWait(50);
        QCOMPARE(find<QPushButton>(app.content(), "login-biometric")->isVisible(), shown);
        QCOMPARE(find<TextField>(app.content(), "login-user")->text(), QStringLiteral("jo"));
        // One prompt only when the button is shown and automatic is on: "remembered, on" gives 0,
        // "remembered, automatic" gives 1, and "nothing remembered" gives 0 although automatic is
        // on.
        QCOMPARE(verifier->reasons.size(), shown && automatic ? 1 : 0);
        // A refused prompt is the user's own choice and shows no message, unlike the failure at
        // the end of biometricSignIn().
        QVERIFY(message(app).isEmpty());
    }

    void biometricSignIn()
    {
        // No "biometric" preference is stored, so the button that appears below also shows that
        // the setting is on by default.
        secrets->secrets.insert(passwordKey, QStringLiteral("pw"));
        prefs->values.insert(QStringLiteral("user"), QStringLiteral("jo"));
        answerSignIn();
        App app;
        app.show();
        QTRY_VERIFY(find<QPushButton>(app.content(), "login-biometric")->isVisible());
        QTest::mouseClick(find<QPushButton>(app.content(), "login-biometric"), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        // The full list is compared, so a second prompt for the same sign-in would fail here.
        QCOMPARE(verifier->reasons, QStringList{QStringLiteral("Identifique-se para entrar nos Transportes")});

        // A verifier that fails shows row 9.
        app.logout();
        // Failing is not the same as refusing: a verifier that breaks must tell the user, so a
        // message is expected this time.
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
        // Calls the sign-in directly; the clicks and keys that lead to it have their own cases.
        loginOf(app)->go();
        QTRY_VERIFY(qobject_cast<PartnerShell*>(app.content()));
        // A copy of the session taken before the change, used below to show that only the language
        // differs afterwards.
        const Session before = *app.session();
        // Guarded, so that a shell that was rebuilt instead of updated shows up in the comparison
        // below.
        QPointer<PartnerShell> shellBefore = qobject_cast<PartnerShell*>(app.content());
        // Opens a section other than the first, so that a shell falling back to its start section
        // would be noticed.
        shellBefore->open(4);
        QPointer<QWidget> agenda = shellBefore->content();

        // The page does not know the root: it reports a chosen language through this callback, and
        // the root updates the session, the preferences and the shell.
        auto* settings = new Settings(QStringLiteral("PT"), before, [&app](QString t) { app.changeLanguage(t); });
        app.stack()->push(settings);
        auto* chooser = find<QComboBox>(settings, "settings-language");
        QCOMPARE(chooser->currentText(), QStringLiteral("Português"));
        const int english = chooser->findData(QStringLiteral("en-GB"));
        // Setting the index in code does not emit activated(), which Qt sends only for a user's
        // choice. It is emitted by hand to act as one.
        chooser->setCurrentIndex(english);
        Q_EMIT chooser->activated(english);

        QVERIFY(app.session().has_value());
        QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("GB"));
        // Built from the old session with the language alone replaced, so the comparison fails if
        // any other value changed or was lost.
        Session expected = before.with(QStringLiteral("Lingua"), QStringLiteral("GB"));
        QCOMPARE(*app.session(), expected);
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("en-GB"));
        QCOMPARE(app.interfaceLocale().name(), QStringLiteral("en_GB"));
        QCOMPARE(app.stack()->top(), settings); // the settings page stays open
        QCOMPARE(find<QPushButton>(settings, "settings-save")->text(), QStringLiteral("Save"));
        // The shell, its section and the section's screen stay; they speak English now.
        auto* shell = qobject_cast<PartnerShell*>(app.content());
        QCOMPARE(shell, shellBefore.data());
        QCOMPARE(shell->language(), QStringLiteral("GB"));
        QCOMPARE(shell->section(), 4);
        // Lets pending events run first, so that a screen replaced with a delay would be seen.
        QTest::qWait(0);
        QCOMPARE(shell->content(), agenda.data());
        QCOMPARE(find<TitleBar>(shell, "partner-title-bar")->title(), QStringLiteral("Agenda"));
        QCOMPARE(find<QAbstractButton>(shell, "partner-menu-0")->text(), QStringLiteral("Home"));
    }

    // One sign-in at a time: the disabled button cannot start a second one, and neither
    // can Enter in the password field or a direct call.
    void secondSubmitWhileBusySendsNothing()
    {
        // Replies now wait until release() is called, which keeps the sign-in busy for as long as
        // the case needs.
        http->timing = FakeHttpClient::When::Held;
        answerSignIn();
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(app), Qt::LeftButton);
        // The request goes out within the click itself, so no wait is needed.
        QCOMPARE(http->requestCount(), 1);
        QVERIFY(hasBusyLook(submit(app))); // looks disabled, keeps the focus
        QVERIFY(!find<QPushButton>(app.content(), "login-test")->isEnabled());
        QTest::mouseClick(submit(app), Qt::LeftButton);

        // Enter in the field and go() both pass by the button, so a busy look on the button alone
        // would not stop them. The sign-in itself has to refuse a second start.
        QTest::keyClick(find<QLineEdit>(app.content(), "login-password-edit"), Qt::Key_Return);
        loginOf(app)->go();
        // Gives a wrongly started second request time to appear before the count is compared
        // again.
        QTest::qWait(20);
        QCOMPARE(http->requestCount(), 1);

        http->release();
        // Releasing the login reply lets the sign-in send its second request, which is held in
        // turn and needs a release of its own.
        QTRY_COMPARE(http->heldCount(), 1); // the partner check
        http->release();
        QTRY_VERIFY(app.session().has_value());
        QTest::qWait(20);
        QCOMPARE(signInRequests(*http), 2);
        // Both queued replies were used, one for each request of the single sign-in.
        QVERIFY(http->answers.isEmpty());
    }

    // Enter and Space press the focused "Entrar" as a click does; pressed again while the
    // sign-in waits, it sends nothing more.
    void signInByKeyboard_data()
    {
        // Key and modifiers travel as plain integers and are cast back where the key is pressed.
        // Keypad Enter has its own key code and comes with the keypad modifier, so it needs its
        // own row.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void signInByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        http->timing = FakeHttpClient::When::Held;
        answerSignIn();
        App app;
        app.show();
        // Keyboard focus exists only in an active window; without this wait the focus checks below
        // would mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(&app));
        QTRY_VERIFY(app.configLoaded());
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QPushButton* button = submit(app);
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(http->requestCount(), 1);
        // While the sign-in waits, "Entrar" keeps the focus.
        QCOMPARE(QApplication::focusWidget(), button);
        // Pressed once on whatever has the focus and once on the button itself, so the repeat is
        // covered even if the focus had moved.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(http->requestCount(), 1);
        QCOMPARE(QApplication::focusWidget(), button);
        http->release();
        QTRY_COMPARE(http->heldCount(), 1);
        http->release();
        QTRY_VERIFY(app.session().has_value());
        // The dashboard may already have sent requests of its own, so they are left out of the
        // count.
        QCOMPARE(signInRequests(*http), 2);
        // Signed in, the focus is in the first section, where the user works next.
        auto* shell = qobject_cast<PartnerShell*>(app.content());
        QVERIFY(shell);
        QTRY_VERIFY(QApplication::focusWidget() && shell->content()->isAncestorOf(QApplication::focusWidget()));
    }

    // After a sign-out the login page has the focus in its first empty field: the user
    // name when none is remembered, else the password.
    void signOutFocusesTheFirstEmptyField_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<QString>("focused");
        QTest::newRow("user remembered") << true << "login-password-edit";
        QTest::newRow("no user remembered") << false << "login-user-edit";
    }
    // Signs in and out with real pages, because the sign-in itself stores the user name that the
    // next login page reads.
    void signOutFocusesTheFirstEmptyField()
    {
        QFETCH(bool, remembered);
        QFETCH(QString, focused);
        answerSignIn();
        App app;
        app.show();
        QVERIFY(QTest::qWaitForWindowActive(&app));
        QTRY_VERIFY(app.configLoaded());
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(app), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PartnerShell*>(app.content()));
        // The sign-in has just stored "jo". Removing it before the sign-out makes the next login
        // page find no user, which leaves the user field as the first empty one.
        if (!remembered)
            prefs->values.remove(QStringLiteral("user"));
        auto* signOut = find<QAbstractButton>(app.content(), "partner-menu-logout");
        signOut->setFocus();
        QTest::keyClick(signOut, Qt::Key_Return);
        QTRY_VERIFY(loginOf(app));
        // While the pages are exchanged there may be no focus widget at all, so its name is read
        // only once there is one.
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    // Closing the window while the request form holds what the user typed asks first:
    // Keep editing keeps the window and the text, Discard closes it. With nothing typed
    // the window closes at once.
    void closingTheWindowAsksAboutUnsavedEdits_data()
    {
        // In the first row discard only means that the window is expected to close: nothing is
        // asked, so no answer is prepared.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("discard");
        QTest::newRow("nothing typed") << false << true;
        QTest::newRow("typed, keep editing") << true << false;
        QTest::newRow("typed, discard") << true << true;
    }
    void closingTheWindowAsksAboutUnsavedEdits()
    {
        QFETCH(bool, typed);
        QFETCH(bool, discard);
        answerSignIn();
        App app;
        app.show();
        QVERIFY(QTest::qWaitForWindowActive(&app));
        QTRY_VERIFY(app.configLoaded());
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(app), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PartnerShell*>(app.content()));
        // One reply serves both lists that the request form loads; it is queued before the menu
        // click that opens the form.
        const QByteArray combos = soapReply("<Error>0</Error><Codigo>PT</Codigo><Descricao>Portugal</Descricao>");
        http->answers << FakeHttpClient::ok(combos) << FakeHttpClient::ok(combos);
        find<QAbstractButton>(app.content(), "partner-menu-2")->click();
        QLineEdit* quantity = nullptr;
        // The field is looked up again at each try until it is visible, and the assignment keeps
        // the last one found for the steps below.
        QTRY_VERIFY((quantity = find<TextField>(app.content(), "request-quantity")->edit()) && quantity->isVisible());
        if (typed) {
            QTest::keyClicks(quantity, "4");
            // The answer must be ready before close(), which asks the question. True stands for
            // Discard, and an empty value for a question that was not confirmed, which keeps the
            // window.
            Modal::setNextAnswer(discard ? QVariant(true) : QVariant());
        }

        app.close();
        // Shows that the question was really asked once, or not at all with nothing typed; the
        // window's state alone would not tell.
        QCOMPARE(Modal::askedCount(), typed ? 1 : 0);
        // When the window should stay, this passes at once, since it is still visible. The short
        // wait and the second check catch a window that closes late.
        QTRY_COMPARE(app.isVisible(), !discard);
        QTest::qWait(10);
        QCOMPARE(app.isVisible(), !discard);
        if (!discard)
            QCOMPARE(quantity->text(), QStringLiteral("4"));
    }

    // Escape with the language list open closes the list only: the page and what was
    // changed on it stay until a second Escape.
    void escapeClosesOnlyTheLanguageList()
    {
        // German is neither of the languages the other cases use, so "Deutsch" in the chooser
        // proves that the stored settings have been loaded.
        prefs->values.insert(QStringLiteral("lang"), QStringLiteral("de-DE"));
        PageStack stack;
        stack.setRoot(new QWidget);
        auto* settings = new Settings(std::nullopt, std::nullopt, [](QString) {});
        stack.push(settings);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        // Guarded, because a wrong Escape would close the page and delete the chooser with it.
        QPointer<QComboBox> chooser = find<QComboBox>(settings, "settings-language");
        QTRY_COMPARE(chooser->currentText(), QStringLiteral("Deutsch")); // loaded
        auto* updates = find<Switch>(settings, "settings-updates");
        // Taken before the click, so it is the value the switch must hold afterwards, whatever the
        // default is.
        const bool changed = !updates->isChecked();
        updates->click();
        chooser->setFocus();
        chooser->showPopup();
        QTRY_VERIFY(chooser->view()->isVisible());
        // The open list is a window of its own, and Escape may be sent only once it has the focus.
        QTRY_COMPARE(QGuiApplication::focusWindow(), chooser->view()->window()->windowHandle());
        // The key goes to the stack's window, not to the list, and must still close the list
        // alone.
        QTest::keyClick(stack.windowHandle(), Qt::Key_Escape);
        // Also ends when the chooser is gone, so that a page closed by mistake fails at the check
        // below instead of reading a deleted widget.
        QTRY_VERIFY(!chooser || !chooser->view()->isVisible());
        QTest::qWait(20);
        QVERIFY(chooser); // the page is still there
        QCOMPARE(stack.top(), settings);
        QCOMPARE(updates->isChecked(), changed);
        QTest::keyClick(stack.windowHandle(), Qt::Key_Escape);
        // The depth counts the pages pushed above the root, so 0 means that the settings page has
        // closed.
        QTRY_COMPARE(stack.depth(), 0);
    }

    // An ordinary sign-in on a page made in test mode: loading the settings moves the
    // endpoint back to the configured one, so the root replaces the page while the
    // sign-in waits. The session still reaches the root; the page that is gone is not
    // touched (a refusal is shown nowhere and read from no freed page).
    void ordinarySignInOnATestModePage_data()
    {
        // Only the reply to the partner check differs between the rows; the login before it
        // succeeds in both.
        QTest::addColumn<QByteArray>("check");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("partner") << partnerReply << true;
        QTest::newRow("not a partner") << soapFault("Sessao_Parceiro_Invalida") << false;
    }
    void ordinarySignInOnATestModePage()
    {
        QFETCH(QByteArray, check);
        QFETCH(bool, signedIn);
        http->timing = FakeHttpClient::When::Held;
        // Used up by the sign-in that the test-mode page starts by itself, so the two replies
        // queued later go to the ordinary one.
        http->answers << FakeHttpClient::transport(); // the test service does not answer
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        app.startTest();
        QVERIFY(loginOf(app)->testMode());
        QTRY_COMPARE(http->heldCount(), 1);
        http->release();
        QTRY_COMPARE(message(app), QStringLiteral("Não foi possível entrar. Verifique os dados de acesso e a API."));

        QPointer<Login> page = loginOf(app);
        http->answers << FakeHttpClient::ok(loginReply) << FakeHttpClient::ok(check, check.contains("Fault") ? 500 : 200);
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(app), Qt::LeftButton);
        // The endpoint has already moved back when the click returns, before any reply has
        // arrived.
        QCOMPARE(ApiEndpoint::current(), ProgramConfig::get().productionEndpoint);
        QTRY_VERIFY(page.isNull()); // replaced by the root, and deleted
        QTRY_COMPARE(http->heldCount(), 1);
        http->release();
        // The sign-in goes on without its page: the login reply leads to the partner check, which
        // is held again.
        QTRY_COMPARE(http->heldCount(), 1);
        http->release();
        // Three in all: the failed test sign-in, the login and the partner check.
        QTRY_COMPARE(http->requestCount(), 3);
        QTest::qWait(20);

        QCOMPARE(app.session().has_value(), signedIn);
        // The user name is stored only when the session reaches the root; after a refusal the
        // preference stays absent and reads as an empty string.
        QCOMPARE(prefs->values.value(QStringLiteral("user")).toString(), signedIn ? QStringLiteral("jo") : QString());
        QVERIFY(!secrets->secrets.contains(passwordKey)); // the page was in test mode
        if (signedIn) {
            QVERIFY(qobject_cast<PartnerShell*>(app.content()));
            QCOMPARE(app.session()->value(QStringLiteral("Lingua")), QStringLiteral("PT"));
            QCOMPARE(app.loginCounter(), 0);
        }
    }

    // A session from an endpoint that is no longer the current one is a stale reply:
    // the endpoint change signed the user out, and the session is dropped.
    void sessionForAnEndpointLeftBehindIsDropped()
    {
        http->timing = FakeHttpClient::When::Held;
        answerSignIn();
        App app;
        app.show();
        QTRY_VERIFY(app.configLoaded());
        QPointer<Login> page = loginOf(app);
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(app), Qt::LeftButton);
        // The stored server changes (as a settings save does it) and the endpoint follows.
        const QUrl elsewhere(QStringLiteral("https://elsewhere.example/service.asmx"));
        // The stored value changes before the endpoint, so that preferences read again after the
        // change give the new server and not the old one.
        prefs->values.insert(QStringLiteral("api"), elsewhere.toString());
        ApiEndpoint::set(elsewhere);
        // The endpoint is part of the login identity, so changing it makes the root build a new
        // login page.
        QTRY_VERIFY(page.isNull());
        http->release();
        // The old sign-in still runs to its end without its page; its result is turned away only
        // when the session arrives.
        QTRY_COMPARE(http->heldCount(), 1);
        http->release();
        QTest::qWait(50);
        QVERIFY(!app.session());
        QVERIFY(loginOf(app));
        QCOMPARE(ApiEndpoint::current(), elsewhere);
        QVERIFY(!prefs->values.contains(QStringLiteral("user")));
        // Neither the name nor the password of the dropped sign-in may be remembered for the new
        // server.
        QVERIFY(!secrets->secrets.contains(passwordKey));
    }

    // The automatic biometric prompt is still open when the user signs in with the
    // password; its answer, arriving after the page is gone, starts nothing.
    void biometricAnswerAfterThePageIsGone()
    {
        secrets->secrets.insert(passwordKey, QStringLiteral("pw"));
        prefs->values.insert(QStringLiteral("biometricAutomatic"), true);
        // Keeps the prompt open until the gate is released, so the password sign-in can overtake
        // it.
        verifier->hold = true;
        answerSignIn();
        App app;
        app.show();
        // A prompt on screen also means that the page has loaded, so there is no separate wait for
        // the configuration.
        QTRY_COMPARE(verifier->reasons.size(), 1);
        QPointer<Login> page = loginOf(app);
        type(app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(app), Qt::LeftButton);
        QTRY_VERIFY(app.session().has_value());
        QTRY_VERIFY(page.isNull());
        // The late answer is a yes, as in biometricSignIn(), so it would start a sign-in if the
        // page's end did not stop it.
        verifier->gate.release();
        QTest::qWait(50);
        // Still only the login and the partner check of the password sign-in; a second sign-in
        // would raise the count.
        QCOMPARE(signInRequests(*http), 2);
        QVERIFY(qobject_cast<PartnerShell*>(app.content()));
    }

    // The root itself gone while the sign-in waits: nothing reaches it, nothing crashes.
    void rootGoneWhileSigningIn()
    {
        http->timing = FakeHttpClient::When::Held;
        answerSignIn();
        // On the heap, so that the case can delete it in the middle of the sign-in.
        auto* app = new App;
        app->show();
        QTRY_VERIFY(app->configLoaded());
        type(*app, QStringLiteral("jo"), QStringLiteral("pw"));
        QTest::mouseClick(submit(*app), Qt::LeftButton);
        delete app;
        http->release();
        // The partner check is still sent after the root is gone, as the waiting sign-in does not
        // depend on it.
        QTRY_COMPARE(http->heldCount(), 1);
        http->release();
        QTest::qWait(50);
        // No third request: with no root there is no dashboard to load anything.
        QCOMPARE(http->requestCount(), 2);
    }

    void settingsLoadsStoredValuesAndSaves()
    {
        prefs->values.insert(QStringLiteral("lang"), QStringLiteral("de-DE"));
        prefs->values.insert(QStringLiteral("biometricAutomatic"), true);
        PageStack stack;
        stack.setRoot(new QWidget);
        // Both optional values are empty, as when the page is opened with nobody signed in, and
        // the language callback does nothing.
        auto* settings = new Settings(std::nullopt, std::nullopt, [](QString) {});
        stack.push(settings);
        stack.show();
        auto* automatic = find<Switch>(settings, "settings-automatic");
        QTRY_COMPARE(find<QComboBox>(settings, "settings-language")->currentText(), QStringLiteral("Deutsch"));
        // Read only after the language has shown that the load is done; before that the switch
        // could still have its default.
        QVERIFY(automatic->isChecked());
        QVERIFY(automatic->isVisible());
        QVERIFY(!find<QPushButton>(settings, "settings-save")->text().isEmpty());

        find<Switch>(settings, "settings-biometric")->click(); // off: the automatic switch goes too
        QVERIFY(!automatic->isVisible());
        find<Switch>(settings, "settings-updates")->click();
        // Saving closes the page and deletes it, so after the click only the guarded pointer may
        // be asked about it.
        QPointer<Settings> guard = settings;
        QTest::mouseClick(find<QPushButton>(settings, "settings-save"), Qt::LeftButton);
        QTRY_VERIFY(guard.isNull() || stack.depth() == 0);
        QCOMPARE(prefs->values.value(QStringLiteral("biometric")).toBool(), false);
        // It was stored as true and never clicked: turning biometrics off also switches off the
        // automatic prompt that depends on it.
        QCOMPARE(prefs->values.value(QStringLiteral("biometricAutomatic")).toBool(), false);
        QCOMPARE(prefs->values.value(QStringLiteral("updates")).toBool(), false);
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("de-DE"));
    }

private:
    // The settings page's save waits for the keyring when the endpoint moves (the
    // remembered password is forgotten). These cases hold that wait.
    struct SavingSettings {
        // The stack owns the page once it is pushed. The guarded pointer beside it turns null when
        // the page is deleted, which the cases use to see that a save has finished.
        PageStack stack;
        QPointer<Settings> settings;
        explicit SavingSettings(MemoryPreferences& prefs)
        {
            // Stored before the page is made, because the page reads them as it loads.
            prefs.values.insert(QStringLiteral("lang"), QStringLiteral("de-DE"));
            prefs.values.insert(QStringLiteral("api"), QStringLiteral("https://stored.example/service.asmx"));
            stack.setRoot(new QWidget);
            settings = new Settings(std::nullopt, std::nullopt, [](QString) {});
            stack.push(settings);
            stack.show();
        }
        // Usable only while the settings page exists, as the search starts from it.
        QPushButton* save() const { return find<QPushButton>(settings, "settings-save"); }
    };
    // Leaves the page in the middle of a save, waiting for the keyring. A failed check here ends
    // only this helper, not the calling case.
    void startSaving(SavingSettings& page)
    {
        QTRY_COMPARE(ApiEndpoint::current().host(), QStringLiteral("stored.example")); // the page loaded
        // The endpoint has moved since: saving forgets the remembered password.
        ApiEndpoint::set(ProgramConfig::get().productionEndpoint);
        // Held before the click, since the removal starts within it.
        secrets->hold = true;
        // Cleared so that the write counts cover this save alone.
        prefs->writes.clear();
        QTest::mouseClick(page.save(), Qt::LeftButton);
        // The removal has been asked for, and its answer waits at the gate until the case releases
        // it.
        QCOMPARE(secrets->removals, 1);
    }

private Q_SLOTS:
    void settingsSecondSaveWhileBusyStoresNothing()
    {
        SavingSettings page(*prefs);
        startSaving(page);
        QTest::mouseClick(page.save(), Qt::LeftButton);
        // A direct call passes by the button, so the page itself must refuse a second save.
        page.settings->save();
        QTest::qWait(20);
        QCOMPARE(secrets->removals, 1);
        // The preferences are written only after the keyring has answered, so nothing may be
        // stored yet.
        QVERIFY(prefs->writes.isEmpty());
        secrets->gate.release();
        QTRY_VERIFY(page.settings.isNull());
        // Exactly one write for each value shows that the two extra attempts were dropped and not
        // put off until the first was done.
        QCOMPARE(prefs->writes.count(QStringLiteral("lang")), 1);
        QCOMPARE(prefs->writes.count(QStringLiteral("api")), 1);
        // The save applies the server that the page had loaded, which moves the endpoint back from
        // the configured one.
        QCOMPARE(ApiEndpoint::current().host(), QStringLiteral("stored.example"));
    }

    // Leaving the page while it saves: the save is still stored (it is the user's), the
    // page that is gone is not touched, and the page now on top stays open.
    void settingsGoneWhileSaving()
    {
        SavingSettings page(*prefs);
        startSaving(page);
        page.stack.close(page.settings);
        // Closing may delete the page a little later; the gate is opened only once it is really
        // gone.
        QTRY_VERIFY(page.settings.isNull());
        // Stands for the page the user went on to. A save that closed whatever is on top would
        // remove it.
        auto* next = new QWidget;
        page.stack.push(next);
        secrets->gate.release();
        // This write shows that the save got past the keyring after its page was gone.
        QTRY_COMPARE(prefs->writes.count(QStringLiteral("updates")), 1);
        QTest::qWait(20);
        QCOMPARE(page.stack.top(), next);
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("de-DE"));
    }

    // A language picked while a save waits is the one stored: the save's own language,
    // copied when it began, does not overwrite the newer choice.
    void languagePickedDuringASaveIsStoredLast()
    {
        SavingSettings page(*prefs);
        startSaving(page);
        auto* chooser = find<QComboBox>(page.settings, "settings-language");
        const int english = chooser->findData(QStringLiteral("en-GB"));
        chooser->setCurrentIndex(english);
        Q_EMIT chooser->activated(english);
        // A picked language is stored at once and does not wait for the save that is still held.
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("en-GB"));
        secrets->gate.release();
        QTRY_VERIFY(page.settings.isNull());
        // Checked again after the save has ended: its copy, "de-DE", must not have replaced the
        // later choice.
        QCOMPARE(prefs->values.value(QStringLiteral("lang")).toString(), QStringLiteral("en-GB"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it, below.
QTEST_MAIN(AppTest)
#include "tst_app.moc"
