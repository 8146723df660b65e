#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the settings page: 8 rows by position; US read as GB, BR as PT.
class ClientSettingsTexts {
public:
    explicit ClientSettingsTexts(QString language = QStringLiteral("pt-PT"));

    QString operator[](int row) const;

    static const texts::Table<8>& table();

private:
    QString m_language;
};
