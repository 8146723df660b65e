#pragma once

#include <QString>
#include <QCoro/QCoroTask>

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
