#pragma once

#include "base/language.h"

#include <QAnyStringView>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

// What every text table shares: the 15 interface languages, how a language text picks
// a column, the locale of a language, and the one class template that every table of
// rows is made from.
namespace texts {

// The table keys, in column order. Column 0 (PT) is the default and the fallback.
inline constexpr std::array<const char*, 15> tableKeys = {
    "PT", "GB", "ES", "GL", "CA", "EU", "FR", "DE", "IT", "NL", "GA", "SV", "DA", "FI", "NB"};
inline constexpr std::size_t languageCount = tableKeys.size();

// Whether a table reads US as GB and BR as PT.
enum class Fold { Yes, No };

// The service code of a language text (languageCode), folded when asked (foldVariant).
QString code(const QString& language, Fold fold);
// The column of a language text in a multi-row table: its code's column, else PT (0).
int column(const QString& language, Fold fold);
// The column of a code that is already normalised, or -1 when it has none.
int columnOfCode(const QString& code);

// The locale of a language text (base/language.h), as the tables give it.
using ::LanguageLocale;
using ::localeOf;

// A row's key and its name ("settings"), as written beside the row.
template <typename K>
struct KeyName {
    K key;
    const char* name;
};

// The rows of a table: `N` texts per language, 15 columns in the order of tableKeys,
// UTF-8 literals. Row i is named by keys[i], whose key has the value i (keysInOrder,
// checked where each table is defined).
template <typename K, std::size_t N>
struct Table {
    using Key = K;
    static constexpr std::size_t rows = N;

    std::array<KeyName<K>, N> keys;
    std::array<std::array<const char*, N>, languageCount> columns;

    constexpr bool keysInOrder() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (static_cast<std::size_t>(keys[i].key) != i || !keys[i].name || !*keys[i].name)
                return false;
        return true;
    }
    QString at(int col, std::size_t row) const
    {
        if (row >= N || col < 0 || static_cast<std::size_t>(col) >= languageCount)
            return {};
        return QString::fromUtf8(columns[static_cast<std::size_t>(col)][row]);
    }
    QString at(int col, K key) const { return at(col, static_cast<std::size_t>(key)); }
};

// A text table: created with a language text (normalised again on every lookup, so a
// table key, a tag such as "en-GB" or a form such as "pt_PT" all work) and asked for a
// text by a key of its own enum. `Key` names the rows; the rows themselves are found by
// `tableOf(Key{})`, declared beside the enum and defined with the texts.
template <typename K, Fold F>
class TextTable {
public:
    using Key = K;
    using Rows = std::remove_cvref_t<decltype(tableOf(K{}))>;
    static constexpr std::size_t rows = Rows::rows;
    static constexpr Fold fold = F;

    explicit TextTable(QString language = QStringLiteral("PT")) : m_language(std::move(language)) {}

    QString operator[](Key key) const { return table().at(column(m_language, F), key); }
    // Only a key of this table's own enum looks a text up: a row number, a string or a
    // key of another table does not compile.
    template <typename Other>
    QString operator[](Other) const = delete;

    const QString& language() const { return m_language; }

    static const Rows& table() { return tableOf(K{}); }
    // The name of a key, as the table writes it ("settings").
    static QLatin1String nameOf(Key key)
    {
        const auto row = static_cast<std::size_t>(key);
        return row < rows ? QLatin1String(table().keys[row].name) : QLatin1String();
    }
    // The key of a name, for names that come from data (a menu key, a failure code);
    // nothing for a name the table does not have.
    static std::optional<Key> keyOf(QAnyStringView name)
    {
        for (const auto& k : table().keys)
            if (QAnyStringView::equal(name, QLatin1String(k.name)))
                return k.key;
        return std::nullopt;
    }

protected:
    QString m_language;
};

// A single-text table: one text per table key (in the order of tableKeys), optional
// entries for the codes US and BR, and a fixed fallback for codes without a text.
// Lookup never folds: US and BR use their own entries or the fallback.
struct Single {
    std::array<const char*, languageCount> texts;
    const char* fallback;
    const char* us = nullptr;
    const char* br = nullptr;

    QString lookup(const QString& language) const;
};

} // namespace texts
