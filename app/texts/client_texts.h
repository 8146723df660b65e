#pragma once

#include "texts/request_texts.h"
#include "texts/text_table.h"

#include <QString>
#include <QStringView>

// Menu entries and labels of the client area, 53 texts by key. Reads US as GB and BR as PT.
class ClientTexts {
public:
    explicit ClientTexts(QString language = QStringLiteral("PT"));

    QString operator[](QStringView key) const;
    // The request vocabulary in the same language.
    RequestTexts request() const { return RequestTexts(m_language); }

    const QString& language() const { return m_language; }

    static const texts::Table<53>& table();

private:
    QString m_language;
};
