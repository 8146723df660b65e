/*
 * Fetches the partner's rows from the service and reshapes them for the screens. A call makes its
 * own backend, awaits the reply and then either passes the rows on, fills in missing fields or
 * wraps them in a group. Loaders of plain rows and details let a failure reach the caller as an
 * exception; the two group loaders turn it into a group marked failed that still carries the rows
 * it was given. No state is kept between calls: whatever must survive a failed load comes in as a
 * parameter.
 */
#include "partner/partner_queries.h"

#include "base/clock.h"
#include "base/errors.h"
#include "service/partner_backend.h"

#include <memory>

namespace {

// `key`, else `fallback`, else empty text: only an absent field falls back.
void fillFrom(Row& out, const Row& row, const QString& key, const QString& fallback)
{
    // `out` began as a copy of `row`, so a field that is present, even with an empty value, is
    // already there.
    if (row.contains(key))
        return;
    out.set(key, row.value(fallback));
}

// A group's successful load: its rows, stamped with the local time.
DashboardGroup freshGroup(Rows rows)
{
    // The false clears the mark of an earlier failure: a success needs nothing from the group
    // before it.
    return {std::move(rows), false, Clock::now().toLocalTime()};
}

// A group's failed load: the rows and time it had, marked failed.
DashboardGroup failedGroup(DashboardGroup previous)
{
    previous.failed = true;
    return previous;
}

} // namespace

Row prepareRequestRow(const Row& row)
{
    const QString key = QStringLiteral("Tipo_Carga_Descricao");
    if (row.contains(key))
        return row;
    return row.with(key, row.value(QStringLiteral("Tipo_Carga")));
}

// The session is taken by value, so the coroutine keeps its own copy while it waits, even if the
// caller's is replaced or destroyed.
QCoro::Task<Rows> loadPartnerRequests(Session session)
{
    const auto backend = PartnerBackend::make(session);
    const Rows rows = co_await backend->requests();
    Rows out;
    out.reserve(rows.size());
    for (const Row& row : rows)
        out << prepareRequestRow(row);
    co_return out;
}

QCoro::Task<void> cancelPartnerRequest(Session session, QString number)
{
    const auto backend = PartnerBackend::make(session);
    co_await backend->cancel(number); // fails unless the reply echoes the number
}

Row prepareFreightRow(const Row& row)
{
    Row out = row;
    out.remove(QStringLiteral("Documento_Cliente"));
    // The fills read `row` and write `out`, so none of them sees what another has filled in and
    // their order does not matter. With Origem "Porto" and no Cidade_Origem, the result has both
    // fields set to "Porto".
    fillFrom(out, row, QStringLiteral("Cidade_Origem"), QStringLiteral("Origem"));
    fillFrom(out, row, QStringLiteral("Cidade_Destino"), QStringLiteral("Destino"));
    fillFrom(out, row, QStringLiteral("Tipo_Carga_Descricao"), QStringLiteral("Tipo_Carga"));
    fillFrom(out, row, QStringLiteral("Chave"), QStringLiteral("Matricula"));
    return out;
}

QCoro::Task<Rows> loadPartnerFreight(Session session, QString start, QString end, QString view)
{
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
    const QDate first = QDate::fromString(start, Qt::ISODate);
    const QDate last = QDate::fromString(end, Qt::ISODate);
    Rows rows = co_await backend->agenda(first, last, view);
    for (Row& row : rows)
        row = prepareFreightRow(row);
    co_return rows;
}

QCoro::Task<TransportDetail> preparedFreightDetail(Row prepared)
{
    // Nothing is awaited here; being a coroutine lets callers await it just as they await
    // loadHistoryFreight.
    co_return TransportDetail{std::move(prepared), {}};
}

QCoro::Task<Rows> loadHistoryRows(Session session, QString start, QString end, QString role)
{
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
    Rows rows = co_await backend->history(QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate), role);
    co_return rows;
}

QCoro::Task<TransportDetail> loadHistoryFreight(Session session, QDate start, QDate end, QString role, QString agenda)
{
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
    const Rows found = co_await backend->history(start, end, role, agenda);
    // Comes before first(), which needs a row, and before the second request, so documents are not
    // asked for when the number finds no row or several.
    if (found.size() != 1)
        throw StateError(QStringLiteral("Freight not found"));
    const std::pair<QString, Rows> documents = co_await backend->documents(agenda, role);
    TransportDetail detail{found.first().with(QStringLiteral("Documento_Entidade"), documents.first), documents.second};
    co_return detail;
}

QCoro::Task<QUrl> historyFreightInvoice(Session session, QString agenda, QString role)
{
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
    const QUrl address = co_await backend->invoice(agenda, role);
    co_return address;
}

QCoro::Task<DashboardGroup> loadFreightGroup(Session session, QDate start, QDate end, QString role,
                                             DashboardGroup previous)
{
    try {
        const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
        Rows rows = co_await backend->history(start, end, role);
        co_return freshGroup(std::move(rows));
    } catch (const std::exception&) {
        // `previous` is moved from only here, so it is still whole after a failure at any step of
        // the try block, making the backend included.
        co_return failedGroup(std::move(previous));
    }
}

QCoro::Task<DashboardGroup> loadRequestsGroup(Session session, DashboardGroup previous)
{
    try {
        const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
        Rows rows = co_await backend->requests();
        co_return freshGroup(std::move(rows));
    } catch (const std::exception&) {
        co_return failedGroup(std::move(previous));
    }
}
