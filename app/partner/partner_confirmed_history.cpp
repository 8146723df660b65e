/*
 * Puts a choice of perspective, "C" or "F", above a transport history page. The choice is kept in
 * m_state, and the loader, opener and title callbacks ask for it whenever they run. A new role or
 * session is therefore stored first and passed to the history page last. The callbacks hold a
 * guarded pointer, as they may outlive this page.
 */
#include "partner/partner_confirmed_history.h"

#include "base/clock.h"
#include "base/session_view.h"
#include "partner/freight_detail.h"
#include "partner/partner_queries.h"
#include "partner/role_texts.h"
#include "texts/client_texts.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

PartnerConfirmedHistoryPage::PartnerConfirmedHistoryPage(Session session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session))
{
    setObjectName(QStringLiteral("confirmed-history"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("confirmed-history-top"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(16, 12, 16, 4);
    topLayout->setSpacing(12);
    m_roleLabel = new QLabel(top);
    m_roleLabel->setObjectName(QStringLiteral("confirmed-history-role-label"));
    setRole(m_roleLabel, Role::Muted);
    m_roleChoice = new QComboBox(top);
    m_roleChoice->setObjectName(QStringLiteral("confirmed-history-role"));
    // The items start without text; refresh fills them by index, so "C" must stay at 0 and "F" at
    // 1.
    m_roleChoice->addItem(QString(), QStringLiteral("C"));
    m_roleChoice->addItem(QString(), QStringLiteral("F"));
    m_roleLabel->setBuddy(m_roleChoice);
    // This signal comes from the user's choice alone, not from setCurrentIndex, so refresh cannot
    // lead back here.
    connect(m_roleChoice, &QComboBox::activated, this,
            [this](int index) { choosePerspective(m_roleChoice->itemData(index).toString()); });
    topLayout->addWidget(m_roleLabel);
    topLayout->addWidget(m_roleChoice, 1);
    layout->addWidget(top);

    // The loader asks for the session and the perspective current when it runs; a freight
    // opens its detail for the perspective current when it is opened.
    QPointer<PartnerConfirmedHistoryPage> self(this);
    // With the page gone, a load still runs, for "F", while the opener below does nothing.
    TransportLoader loader = [self](Session session, QString start, QString end) {
        const QString role = self ? self->perspective() : QStringLiteral("F");
        return loadHistoryRows(std::move(session), start, end, role);
    };
    TransportOpener opener = [self](const Row& row) {
        if (!self)
            return;
        // Today serves as both start and end of the period, whatever range the list has loaded.
        const QDate today = Clock::today();
        openHistoryFreight(PageStack::of(self), self->m_session, today, today, self->perspective(), row);
    };
    TransportHistoryOptions options;
    options.calendar = false;
    options.role = m_state.perspective;
    options.initialStatus = QStringLiteral("F");
    // An exported file is named by the section and the perspective.
    options.title = [self](const QString& language) {
        // The language is the one handed in, not the page's own; without the page the name is the
        // supplier's.
        const ConfirmedHistoryRoleTexts roles(language);
        const bool customer = self && self->perspective() == QLatin1String("C");
        return ClientTexts(language)[ClientText::history] + QStringLiteral(" - ")
            + roles[customer ? ConfirmedHistoryRoleText::customer : ConfirmedHistoryRoleText::supplier];
    };
    m_history = new TransportHistoryPage(m_session, std::move(loader), std::move(opener), options, this);
    layout->addWidget(m_history, 1);
    setTabOrder(m_roleChoice, m_history);
    refresh();
}

QString PartnerConfirmedHistoryPage::language() const
{
    return SessionView(m_session).language();
}

void PartnerConfirmedHistoryPage::setSession(const Session& session)
{
    // Stored before refresh, which reads the language from it.
    m_session = session;
    refresh();
    m_history->setSession(session);
}

void PartnerConfirmedHistoryPage::choosePerspective(const QString& role)
{
    // Picking the current entry again also signals; stopping here spares the history page a
    // needless setRole.
    if (role.isEmpty() || role == m_state.perspective)
        return;
    m_state.perspective = role;
    refresh();
    m_history->setRole(role);
}

void PartnerConfirmedHistoryPage::refresh()
{
    const ConfirmedHistoryRoleTexts texts(language());
    m_roleLabel->setText(texts[ConfirmedHistoryRoleText::label]);
    // Keeps the selector's change signals quiet while its texts and index are set.
    const QSignalBlocker block(m_roleChoice);
    m_roleChoice->setItemText(0, texts[ConfirmedHistoryRoleText::customer]);
    m_roleChoice->setItemText(1, texts[ConfirmedHistoryRoleText::supplier]);
    // The role is looked up by item data: "F" gives index 1, and an unknown role gives -1, which
    // clears the selection.
    m_roleChoice->setCurrentIndex(m_roleChoice->findData(m_state.perspective));
}
