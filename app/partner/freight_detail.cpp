/*
 * Pushes a detail page whose two callbacks hold copies of the freight's values and receive the
 * session as an argument on each call.
 */
#include "partner/freight_detail.h"

#include "partner/partner_queries.h"
#include "transports/transport_detail_page.h"
#include "ui/page_stack.h"

void openHistoryFreight(PageStack* stack, const Session& session, QDate start, QDate end, const QString& role,
                        const Row& row)
{
    if (!stack)
        return;
    // Copied out so that the callbacks do not depend on the row after this returns.
    const QString agenda = row.value(QStringLiteral("Agenda"));
    stack->push(new TransportDetailPage(
        session, agenda,
        [start, end, role, agenda](Session current) { return loadHistoryFreight(current, start, end, role, agenda); },
        QStringLiteral("Documento_Entidade"),
        [agenda, role](Session current) { return historyFreightInvoice(current, agenda, role); }));
}
