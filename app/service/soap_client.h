#pragma once

#include "service/http_client.h"
#include "base/ordered_map.h"

#include <QUrl>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace pugi { class xml_document; }

// A parsed reply. Shared and read-only once made.
using ReplyDocument = std::shared_ptr<const pugi::xml_document>;

namespace soap {
inline const QString zeroSession = QStringLiteral("00000000-0000-0000-0000-000000000000");

// XML character-data escaping of the envelopes.
QString escape(const QString& text);
// Microseconds since 1970-01-01T00:00Z, the ComId time stamp. Tests may fix it.
qint64 timestampMicros();
void setTimestampForTests(std::optional<qint64> micros);
// Decodes a reply body by the charset its Content-Type names (ISO-8859-1 when none
// or unknown) and parses it. Throws FormatError(message) when decoding or parsing fails.
ReplyDocument parseReply(const HttpReply& reply, const QString& failureMessage);
// The two headers of every envelope: SOAPAction and Content-Type.
HttpHeaders envelopeHeaders(const QByteArray& soapAction);
// True when the text is an 8-4-4-4-12 hexadecimal GUID.
bool isGuid(const QString& text);
// Whole-number reading used by the sign-in checks: not a number counts as 0.
qint64 wholeNumber(const QString& text);
// The first trimmed inner text, in document order, of an element named `name` (local
// name) that `keep` accepts; nothing when none does. Stops at the first match.
std::optional<QString> firstText(const ReplyDocument& doc, const QString& name,
                                 const std::function<bool(const QString&)>& keep);
} // namespace soap

// The client of the service's general entry point (Mob envelopes) and the owner of
// the two reply readers and the language-code mapping.
class CustomerSoap {
public:
    explicit CustomerSoap(std::shared_ptr<HttpClient> client = {});

    QCoro::Task<ReplyDocument> call(QString action, Params params, QString session = soap::zeroSession);
    QCoro::Task<Session> login(QString loginName, QString password);

    static QString value(const ReplyDocument& doc, const QString& name);
    static Rows rows(const ReplyDocument& doc, const QString& key);
    static QString languageCode(const QString& text);
    static QUrl endpoint();

    // The exact request text of a Mob envelope (exposed for tests and the benchmark).
    static QString envelope(const QString& action, const Params& params, const QString& session, qint64 micros);

private:
    std::shared_ptr<HttpClient> m_client;
};
