#pragma once

#include "platform/user_verifier.h"

// Fingerprint confirmation through fprintd on the system D-Bus. Available only where a
// reader exists and the user has enrolled fingers; otherwise "not available".
class FprintdUserVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> deviceSupported() override;
    QCoro::Task<bool> confirm(QString reason) override;
};
