/*
 * Holds ordered key-to-text maps in two forms: a plain list of pairs, and rows that point into
 * memory shared by a whole reply. The builder takes a beginRow() for each row and then its texts,
 * which it copies into chunks while cells record where each text lies; finish() hands the store to
 * the rows. A row keeps that store alive by shared ownership and makes a QString at each read.
 * Changing or removing a stored key first copies the row's entries into its own list, so the other
 * rows never see the change.
 */
#include "base/ordered_map.h"

#include "base/utf8.h"

#include <bit>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// ---- Reply rows ----

namespace {
bool asciiBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

std::string_view trimmedUtf8(std::string_view utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto plain = [](unsigned char c) { return c > ' ' && c < 0x80; };
    if (utf8.empty() || (plain(p[0]) && plain(p[utf8.size() - 1])))
        return utf8;
    size_t b = 0;
    size_t e = utf8.size();
    while (b < e) {
        if (p[b] < 0x80) {
            if (!asciiBlank(p[b]))
                break;
            ++b;
            continue;
        }
        // Bytes from 0x80 up belong to longer sequences, so the whole character is decoded to tell
        // a Unicode space. A sequence that decodes as invalid counts as text and ends the
        // trimming.
        size_t len = 0;
        const char32_t cp = utf8::decode(p + b, e - b, &len);
        if (cp == utf8::invalid || !QChar::isSpace(cp))
            break;
        b += len;
    }
    while (e > b) {
        if (p[e - 1] < 0x80) {
            if (!asciiBlank(p[e - 1]))
                break;
            --e;
            continue;
        }
        // Steps back over continuation bytes, at most three, to the lead byte. For U+3000, bytes
        // E3 80 80, start goes from e - 1 to e - 3, and the decoded length 3 must end exactly at
        // e; otherwise stray bytes would be cut.
        size_t start = e - 1;
        while (start > b && start + 3 >= e && (p[start] & 0xC0) == 0x80)
            --start;
        size_t len = 0;
        const char32_t cp = utf8::decode(p + start, e - start, &len);
        if (cp == utf8::invalid || start + len != e || !QChar::isSpace(cp))
            break;
        e = start;
    }
    return utf8.substr(b, e - b);
}

struct RowStoreBuilder::Names {
    // Lets find() take a string_view as it is, so looking up a known name builds no std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, quint32, Hash, std::equal_to<>> index;
};

RowStoreBuilder::RowStoreBuilder() : m_names(std::make_unique<Names>()), m_store(std::make_shared<RowStore>()) {}

RowStoreBuilder::~RowStoreBuilder() = default;

quint32 RowStoreBuilder::name(std::string_view utf8)
{
    const auto it = m_names->index.find(utf8);
    if (it != m_names->index.end())
        return it->second;
    const auto n = static_cast<quint32>(m_store->names.size());
    m_store->names.append(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    m_names->index.emplace(std::string(utf8), n);
    // One slot per name in both lists, indexed by the name's number. Stamp 0 means no row yet, as
    // rows count from 1.
    m_stamp.push_back(0);
    m_cellOf.push_back(0);
    return n;
}

void RowStoreBuilder::closeRow()
{
    if (m_inRow)
        m_rows.push_back({m_row, static_cast<quint32>(m_end - m_row)});
    m_inRow = false;
}

void RowStoreBuilder::beginRow()
{
    closeRow();
    m_row = m_end;
    m_inRow = true;
}

void RowStoreBuilder::growCells()
{
    // A new block; the current row's cells so far move along so that a row stays whole.
    constexpr size_t block = 16 * 1024;
    // Just the unfinished row moves: with a block of 16384 cells and a row begun at cell 16000,
    // 384 cells are copied. Finished rows keep pointing into the old block. Doubling leaves room
    // when one row alone fills a block, 16384 cells giving 32768.
    const auto used = static_cast<size_t>(m_end - m_row);
    const size_t size = std::max(block, 2 * used);
    m_store->cells.push_back(std::make_unique_for_overwrite<RowStore::Cell[]>(size));
    RowStore::Cell* cells = m_store->cells.back().get();
    if (used)
        std::memcpy(static_cast<void*>(cells), m_row, used * sizeof(RowStore::Cell));
    m_row = cells;
    m_end = cells + used;
    m_limit = cells + size;
}

Q_ALWAYS_INLINE void RowStoreBuilder::place(const char* text, quint32 size, quint32 name)
{
    // The parts come in registers and are written straight into the cell: a cell made
    // on the stack and copied whole here would be read back before it is written out.
    const auto row = static_cast<quint32>(m_rows.size() + 1); // 1 + the current row's index
    RowStore::Cell* cell;
    // A stamp from an earlier row can't equal this number, so nothing has to be reset between
    // rows. The kept position counts from the row's start and thus still holds after growCells()
    // moves the row.
    if (m_stamp[name] == row) {
        cell = m_row + m_cellOf[name]; // a later text of the same name wins, in the first one's place
    } else {
        if (m_end == m_limit)
            growCells();
        m_stamp[name] = row;
        m_cellOf[name] = static_cast<quint32>(m_end - m_row);
        cell = m_end++;
    }
    cell->text = text;
    cell->size = size;
    cell->name = name;
}

namespace {
bool plainEnd(char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; }

// `utf8` trimmed; most texts start and end with a plain character and are kept as they are.
std::string_view trimmedIfNeeded(std::string_view utf8)
{
    return utf8.empty() || (plainEnd(utf8.front()) && plainEnd(utf8.back())) ? utf8 : trimmedUtf8(utf8);
}
} // namespace

void RowStoreBuilder::setText(quint32 name, std::string_view utf8)
{
    Q_ASSERT(m_inRow);
    const std::string_view t = trimmedIfNeeded(utf8);
    if (t.size() > m_freeSize) {
        // Texts go into chunks that never move, so that no text is copied twice.
        constexpr size_t chunk = 256 * 1024;
        const size_t size = std::max(chunk, t.size());
        m_store->chunks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_free = m_store->chunks.back().get();
        m_freeSize = size;
    }
    // An empty text may come before any chunk exists, when m_free is null; its cell then needs
    // just the size 0.
    if (!t.empty())
        std::memcpy(m_free, t.data(), t.size());
    const char* const text = m_free;
    m_free += t.size();
    m_freeSize -= t.size();
    place(text, static_cast<quint32>(t.size()), name);
}

void RowStoreBuilder::setText(quint32 name, const char* utf8)
{
    Q_ASSERT(m_inRow);
    // Copied and measured in one pass, straight into the current chunk (the texts of a
    // reply are short). One that does not fit in what is left of the chunk goes the
    // usual way.
    char* const start = m_free;
    char* const stop = m_free + m_freeSize;
    char* out = start;
    for (const char* in = utf8; out != stop && (*out = *in) != '\0'; ++out, ++in) {
    }
    // Also reached by a text that leaves no byte for its zero: five bytes into five free ones stop
    // here, and the other overload then fits them in the same place. As m_free hasn't moved, the
    // part already copied is overwritten or left unused.
    if (out == stop) {
        setText(name, std::string_view(utf8));
        return;
    }
    const std::string_view t = trimmedIfNeeded(std::string_view(start, static_cast<size_t>(out - start)));
    // The zero is not kept: m_free points at it, and the next text that fits starts there.
    // Trimming narrows the cell's view, so cut blanks stay in the chunk.
    m_free = out;
    m_freeSize = static_cast<size_t>(stop - out);
    place(t.data(), static_cast<quint32>(t.size()), name);
}

void RowStoreBuilder::setPaddedText(quint32 name, const char* utf8)
{
#if defined(__SSE2__) || defined(_M_X64)
    Q_ASSERT(m_inRow);
    char* const start = m_free;
    char* out = start;
    size_t room = m_freeSize;
    if (*utf8) {
        // Sixteen bytes at a time, stored whole: the bytes past the text's end land in
        // the chunk's free rest, where the next text overwrites them.
        const __m128i zero = _mm_setzero_si128();
        for (const char* in = utf8;; in += textSlack, out += textSlack, room -= textSlack) {
            // A store writes all 16 bytes, so less room than that would overrun the chunk, even
            // for a short text. m_free is untouched so far, so setText starts from the beginning.
            if (room < textSlack) { // the chunk is full: the usual way
                setText(name, utf8);
                return;
            }
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            // Each zero byte sets its bit in the mask, and the lowest set bit is the text's end:
            // for Porto that is bit 5, so out moves 5 bytes. Higher bits come from bytes after the
            // text.
            if (const int ends = _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) {
                out += std::countr_zero(static_cast<unsigned>(ends));
                break;
            }
        }
    }
    const std::string_view t = trimmedIfNeeded(std::string_view(start, static_cast<size_t>(out - start)));
    m_free = out;
    m_freeSize -= static_cast<size_t>(out - start);
    place(t.data(), static_cast<quint32>(t.size()), name);
#else
    setText(name, utf8);
#endif
}

Rows RowStoreBuilder::finish()
{
    closeRow();
    Rows out;
    out.reserve(static_cast<qsizetype>(m_rows.size()));
    std::shared_ptr<const RowStore> store = std::move(m_store);
    for (const Span& s : m_rows)
        out.append(Row(store, s.first, s.count));
    m_store = std::make_shared<RowStore>();
    // The old chunks and blocks now belong to the rows, so the builder must not write there again.
    m_free = nullptr;
    m_freeSize = 0;
    m_row = m_end = m_limit = nullptr;
    // Name indexes handed out before are void from here on: numbering restarts at 0 with the new
    // store.
    m_names->index.clear();
    m_rows.clear();
    m_stamp.clear();
    m_cellOf.clear();
    return out;
}

Row::Row(std::initializer_list<Entry> entries)
{
    for (const auto& [k, v] : entries)
        set(k, v);
}

qsizetype Row::storedIndex(const QString& key) const
{
    if (!m_store)
        return -1;
    const RowStore::Cell* cells = m_cells;
    for (quint32 i = 0; i < m_count; ++i)
        if (m_store->names[cells[i].name] == key)
            return i;
    return -1;
}

qsizetype Row::ownIndex(const QString& key) const
{
    for (qsizetype i = 0; i < m_own.size(); ++i)
        if (m_own[i].first == key)
            return i;
    return -1;
}

QString Row::storedText(qsizetype i) const
{
    const RowStore::Cell& c = m_cells[i];
    return QString::fromUtf8(c.text, static_cast<qsizetype>(c.size));
}

std::optional<QString> Row::get(const QString& key) const
{
    // A key is in one list only, as set() detaches before it changes a stored key; the order of
    // the two searches thus doesn't affect the result.
    if (const qsizetype i = storedIndex(key); i >= 0)
        return storedText(i);
    if (const qsizetype i = ownIndex(key); i >= 0)
        return m_own[i].second;
    return std::nullopt;
}

QString Row::value(const QString& key, const QString& fallback) const
{
    return get(key).value_or(fallback);
}

void Row::set(const QString& key, const QString& value)
{
    // Stored cells are shared and can't be written. For a row with stored A and B, a new Subtotal
    // goes to the own list at position 2, while setting A first moves both over and keeps the
    // order A, B, Subtotal.
    if (storedIndex(key) >= 0)
        detach();
    if (const qsizetype i = ownIndex(key); i >= 0)
        m_own[i].second = value;
    else
        m_own.append({key, value});
}

void Row::remove(const QString& key)
{
    if (storedIndex(key) >= 0)
        detach();
    if (const qsizetype i = ownIndex(key); i >= 0)
        m_own.removeAt(i);
}

Row Row::with(const QString& key, const QString& value) const
{
    Row copy = *this;
    copy.set(key, value);
    return copy;
}

void Row::detach()
{
    QList<Entry> all;
    all.reserve(size());
    for (quint32 i = 0; i < m_count; ++i)
        all.append({keyAt(i), storedText(i)});
    // Own entries come after the stored ones so that positions stay as they were. The store is
    // released only after all texts are read, since this row may be its last holder.
    all.append(m_own);
    m_own = std::move(all);
    m_store.reset();
    m_cells = nullptr;
    m_count = 0;
}

QString Row::keyAt(qsizetype i) const
{
    if (i < m_count)
        return m_store->names[m_cells[i].name];
    return m_own[i - m_count].first;
}

QString Row::valueAt(qsizetype i) const
{
    if (i < m_count)
        return storedText(i);
    return m_own[i - m_count].second;
}

QList<Row::Entry> Row::entries() const
{
    QList<Entry> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append({keyAt(i), valueAt(i)});
    return out;
}

QStringList Row::keys() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(keyAt(i));
    return out;
}

QStringList Row::values() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(valueAt(i));
    return out;
}

bool Row::operator==(const Row& other) const
{
    if (size() != other.size())
        return false;
    // Compares texts, not pointers, so a stored row can equal one built by hand; the same pairs in
    // another order are not equal.
    for (qsizetype i = 0; i < size(); ++i)
        if (keyAt(i) != other.keyAt(i) || valueAt(i) != other.valueAt(i))
            return false;
    return true;
}
