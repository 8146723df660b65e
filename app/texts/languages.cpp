/*
 * Supplies the language chooser with its entries, built once and then shared by every caller
 * through a constant reference.
 */
#include "texts/languages.h"

const QList<LanguageChoice>& languageChoices()
{
    // Built on the first call, and C++ makes that first call thread-safe. The order is not the
    // column order of the text tables: index 5 is English here but EU there, so pass on the tag,
    // not the index.
    static const QList<LanguageChoice> choices{
        {QStringLiteral("pt-PT"), QStringLiteral("Português")},
        {QStringLiteral("es-ES"), QStringLiteral("Castellano")},
        {QStringLiteral("gl-ES"), QStringLiteral("Galego")},
        {QStringLiteral("eu-ES"), QStringLiteral("Euskara")},
        {QStringLiteral("ca-ES"), QStringLiteral("Català")},
        {QStringLiteral("en-GB"), QStringLiteral("English")},
        {QStringLiteral("fr-FR"), QStringLiteral("Français")},
        {QStringLiteral("de-DE"), QStringLiteral("Deutsch")},
        {QStringLiteral("it-IT"), QStringLiteral("Italiano")},
        {QStringLiteral("nl-NL"), QStringLiteral("Nederlands")},
        {QStringLiteral("ga-IE"), QStringLiteral("Gaeilge")},
        {QStringLiteral("sv-SE"), QStringLiteral("Svenska")},
        {QStringLiteral("da-DK"), QStringLiteral("Dansk")},
        {QStringLiteral("fi-FI"), QStringLiteral("Suomi")},
        {QStringLiteral("nb-NO"), QStringLiteral("Norsk bokmål")},
    };
    return choices;
}
