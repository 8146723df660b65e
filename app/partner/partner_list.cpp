#include "partner/partner_list.h"

#include "base/clock.h"
#include "partner/partner_queries.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"

#include <QDateTime>
#include <QVBoxLayout>

namespace {

const QString pedidos = QStringLiteral("pedidos");

} // namespace

std::pair<QDate, QDate> PartnerList::initialWindow(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    return {local.addSecs(-30LL * 86400).date(), local.addSecs(7776000LL).date()};
}

PartnerList::PartnerList(Session session, QString mode, DetailOpener openDetail, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_mode(std::move(mode)), m_openDetail(std::move(openDetail))
{
    TransportHistoryOptions options;
    options.calendar = m_mode != pedidos;
    if (!options.calendar) {
        const auto [start, end] = initialWindow(Clock::now());
        options.start = start;
        options.end = end;
    }
    // The section's title names an exported file and calendar.
    options.title = [calendar = options.calendar](const QString& language) {
        return calendar ? ClientTexts(language)[ClientText::agenda] : PartnerTexts(language)[PartnerText::assigned];
    };
    // The page hands its loader the session it has when a load starts.
    const QString view = m_mode;
    auto loader = [view](Session session, QString start, QString end) {
        return loadPartnerFreight(std::move(session), std::move(start), std::move(end), view);
    };
    auto opener = [this](const Row& row) { open(row); };
    m_page = new TransportHistoryPage(m_session, loader, opener, options, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
}

void PartnerList::open(const Row& row)
{
    const Row prepared = prepareFreightRow(row);
    if (m_openDetail) {
        m_openDetail(prepared);
        return;
    }
    // The freight's detail above the shell: no operation is called, and since a prepared
    // row never holds Documento_Cliente and there is no invoice opener, no invoice shows.
    if (PageStack* stack = PageStack::of(this))
        stack->push(new TransportDetailPage(m_session, prepared.value(QStringLiteral("Agenda")),
                                            [prepared](Session) { return preparedFreightDetail(prepared); },
                                            QStringLiteral("Documento_Cliente")));
}

void PartnerList::setSession(const Session& session)
{
    m_session = session;
    m_page->setSession(session);
}
