#pragma once

#include "texts/text_table.h"

#include <QLocale>
#include <QString>
#include <span>

// The rows of the finance sections' texts; the value is the row.
enum class FinanceText {
    statement = 0, debt = 1, start = 2, end = 3, address = 4, all = 5, search = 6, date = 7,
    description = 8, debit = 9, credit = 10, balance = 11, due = 12, document = 13, amount = 14,
    outstanding = 15, copy = 16, empty = 17, error = 18, retry = 19, denied = 20, dates = 21,
    demo = 22, back = 23,
};
const texts::Table<FinanceText, 24>& tableOf(FinanceText);

// Texts of the finance sections: the key table (US read as GB, BR as PT), the labels of
// the balance rows, the record-count caption, and the running-balance header.
class FinanceTexts : public texts::TextTable<FinanceText, texts::Fold::Yes> {
public:
    // A text pair per language code (the two balance labels, or a noun for a movement and a
    // document). Some small tables also hold BR and US.
    struct Pair {
        const char* code;
        const char* first;
        const char* second;
    };
    struct Single {
        const char* code;
        const char* text;
    };

    using TextTable::TextTable;

    // Label of a balance row: the opening balance when previous, else the closing balance.
    QString balance(bool previous) const;
    // "12 documentos", "1 movement", "5 tapahtumaa", "Doiciméid: 5".
    QString recordCount(bool debt, int count) const;
    // The plural noun for documents (debt) or movements.
    QString records(bool debt) const;
    // Header of the running-balance column of the outstanding documents.
    QString runningBalance() const;

    QLocale locale() const;
    texts::LanguageLocale localeInfo() const;

    static std::span<const Pair> balanceTable();   // 17 codes; first = opening, second = closing
    static std::span<const Pair> singularTable();  // 15 codes; first = movement, second = document
    static std::span<const Pair> pluralTable();    // 17 codes; first = movements, second = documents
    static std::span<const Single> runningBalanceTable(); // 17 codes
};
