#pragma once

#include "texts/text_table.h"

#include <QString>

// The rows of the login page's texts, by their use; the value is the row.
enum class LoginText {
    transport = 0, subtitle = 1, userName = 2, password = 3, showPassword = 4, hidePassword = 5,
    signIn = 6, biometric = 7, biometricReason = 8, biometricFailed = 9, emptyFields = 10,
};
const texts::Table<LoginText, 11>& tableOf(LoginText);

// The texts of the login page: 11 rows (US read as GB, BR as PT) and two single texts,
// `failed` and `test`, which do not fold and fall back to English.
class LoginTexts : public texts::TextTable<LoginText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;

    QString failed() const;
    QString test() const;

    static const texts::Single& failedTable();
    static const texts::Single& testTable();
};
