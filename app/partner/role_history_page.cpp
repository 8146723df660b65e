/*
 * Stacks a title bar with a back button above a given history widget, which becomes the page's
 * child and takes the remaining height.
 */
#include "partner/role_history_page.h"

#include "transports/transport_history_page.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QToolButton>
#include <QVBoxLayout>

RoleHistoryPage::RoleHistoryPage(const QString& title, TransportHistoryPage* history)
{
    setObjectName(QStringLiteral("dashboard-history-page"));
    setRole(this, Role::Page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TitleBar(title, TitleBar::Leading::Back, this);
    bar->setObjectName(QStringLiteral("dashboard-history-title-bar"));
    layout->addWidget(bar);
    history->setParent(this);
    layout->addWidget(history, 1);
    // Focus given to the page goes to the back button, so keyboard users start at the top.
    setFocusProxy(bar->leadingButton());
}
