/*
 * Carries out the partner operations as SOAP calls and turns the replies into rows, addresses or
 * confirmations. An operation gathers its parameters and awaits `call`, which wraps them with the
 * session, posts them and lets `checkReply` refuse a bad reply; the operation then reads its
 * values from the checked document. `login` comes before the rest: it opens a general session, has
 * the service confirm partner access, and returns the marked session that a backend is built with.
 */
#include "service/partner_backend.h"

#include "service/api_endpoint.h"
#include "base/clock.h"
#include "service/client_service.h"
#include "base/errors.h"
#include "base/language.h"
#include "base/program_config.h"
#include "base/session_view.h"
#include "service/finance_service.h"

#include <pugixml.hpp>

// Assignable, so another backend can be put in its place; this default gives the backend no client
// of its own, which leaves the choice to the constructor.
PartnerBackend::Factory PartnerBackend::factory = [](const Session& session) {
    return std::make_shared<PartnerBackend>(session);
};

namespace {
const QString notConfirmed = QStringLiteral("Partner operation not confirmed");
QString invalidReplyText() { return QStringLiteral("The service did not return a valid reply."); }

// The operations call this inside their coroutine bodies, before a request goes out: a type other
// than C or F sends nothing, and the InvalidArgument reaches the caller when the task is awaited.
void requireEntityType(const QString& type)
{
    if (type != QLatin1String("C") && type != QLatin1String("F"))
        throw InvalidArgument(QStringLiteral("Invalid entity type: %1").arg(type));
}
} // namespace

OrderedMap printValues(const ReplyDocument& doc)
{
    // Collects the values without judging them; `documentPrintUri` does the refusing.
    // Codigo_Lingua is not read from the reply: `invoice` adds it.
    OrderedMap values;
    for (const char* key : {"Servidor", "Relatorio", "Empresa", "Documento", "Tipo_Documento", "Pais", "Sessao"})
        values.append(QLatin1String(key), CustomerSoap::value(doc, QLatin1String(key)));
    return values;
}

// A null client means the one of the current execution context, chosen once here and kept for all
// calls of this backend.
PartnerBackend::PartnerBackend(Session session, std::shared_ptr<HttpClient> client)
    : m_session(std::move(session)), m_client(client ? std::move(client) : HttpClient::contextClient())
{
}

QCoro::Task<ReplyDocument> PartnerBackend::call(QString operation, Params params)
{
    Params all;
    all.append(QStringLiteral("Language"), SessionView(m_session).languageCode());
    for (const auto& [key, value] : params.entries())
        all.set(key, value);

    // Read anew for each call, so a changed endpoint applies from the next call on, even for a
    // backend that already exists.
    const QUrl url = ApiEndpoint::current();
    const QString text = soap::envelope(soap::Entry::SX, SessionView(m_session).sessionId(),
                                        QLatin1String("Trans.Partner.") + operation, all, Clock::nowMicros());
    // The coroutine holds its own share of the client, which therefore lives until the post has
    // ended even if the backend goes meanwhile.
    std::shared_ptr<HttpClient> client = m_client;
    // An HTTP error status comes back as a reply and is judged in `checkReply`; timeouts and
    // transport failures pass through to the caller as exceptions.
    const HttpReply reply = co_await client->post(
        url, soap::envelopeHeaders(soap::soapAction(soap::Entry::SX)), text.toUtf8());
    // The checks walk the whole document: with a large reply they run beside its parse.
    std::function<void(const ReplyDocument&)> check = [&reply](const ReplyDocument& doc) { checkReply(reply, doc); };
    co_return co_await soap::parseReplyAside(reply, invalidReplyText(), std::move(check));
}

ReplyDocument PartnerBackend::checkReply(const HttpReply& reply, ReplyDocument parsed)
{
    // A document that is already parsed is used as it is; an empty one makes the reply be parsed
    // here.
    const ReplyDocument doc = parsed ? std::move(parsed) : soap::parseReply(reply, invalidReplyText());
    if (!soap::isEnvelope(doc, ProgramConfig::get().envelopeNamespace))
        throw FormatError(invalidReplyText());
    // The invalid-session fault must be tested before the general one: it also leaves `fault`
    // non-empty, so in the other order it would end as "not confirmed" and callers could not tell
    // that partner access was denied. It is recognised whatever the HTTP status.
    const QString fault = CustomerSoap::value(doc, QStringLiteral("faultstring"));
    if (fault.contains(QLatin1String("Sessao_Parceiro_Invalida")))
        throw PartnerAccessDenied();
    const QString error = CustomerSoap::value(doc, QStringLiteral("Error"));
    if (reply.status != 200 || !fault.isEmpty())
        throw FormatError(notConfirmed);
    // An empty Error or "0" means success; a reply with status 200 and Error "7" is still refused.
    if (!error.isEmpty() && error != QLatin1String("0"))
        throw FormatError(notConfirmed);
    return doc;
}

QCoro::Task<Session> PartnerBackend::login(QString loginName, QString password, QString languageCode)
{
    CustomerSoap soapClient;
    // A failure here ends the sign-in before any partner operation is sent.
    const Session general = co_await soapClient.login(loginName, password);
    // The language is set on the session before the Check call, so that call is already made with
    // the chosen one.
    PartnerBackend backend(general.with(QStringLiteral("Lingua"), languageCode));
    const ReplyDocument doc = co_await backend.call(QStringLiteral("Check"));
    QString partner;
    std::function<void()> read = [&partner, &doc] { partner = CustomerSoap::value(doc, QStringLiteral("Partner")); };
    co_await soap::readAside(doc, std::move(read));
    // A reply that passed `checkReply` is not enough: access counts as confirmed only when Partner
    // is exactly "1".
    if (partner != QLatin1String("1"))
        throw FormatError(QStringLiteral("Partner access not confirmed"));
    // The Partner mark is set only now, after the confirmation, so no session carrying it leaves
    // this method unconfirmed.
    Session result = general;
    result.set(QStringLiteral("Partner"), QStringLiteral("1"));
    result.set(QStringLiteral("Lingua"), languageCode);
    co_return result;
}

QCoro::Task<Rows> PartnerBackend::requests()
{
    const ReplyDocument doc = co_await call(QStringLiteral("Requests"));
    co_return co_await soap::rowsAside(doc, QStringLiteral("Pedido"));
}

QCoro::Task<Rows> PartnerBackend::history(QDate start, QDate end, QString entityType, std::optional<QString> id)
{
    requireEntityType(entityType);
    Params p;
    p.append(QStringLiteral("Data_Inicio"), isoDate(start));
    p.append(QStringLiteral("Data_Fim"), isoDate(end));
    p.append(QStringLiteral("Tipo_Entidade"), entityType);
    // Without an id the parameter is left out altogether, not sent as an empty text.
    if (id)
        p.append(QStringLiteral("Agenda"), *id);
    const ReplyDocument doc = co_await call(QStringLiteral("History"), p);
    co_return co_await soap::rowsAside(doc, QStringLiteral("Agenda"));
}

QCoro::Task<Rows> PartnerBackend::agenda(QDate start, QDate end, QString view)
{
    Params p;
    p.append(QStringLiteral("Data_Inicio"), isoDate(start));
    p.append(QStringLiteral("Data_Fim"), isoDate(end));
    p.append(QStringLiteral("Vista"), view);
    const ReplyDocument doc = co_await call(QStringLiteral("Agenda"), p);
    co_return co_await soap::rowsAside(doc, QStringLiteral("Agenda"));
}

QCoro::Task<Rows> PartnerBackend::combos(QString type, std::optional<QString> country, std::optional<QString> state)
{
    Params p;
    p.append(QStringLiteral("Tipo"), type);
    // The two filters are independent: a state can be sent without a country.
    if (country)
        p.append(QStringLiteral("Pais"), *country);
    if (state)
        p.append(QStringLiteral("Estado"), *state);
    const ReplyDocument doc = co_await call(QStringLiteral("Combos"), p);
    co_return co_await soap::rowsAside(doc, QStringLiteral("Codigo"));
}

QCoro::Task<QUrl> PartnerBackend::invoice(QString freight, QString entityType)
{
    requireEntityType(entityType);
    Params p;
    p.append(QStringLiteral("Agenda"), freight);
    p.append(QStringLiteral("Tipo_Entidade"), entityType);
    const ReplyDocument doc = co_await call(QStringLiteral("Invoice"), p);
    OrderedMap values;
    // The lambda writes into a local of this coroutine, which stays alive in its frame during the
    // await; `values` may be used only after that await.
    std::function<void()> read = [&values, &doc] { values = printValues(doc); };
    co_await soap::readAside(doc, std::move(read));
    // The language comes from the session, in the form `financeLocale` gives, and must be added
    // before the address is built, or its "c" part would be empty.
    values.append(QStringLiteral("Codigo_Lingua"), financeLocale(SessionView(m_session).languageCode()));
    co_return documentPrintUri(values);
}

QCoro::Task<std::pair<QString, Rows>> PartnerBackend::documents(QString freight, QString entityType)
{
    requireEntityType(entityType);
    Params p;
    p.append(QStringLiteral("Agenda"), freight);
    p.append(QStringLiteral("Tipo_Entidade"), entityType);
    const ReplyDocument doc = co_await call(QStringLiteral("Documents"), p);
    std::pair<QString, Rows> out;
    // Both parts are taken in one pass over the document: the entity's document value first, the
    // file rows second.
    std::function<void()> read = [&out, &doc] {
        out = {CustomerSoap::value(doc, QStringLiteral("Documento_Entidade")),
               CustomerSoap::rows(doc, QStringLiteral("Ficheiro"))};
    };
    co_await soap::readAside(doc, std::move(read));
    co_return out;
}

QCoro::Task<void> PartnerBackend::cancel(QString request)
{
    Params p;
    p.append(QStringLiteral("Pedido"), request);
    const ReplyDocument doc = co_await call(QStringLiteral("Cancel"), p);
    QString confirmed;
    std::function<void()> read = [&confirmed, &doc] { confirmed = CustomerSoap::value(doc, QStringLiteral("Pedido")); };
    co_await soap::readAside(doc, std::move(read));
    // The service must echo the request number, and the texts are compared as they stand: for
    // request "12", an answer of "012" or an empty one counts as not cancelled.
    if (confirmed != request)
        throw FormatError(QStringLiteral("Cancellation not confirmed"));
}

QCoro::Task<QString> PartnerBackend::save(Params fields)
{
    const ReplyDocument doc = co_await call(QStringLiteral("Save"), fields);
    QString number;
    std::function<void()> read = [&number, &doc] { number = CustomerSoap::value(doc, QStringLiteral("Pedido")); };
    co_await soap::readAside(doc, std::move(read));
    // The number must be positive, so "0" is refused; an accepted one is returned as the service
    // wrote it, not reformatted.
    if (soap::wholeNumber(number) <= 0)
        throw FormatError(QStringLiteral("Request not confirmed"));
    co_return number;
}
