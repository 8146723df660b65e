#pragma once

#include "texts/text_table.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

// Helpers for the tests of the text tables.
namespace texts_check {

inline QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z]+\\}"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

} // namespace texts_check
