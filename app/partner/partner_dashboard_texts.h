#pragma once

#include "texts/text_table.h"

#include <QString>
#include <QStringView>

// Texts of the partner dashboard. US and BR are not folded: both read the PT column.
class PartnerDashboardTexts {
public:
    explicit PartnerDashboardTexts(QString language);

    QString operator[](QStringView key) const;

    static const texts::Table<18>& table();

private:
    QString m_language;
};
