#pragma once

#include "base/ordered_map.h"

#include <QDate>
#include <QUrl>
#include <optional>

// The date form sent to the service: YYYY-MM-DD.
QString isoDate(const QDate& date);
// True when the text, trimmed and in lower case, is "1" or "true".
bool flag(const std::optional<QString>& text);
// Whether a request row is still a draft.
bool isDraft(const Row& row);
// Whether a request was cancelled or voided (Anulado or Cancelado set): it has left the
// lists and the counts, whatever its other flags say.
bool isCancelledRequest(const Row& row);
// Validates a freight attachment address; FormatError "Invalid freight attachment".
QUrl attachmentUri(const QString& text);
