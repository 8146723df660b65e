/*
 * Tests a row against a transport number and a transport document, both as substrings and both
 * required. Normalising happens in the constructor, so one filter can serve many rows without
 * repeating it.
 */
#include "transports/transport_search.h"

namespace {

// `number` trimmed, without a leading "#" and the white space after it.
QString bareNumber(const QString& number)
{
    QString n = number.trimmed();
    if (n.startsWith(QLatin1Char('#'))) {
        // With "#  45" the loop stops at 3 and leaves "45"; a lone "#" leaves nothing, which
        // counts as no number filter.
        qsizetype i = 1;
        while (i < n.size() && n.at(i).isSpace())
            ++i;
        n.remove(0, i);
    }
    return n;
}

} // namespace

TransportIdentifierFilter::TransportIdentifierFilter(const QString& document, const QString& number)
    : m_number(bareNumber(number)), m_document(document.trimmed().toLower())
{
}

bool TransportIdentifierFilter::matches(const QString& agenda, const QString& lowerGuide) const
{
    if (!m_number.isEmpty() && !agenda.contains(m_number))
        return false;
    return m_document.isEmpty() || lowerGuide.contains(m_document);
}

bool matchesTransportIdentifiers(const Row& row, const QString& document, const QString& number)
{
    const TransportIdentifierFilter filter(document, number);
    if (filter.passesAll())
        return true;
    return filter.matches(row.value(QStringLiteral("Agenda")), row.value(QStringLiteral("Guia_Transporte")).toLower());
}
