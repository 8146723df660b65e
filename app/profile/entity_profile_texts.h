#pragma once

#include "texts/text_table.h"

// The rows of the entity profile page's texts; the value is the row. The failure codes of
// the profile service ("loadError", "saveError", "readOnly", "conflict", "invalid",
// "shared", "pending") and "noChanges" are rows too, so every message of the page has a
// text: EntityProfileTexts::keyOf(code) finds the row of a code.
enum class EntityProfileText {
    title = 0, explain = 1, pending = 2, sent = 3, send = 4, loadError = 5, saveError = 6,
    readOnly = 7, shared = 8, empty = 9, invalid = 10, conflict = 11, address = 12, contact = 13,
    name = 14, Morada1 = 15, Numero = 16, Morada2 = 17, Localidade = 18, Codigo_Postal = 19,
    Descricao_Postal = 20, phone = 21, mobile = 22, email = 23, extension = 24, demo = 25,
    noChanges = 26,
};
const texts::Table<EntityProfileText, 27>& tableOf(EntityProfileText);

// Texts of the entity profile page. US and BR are not folded: both read the PT column.
class EntityProfileTexts : public texts::TextTable<EntityProfileText, texts::Fold::No> {
public:
    using TextTable::TextTable;
};
