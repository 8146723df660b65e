/*
 * Opens a test session in one coroutine: it checks the configuration, sends a single login call
 * through a client from the replaceable factory, and checks the reply before building a Session
 * from it. Nothing is sent unless the first check passes, and no partly filled Session is
 * returned, since either failed check throws.
 */
#include "service/test_session.h"

#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "base/errors.h"

namespace TestAccess {

std::function<std::shared_ptr<CustomerSoap>()> soapFactory = [] { return std::make_shared<CustomerSoap>(); };

QCoro::Task<Session> open(QString language)
{
    if (!TestMode::get() || ApiEndpoint::current().toString() != ProgramConfig::get().testEndpoint.toString())
        throw FormatError(QStringLiteral("Test API not selected"));

    // Held in the coroutine's frame, so the client outlives the suspension at co_await.
    std::shared_ptr<CustomerSoap> soapClient = soapFactory();
    Params params;
    params.append(QStringLiteral("Profile"), QStringLiteral("Partner"));
    const ReplyDocument doc = co_await soapClient->call(QStringLiteral("Trans.Test.Login"), params);

    const QString session = CustomerSoap::value(doc, QStringLiteral("Session"));
    const QString level = CustomerSoap::value(doc, QStringLiteral("level"));
    const QString entity = CustomerSoap::value(doc, QStringLiteral("Entity"));
    // The enterprise matches in either case, but the level must be exactly "7", so "07" fails. An
    // entity of "abc" counts as 0 and is refused. The zero session has a GUID's shape, so it needs
    // its own test beside isGuid.
    if (CustomerSoap::value(doc, QStringLiteral("Enterprise")).toLower() != QLatin1String("x") ||
        soap::wholeNumber(entity) <= 0 || level != QLatin1String("7") || session == soap::zeroSession ||
        !soap::isGuid(session))
        throw FormatError(QStringLiteral("Test entity session not confirmed"));

    Session s;
    s.append(QStringLiteral("Sessao"), session);
    s.append(QStringLiteral("User"), CustomerSoap::value(doc, QStringLiteral("user")));
    s.append(QStringLiteral("Name"), CustomerSoap::value(doc, QStringLiteral("Name")));
    s.append(QStringLiteral("Empresa"), QStringLiteral("x"));
    s.append(QStringLiteral("Entity"), entity);
    s.append(QStringLiteral("Server"), CustomerSoap::value(doc, QStringLiteral("Server")));
    s.append(QStringLiteral("Level"), level);
    s.append(QStringLiteral("Country"), CustomerSoap::value(doc, QStringLiteral("Country")));
    s.append(QStringLiteral("Lingua"), language);
    s.append(QStringLiteral("Test"), QStringLiteral("1"));
    s.append(QStringLiteral("Partner"), QStringLiteral("1"));
    co_return s;
}

} // namespace TestAccess
