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

// The two entry points of the service. Their envelopes differ only in the entry's name,
// the ComId prefix and where the line feeds stand.
enum class Entry { Mob, SX };

// XML character-data escaping of the envelopes.
QString escape(const QString& text);
// The exact request text of an envelope: session, action and parameters escaped, the
// ComId stamped with `micros`.
QString envelope(Entry entry, const QString& session, const QString& action, const Params& params, qint64 micros);
// The SOAPAction of an entry: the service namespace followed by the entry's name.
QByteArray soapAction(Entry entry);
// Decodes a reply body by the charset its Content-Type names (ISO-8859-1 when none
// or unknown) and parses it as XML. Throws FormatError(message) when decoding fails,
// when the bytes are not a well-formed XML document, or when it holds no element.
ReplyDocument parseReply(const HttpReply& reply, const QString& failureMessage);
// parseReply, then `check` over the document (the checks of the entry point, which
// throw), on a worker thread when the body is large, so that the interface keeps
// answering while a big reply is decoded, parsed and walked; at once for the usual small
// one. The document, or the failure, is handed back on the calling thread.
QCoro::Task<ReplyDocument> parseReplyAside(HttpReply reply, QString failureMessage,
                                           std::function<void(const ReplyDocument&)> check = {});
// Bodies of at least this many bytes are parsed and read on a worker thread.
inline constexpr qsizetype parseAsideFrom = 256 * 1024;
// The size of the text a document was parsed from; 0 for one that parseReply did not make.
qsizetype documentBytes(const ReplyDocument& doc);
// Runs `read` (a reading of `doc` with value and rows) on a worker thread when the
// document is large, at once otherwise; its failure passes to the caller. Whatever
// `read` writes is the caller's to look at once this completes.
QCoro::Task<void> readAside(ReplyDocument doc, std::function<void()> read);
// CustomerSoap::rows through readAside.
QCoro::Task<Rows> rowsAside(ReplyDocument doc, QString key);
// True when the document's root element is a SOAP 1.1 Envelope in the namespace
// `envelopeNamespace` that holds a Body in the same namespace. Anything else (a proxy's
// HTML page, some other XML) is no reply of the service.
bool isEnvelope(const ReplyDocument& doc, const QString& envelopeNamespace);
// The two headers of every envelope: SOAPAction and Content-Type.
HttpHeaders envelopeHeaders(const QByteArray& soapAction);
// True when the text is an 8-4-4-4-12 hexadecimal GUID.
bool isGuid(const QString& text);
// Whole-number reading used by the sign-in checks: not a number counts as 0.
qint64 wholeNumber(const QString& text);
// The trimmed inner text of the first element named `name` (local name), in document
// order, whose trimmed inner text is neither empty nor one of `ignored`; nothing when
// there is none. One pass over the document, however the elements nest.
std::optional<QString> firstTextExcept(const ReplyDocument& doc, const QString& name, const QStringList& ignored);
} // namespace soap

// The client of the service's general entry point (Mob envelopes) and the owner of
// the two reply readers (the language-code mapping is languageCode, base/language.h).
class CustomerSoap {
public:
    explicit CustomerSoap(std::shared_ptr<HttpClient> client = {});

    QCoro::Task<ReplyDocument> call(QString action, Params params, QString session = soap::zeroSession);
    QCoro::Task<Session> login(QString loginName, QString password);
    // The checks of a reply to a Mob envelope sent with `session`: the parsed document,
    // or a GeneralError with the message the caller shows.
    // `parsed`: the reply already parsed (parseReplyAside), else it is parsed here.
    static ReplyDocument checkReply(const HttpReply& reply, const QString& session, ReplyDocument parsed = {});

    // The session that a sign-in reply gives for `loginName`; GeneralError when it gives none.
    static Session sessionOf(const ReplyDocument& doc, const QString& loginName);

    static QString value(const ReplyDocument& doc, const QString& name);
    static Rows rows(const ReplyDocument& doc, const QString& key);
    static QUrl endpoint();

private:
    std::shared_ptr<HttpClient> m_client;
};
