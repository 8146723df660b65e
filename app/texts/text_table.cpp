/*
 * Turns a language text into a table column or a single text: code() normalises it, columnOfCode()
 * searches tableKeys, and a code without a column ends at column 0 or at the fallback.
 */
#include "texts/text_table.h"

namespace texts {

QString code(const QString& language, Fold fold)
{
    const QString c = languageCode(language);
    return fold == Fold::Yes ? foldVariant(c) : c;
}

int columnOfCode(const QString& c)
{
    for (std::size_t i = 0; i < tableKeys.size(); ++i)
        if (c == QLatin1String(tableKeys[i]))
            return static_cast<int>(i);
    return -1;
}

int column(const QString& language, Fold fold)
{
    const int i = columnOfCode(code(language, fold));
    return i < 0 ? 0 : i;
}

QString Single::lookup(const QString& language) const
{
    const QString c = code(language, Fold::No);
    const char* text = nullptr;
    // US and BR have no column, so they are tested first.
    if (c == QLatin1String("US"))
        text = us;
    else if (c == QLatin1String("BR"))
        text = br;
    else if (const int col = columnOfCode(c); col >= 0)
        text = texts[static_cast<std::size_t>(col)];
    return QString::fromUtf8(text ? text : fallback);
}

} // namespace texts
