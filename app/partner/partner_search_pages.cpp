#include "partner/partner_search_pages.h"

#include "base/clock.h"
#include "base/session_view.h"
#include "partner/partner_queries.h"
#include "partner/partner_request_form.h"
#include "texts/client_texts.h"
#include "transports/customer_requests.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"

#include <QVBoxLayout>
#include <coroutine>
#include <memory>

namespace {

// Completes when a pushed page leaves its stack (closed, or the stack went away).
class PageEnd {
    struct State {
        bool closed = false;
        std::coroutine_handle<> waiting;
    };

public:
    std::function<void()> callback() const
    {
        return [state = m_state] {
            state->closed = true;
            if (auto waiting = std::exchange(state->waiting, {}))
                waiting.resume();
        };
    }
    bool await_ready() const noexcept { return m_state->closed; }
    void await_suspend(std::coroutine_handle<> waiting) { m_state->waiting = waiting; }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

PartnerRequestsPage::RequestPageMaker PartnerRequestsPage::requestPage =
    [](const QString& title, Session session, Row request) {
        return PartnerRequestForm::page(title, std::move(session), std::move(request));
    };

PartnerRequestsPage::PartnerRequestsPage(Session session, bool drafts, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_drafts(drafts)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CustomerRequestsPage::Inputs in;
    in.session = m_session;
    in.drafts = drafts;
    // A section of the shell like any other: the shell's title bar with its menu button
    // stands above it, and its refresh sits in its button row.
    in.embedded = true;
    // The callbacks read the session current when they are called; the tasks they start
    // hold copies and never touch this page.
    in.loader = [this] { return loadPartnerRequests(m_session); };
    in.onCancel = [this](QString number) { return cancelPartnerRequest(m_session, std::move(number)); };
    in.onContinue = [this](Row row) { return open(std::move(row)); };
    in.onView = [this](Row row) { open(std::move(row)); };
    m_page = new CustomerRequestsPage(std::move(in), this);
    layout->addWidget(m_page);
}

void PartnerRequestsPage::setSession(const Session& session)
{
    m_session = session;
    m_page->setSession(session);
}

void PartnerRequestsPage::setDrafts(bool drafts)
{
    m_drafts = drafts;
    m_page->setMode(drafts, true);
}

QString PartnerRequestsPage::requestTitle(const Row& request, bool drafts, const QString& language)
{
    const QString number = QStringLiteral("#") + request.value(QStringLiteral("Pedido"));
    if (drafts)
        return ClientTexts(language)[ClientText::continue_] + QLatin1Char(' ') + number;
    return number;
}

QCoro::Task<void> PartnerRequestsPage::open(Row request)
{
    PageStack* stack = PageStack::of(this);
    if (!stack || !requestPage)
        co_return;
    const QString title = requestTitle(request, m_drafts, SessionView(m_session).language());
    QWidget* page = requestPage(title, m_session, std::move(request));
    if (!page)
        co_return;
    PageEnd end;
    stack->push(page, end.callback());
    co_await end; // this page may be gone by now: nothing below touches it
}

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
