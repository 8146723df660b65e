#pragma once

#include "texts/text_table.h"

// The rows of the partners' labels; the value is the row. The row "new" is new_ here, as
// the word is taken.
enum class PartnerText {
    assigned = 0, new_ = 1, requests = 2, scheduled = 3, country = 4, state = 5, city = 6,
    address = 7, arrival = 8, notes = 9, offer = 10, eligibility = 11,
};
const texts::Table<PartnerText, 12>& tableOf(PartnerText);

// Labels particular to partners. Does not fold: US and BR read PT.
class PartnerTexts : public texts::TextTable<PartnerText, texts::Fold::No> {
public:
    using TextTable::TextTable;
};
