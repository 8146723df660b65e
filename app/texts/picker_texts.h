#pragma once

#include "texts/text_table.h"

// The rows of the date picker's own texts: the names of its month arrows and what a
// day's name adds for a screen reader in a period picker; the value is the row.
enum class PickerText { previousMonth = 0, nextMonth = 1, periodStart = 2, periodEnd = 3, inPeriod = 4 };
const texts::Table<PickerText, 5>& tableOf(PickerText);

// The date picker's texts, looked up by the picker's locale ("pt_PT", "en_GB"). Reads US
// as GB and BR as PT.
class PickerTexts : public texts::TextTable<PickerText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;
};
