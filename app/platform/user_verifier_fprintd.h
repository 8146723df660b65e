#pragma once

#include "platform/user_verifier.h"

#include <memory>

// Fingerprint confirmation through fprintd on the system D-Bus. Available only where a
// reader exists and the user has enrolled fingers; otherwise "not available".
class FprintdUserVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> deviceSupported() override;
    QCoro::Task<bool> confirm(QString reason) override;
};

// A verifier that is never available (platforms without a facility).
class UnavailableUserVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> deviceSupported() override { co_return false; }
    QCoro::Task<bool> confirm(QString) override;
};

// The verifier of this platform: Windows Hello on Windows, fprintd on Linux.
std::shared_ptr<UserVerifier> makeSystemUserVerifier();
