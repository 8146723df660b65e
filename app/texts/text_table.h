#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>

// What every text table shares: the 15 interface languages, how a language text picks
// a column, and the locale of a language.
namespace texts {

// The table keys, in column order. Column 0 (PT) is the default and the fallback.
inline constexpr std::array<const char*, 15> tableKeys = {
    "PT", "GB", "ES", "GL", "CA", "EU", "FR", "DE", "IT", "NL", "GA", "SV", "DA", "FI", "NB"};
inline constexpr std::size_t languageCount = tableKeys.size();

// Whether a table reads US as GB and BR as PT.
enum class Fold { Yes, No };

// The service code of a language text (CustomerSoap::languageCode), folded when asked.
QString code(const QString& language, Fold fold);
// The column of a language text in a multi-row table: its code's column, else PT (0).
int column(const QString& language, Fold fold);
// The column of a code that is already normalised, or -1 when it has none.
int columnOfCode(const QString& code);

// The locale of a language text: ES, GL, CA, EU, NL, GA, SV, DA, FI, NB, GB, US, FR,
// DE, IT and BR have their own; every other code gives pt_PT.
struct LanguageLocale {
    QString language; // "pt"
    QString country;  // "PT"
    QString name() const { return language + QLatin1Char('_') + country; } // "pt_PT"
    QString tag() const { return language + QLatin1Char('-') + country; }  // "pt-PT"
    QLocale locale() const { return QLocale(name()); }
};
LanguageLocale localeOf(const QString& language);

// A multi-row table: `Rows` texts per language, 15 columns in the order of tableKeys,
// UTF-8 literals. `keys` names the rows (may be empty for tables addressed by number).
template <std::size_t Rows>
struct Table {
    std::array<const char*, Rows> keys;
    std::array<std::array<const char*, Rows>, languageCount> columns;

    static constexpr std::size_t rows = Rows;

    QString at(int col, std::size_t row) const
    {
        if (row >= Rows)
            return {};
        return QString::fromUtf8(columns[static_cast<std::size_t>(col)][row]);
    }
    // Position of a key in the key list, or -1.
    int indexOf(QStringView key) const
    {
        for (std::size_t i = 0; i < Rows; ++i)
            if (keys[i] && key == QLatin1String(keys[i]))
                return static_cast<int>(i);
        return -1;
    }
    QString lookup(const QString& language, Fold fold, QStringView key) const
    {
        const int i = indexOf(key);
        Q_ASSERT_X(i >= 0, "texts::Table", "unknown text key");
        return i < 0 ? QString() : at(column(language, fold), static_cast<std::size_t>(i));
    }
    QString lookup(const QString& language, Fold fold, int row) const
    {
        return row < 0 ? QString() : at(column(language, fold), static_cast<std::size_t>(row));
    }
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
