#pragma once

#include "service/soap_client.h"

#include <QDate>
#include <functional>
#include <optional>
#include <utility>

// The seven print values of an Invoice or Print reply (Servidor, Relatorio, Empresa,
// Documento, Tipo_Documento, Pais, Sessao), read by name; "" for one that is missing.
OrderedMap printValues(const ReplyDocument& doc);

// The client of the partner entry point (SX envelopes, actions "Trans.Partner." + operation).
class PartnerBackend {
public:
    explicit PartnerBackend(Session session, std::shared_ptr<HttpClient> client = {});

    // Replaceable factory; screens make one instance per action through it.
    using Factory = std::function<std::shared_ptr<PartnerBackend>(const Session&)>;
    static Factory factory;
    static std::shared_ptr<PartnerBackend> make(const Session& session) { return factory(session); }

    virtual ~PartnerBackend() = default;

    virtual QCoro::Task<ReplyDocument> call(QString operation, Params params = {});
    static QCoro::Task<Session> login(QString loginName, QString password, QString languageCode);
    // The checks of a reply to an SX envelope: the parsed document, PartnerAccessDenied,
    // or a FormatError.
    // `parsed`: the reply already parsed (soap::parseReplyAside), else it is parsed here.
    static ReplyDocument checkReply(const HttpReply& reply, ReplyDocument parsed = {});

    virtual QCoro::Task<Rows> requests();
    virtual QCoro::Task<Rows> history(QDate start, QDate end, QString entityType, std::optional<QString> id = std::nullopt);
    virtual QCoro::Task<Rows> agenda(QDate start, QDate end, QString view);
    virtual QCoro::Task<Rows> combos(QString type, std::optional<QString> country = std::nullopt,
                                     std::optional<QString> state = std::nullopt);
    virtual QCoro::Task<QUrl> invoice(QString freight, QString entityType);
    virtual QCoro::Task<std::pair<QString, Rows>> documents(QString freight, QString entityType);
    virtual QCoro::Task<void> cancel(QString request);
    // `fields` are the Save elements after Language, in the order the request form fills them.
    virtual QCoro::Task<QString> save(Params fields);

    const Session& session() const { return m_session; }

private:
    Session m_session;
    std::shared_ptr<HttpClient> m_client;
};
