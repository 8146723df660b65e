#include "partner/partner_search_pages.h"

#include "partner/partner_request_form.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "transports/customer_requests.h"
#include "ui/page_stack.h"

#include <QVBoxLayout>
#include <coroutine>
#include <memory>

namespace {

QString languageOf(const Session& session)
{
    const QString language = session.value(QStringLiteral("Lingua"));
    return language.isEmpty() ? QStringLiteral("PT") : language;
}

QCoro::Task<Rows> fetchRequests(Session session)
{
    const auto backend = PartnerBackend::make(session);
    const Rows rows = co_await backend->requests();
    Rows out;
    out.reserve(rows.size());
    for (const Row& row : rows)
        out << PartnerRequestsPage::prepared(row);
    co_return out;
}

QCoro::Task<void> cancelRequest(Session session, QString number)
{
    const auto backend = PartnerBackend::make(session);
    co_await backend->cancel(number); // fails unless the reply echoes the number
}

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

PartnerRequestsPage::PartnerRequestsPage(Session session, bool drafts, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_drafts(drafts)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CustomerRequestsPage::Inputs in;
    in.session = m_session;
    in.onBack = std::move(onBack);
    in.drafts = drafts;
    in.embedded = !drafts;
    // The callbacks read the session current when they are called; the tasks they start
    // hold copies and never touch this page.
    in.loader = [this] { return fetchRequests(m_session); };
    in.onCancel = [this](QString number) { return cancelRequest(m_session, std::move(number)); };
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
    m_page->setMode(drafts, !drafts);
}

QString PartnerRequestsPage::requestTitle(const Row& request, bool drafts, const QString& language)
{
    const QString number = QStringLiteral("#") + request.value(QStringLiteral("Pedido"));
    if (drafts)
        return ClientTexts(language)[ClientText::continue_] + QLatin1Char(' ') + number;
    return number;
}

Row PartnerRequestsPage::prepared(const Row& row)
{
    const QString key = QStringLiteral("Tipo_Carga_Descricao");
    if (row.contains(key))
        return row;
    return row.with(key, row.value(QStringLiteral("Tipo_Carga")));
}

QCoro::Task<void> PartnerRequestsPage::open(Row request)
{
    PageStack* stack = PageStack::of(this);
    if (!stack || !requestPage)
        co_return;
    const QString title = requestTitle(request, m_drafts, languageOf(m_session));
    QWidget* page = requestPage(title, m_session, std::move(request));
    if (!page)
        co_return;
    PageEnd end;
    stack->push(page, end.callback());
    co_await end; // this page may be gone by now: nothing below touches it
}
