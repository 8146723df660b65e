#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the login page: 11 rows by position (US read as GB, BR as PT) and two
// single texts, `failed` and `test`, which do not fold and fall back to English.
class LoginTexts {
public:
    explicit LoginTexts(QString language = QStringLiteral("pt-PT"));

    QString operator[](int row) const;
    QString failed() const;
    QString test() const;

    static const texts::Table<11>& table();
    static const texts::Single& failedTable();
    static const texts::Single& testTable();

private:
    QString m_language;
};
