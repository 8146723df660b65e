#pragma once

// In-memory stand-ins for the platform facilities (preferences, protected storage,
// user verification, address opener), for tests only. TestFixture installs them.
#include "base/errors.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "platform/url_opener.h"
#include "platform/user_verifier.h"
#include "support/gate.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

class MemoryPreferences : public Preferences {
public:
    std::optional<QString> text(const QString& key) override
    {
        check();
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key).toString();
    }
    std::optional<bool> boolean(const QString& key) override
    {
        check();
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key).toBool();
    }
    void setText(const QString& key, const QString& value) override
    {
        check();
        values.insert(key, value);
        writes.append(key);
    }
    void setBoolean(const QString& key, bool value) override
    {
        check();
        values.insert(key, value);
        writes.append(key);
    }
    void remove(const QString& key) override
    {
        check();
        values.remove(key);
    }

    QHash<QString, QVariant> values;
    bool failing = false; // every call throws StateError while set
    QStringList writes;   // keys in the order they were written

private:
    void check() const
    {
        if (failing)
            throw StateError(QStringLiteral("The preferences store is not available."));
    }
};

// With `hold` set, every call waits until the test releases it (gate.release()), as a
// keyring that takes its time.
class MemorySecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++calls;
        if (hold)
            co_await gate.wait();
        if (failing)
            throw StateError(QStringLiteral("The protected storage cannot be read."));
        if (unavailable || !secrets.contains(key))
            co_return std::nullopt;
        co_return secrets.value(key);
    }
    QCoro::Task<bool> write(QString key, QString secret) override
    {
        ++calls;
        if (hold)
            co_await gate.wait();
        if (unavailable || failing)
            co_return false;
        secrets.insert(key, secret);
        co_return true;
    }
    QCoro::Task<void> remove(QString key) override
    {
        ++calls;
        ++removals;
        if (hold)
            co_await gate.wait();
        if (failing)
            throw StateError(QStringLiteral("The protected storage cannot be changed."));
        secrets.remove(key);
    }

    QHash<QString, QString> secrets;
    bool unavailable = false; // behaves as a machine without a keyring
    bool failing = false;     // read and remove throw StateError
    bool hold = false;
    int calls = 0;
    int removals = 0;
    test_support::Gate gate;
};

// A verifier whose answers tests set; it records the reasons it was asked with. With
// `hold` set, the prompt stays open until the test releases it.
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
        reasons.append(reason);
        if (hold)
            co_await gate.wait();
        if (failing)
            throw StateError(QStringLiteral("verifier failed"));
        co_return confirms;
    }

    bool biometrics = true;
    bool supported = true;
    bool confirms = true;
    bool failing = false;
    bool hold = false;
    QStringList reasons;
    test_support::Gate gate;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return succeed;
    }
    QList<QUrl> opened;
    bool succeed = true;
};
