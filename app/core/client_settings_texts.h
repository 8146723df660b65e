#pragma once

#include "texts/text_table.h"

// The rows of the settings page's texts, by their use; the value is the row.
enum class ClientSettingsText {
    save = 0, language = 1, biometricTitle = 2, biometricSubtitle = 3, automaticTitle = 4,
    automaticSubtitle = 5, updatesTitle = 6, updatesSubtitle = 7,
};
const texts::Table<ClientSettingsText, 8>& tableOf(ClientSettingsText);

// The texts of the settings page; US read as GB, BR as PT.
class ClientSettingsTexts : public texts::TextTable<ClientSettingsText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;
};
