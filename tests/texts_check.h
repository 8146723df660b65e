#pragma once

#include "texts/text_table.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

// Checks shared by the tests of every text table: returns the problems found
// (empty when the table is sound).
namespace texts_check {

inline QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z]+\\}"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

// Every column has every row non-empty, and every placeholder of the PT text of a row
// appears in the same row of every column.
template <std::size_t N>
QStringList problems(const texts::Table<N>& table, const QString& name)
{
    QStringList out;
    for (std::size_t col = 0; col < texts::languageCount; ++col) {
        for (std::size_t row = 0; row < N; ++row) {
            const char* raw = table.columns[col][row];
            const QString where = QStringLiteral("%1 %2 row %3").arg(name, QLatin1String(texts::tableKeys[col])).arg(row);
            if (!raw || QString::fromUtf8(raw).trimmed().isEmpty()) {
                out << where + QStringLiteral(": empty");
                continue;
            }
            const QSet<QString> need = placeholders(QString::fromUtf8(table.columns[0][row]));
            const QSet<QString> have = placeholders(QString::fromUtf8(raw));
            if (!have.contains(need))
                out << where + QStringLiteral(": missing placeholder");
        }
    }
    return out;
}

} // namespace texts_check
