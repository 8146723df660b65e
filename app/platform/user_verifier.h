#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <memory>

// User authentication by the operating system (Windows Hello; fprintd on Linux).
// canCheckBiometrics / deviceSupported: whether asking makes sense (throw on failure).
// confirm: true when the user was confirmed, false when refused or cancelled;
// throws StateError when asking failed.
class UserVerifier {
public:
    virtual ~UserVerifier() = default;
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    virtual QCoro::Task<bool> deviceSupported() = 0;
    virtual QCoro::Task<bool> confirm(QString reason) = 0;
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
