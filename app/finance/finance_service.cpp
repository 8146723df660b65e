/*
 * Sends one session's finance requests to the back office and turns the replies into rows or a
 * print address. Reading, listing addresses and printing each check the session's level first,
 * then go through call(), which adds the "Finance." prefix, and unpack the reply with the soap
 * helpers before returning. The statement and the debt share one path and differ in the operation
 * name and in how accountRows treats the rows.
 */
#include "finance/finance_service.h"

#include "base/language.h"
#include "base/session_view.h"
#include "finance/current_account_rows.h"
#include "service/finance_service.h"
#include "service/partner_backend.h"

namespace {
const QString kLanguage = QStringLiteral("Language");
const QString kDocument = QStringLiteral("Documento");
} // namespace

FinanceService::FinanceService(Session session) : m_session(std::move(session)) {}

bool FinanceService::allowed() const
{
    return SessionView(m_session).level() == QLatin1String("7");
}

QString FinanceService::languageCode() const
{
    return SessionView(m_session).languageCode();
}

void FinanceService::requireAllowed() const
{
    if (!allowed())
        throw StateError(QStringLiteral("FINANCE_ACCESS_DENIED"));
}

QCoro::Task<ReplyDocument> FinanceService::call(QString operation, Params parameters)
{
    // The local shared_ptr lives in the coroutine frame and so keeps the backend alive while the
    // reply is awaited.
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(m_session);
    co_return co_await backend->call(QStringLiteral("Finance.") + operation, std::move(parameters));
}

QCoro::Task<Rows> FinanceService::read(QString address, bool debt, QString end, QString start)
{
    requireAllowed();
    const QString language = languageCode();
    Params parameters;
    parameters.append(kLanguage, language);
    parameters.append(QStringLiteral("Data_Inicio"), start);
    parameters.append(QStringLiteral("Data_Fim"), end);
    parameters.append(QStringLiteral("Morada"), address);
    const ReplyDocument doc =
        co_await call(debt ? QStringLiteral("Debt") : QStringLiteral("Statement"), std::move(parameters));
    // A long account is read and summed beside the interface, as its reply was parsed.
    Rows out;
    // The references stay valid because out, doc and language live in this coroutine's frame,
    // which is suspended at the co_await below.
    std::function<void()> read = [&out, &doc, &language, debt] { out = accountRows(doc, debt, language); };
    co_await soap::readAside(doc, std::move(read));
    co_return out;
}

Rows FinanceService::accountRows(const ReplyDocument& doc, bool debt, const QString& language)
{
    const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Empresa"));
    // The order matters: debtRunningRows works on the rows that debtBalanceRows returns.
    if (debt)
        return debtRunningRows(debtBalanceRows(rows, language));
    return currentAccountRows(rows);
}

QCoro::Task<Rows> FinanceService::addresses()
{
    requireAllowed();
    Params parameters;
    parameters.append(kLanguage, languageCode());
    const ReplyDocument doc = co_await call(QStringLiteral("Addresses"), std::move(parameters));
    co_return co_await soap::rowsAside(doc, QStringLiteral("Codigo_Morada"));
}

QCoro::Task<QUrl> FinanceService::printDocument(Row row)
{
    // Both refusals raise the same error, so a caller can't tell a wrong level from a row without
    // a printable copy.
    if (!allowed() || !financeDocumentCanPrint(row))
        throw StateError(QStringLiteral("FINANCE_ACCESS_DENIED"));
    const QString language = languageCode();
    Params parameters;
    parameters.append(kLanguage, language);
    parameters.append(kDocument, row.value(kDocument));
    const ReplyDocument doc = co_await call(QStringLiteral("Print"), std::move(parameters));
    OrderedMap values;
    std::function<void()> read = [&values, &doc] { values = printValues(doc); };
    co_await soap::readAside(doc, std::move(read));
    // The lambda assigns the whole map, so an entry added before the co_await would be
    // overwritten.
    values.append(QStringLiteral("Codigo_Lingua"), financeLocale(language));
    co_return documentPrintUri(values);
}
