#pragma once

#include "base/ordered_map.h"

#include <QString>

// The filter by transport number and transport document shared by the transport history
// and the sent requests: `number` (a leading "#" and the spaces after it are ignored)
// must occur in the row's Agenda as written, `document` (any case) in its
// Guia_Transporte. Empty filters pass every row.
bool matchesTransportIdentifiers(const Row& row, const QString& document, const QString& number);

// The same filter prepared once for many rows: the number and the document are
// normalised when it is made, and each row is asked with its Agenda and its
// Guia_Transporte already in lower case.
class TransportIdentifierFilter {
public:
    TransportIdentifierFilter(const QString& document, const QString& number);
    bool passesAll() const { return m_number.isEmpty() && m_document.isEmpty(); }
    bool matches(const QString& agenda, const QString& lowerGuide) const;

private:
    QString m_number;
    QString m_document;
};
