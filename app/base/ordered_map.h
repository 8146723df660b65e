#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <optional>
#include <utility>

// A small map from text keys to text values that keeps the order of insertion.
// Sessions and envelope parameters are of this kind; reply rows read the same way. Values are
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

// The names and texts of all the rows of one reply, made in one pass over the reply
// and shared by its rows. Read-only once made.
struct RowStore {
    struct Cell {
        const char* text; // UTF-8, trimmed, in one of the chunks
        quint32 size;     // bytes of the text
        quint32 name;     // index into names
    };
    QList<QString> names;                        // each distinct element name once
    std::vector<std::unique_ptr<char[]>> chunks; // the texts, one after another
    std::vector<std::unique_ptr<Cell[]>> cells;  // the rows' entries, row after row; the
                                                 // cells of one row never straddle two blocks
};

// UTF-8 text without the leading and trailing white space that QString::trimmed cuts
// (ASCII blanks and the Unicode spaces), found on the bytes.
std::string_view trimmedUtf8(std::string_view utf8);

class Row;
using Rows = QList<Row>;

// Builds the rows of one reply into one shared store. Names are given as UTF-8 bytes
// and kept once each; texts are trimmed as QString::trimmed does, on the bytes.
class RowStoreBuilder {
public:
    RowStoreBuilder();
    ~RowStoreBuilder();
    RowStoreBuilder(const RowStoreBuilder&) = delete;
    RowStoreBuilder& operator=(const RowStoreBuilder&) = delete;

    // The index of a name, made on its first use.
    quint32 name(std::string_view utf8);
    // Starts a new row.
    void beginRow();
    // Sets the text of a name in the current row: appended on its first use in the row,
    // replacing the earlier text (in the same place) on a later one.
    void setText(quint32 name, std::string_view utf8);
    void setText(quint32 name, const char* utf8);
    // The same for a text after whose terminating zero at least textSlack - 1 more
    // bytes may be read: it is copied and measured a block at a time.
    void setPaddedText(quint32 name, const char* utf8);
    static constexpr size_t textSlack = 16;
    // The finished rows; the builder is empty afterwards.
    Rows finish();

private:
    struct Names;
    std::unique_ptr<Names> m_names;
    std::shared_ptr<RowStore> m_store;
    char* m_free = nullptr; // the unused rest of the last chunk
    size_t m_freeSize = 0;
    struct Span {
        const RowStore::Cell* first;
        quint32 count;
    };
    // Cells are written into blocks that never move once full, so that the cells of a
    // large reply are written once (a growing vector would copy them again and again).
    void closeRow();
    void growCells();
    void place(const char* text, quint32 size, quint32 name);
    RowStore::Cell* m_row = nullptr;   // the current row's first cell
    RowStore::Cell* m_end = nullptr;   // where the next cell goes
    RowStore::Cell* m_limit = nullptr; // the end of the current block
    bool m_inRow = false;
    std::vector<Span> m_rows;
    std::vector<quint32> m_stamp; // per name: 1 + the row that last set it
    std::vector<quint32> m_cellOf; // per name: its cell in that row, from the row's start
};

// One record of a service reply: element names (without prefix) to trimmed texts, in
// the order of the reply. Reads like OrderedMap. A row read from a reply points into
// the store that it shares with the other rows of that reply; a text becomes a QString
// when it is read. Keys added later (a computed `Subtotal`, say) are held by the row
// itself after the stored ones.
class Row {
public:
    using Entry = OrderedMap::Entry;

    Row() = default;
    Row(std::initializer_list<Entry> entries);

    bool contains(const QString& key) const { return storedIndex(key) >= 0 || ownIndex(key) >= 0; }
    std::optional<QString> get(const QString& key) const;
    QString value(const QString& key, const QString& fallback = {}) const;

    // Sets key to value: in place when the key exists, else appended at the end.
    void set(const QString& key, const QString& value);
    void append(const QString& key, const QString& value) { set(key, value); }
    void remove(const QString& key);
    // A copy with key set to value.
    Row with(const QString& key, const QString& value) const;

    qsizetype size() const { return m_count + m_own.size(); }
    bool isEmpty() const { return size() == 0; }
    // The key and the text at a position (0 <= i < size()).
    QString keyAt(qsizetype i) const;
    QString valueAt(qsizetype i) const;
    QList<Entry> entries() const;
    QStringList keys() const;
    QStringList values() const;

    bool operator==(const Row& other) const;

private:
    friend class RowStoreBuilder;
    Row(std::shared_ptr<const RowStore> store, const RowStore::Cell* first, quint32 count)
        : m_store(std::move(store)), m_cells(first), m_count(count)
    {
    }
    qsizetype storedIndex(const QString& key) const;
    qsizetype ownIndex(const QString& key) const;
    QString storedText(qsizetype i) const;
    // Moves the stored entries into the row's own list, so that any of them may change.
    void detach();

    std::shared_ptr<const RowStore> m_store;
    const RowStore::Cell* m_cells = nullptr; // m_count cells in the store
    quint32 m_count = 0;
    QList<Entry> m_own; // keys not in the store, after the stored ones
};

Q_DECLARE_TYPEINFO(Row, Q_RELOCATABLE_TYPE);

// The signed-in session (keys Sessao, Entity, User, Email, Empresa, Server, Name,
// Level, Country, VatNumber, Lingua, Partner, Test).
using Session = OrderedMap;
// Envelope parameters: element name to text, sent in this order.
using Params = OrderedMap;
