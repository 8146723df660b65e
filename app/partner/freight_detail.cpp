#include "partner/freight_detail.h"

#include "base/errors.h"
#include "service/partner_backend.h"
#include "ui/page_stack.h"

QCoro::Task<TransportDetail> loadHistoryFreight(Session session, QDate start, QDate end, QString role, QString agenda)
{
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
    const Rows found = co_await backend->history(start, end, role, agenda);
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

QCoro::Task<Rows> loadHistoryRows(Session session, QString start, QString end, QString role)
{
    const std::shared_ptr<PartnerBackend> backend = PartnerBackend::make(session);
    Rows rows = co_await backend->history(QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate), role);
    co_return rows;
}

void openHistoryFreight(PageStack* stack, const Session& session, QDate start, QDate end, const QString& role,
                        const Row& row)
{
    if (!stack)
        return;
    const QString agenda = row.value(QStringLiteral("Agenda"));
    stack->push(new TransportDetailPage(
        session, agenda,
        [start, end, role, agenda](Session current) { return loadHistoryFreight(current, start, end, role, agenda); },
        QStringLiteral("Documento_Entidade"),
        [agenda, role](Session current) { return historyFreightInvoice(current, agenda, role); }));
}
