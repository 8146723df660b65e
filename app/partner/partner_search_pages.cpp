#include "partner/partner_search_pages.h"

#include "base/session_view.h"
#include "partner/partner_queries.h"
#include "partner/partner_request_form.h"
#include "texts/client_texts.h"
#include "transports/customer_requests.h"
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
