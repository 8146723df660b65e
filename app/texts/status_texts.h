#pragma once

#include "base/ordered_map.h"
#include "texts/client_texts.h"
#include "texts/text_table.h"

#include <QHash>
#include <QString>
#include <optional>

// The six canonical freight statuses, in their order; the value is the row.
enum class StatusText {
    confirmed = 0, planned = 1, pending = 2, inProgress = 3, completed = 4, cancelled = 5,
};
const texts::Table<StatusText, 6>& tableOf(StatusText);

// The four states of a partner's request.
enum class RequestState { draft, required, registered, rejected };

// The canonical freight statuses in the user's language, and the status label of a reply
// row. Reads US as GB and BR as PT.
class StatusTexts : public texts::TextTable<StatusText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;

    // The label of a row's status: a canonical status or a request state in this
    // language when the description (Estado_Descricao) is recognised, else the
    // description as received; without a description, "cancelled" for a row whose
    // Anulado is set, "completed" for the code (Estado) "F", else the code.
    QString label(const Row& row) const;

    // Normalised label of every row in every column -> status; built once.
    static const QHash<QString, StatusText>& reverseIndex();
    // The status of a normalised description (known names first, then the reverse index).
    static std::optional<StatusText> statusKey(const QString& normalised);
    // The request state of a normalised description.
    static std::optional<RequestState> requestStateKey(const QString& normalised);
};

// Trimmed, lower case, and the twelve accented letters á à ã â é ê í ó õ ô ú ç folded
// to their base letters (no others).
QString normaliseStatus(const QString& text);

// The state of a request row.
RequestState requestState(const Row& row);
// The ClientTexts row that labels a request state (draft, required, registered, rejected).
ClientText textOf(RequestState state);
