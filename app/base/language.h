#pragma once

#include <QLocale>
#include <QString>

// The interface language as the program reads it everywhere: the service's two-letter
// code of a language text, the folding of the two variants that have no table column of
// their own, the locale of a language and the locale tag that the finance documents
// are printed in. A language text is a table key ("GB"), a tag ("en-GB") or a locale
// name ("pt_PT"); the session's Lingua is one of these.

// The service's two-letter code of a language text: EN.. gives GB (US when it names
// US), Catalan, Galician and Basque are known by their Spanish forms too (ES-CA, ES-GL,
// ES-GA, EK, ES-EK), an empty text gives PT, anything else its part before the first
// hyphen, upper case.
QString languageCode(const QString& text);

// A code with its variant read as the language of its table column: US as GB, BR as
// PT. Every other code stays as it is.
QString foldVariant(const QString& code);

// The locale tag of a service language code, as the finance documents are printed in
// it (Codigo_Lingua): the 16 codes that have one, "pt-PT" for PT and every other code.
QString financeLocale(const QString& code);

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
