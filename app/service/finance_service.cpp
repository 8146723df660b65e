/*
 * Builds the address of a printable document from the print values, without fetching anything.
 * `documentPrintUri` first refuses missing values, then checks the server text as an https
 * address, and last adds a query whose values pass through `formEncode`.
 */
#include "service/finance_service.h"

#include "base/errors.h"

#include <QUrlQuery>

namespace {
// Form-style query component: UTF-8 percent-encoding, a space written as "+".
QString formEncode(const QString& value)
{
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    for (const char ch : utf8) {
        // Where char is signed, a byte above 127 would be negative without this cast and its
        // hexadecimal form wrong. "a ç" gives a+%C3%A7; a tab, a single hexadecimal digit, is
        // padded to %09.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return QString::fromLatin1(out);
}
} // namespace

QUrl documentPrintUri(const OrderedMap& values)
{
    // Servidor and Codigo_Lingua are not in this list: an empty server fails the host check below,
    // and an empty language goes out as a bare "c=".
    for (const char* key : {"Relatorio", "Empresa", "Documento", "Tipo_Documento", "Pais", "Sessao"})
        if (values.value(QLatin1String(key)).trimmed().isEmpty())
            throw FormatError(QStringLiteral("Incomplete print response: ") + QLatin1String(key));

    QString server = values.value(QStringLiteral("Servidor")).trimmed();
    // A bare host gets https; a text that names another scheme keeps it and is refused below.
    if (!server.contains(QLatin1String("://")))
        server.prepend(QLatin1String("https://"));
    QUrl url(server, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        throw FormatError(QStringLiteral("Invalid HTTPS print server"));

    const std::pair<const char*, const char*> order[] = {{"s", "Sessao"},         {"e", "Empresa"},
                                                         {"t", "Tipo_Documento"}, {"d", "Documento"},
                                                         {"p", "Pais"},           {"c", "Codigo_Lingua"},
                                                         {"r", "Relatorio"}};
    QString query;
    for (const auto& [q, key] : order) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += QLatin1String(q) + QLatin1Char('=') + formEncode(values.value(QLatin1String(key)));
    }
    url.setQuery(query, QUrl::StrictMode);
    return url;
}
