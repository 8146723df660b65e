/*
 * Answers user verification from public flags, so a test can play success, refusal or failure
 * without a real prompt. By default all answers are yes.
 */
#pragma once

#include "platform/user_verifier.h"
#include "base/errors.h"

#include <QStringList>
#include <optional>

// A verifier whose answers tests set; it records the reasons it was asked with.
class FakeUserVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override
    {
        if (failing)
            throw StateError(QStringLiteral("verifier failed"));
        co_return biometrics;
    }
    QCoro::Task<bool> deviceSupported() override
    {
        if (failing)
            throw StateError(QStringLiteral("verifier failed"));
        co_return supported;
    }
    QCoro::Task<bool> confirm(QString reason) override
    {
        // Recorded before the failure check, so a request that throws still leaves its reason.
        reasons.append(reason);
        if (failing)
            throw StateError(QStringLiteral("verifier failed"));
        co_return confirms;
    }

    bool biometrics = true;
    bool supported = true;
    bool confirms = true;
    // Takes precedence over the other flags: all three calls then throw.
    bool failing = false;
    QStringList reasons;
};
