// The keyring store against a real Secret Service (GNOME Keyring in a private D-Bus
// session, started by with_secret_service.sh): what is written is read back, replaced and
// removed; a missing entry and a locked keyring give nothing; and a keyring that answers
// only after the store's limit neither brings the program down nor loses what was asked.
#include "platform/secret_store.h"
#include "support/run_task.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QtTest>
#include <csignal>
#include <sys/types.h>

using namespace std::chrono_literals;
using test_support::run;

namespace {
const QString service = QStringLiteral("FretoraKeychainTest");
const QString key = QStringLiteral("fretora.password");

// The Secret Service stops answering, as one that waits for the user does, or goes on.
void pauseKeyring(pid_t pid) { QVERIFY(::kill(pid, SIGSTOP) == 0); }
void resumeKeyring(pid_t pid) { ::kill(pid, SIGCONT); }
} // namespace

class KeychainSecretServiceTest : public QObject {
    Q_OBJECT
    pid_t m_keyring = 0;

private Q_SLOTS:
    void initTestCase()
    {
        m_keyring = qEnvironmentVariableIntValue("FRETORA_SECRET_SERVICE_PID");
        QVERIFY2(m_keyring > 0, "run under with_secret_service.sh");
    }
    void cleanup() { resumeKeyring(m_keyring); }

    void writeReadReplaceRemove()
    {
        KeychainSecretStore store(service);
        QVERIFY(!run(store.read(key)).has_value()); // nothing written yet
        run(store.remove(key));                     // removing nothing is no failure
        QVERIFY(run(store.write(key, QStringLiteral("first-Secret-1"))));
        QCOMPARE(run(store.read(key)), std::optional<QString>(QStringLiteral("first-Secret-1")));
        QVERIFY(run(store.write(key, QStringLiteral("second ção €"))));
        QCOMPARE(run(store.read(key)), std::optional<QString>(QStringLiteral("second ção €")));
        // Another service's entry of the same key is another entry.
        QVERIFY(!run(KeychainSecretStore(service + QStringLiteral("-other")).read(key)).has_value());
        run(store.remove(key));
        QVERIFY(!run(store.read(key)).has_value());
    }

    // A keyring that answers after the limit: the call ends at the limit (the keyring
    // counts as unavailable), the job goes on until the keyring answers, and what it was
    // asked to do is done: a late write is stored, a late removal removes.
    void answersAfterTheLimit_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("write") << "write";
        QTest::newRow("read") << "read";
        QTest::newRow("remove") << "remove";
    }
    void answersAfterTheLimit()
    {
        QFETCH(QString, operation);
        KeychainSecretStore store(service);
        run(store.remove(key));
        if (operation != QLatin1String("write"))
            QVERIFY(run(store.write(key, QStringLiteral("before"))));

        KeychainSecretStore quick(service, 300ms);
        pauseKeyring(m_keyring);
        QElapsedTimer waited;
        waited.start();
        if (operation == QLatin1String("write"))
            QVERIFY(!run(quick.write(key, QStringLiteral("written-late"))));
        else if (operation == QLatin1String("read"))
            QVERIFY(!run(quick.read(key)).has_value());
        else
            run(quick.remove(key));
        QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        // The keyring answers well after the limit, while the program goes on.
        QTest::qWait(700);
        resumeKeyring(m_keyring);

        const std::optional<QString> expected =
            operation == QLatin1String("write")  ? std::optional<QString>(QStringLiteral("written-late"))
            : operation == QLatin1String("read") ? std::optional<QString>(QStringLiteral("before"))
                                                 : std::nullopt;
        QTRY_COMPARE_WITH_TIMEOUT(run(store.read(key)), expected, 10000);
        // Whatever was still on its way has arrived; the store goes on working.
        QTest::qWait(300);
        QVERIFY(run(store.write(key, QStringLiteral("after"))));
        QCOMPARE(run(store.read(key)), std::optional<QString>(QStringLiteral("after")));
        run(store.remove(key));
    }

    // Last: the keyring stays locked. Unlocking asks the user, and no one answers here
    // (there is no display for the prompt): the entry cannot be read, which is the same
    // as no password remembered, within the limit; nothing is written in the clear.
    void lockedKeyring()
    {
        KeychainSecretStore store(service);
        QVERIFY(run(store.write(key, QStringLiteral("kept-locked"))));
        QDBusMessage lock = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/collection/login")});
        const QDBusMessage locked = QDBusConnection::sessionBus().call(lock);
        QVERIFY2(locked.type() == QDBusMessage::ReplyMessage, qPrintable(locked.errorMessage()));

        QElapsedTimer waited;
        waited.start();
        std::optional<QString> secret;
        try {
            secret = run(store.read(key));
        } catch (const std::exception&) {
            secret.reset(); // a refusal is reported as a failure of the store: nothing read
        }
        QVERIFY(!secret.has_value());
        QVERIFY2(waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
        QTest::qWait(300);
    }
};

QTEST_GUILESS_MAIN(KeychainSecretServiceTest)
#include "tst_keychain_secret_service.moc"
