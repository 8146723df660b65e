/*
 * Keeps one shared instance of each platform facility in a single registry. A getter returns the
 * registered object, or makes a default on first use and keeps it; under tests it throws instead.
 * Setters must therefore run before the first use if the default is never to be made.
 */
#include "platform/platform.h"

#include "base/errors.h"

namespace {
// Used while no opener was registered: a program without a desktop cannot open addresses.
class NoUrlOpener : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

// Used while no verifier was registered: user authentication is not available.
class NoUserVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> deviceSupported() override { co_return false; }
    QCoro::Task<bool> confirm(QString) override
    {
        throw StateError(QStringLiteral("User authentication is not available."));
        // Never reached, but it makes the function a coroutine, so the error arrives when the task
        // is awaited and not at the call.
        co_return false;
    }
};

// A null pointer means not registered and not yet made.
struct Registry {
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<PackageInfo> packageInfo;
    std::shared_ptr<UserVerifier> userVerifier;
    std::shared_ptr<UserVerifier> (*verifierFactory)() = nullptr;
};

// Built on first call, so it is ready however early a setter runs.
Registry& registry()
{
    static Registry r;
    return r;
}

// Under tests a facility must have been registered: the real one would write to the
// user's own settings or keyring.
void requireRegistered(const char* facility)
{
    // Read once per process: setting the variable after the first check has no effect. Its
    // presence counts, not its value.
    static const bool testing = qEnvironmentVariableIsSet("FRETORA_TESTING");
    if (testing)
        throw StateError(QStringLiteral("No %1 registered (tests register a fake).").arg(QLatin1String(facility)));
}
} // namespace

namespace Platform {
// The reference lives as long as the registered object: replacing it or calling resetForTests may
// destroy it, so callers should fetch it anew rather than keep it.
Preferences& preferences()
{
    auto& r = registry();
    if (!r.preferences) {
        requireRegistered("preferences");
        r.preferences = std::make_shared<SettingsPreferences>();
    }
    return *r.preferences;
}

SecretStore& secrets()
{
    auto& r = registry();
    if (!r.secrets) {
        requireRegistered("protected storage");
        r.secrets = std::make_shared<KeychainSecretStore>();
    }
    return *r.secrets;
}

UrlOpener& urlOpener()
{
    auto& r = registry();
    if (!r.urlOpener) {
        requireRegistered("address opener");
        r.urlOpener = std::make_shared<NoUrlOpener>();
    }
    return *r.urlOpener;
}

PackageInfo& packageInfo()
{
    auto& r = registry();
    if (!r.packageInfo) {
        requireRegistered("package info");
        r.packageInfo = std::make_shared<BuiltInPackageInfo>();
    }
    return *r.packageInfo;
}

UserVerifier& userVerifier()
{
    auto& r = registry();
    if (!r.userVerifier) {
        requireRegistered("user verifier");
        // The factory is asked only while the slot is empty and its result is kept, so a factory
        // installed after the first use changes nothing until the slot is emptied.
        r.userVerifier = r.verifierFactory ? r.verifierFactory() : std::make_shared<NoUserVerifier>();
    }
    return *r.userVerifier;
}

// Passing null empties the slot, and the next getter call starts again as if nothing had been
// registered. The other facility setters work the same way.
void setPreferences(std::shared_ptr<Preferences> p) { registry().preferences = std::move(p); }
void setSecrets(std::shared_ptr<SecretStore> s) { registry().secrets = std::move(s); }
void setUrlOpener(std::shared_ptr<UrlOpener> o) { registry().urlOpener = std::move(o); }
void setPackageInfo(std::shared_ptr<PackageInfo> p) { registry().packageInfo = std::move(p); }
void setUserVerifier(std::shared_ptr<UserVerifier> v) { registry().userVerifier = std::move(v); }
void setDefaultUserVerifierFactory(std::shared_ptr<UserVerifier> (*factory)()) { registry().verifierFactory = factory; }
void resetForTests() { registry() = Registry{}; }
} // namespace Platform
