#include "transports/transport_search.h"

namespace {

// `number` trimmed, without a leading "#" and the white space after it.
QString bareNumber(const QString& number)
{
    QString n = number.trimmed();
    if (n.startsWith(QLatin1Char('#'))) {
        qsizetype i = 1;
        while (i < n.size() && n.at(i).isSpace())
            ++i;
        n.remove(0, i);
    }
    return n;
}

} // namespace

bool matchesTransportIdentifiers(const Row& row, const QString& document, const QString& number)
{
    const QString n = bareNumber(number);
    const QString d = document.trimmed().toLower();
    if (!n.isEmpty() && !row.value(QStringLiteral("Agenda")).contains(n))
        return false;
    if (d.isEmpty())
        return true;
    return row.value(QStringLiteral("Guia_Transporte")).toLower().contains(d);
}
