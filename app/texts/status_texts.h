#pragma once

#include "base/ordered_map.h"
#include "texts/text_table.h"

#include <QHash>
#include <QString>
#include <QStringView>

// The six canonical freight statuses (confirmed, planned, pending, inProgress, completed,
// cancelled) in the user's language, and the status label of a reply row. Reads US as GB
// and BR as PT.
class StatusTexts {
public:
    explicit StatusTexts(QString language = QStringLiteral("PT"));

    QString operator[](QStringView key) const;
    // The label of a row's status: a canonical status or a request state in this
    // language when the description (Estado_Descricao) is recognised, else the
    // description as received, else Estado.
    QString label(const Row& row) const;

    const QString& language() const { return m_language; }

    static const texts::Table<6>& table();
    // Normalised label of every row in every column -> status key; built once.
    static const QHash<QString, QString>& reverseIndex();
    // The status key of a normalised description (known names first, then the
    // reverse index), or an empty text.
    static QString statusKey(const QString& normalised);
    // The request state key of a normalised description, or an empty text.
    static QString requestStateKey(const QString& normalised);

private:
    QString m_language;
};

// Trimmed, lower case, and the twelve accented letters á à ã â é ê í ó õ ô ú ç folded
// to their base letters (no others).
QString normaliseStatus(const QString& text);

// The state of a request row: "rejected", "registered", "draft" or "required".
QString requestState(const Row& row);
