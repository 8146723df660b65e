#pragma once

#include "texts/text_table.h"

// The rows of the perspective selector of the confirmed history: the selector's label,
// the choice "C" (as customer) and the choice "F" (as supplier); the value is the row.
enum class ConfirmedHistoryRoleText {
    label = 0, customer = 1, supplier = 2,
};
const texts::Table<ConfirmedHistoryRoleText, 3>& tableOf(ConfirmedHistoryRoleText);

// Labels of the perspective selector. US and BR are not folded: both read the PT column.
class ConfirmedHistoryRoleTexts : public texts::TextTable<ConfirmedHistoryRoleText, texts::Fold::No> {
public:
    using TextTable::TextTable;
};
