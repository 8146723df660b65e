#include "texts/text_table.h"

#include "service/soap_client.h"

namespace texts {

QString code(const QString& language, Fold fold)
{
    QString c = CustomerSoap::languageCode(language);
    if (fold == Fold::Yes) {
        if (c == QLatin1String("US"))
            return QStringLiteral("GB");
        if (c == QLatin1String("BR"))
            return QStringLiteral("PT");
    }
    return c;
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

LanguageLocale localeOf(const QString& language)
{
    const QString c = code(language, Fold::No);
    static const struct { const char* code; const char* lang; const char* country; } table[] = {
        {"ES", "es", "ES"}, {"GL", "gl", "ES"}, {"CA", "ca", "ES"}, {"EU", "eu", "ES"},
        {"NL", "nl", "NL"}, {"GA", "ga", "IE"}, {"SV", "sv", "SE"}, {"DA", "da", "DK"},
        {"FI", "fi", "FI"}, {"NB", "nb", "NO"}, {"GB", "en", "GB"}, {"US", "en", "US"},
        {"FR", "fr", "FR"}, {"DE", "de", "DE"}, {"IT", "it", "IT"}, {"BR", "pt", "BR"},
    };
    for (const auto& e : table)
        if (c == QLatin1String(e.code))
            return {QString::fromLatin1(e.lang), QString::fromLatin1(e.country)};
    return {QStringLiteral("pt"), QStringLiteral("PT")};
}

QString Single::lookup(const QString& language) const
{
    const QString c = code(language, Fold::No);
    const char* text = nullptr;
    if (c == QLatin1String("US"))
        text = us;
    else if (c == QLatin1String("BR"))
        text = br;
    else if (const int col = columnOfCode(c); col >= 0)
        text = texts[static_cast<std::size_t>(col)];
    return QString::fromUtf8(text ? text : fallback);
}

} // namespace texts
