#pragma once

#include "texts/text_table.h"

// The rows of the question asked before a screen with unsaved edits is left: the
// question and its two answers; the value is the row.
enum class EditGuardText { question = 0, discard = 1, keepEditing = 2 };
const texts::Table<EditGuardText, 3>& tableOf(EditGuardText);

// The unsaved-edits question's texts, looked up by the screen's language ("PT", "pt_PT").
// Reads US as GB and BR as PT.
class EditGuardTexts : public texts::TextTable<EditGuardText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;
};
