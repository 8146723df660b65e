// The Windows facilities as the Windows build uses them (run under Wine by
// scripts/test --windows): Windows Hello through the Windows Runtime, which Wine does not
// offer, so that biometric sign-in is not offered there; the password in the Windows
// Credential Manager through QtKeychain.
#include "platform/secret_store.h"
#include "platform/user_verifier.h"
#include "base/errors.h"
#include "support/run_task.h"

#include <QtTest>
#include <windows.h>

namespace {
// Wine's ntdll exports its version; Windows' does not.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
} // namespace

class TestWindowsPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Under Wine the verifier's class cannot be activated: not available, and asking
    // fails the way a screen expects (StateError), without blocking.
    void windowsHelloUnavailableUnderWine()
    {
        if (!underWine())
            QSKIP("on Windows the answer depends on the machine's Windows Hello");
        const std::shared_ptr<UserVerifier> verifier = makeSystemUserVerifier();
        QCOMPARE(test_support::run(verifier->canCheckBiometrics()), false);
        QCOMPARE(test_support::run(verifier->deviceSupported()), false);
        QVERIFY_THROWS_EXCEPTION(StateError, test_support::run(verifier->confirm(QStringLiteral("Entrar"))));
    }

    // Write, read, replace and remove a secret in the Credential Manager.
    void credentialManagerKeepsTheSecret()
    {
        KeychainSecretStore store(QStringLiteral("FretoraTest"));
        const QString key = QStringLiteral("fretora.password");
        test_support::run(store.remove(key));
        QCOMPARE(test_support::run(store.read(key)), std::nullopt);
        QCOMPARE(test_support::run(store.write(key, QStringLiteral("s3cret ção"))), true);
        QCOMPARE(test_support::run(store.read(key)), std::optional<QString>(QStringLiteral("s3cret ção")));
        QCOMPARE(test_support::run(store.write(key, QStringLiteral("other"))), true);
        QCOMPARE(test_support::run(store.read(key)), std::optional<QString>(QStringLiteral("other")));
        test_support::run(store.remove(key));
        QCOMPARE(test_support::run(store.read(key)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_windows_platform.moc"
