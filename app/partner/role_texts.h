#pragma once

#include "texts/text_table.h"

#include <QString>

// Labels of the perspective selector of the confirmed history, by row:
// 0 the selector's label, 1 the choice "C" (as customer), 2 the choice "F" (as supplier).
// US and BR are not folded: both read the PT column.
class ConfirmedHistoryRoleTexts {
public:
    explicit ConfirmedHistoryRoleTexts(QString language);

    QString operator[](int row) const;

    static const texts::Table<3>& table();

private:
    QString m_language;
};
