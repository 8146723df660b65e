#pragma once

#include "platform/package_info.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "platform/url_opener.h"
#include "platform/user_verifier.h"

#include <memory>

// The platform facilities the logic uses. The entry point registers the real ones;
// tests register fakes. A facility that was never registered is made on first use
// with its real implementation (the verifier then reports "not available"), except
// under tests (FRETORA_TESTING set): there it throws StateError, so that a test that
// forgot a fake fails instead of touching the user's real settings or keyring.
namespace Platform {
Preferences& preferences();
SecretStore& secrets();
UrlOpener& urlOpener();
PackageInfo& packageInfo();
UserVerifier& userVerifier();

void setPreferences(std::shared_ptr<Preferences> p);
void setSecrets(std::shared_ptr<SecretStore> s);
void setUrlOpener(std::shared_ptr<UrlOpener> o);
void setPackageInfo(std::shared_ptr<PackageInfo> p);
void setUserVerifier(std::shared_ptr<UserVerifier> v);
// The verifier used when none was registered; the UI layer installs its factory.
void setDefaultUserVerifierFactory(std::shared_ptr<UserVerifier> (*factory)());
// Forgets every registered facility and the verifier factory (tests).
void resetForTests();
} // namespace Platform
