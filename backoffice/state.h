#pragma once

#include "sample_data.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <optional>

namespace backoffice {

// An injected failure for one action (or "*" for every action).
struct Fault {
    QString kind;  // fault, http500, status, malformed, error, delay, hang, charset, or a hostile kind (hostile.h)
    QString arg;
};

// Parses "ACTION=KIND[:ARG]"; nullopt when the text has no action or an unknown kind.
std::optional<std::pair<QString, Fault>> parseFault(const QString& text);

// Everything the running back office keeps in memory: the accounts and their data,
// the open sessions, the injected failures and the attachments handed out.
class State {
public:
    explicit State(QDate today);

    const QList<Account>& accounts() const { return m_accounts; }
    AccountData& data(int account) { return m_data[account]; }
    // The account of a login name or e-mail address (case-insensitive), or -1.
    int findAccount(const QString& login) const;
    int testAccount() const;

    // Sessions are GUIDs issued at sign-in; they expire after the idle limit.
    QString openSession(int account);
    // The account of a live session (and marks it used), or -1.
    int sessionAccount(const QString& session);
    void expireSessions() { m_sessions.clear(); }
    // Approves every profile change request waiting for approval.
    void approveProfiles()
    {
        for (AccountData& d : m_data)
            approveProfile(d.profile);
    }
    static constexpr qint64 idleLimitSeconds = 8 * 3600;

    void setFault(const QString& action, const Fault& fault) { m_faults[action] = fault; }
    void resetFaults() { m_faults.clear(); }
    std::optional<Fault> fault(const QString& action) const;

    // Attachment files handed out in Documents replies: path -> title.
    void registerFile(const QString& path, const QString& title) { m_files[path] = title; }
    std::optional<QString> file(const QString& path) const;

    // The HTTPS server of printable documents and attachments.
    QString filesBase;  // e.g. https://localhost:8443

private:
    struct SessionEntry {
        int account = -1;
        QDateTime lastUse;
    };
    QList<Account> m_accounts;
    QList<AccountData> m_data;
    QHash<QString, SessionEntry> m_sessions;
    QMap<QString, Fault> m_faults;
    QHash<QString, QString> m_files;
};

} // namespace backoffice
