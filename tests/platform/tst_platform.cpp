/*
 * Exercises the platform layer: INI-file preferences, the keyring-backed secret store, the
 * in-memory fakes and the registry that hands these out. Preferences are written by one object and
 * read back by another on the same file, while secret store calls are tasks that test_support::run
 * drives to their result. The registry is process-wide state, so the test that uses it resets it
 * before and after registering a fake.
 */
#include "platform/platform.h"
#include "base/errors.h"
#include "support/fake_platform.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsKeepTextsAndBooleans()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        {
            // The inner scope destroys this object before the same path is opened again, so the
            // values compared below must have come from the file.
            SettingsPreferences p(path);
            QCOMPARE(p.text(QStringLiteral("user")), std::nullopt);
            p.setText(QStringLiteral("user"), QStringLiteral("jo@x.pt"));
            p.setText(QStringLiteral("api"), QStringLiteral("https://h/service.asmx"));
            p.setBoolean(QStringLiteral("biometric"), false);
            p.setBoolean(QStringLiteral("updates"), true);
        }
        SettingsPreferences again(path);
        QCOMPARE(again.text(QStringLiteral("user")), QStringLiteral("jo@x.pt"));
        QCOMPARE(again.text(QStringLiteral("api")), QStringLiteral("https://h/service.asmx"));
        QCOMPARE(again.boolean(QStringLiteral("biometric")), false);
        QCOMPARE(again.boolean(QStringLiteral("updates")), true);
        again.remove(QStringLiteral("user"));
        QCOMPARE(again.text(QStringLiteral("user")), std::nullopt);
        // The password is never among the preferences.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("password"));
    }

    // On a machine without a keyring the store answers "absent" and declines to
    // remember, within its time limit, and never falls back to plain text.
    void keyringWithoutSecretService()
    {
        // The socket path does not exist, so no keyring service can be reached through the session
        // bus. The variable stays set for the rest of the process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        KeychainSecretStore store(QStringLiteral("FretoraTest"), std::chrono::milliseconds(2000));
        QCOMPARE(test_support::run(store.read(QStringLiteral("fretora.password"))), std::nullopt);
        QCOMPARE(test_support::run(store.write(QStringLiteral("fretora.password"), QStringLiteral("s3cret"))), false);
        test_support::run(store.remove(QStringLiteral("fretora.password")));
        QCOMPARE(test_support::run(store.read(QStringLiteral("fretora.password"))), std::nullopt);
    }

    void memoryFakes()
    {
        MemorySecretStore s;
        QVERIFY(test_support::run(s.write(QStringLiteral("k"), QStringLiteral("v"))));
        QCOMPARE(test_support::run(s.read(QStringLiteral("k"))), QStringLiteral("v"));
        // Set after a successful write and read of "k", so the empty answer comes from the flag
        // and not from a missing key.
        s.unavailable = true;
        QCOMPARE(test_support::run(s.read(QStringLiteral("k"))), std::nullopt);
        // unavailable is still true here, so this also shows that failing takes precedence: the
        // read throws instead of answering "absent".
        s.failing = true;
        QVERIFY_THROWS_EXCEPTION(StateError, test_support::run(s.read(QStringLiteral("k"))));
    }

    // Under tests a facility that was never registered fails loudly instead of being
    // made with its real implementation (the user's own settings and keyring).
    void unregisteredFacilitiesThrowUnderTests()
    {
        // The test relies on the variable being set by whoever runs it.
        QVERIFY(qEnvironmentVariableIsSet("FRETORA_TESTING"));
        Platform::resetForTests();
        QVERIFY_THROWS_EXCEPTION(StateError, Platform::preferences());
        QVERIFY_THROWS_EXCEPTION(StateError, Platform::secrets());
        QVERIFY_THROWS_EXCEPTION(StateError, Platform::userVerifier());
        QVERIFY_THROWS_EXCEPTION(StateError, Platform::urlOpener());
        QVERIFY_THROWS_EXCEPTION(StateError, Platform::packageInfo());

        auto prefs = std::make_shared<MemoryPreferences>();
        Platform::setPreferences(prefs);
        // Comparing addresses proves that the getter returns the registered object itself and not
        // a copy.
        QCOMPARE(&Platform::preferences(), prefs.get());
        Platform::resetForTests();
        QVERIFY_THROWS_EXCEPTION(StateError, Platform::preferences());
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
