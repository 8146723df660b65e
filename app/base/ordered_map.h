#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

// A small map from text keys to text values that keeps the order of insertion.
// Sessions, reply rows and envelope parameters are all of this kind. Values are
// copied (Qt's implicit sharing makes copies cheap); a holder that wants a change
// makes a copy with `with` and replaces its own.
class OrderedMap {
public:
    using Entry = std::pair<QString, QString>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries);

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The value under key, or nothing when the key is absent.
    std::optional<QString> get(const QString& key) const;
    // The value under key, or `fallback` when the key is absent.
    QString value(const QString& key, const QString& fallback = {}) const;

    // Sets key to value: in place when the key exists, else appended at the end.
    void set(const QString& key, const QString& value);
    // Appends without looking for an existing key (the caller knows it is new).
    void append(const QString& key, const QString& value) { m_entries.append({key, value}); }
    void remove(const QString& key);
    // Replaces the value at a position (0 <= i < size()).
    void setValueAt(qsizetype i, const QString& value) { m_entries[i].second = value; }
    // A copy with key set to value.
    OrderedMap with(const QString& key, const QString& value) const;

    const QList<Entry>& entries() const { return m_entries; }
    QStringList keys() const;
    QStringList values() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void reserve(qsizetype n) { m_entries.reserve(n); }

    bool operator==(const OrderedMap& other) const = default;

private:
    qsizetype indexOf(const QString& key) const;
    QList<Entry> m_entries;
};

Q_DECLARE_TYPEINFO(OrderedMap, Q_RELOCATABLE_TYPE);

// One record of a service reply: element names (without prefix) to trimmed texts.
using Row = OrderedMap;
using Rows = QList<Row>;
// The signed-in session (keys Sessao, Entity, User, Email, Empresa, Server, Name,
// Level, Country, VatNumber, Lingua, Partner, Test).
using Session = OrderedMap;
// Envelope parameters: element name to text, sent in this order.
using Params = OrderedMap;
