/*
 * Turns a language text into a service code through ordered tests, then looks that code up in a
 * table for a locale tag, which localeOf splits at its hyphen into language and country.
 */
#include "base/language.h"

#include <utility>

QString languageCode(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    t = t.toUpper();
    if (t.startsWith(QLatin1String("EN")))
        return t.contains(QLatin1String("US")) ? QStringLiteral("US") : QStringLiteral("GB");
    // The Spanish forms must be tested before the cut at the hyphen below, which would turn ES-CA
    // into ES. A bare GA passes all these tests and stays GA, while ES-GA becomes GL.
    if (t == QLatin1String("ES-CA") || t.startsWith(QLatin1String("CA")))
        return QStringLiteral("CA");
    if (t == QLatin1String("ES-GL") || t == QLatin1String("ES-GA") || t.startsWith(QLatin1String("GL")))
        return QStringLiteral("GL");
    if (t == QLatin1String("EK") || t == QLatin1String("ES-EK") || t.startsWith(QLatin1String("EU")))
        return QStringLiteral("EU");
    if (t.isEmpty())
        return QStringLiteral("PT");
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    return dash < 0 ? t : t.left(dash);
}

QString foldVariant(const QString& code)
{
    if (code == QLatin1String("US"))
        return QStringLiteral("GB");
    if (code == QLatin1String("BR"))
        return QStringLiteral("PT");
    return code;
}

QString financeLocale(const QString& code)
{
    // PT has no row: like an unknown code, it falls through to pt-PT.
    static const std::pair<const char*, const char*> table[] = {
        {"NL", "nl-NL"}, {"GA", "ga-IE"}, {"SV", "sv-SE"}, {"DA", "da-DK"}, {"FI", "fi-FI"}, {"NB", "nb-NO"},
        {"GB", "en-GB"}, {"US", "en-US"}, {"GL", "gl-ES"}, {"CA", "ca-ES"}, {"EU", "eu-ES"}, {"ES", "es-ES"},
        {"FR", "fr-FR"}, {"DE", "de-DE"}, {"IT", "it-IT"}, {"BR", "pt-BR"}};
    for (const auto& [c, tag] : table)
        if (code == QLatin1String(c))
            return QLatin1String(tag);
    return QStringLiteral("pt-PT");
}

LanguageLocale localeOf(const QString& language)
{
    // The interface locales are the language and country pairs of the print-locale table.
    const QString tag = financeLocale(languageCode(language));
    // en_US becomes the code US, then the tag en-US, and so the pair en and US.
    return {tag.section(QLatin1Char('-'), 0, 0), tag.section(QLatin1Char('-'), 1, 1)};
}
