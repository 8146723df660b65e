/*
 * Confirmation fails with a StateError, which reaches the caller when it awaits the task.
 */
#include "platform/user_verifier.h"

#include "base/errors.h"

QCoro::Task<bool> UnavailableUserVerifier::confirm(QString)
{
    throw StateError(QStringLiteral("user verification not available"));
    co_return false;
}
