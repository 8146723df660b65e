#include "base/ordered_map.h"

OrderedMap::OrderedMap(std::initializer_list<Entry> entries)
{
    for (const auto& [k, v] : entries)
        set(k, v);
}

qsizetype OrderedMap::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == key)
            return i;
    return -1;
}

std::optional<QString> OrderedMap::get(const QString& key) const
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        return std::nullopt;
    return m_entries[i].second;
}

QString OrderedMap::value(const QString& key, const QString& fallback) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? fallback : m_entries[i].second;
}

void OrderedMap::set(const QString& key, const QString& value)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_entries.append({key, value});
    else
        m_entries[i].second = value;
}

void OrderedMap::remove(const QString& key)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
}

OrderedMap OrderedMap::with(const QString& key, const QString& value) const
{
    OrderedMap copy = *this;
    copy.set(key, value);
    return copy;
}

QStringList OrderedMap::keys() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries)
        out.append(e.first);
    return out;
}

QStringList OrderedMap::values() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries)
        out.append(e.second);
    return out;
}
