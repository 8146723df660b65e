#pragma once

#include "texts/text_table.h"

#include <QString>
#include <QStringView>

// Texts of the entity profile page. The failure codes of the profile service and
// "noChanges" are keys too, so every message of the page has a text.
// US and BR are not folded: both read the PT column.
class EntityProfileTexts {
public:
    explicit EntityProfileTexts(QString language);

    QString operator[](QStringView key) const;

    static const texts::Table<27>& table();

private:
    QString m_language;
};
