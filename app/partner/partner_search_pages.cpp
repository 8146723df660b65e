#include "partner/partner_search_pages.h"

#include "base/clock.h"
#include "service/partner_backend.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"

#include <QVBoxLayout>

namespace {

const QString pedidos = QStringLiteral("pedidos");

// `key`, else `fallback`, else empty text: only an absent field falls back.
void fillFrom(Row& out, const Row& row, const QString& key, const QString& fallback)
{
    if (row.contains(key))
        return;
    out.set(key, row.value(fallback));
}

// The detail of an assigned freight is its prepared row; it has no attachments.
QCoro::Task<TransportDetail> preparedDetail(Row row)
{
    co_return TransportDetail{std::move(row), {}};
}

} // namespace

Row prepareFreightRow(const Row& row)
{
    Row out = row;
    out.remove(QStringLiteral("Documento_Cliente"));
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
    // The loader reads the session it was made with; a language change hands the page
    // a new session, and the page reloads through a loader that reads the newest one.
    const QString view = m_mode;
    auto loader = [this, view](QString start, QString end) {
        return loadPartnerFreight(m_session, std::move(start), std::move(end), view);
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
                                            [prepared] { return preparedDetail(prepared); },
                                            QStringLiteral("Documento_Cliente")));
}

void PartnerList::setSession(const Session& session)
{
    m_session = session;
    m_page->setSession(session);
}
