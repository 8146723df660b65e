/*
 * Builds its body once through the given factory, holds it by a guarded pointer and hands each
 * later session on to it.
 */
#include "partner/confirmed_history_page.h"

#include "ui/theme.h"

#include <QVBoxLayout>

ConfirmedHistoryPage::ConfirmedHistoryPage(std::function<QWidget*()> content, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partner-history"));
    setRole(this, Role::Page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        m_content = content();
    if (m_content) {
        layout->addWidget(m_content, 1);
        setFocusProxy(m_content);
    }
}

void ConfirmedHistoryPage::setSession(const Session& session)
{
    // The cast gives null when there is no content or it was destroyed, and the session then goes
    // nowhere.
    if (auto* screen = dynamic_cast<SectionScreen*>(m_content.data()))
        screen->setSession(session);
}
