#pragma once

#include "base/ordered_map.h"
#include "profile/entity_profile.h"
#include "service/http_client.h"
#include "service/soap_client.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

// Reads the signed-in entity's profile and sends change requests for approval, over the
// general entry point with an envelope of its own. Failures: EntityProfileFailure with a
// code ("loadError", "saveError", "readOnly", "conflict", "invalid", "shared",
// "pending"), or an error of the exchange (TimeoutError, TransportError, FormatError for
// a reply that does not parse).
class EntityProfileService {
public:
    using Factory = std::function<std::shared_ptr<EntityProfileService>(const Session&, std::shared_ptr<HttpClient>)>;
    // How screens obtain their service; tests replace it.
    static Factory factory;
    static Factory defaultFactory();

    // Without a client, the client of the current execution context.
    explicit EntityProfileService(Session session, std::shared_ptr<HttpClient> client = {});
    virtual ~EntityProfileService() = default;

    virtual QCoro::Task<EntityProfile> load();
    virtual QCoro::Task<void> save(ProfileNode profile);
    QCoro::Task<ReplyDocument> request(QString action, std::optional<ProfileNode> profile = std::nullopt);
    // Lets go of the HTTP client; the service is not used afterwards.
    void dispose();
    bool disposed() const { return !m_client; }

    // The inner text (not trimmed) of the first element of the document, in document
    // order, whose local name is `name`; "" when there is none.
    static QString field(const ReplyDocument& doc, const QString& name);
    // The exact request text for an action (and a profile element), stamped `micros`.
    static QString envelope(const QString& session, const QString& action, const std::optional<ProfileNode>& profile,
                            qint64 micros);
    // Every character from U+0080 up written as a decimal character reference.
    static QString asciiReferences(const QString& text);

private:
    Session m_session;
    std::shared_ptr<HttpClient> m_client;
};
