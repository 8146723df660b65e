/*
 * Each exchange with the profile service runs through `request`: it wraps an action in a SOAP
 * envelope, posts it, judges the reply by its HTTP status and its Error elements, and returns the
 * parsed document or throws a failure code. `load` then takes the profile out of that document,
 * while `save` needs only the absence of an exception. The client is the one piece of state that
 * changes, since `dispose` drops it and a later `request` throws.
 */
#include "profile/entity_profile_service.h"

#include "base/clock.h"
#include "base/errors.h"
#include "base/program_config.h"
#include "base/session_view.h"
#include "service/api_endpoint.h"
#include "service/xml_walk.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace {

using xml_walk::localName;
using xml_walk::nextInOrder;

// Joins text and CDATA at every depth, so `<a>1<b>2</b></a>` gives "12". Elements have an empty
// value in pugixml and add nothing themselves; comments are left out.
QString innerText(const pugi::xml_node& element)
{
    std::string out = element.value();
    for (pugi::xml_node c = element.first_child(); c; c = nextInOrder(c, element))
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata || c.type() == pugi::node_element)
            out += c.value();
    return QString::fromStdString(out);
}

// The match is exact, so the caller trims first. A number outside the table gives an empty string,
// which `request` replaces with the general code of its action.
QString failureCode(const QString& error)
{
    static const std::pair<const char*, const char*> codes[] = {
        {"2", "readOnly"}, {"3", "conflict"}, {"4", "invalid"}, {"5", "shared"}, {"7", "pending"},
    };
    for (const auto& [number, code] : codes)
        if (error == QLatin1String(number))
            return QString::fromLatin1(code);
    return {};
}

QString loadError() { return QStringLiteral("loadError"); }
QString saveError() { return QStringLiteral("saveError"); }
QString invalidReplyText() { return QStringLiteral("O serviço não devolveu uma resposta válida."); }
QString readAction() { return QStringLiteral("Trans.Profile.Read"); }
QString saveAction() { return QStringLiteral("Trans.Profile.Save"); }

} // namespace

EntityProfileService::Factory EntityProfileService::defaultFactory()
{
    return [](const Session& session, std::shared_ptr<HttpClient> client) {
        return std::make_shared<EntityProfileService>(session, std::move(client));
    };
}

EntityProfileService::Factory EntityProfileService::factory = EntityProfileService::defaultFactory();

// The context client is picked here, at construction, and not again for each request.
EntityProfileService::EntityProfileService(Session session, std::shared_ptr<HttpClient> client)
    : m_session(std::move(session)), m_client(client ? std::move(client) : HttpClient::contextClient())
{
}

void EntityProfileService::dispose() { m_client.reset(); }

// An empty element and a missing one both give "", so callers cannot tell them apart. The name is
// compared without its namespace prefix.
QString EntityProfileService::field(const ReplyDocument& doc, const QString& name)
{
    if (!doc)
        return {};
    const QByteArray wanted = name.toUtf8();
    const std::string_view w(wanted.constData(), static_cast<size_t>(wanted.size()));
    const pugi::xml_node root = doc->root();
    for (pugi::xml_node n = root.first_child(); n; n = nextInOrder(n, root))
        if (n.type() == pugi::node_element && localName(n.name()) == w)
            return innerText(n);
    return {};
}

// Runs on finished XML: the ASCII markup passes through unchanged, and the new "&" signs are not
// escaped a second time. For example, U+00E9 becomes `&#233;`.
QString EntityProfileService::asciiReferences(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            out += ch;
            continue;
        }
        char32_t cp = ch.unicode();
        // A surrogate pair is one character and needs one reference: D83D DE00 becomes
        // `&#128512;`. The `++i` consumes the second half, which would otherwise be written again
        // as U+FFFD.
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(ch, text.at(++i));
        else if (ch.isSurrogate())
            cp = 0xFFFD; // half a pair is no character
        out += QLatin1String("&#") + QString::number(static_cast<quint32>(cp)) + QLatin1Char(';');
    }
    return out;
}

QString EntityProfileService::envelope(const QString& session, const QString& action,
                                       const std::optional<ProfileNode>& profile, qint64 micros)
{
    const ProgramConfig& cfg = ProgramConfig::get();
    // The empty xmlns takes this element and its children out of the service namespace that Mob
    // declares around them.
    ProfileNode job = ProfileNode::element(QStringLiteral("xml"));
    job.attributes = {{QStringLiteral("xmlns"), QString()},
                      {QStringLiteral("ComId"), QStringLiteral("profile-") + QString::number(micros)}};
    job.add(profileElement(QStringLiteral("Action"), action));
    if (profile)
        job.add(*profile);
    // The job is inserted as markup, so it must not be escaped again below; the session is plain
    // text and is.
    const QString j = asciiReferences(writeProfileXml(job));
    return QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:soap=\"") +
           cfg.envelopeNamespace + QLatin1String("\"><soap:Body><Mob xmlns=\"") + cfg.serviceNamespace +
           QLatin1String("\"><Session>") + soap::escape(session) + QLatin1String("</Session><job>") + j +
           QLatin1String("</job></Mob></soap:Body></soap:Envelope>");
}

QCoro::Task<ReplyDocument> EntityProfileService::request(QString action, std::optional<ProfileNode> profile)
{
    if (!m_client)
        throw StateError(QStringLiteral("disposed"));
    const QString session = SessionView(m_session).sessionId();
    const QUrl url = ApiEndpoint::current();
    const QByteArray body = envelope(session, action, profile, Clock::nowMicros()).toUtf8();
    const HttpHeaders headers = soap::envelopeHeaders(soap::soapAction(soap::Entry::Mob));
    // This copy keeps the client alive while the coroutine is suspended, even if `dispose` resets
    // the member meanwhile.
    std::shared_ptr<HttpClient> client = m_client;
    const HttpReply reply = co_await client->post(url, headers, body);

    const QString otherwise = action.endsWith(QLatin1String("Read")) ? loadError() : saveError();
    if (reply.status != 200)
        throw EntityProfileFailure(otherwise);
    const ReplyDocument doc = soap::parseReply(reply, invalidReplyText());
    if (!field(doc, QStringLiteral("faultstring")).isEmpty())
        throw EntityProfileFailure(saveError());

    // Success needs at least one Error of "0" and no other code. Blank texts and an echo of the
    // session id are skipped, and the first remaining text ends the scan. So "0" followed by "3"
    // fails as "conflict", "9" fails with the general code, and so does a reply without any Error
    // element.
    bool zero = false;
    QString code;
    const pugi::xml_node root = doc->root();
    for (pugi::xml_node n = root.first_child(); n; n = nextInOrder(n, root)) {
        if (n.type() != pugi::node_element || localName(n.name()) != "Error")
            continue;
        const QString text = innerText(n).trimmed();
        if (text == QLatin1String("0"))
            zero = true;
        else if (!text.isEmpty() && text != session) {
            code = text;
            break;
        }
    }
    if (code.isEmpty() && zero)
        co_return doc;
    const QString failure = failureCode(code);
    throw EntityProfileFailure(failure.isEmpty() ? otherwise : failure);
}

QCoro::Task<EntityProfile> EntityProfileService::load()
{
    const ReplyDocument reply = co_await request(readAction());
    // The profile arrives as a document written inside the text of an element, so it is parsed a
    // second time below. The name and the edit flag come from the outer reply.
    const QString text = field(reply, QStringLiteral("Profile"));
    if (text.isEmpty())
        throw EntityProfileFailure(loadError());
    const bool canEdit = profileFlag(field(reply, QStringLiteral("CanEdit")));
    std::optional<EntityProfile> profile = readProfileDocument(text.toUtf8(), field(reply, QStringLiteral("Name")), canEdit);
    if (!profile)
        throw EntityProfileFailure(loadError());
    co_return std::move(*profile);
}

// The reply's content is dropped: returning normally means that the service answered "0".
QCoro::Task<void> EntityProfileService::save(ProfileNode profile)
{
    co_await request(saveAction(), std::move(profile));
}
