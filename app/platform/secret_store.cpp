#include "platform/secret_store.h"

#include "base/errors.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {
struct JobDeleter {
    void operator()(QKeychain::Job* j) const { j->deleteLater(); }
};

// Runs a keychain job and waits for it, at most `limit`. Nothing when the keyring did
// not answer in time (it then counts as unavailable).
QCoro::Task<std::optional<QKeychain::Error>> runJob(QKeychain::Job* job, std::chrono::milliseconds limit)
{
    std::unique_ptr<QKeychain::Job, JobDeleter> owner(job);
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never store the secret in the clear
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished, limit);
    if (!finished)
        co_return std::nullopt;
    co_return job->error();
}

// No keyring to talk to: no answer in time, no backend, or a backend that cannot be
// reached (on Linux a missing Secret Service or session bus is reported as OtherError).
// Only a refusal by the user or by the keyring's access rules is a failure of its own.
bool unavailable(const std::optional<QKeychain::Error>& e)
{
    return !e || (*e != QKeychain::NoError && *e != QKeychain::EntryNotFound && *e != QKeychain::AccessDenied &&
                  *e != QKeychain::AccessDeniedByUser);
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
    const auto error = co_await runJob(job, m_limit);
    if (unavailable(error) || *error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (*error != QKeychain::NoError)
        throw StateError(QStringLiteral("The protected storage cannot be read."));
    co_return job->textData();
}

QCoro::Task<bool> KeychainSecretStore::write(QString key, QString secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const auto error = co_await runJob(job, m_limit);
    co_return error && *error == QKeychain::NoError;
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto error = co_await runJob(job, m_limit);
    if (unavailable(error) || *error == QKeychain::EntryNotFound || *error == QKeychain::NoError)
        co_return;
    throw StateError(QStringLiteral("The protected storage cannot be changed."));
}
