#pragma once

#include "base/ordered_map.h"
#include "ui/section_screen.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class CustomerRequestsPage;

// The partner's own transport requests: the drafts (section 3) or the confirmed requests
// (section 10), both under the shell's title bar. Fetches through Requests, cancels through Cancel, and opens a request in the
// request form as a page of its own above the shell (read-only unless it is a draft).
// Switching the mode keeps the loaded requests and the filters.
class PartnerRequestsPage : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    // Makes the page that shows one request above the shell: a title and the form.
    using RequestPageMaker = std::function<QWidget*(const QString& title, Session session, Row request)>;
    // Replaceable (tests); by default the request form's own page.
    static RequestPageMaker requestPage;

    PartnerRequestsPage(Session session, bool drafts, QWidget* parent = nullptr);

    void setSession(const Session& session) override;
    void setDrafts(bool drafts);
    bool drafts() const { return m_drafts; }
    CustomerRequestsPage* requests() const { return m_page; }

    // The title of the page that opens `request`: "Continue #N" for a draft in drafts
    // mode, "#N" otherwise.
    static QString requestTitle(const Row& request, bool drafts, const QString& language);

private:
    QCoro::Task<void> open(Row request);

    Session m_session;
    bool m_drafts = true;
    CustomerRequestsPage* m_page = nullptr;
};
