/*
 * Holds the lookups behind the back office's memory. An account is known by its index in
 * m_accounts, and the same index selects its entry in m_data, so the two lists must keep the same
 * order and length. Sign-in finds an index by login, openSession ties it to a new id, and
 * sessionAccount turns that id back into the index on later requests. Failed index lookups give
 * -1, which must be checked before data is called.
 */
#include "state.h"

#include "hostile.h"

#include <QUuid>

namespace backoffice {

std::optional<std::pair<QString, Fault>> parseFault(const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // Refuses both a missing "=" and one at the very start. Splitting at the first "=" and then
    // the first ":" lets the argument hold more of either: "A=status:503" gives action "A", kind
    // "status", argument "503".
    if (eq <= 0)
        return std::nullopt;
    const QString action = text.left(eq).trimmed();
    const QString answer = text.mid(eq + 1).trimmed();
    const qsizetype colon = answer.indexOf(QLatin1Char(':'));
    Fault f;
    f.kind = (colon < 0 ? answer : answer.left(colon)).trimmed().toLower();
    f.arg = colon < 0 ? QString() : answer.mid(colon + 1);
    static const QStringList kinds = {QStringLiteral("fault"),   QStringLiteral("http500"), QStringLiteral("status"),
                                      QStringLiteral("malformed"), QStringLiteral("error"), QStringLiteral("delay"),
                                      QStringLiteral("hang"),    QStringLiteral("charset")};
    if (action.isEmpty() || (!kinds.contains(f.kind) && !isHostileKind(f.kind)))
        return std::nullopt;
    bool ok = true;
    // These kinds need a whole number from 0 up, so "delay", "delay:x" and "delay:-1" are all
    // refused.
    if (f.kind == QLatin1String("delay") || f.kind == QLatin1String("status") || f.kind == QLatin1String("size") ||
        f.kind == QLatin1String("stream") || f.kind == QLatin1String("nested") || f.kind == QLatin1String("records"))
        ok = f.arg.toInt(&ok) >= 0 && ok;
    if (!ok || (f.kind == QLatin1String("error") && f.arg.trimmed().isEmpty()))
        return std::nullopt;
    return std::make_pair(action, f);
}

State::State(QDate today) : m_accounts(sampleAccounts())
{
    for (int i = 0; i < m_accounts.size(); ++i)
        m_data.append(sampleData(m_accounts[i], i, today));
}

int State::findAccount(const QString& login) const
{
    const QString l = login.trimmed();
    if (l.isEmpty())
        return -1;
    for (int i = 0; i < m_accounts.size(); ++i) {
        const Account& a = m_accounts[i];
        // A test account can't be found by name; only testAccount returns it.
        if (a.test)
            continue;
        if (a.user.compare(l, Qt::CaseInsensitive) == 0 || (!a.email.isEmpty() && a.email.compare(l, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

int State::testAccount() const
{
    for (int i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].test)
            return i;
    return -1;
}

QString State::openSession(int account)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Keyed in lower case because sessionAccount lowers the id it is given, so a client may send
    // it back in either case.
    m_sessions.insert(id.toLower(), {account, QDateTime::currentDateTimeUtc()});
    return id;
}

int State::sessionAccount(const QString& session)
{
    auto it = m_sessions.find(session.trimmed().toLower());
    if (it == m_sessions.end())
        return -1;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The limit counts from the last use, not from sign-in: 28800 idle seconds still pass, 28801
    // do not. An expired entry is removed here, when it is next asked for.
    if (it->lastUse.secsTo(now) > idleLimitSeconds) {
        m_sessions.erase(it);
        return -1;
    }
    it->lastUse = now;
    return it->account;
}

std::optional<Fault> State::fault(const QString& action) const
{
    auto it = m_faults.find(action);
    // A fault set for the action itself wins over the "*" one.
    if (it == m_faults.end())
        it = m_faults.find(QStringLiteral("*"));
    if (it == m_faults.end())
        return std::nullopt;
    return *it;
}

std::optional<QString> State::file(const QString& path) const
{
    auto it = m_files.find(path);
    if (it == m_files.end())
        return std::nullopt;
    return *it;
}

} // namespace backoffice
