#pragma once

#include "texts/text_table.h"

#include <QLocale>
#include <QString>

// The rows of the request vocabulary; the value is the row. `readError` and `back` name
// the agreed prices and belong to the request form; the other screens that read from the
// service or lead back use the neutral `loadError` ("Unable to load the data. Please try
// again.") and `goBack` ("Back").
enum class RequestText {
    title = 0, newTransport = 1, combinedPrices = 2, agreedPrice = 3, origin = 4, destination = 5,
    cargo = 6, price = 7, name = 8, phone = 9, quantity = 10, freights = 11, guide = 12,
    transport = 13, date = 14, cancel = 15, confirm = 16, confirmRequest = 17, confirmation = 18,
    draft = 19, back = 20, positive = 21, integer = 22, unconfirmed = 23, demo = 24, required = 25,
    saved = 26, timeout = 27, error = 28, terms = 29, retry = 30, empty = 31, noResults = 32,
    clear = 33, search = 34, searchHint = 35, all = 36, exceptional = 37, exceptionalInfo = 38,
    choose = 39, count = 40, refresh = 41, confirmed = 42, dateError = 43, readError = 44,
    loadError = 45, goBack = 46,
};
const texts::Table<RequestText, 47>& tableOf(RequestText);

// The vocabulary of transport requests and freight lists. Reads US as GB and BR as PT;
// any other code without a column gives the PT texts.
class RequestTexts : public texts::TextTable<RequestText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;

    // The language text normalised by languageCode, not folded (US, BR stay).
    QString code() const;
    // The locale of the language (its language and country, "pt_PT" and "pt-PT" forms).
    texts::LanguageLocale localeInfo() const;
    QLocale locale() const;
    // The text of `key` with every "{id}" replaced by `id`.
    QString withId(RequestText key, const QString& id) const;
};
