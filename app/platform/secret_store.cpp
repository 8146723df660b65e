#include "platform/secret_store.h"

#include "base/errors.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <QPointer>
#include <memory>

namespace {
// What a keychain job ended with, kept apart from the job and from whoever waits for it:
// the job deletes itself once it has finished, and the waiter may have stopped waiting.
struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text; // a read's secret
};

// What a waiting call is woken by. It lives in the waiting call; the job reaches it
// through a guard, so a job that finishes after the call stopped waiting finds nothing.
class JobWaiter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void finished();
};

// Starts a keychain job and waits for it, at most `limit`. Nothing when the keyring did
// not answer in time (it then counts as unavailable). The job always runs to its end,
// whether or not anyone still waits: the keyring holds it until it answers (a keyring
// that asks the user for a password may answer minutes later), and a write that ends
// after the limit is stored all the same. It deletes itself once it has finished.
QCoro::Task<std::optional<JobOutcome>> runJob(QKeychain::Job* job, std::chrono::milliseconds limit)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never store the secret in the clear
    auto outcome = std::make_shared<JobOutcome>();
    JobWaiter waiter;
    QPointer<JobWaiter> wake(&waiter);
    // Captures copies only: the shared outcome and the guard.
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, wake](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
        if (wake)
            Q_EMIT wake->finished();
    });
    job->start();
    if (!outcome->finished)
        co_await qCoro(&waiter, &JobWaiter::finished, limit);
    if (!outcome->finished)
        co_return std::nullopt;
    co_return *outcome;
}

// No keyring to talk to: no answer in time, no backend, or a backend that cannot be
// reached (on Linux a missing Secret Service or session bus is reported as OtherError).
// Only a refusal by the user or by the keyring's access rules is a failure of its own.
bool unavailable(const std::optional<JobOutcome>& e)
{
    return !e || (e->error != QKeychain::NoError && e->error != QKeychain::EntryNotFound &&
                  e->error != QKeychain::AccessDenied && e->error != QKeychain::AccessDeniedByUser);
}
} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds limit)
    : m_service(std::move(service)), m_limit(limit)
{
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto outcome = co_await runJob(job, m_limit);
    if (unavailable(outcome) || outcome->error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome->error != QKeychain::NoError)
        throw StateError(QStringLiteral("The protected storage cannot be read."));
    co_return outcome->text;
}

QCoro::Task<bool> KeychainSecretStore::write(QString key, QString secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const auto outcome = co_await runJob(job, m_limit);
    co_return outcome && outcome->error == QKeychain::NoError;
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto outcome = co_await runJob(job, m_limit);
    if (unavailable(outcome) || outcome->error == QKeychain::EntryNotFound || outcome->error == QKeychain::NoError)
        co_return;
    throw StateError(QStringLiteral("The protected storage cannot be changed."));
}

#include "secret_store.moc"
