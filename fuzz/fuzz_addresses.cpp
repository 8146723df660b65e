// Addresses built from reply values and opened in the browser. The first byte picks the
// reader: even, `attachmentUri` of the rest of the input; odd, `documentPrintUri` of
// eight values, one per line, under Servidor, Relatorio, Empresa, Documento,
// Tipo_Documento, Pais, Sessao and Codigo_Lingua.
// What comes out is always an https address on the allowed host (the attachment file
// server; the print server the reply names) that reads back the same from its text,
// with exactly the path or query it should have, or it is refused.

#include "fuzz_support.h"

#include "base/errors.h"
#include "base/ordered_map.h"
#include "base/program_config.h"
#include "service/client_service.h"
#include "service/finance_service.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {
// The address as the operating system's opener receives it, read back.
QUrl reread(const QUrl& u) { return QUrl(u.toString(QUrl::FullyEncoded), QUrl::StrictMode); }

void checkAttachment(const QString& text)
{
    QUrl u;
    try {
        u = attachmentUri(text);
    } catch (const FormatError&) {
        return;
    }
    static const QRegularExpression path(QStringLiteral("^/File/[0-9a-fA-F-]+_[0-9]+\\.pdf$"));
    for (const QUrl& v : {u, reread(u)}) {
        FUZZ_CHECK(v.isValid(), "valid");
        FUZZ_CHECK(v.scheme() == QLatin1String("https"), "https only");
        FUZZ_CHECK(v.host() == ProgramConfig::get().attachmentHost, "the attachment host only: " + fuzz::show(v.host()));
        FUZZ_CHECK(v.userInfo().isEmpty() && !v.hasQuery() && !v.hasFragment(), "no user, query or fragment");
        FUZZ_CHECK(path.match(v.path(QUrl::FullyEncoded)).hasMatch(), "an attachment path: " + fuzz::show(v.path()));
        FUZZ_CHECK(v.port() == u.port(), "the same port");
    }
}

// Form-style decoding of one query value.
QString formDecoded(QString v)
{
    v.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(v.toLatin1());
}

void checkPrint(fuzz::Fields& fields)
{
    static const char* const keys[] = {"Servidor", "Relatorio", "Empresa", "Documento",
                                       "Tipo_Documento", "Pais", "Sessao", "Codigo_Lingua"};
    OrderedMap values;
    for (const char* k : keys) {
        if (fields.atEnd())
            break;
        values.set(QLatin1String(k), QString::fromUtf8(fields.next()));
    }
    QUrl u;
    try {
        u = documentPrintUri(values);
    } catch (const FormatError& e) {
        FUZZ_CHECK(e.message() == QLatin1String("Invalid HTTPS print server") ||
                       e.message().startsWith(QLatin1String("Incomplete print response: ")),
                   "a known failure: " + fuzz::show(e.message()));
        return;
    }
    QString server = values.value(QStringLiteral("Servidor")).trimmed();
    if (!server.contains(QLatin1String("://")))
        server.prepend(QLatin1String("https://"));
    const QUrl named(server, QUrl::StrictMode);
    const std::pair<const char*, const char*> order[] = {{"s", "Sessao"}, {"e", "Empresa"}, {"t", "Tipo_Documento"},
                                                         {"d", "Documento"}, {"p", "Pais"}, {"c", "Codigo_Lingua"},
                                                         {"r", "Relatorio"}};
    for (const QUrl& v : {u, reread(u)}) {
        FUZZ_CHECK(v.isValid(), "valid");
        FUZZ_CHECK(v.scheme() == QLatin1String("https"), "https only");
        FUZZ_CHECK(!v.host().isEmpty() && v.host() == named.host(), "the named print server only: " + fuzz::show(v.host()));
        FUZZ_CHECK(v.port() == named.port(), "the named port");
        FUZZ_CHECK(v.path(QUrl::FullyEncoded) == named.path(QUrl::FullyEncoded), "the named path");
        FUZZ_CHECK(v.userInfo().isEmpty() && !v.hasFragment(), "no user or fragment");
        const QStringList items = v.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        FUZZ_CHECK(items.size() == 7, "seven query items: " + fuzz::show(v.query(QUrl::FullyEncoded)));
        for (int i = 0; i < 7; ++i) {
            const qsizetype eq = items[i].indexOf(QLatin1Char('='));
            FUZZ_CHECK(eq > 0 && items[i].left(eq) == QLatin1String(order[i].first), "query keys in order");
            FUZZ_CHECK(formDecoded(items[i].mid(eq + 1)) == values.value(QLatin1String(order[i].second)),
                       std::string("the value of ") + order[i].second + " unchanged");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Fields fields(data + 1, size - 1);
    if (data[0] % 2 == 0)
        checkAttachment(QString::fromUtf8(fields.rest()));
    else
        checkPrint(fields);
    return 0;
}
