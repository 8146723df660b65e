// The password goes to the keyring and nowhere else: not to the preferences file, not
// to the log (every message of every category captured), not into a failure's message,
// not onto the process's command line; with the keyring there and without one.
#include "core/app.h"
#include "core/login.h"
#include "platform/preferences.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "support/run_task.h"
#include "support/ui_fixture.h"
#include "ui/text_field.h"

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Distinctive enough that a match in a file or a log is no coincidence.
const QString password = QStringLiteral("Zq7-Hidden-Word-Xx9");

const QByteArray loginReply = soapReply(
    "<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>42</Entity><Enterprise>NV</Enterprise>"
    "<user>jo</user><Server>srv1</Server><Name>Transportes Jo</Name><level>5</level><Country>PT</Country>"
    "<VatNumber>PT500</VatNumber><Error>0</Error>");
// A successful sign-in uses up two answers: loginReply first, then this one.
const QByteArray partnerReply = soapReply("<Partner>1</Partner><Error>0</Error>");

// Global because a Qt message handler is a plain function and cannot carry captured state. init()
// empties it before each row.
QString g_log;
// Keeps the category next to the text, so both are searched. Nothing is passed on to the previous
// handler, so messages stay off the test output while this one is installed.
void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    g_log += QString::fromUtf8(context.category) + QLatin1Char(' ') + message + QLatin1Char('\n');
}

// The forms in which the password could be written down.
QList<QByteArray> forms()
{
    // In order: UTF-8, Base64, hex digits, and the raw UTF-16 units as they lie in memory. The
    // last takes two bytes per unit, so the 19 characters give 38 bytes.
    return {password.toUtf8(), password.toUtf8().toBase64(), password.toUtf8().toHex(),
            QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)};
}

bool holdsPassword(const QByteArray& bytes)
{
    for (const QByteArray& f : forms())
        if (bytes.contains(f))
            return true;
    return false;
}

// The arguments are separated by null bytes, which QByteArray::contains searches past. Where /proc
// does not exist the result is empty, and holdsPassword returns false for it.
QByteArray processCommandLine()
{
    QFile f(QStringLiteral("/proc/self/cmdline"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// init() and cleanup() run around every data row, so each row gets a new fixture, an empty log and
// no preferences file. The temporary directory is shared by all rows.
class SecretsTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    QTemporaryDir m_dir;
    QString m_ini;
    QtMessageHandler m_previous = nullptr;

    template <typename T>
    static T* find(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    // Returns right after the click, before the outcome is known; callers wait for a message or a
    // session with QTRY_VERIFY.
    void signIn(App& app, const QString& user, const QString& pw)
    {
        find<TextField>(app.content(), "login-user")->setText(user);
        find<TextField>(app.content(), "login-password")->setText(pw);
        QTest::mouseClick(find<QPushButton>(app.content(), "login-submit"), Qt::LeftButton);
    }
    // A file that cannot be opened reads as empty and would pass the password check, which is why
    // the caller first looks for the user name in it.
    QByteArray preferencesFile() const
    {
        QFile f(m_ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        fx->setProgramConfig(TestFixture::exampleConfig());
        QVERIFY(m_dir.isValid());
        m_ini = m_dir.path() + QStringLiteral("/fretora.ini");
        // The directory outlives the row, and a file left by the previous one could supply the
        // "jo" that proves this row wrote its own.
        QFile::remove(m_ini);
        Platform::setPreferences(std::make_shared<SettingsPreferences>(m_ini));
        g_log.clear();
        // Debug messages are switched on for every category; otherwise those disabled by default
        // would never reach capture().
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(capture);
    }
    void cleanup()
    {
        // The handler goes back before the fixture is destroyed, so what the teardown logs is not
        // collected in g_log.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        fx.reset();
    }

    void passwordReachesOnlyTheKeyring_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring available") << true;
        QTest::newRow("keyring unavailable") << false;
    }

    void passwordReachesOnlyTheKeyring()
    {
        QFETCH(bool, keyring);
        // Set before the App exists, so the keyring is in the same state from start-up to logout.
        fx->secrets->unavailable = !keyring;
        // A refused sign-in, then one that fails on the wire, then one that succeeds.
        fx->http->answers << FakeHttpClient::ok(soapReply("<Error>1</Error>")) << FakeHttpClient::transport()
                          << FakeHttpClient::ok(loginReply) << FakeHttpClient::ok(partnerReply);
        {
            // The inner scope destroys the App before the checks below, so whatever it writes or
            // logs on its way out is examined too.
            App app;
            app.show();
            QTRY_VERIFY(app.configLoaded());
            for (int attempt = 0; attempt < 2; ++attempt) {
                signIn(app, QStringLiteral("jo"), password);
                QTRY_VERIFY(!find<QLabel>(app.content(), "login-message")->text().isEmpty());
                QVERIFY(!find<QLabel>(app.content(), "login-message")->text().contains(password));
                // A click on a disabled button does nothing, so the next attempt has to wait until
                // the form accepts input again.
                QTRY_VERIFY(find<QPushButton>(app.content(), "login-submit")->isEnabled());
            }
            signIn(app, QStringLiteral("jo"), password);
            QTRY_VERIFY(app.session().has_value());
            for (const QString& v : app.session()->values())
                QVERIFY(!v.contains(password));
            app.logout();
        }
        // Runs the pending deleteLater() deletions now, so that messages from those destructors
        // are in g_log before it is searched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The password went out in the sign-in envelopes and into the keyring, if any.
        QVERIFY(fx->http->requests.first().text().contains(password));
        // Checked after logout(), so the keyring entry has to outlive the session. Without a
        // keyring there must be no entry at all.
        QCOMPARE(fx->secrets->secrets.contains(passwordKey), keyring);
        if (keyring)
            QCOMPARE(fx->secrets->secrets.value(passwordKey), password);

        const QByteArray prefs = preferencesFile();
        QVERIFY2(prefs.contains("jo"), prefs.constData()); // the file is the one written
        QVERIFY2(!holdsPassword(prefs), prefs.constData());
        QVERIFY2(!holdsPassword(g_log.toUtf8()), qPrintable(g_log));
        QVERIFY(!holdsPassword(processCommandLine()));
    }

    // The failures a sign-in can end with never carry the password in their message
    // (what a crash report or an unhandled failure would print).
    void failureMessagesNeverCarryThePassword_data()
    {
        // An Error of 0 does not make a success by itself: "status" carries it under a 503 and "no
        // session" under a 200 with just a Session of "x", and both must end in an error.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::newRow("not XML") << QByteArray("<<<") << 200;
        QTest::newRow("status") << soapReply("<Error>0</Error>") << 503;
        QTest::newRow("refused") << soapReply("<Error>1</Error>") << 200;
        QTest::newRow("no session") << soapReply("<Session>x</Session><Error>0</Error>") << 200;
        QTest::newRow("fault") << soapFault("Erro interno") << 500;
    }

    void failureMessagesNeverCarryThePassword()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        fx->http->answers << FakeHttpClient::ok(reply, status);
        const auto out = test_support::settle(PartnerBackend::login(QStringLiteral("jo"), password, QStringLiteral("PT")));
        // Has to come before the rethrow, since std::rethrow_exception must not be given a null
        // pointer.
        QVERIFY(out.error);
        try {
            std::rethrow_exception(out.error);
        } catch (const std::exception& e) {
            QVERIFY(!QString::fromUtf8(e.what()).contains(password));
            // message() is a separate accessor from what(), so a ServiceError has both texts
            // searched.
            if (const auto* s = dynamic_cast<const ServiceError*>(&e))
                QVERIFY(!s->message().contains(password));
        }
        QVERIFY(!holdsPassword(g_log.toUtf8()));
    }
};

QTEST_MAIN(SecretsTest)
#include "tst_secrets.moc"
