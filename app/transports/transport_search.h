#pragma once

#include "base/ordered_map.h"

#include <QString>

// The filter by transport number and transport document shared by the transport history
// and the sent requests: `number` (a leading "#" and the spaces after it are ignored)
// must occur in the row's Agenda as written, `document` (any case) in its
// Guia_Transporte. Empty filters pass every row.
bool matchesTransportIdentifiers(const Row& row, const QString& document, const QString& number);
