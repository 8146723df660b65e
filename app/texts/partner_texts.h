#pragma once

#include "texts/text_table.h"

#include <QString>
#include <QStringView>

// Labels particular to partners, 12 texts by key. Does not fold: US and BR read PT.
class PartnerTexts {
public:
    explicit PartnerTexts(QString language = QStringLiteral("PT"));

    QString operator[](QStringView key) const;

    const QString& language() const { return m_language; }

    static const texts::Table<12>& table();

private:
    QString m_language;
};
