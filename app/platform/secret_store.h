#pragma once

#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

// Protected storage of a secret under a key (the system keyring).
// read: the secret, or nothing when absent or when no keyring is available.
// write: true when stored; false when no keyring is available (the secret is then
//        simply not remembered, never stored in the clear).
// remove: nothing to do when no keyring is available.
// Other failures of read and remove throw StateError.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// QtKeychain: Secret Service on Linux, Credential Store on Windows. A keyring that
// does not answer within `limit` counts as unavailable.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Fretora"),
                                 std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_limit;
};
