/*
 * Keeps one page each for the busy, failure and empty states in a stack, beside the content pages
 * added later, and shows one at a time. The show functions fill in their page first and then go
 * through showPage, which records the state, swaps the page and carries the keyboard focus across.
 * The recorded state also tells showFailed whether a failure is new and has to be announced.
 */
#include "ui/load_pane.h"

#include "ui/accessibility.h"
#include "ui/busy_indicator.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* centredText(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// What takes the focus in a content page: the page, or its first control reached by Tab.
QWidget* focusTarget(QWidget* page)
{
    // The bit test also accepts StrongFocus and WheelFocus, which include TabFocus; ClickFocus
    // alone fails it.
    if (page->focusPolicy() & Qt::TabFocus)
        return page;
    const QList<QWidget*> inside = page->findChildren<QWidget*>();
    // isVisibleTo(page) passes over controls hidden inside the page, yet does not depend on the
    // window being on screen.
    for (QWidget* w : inside)
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
            return w;
    return nullptr;
}

} // namespace

LoadPane::LoadPane(const QString& name, QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(name + QStringLiteral("-pane"));

    m_busyPage = new QWidget(this);
    auto* busyLayout = new QVBoxLayout(m_busyPage);
    auto* indicator = new BusyIndicator(m_busyPage, 36);
    indicator->setObjectName(name + QStringLiteral("-busy"));
    busyLayout->addWidget(indicator, 0, Qt::AlignCenter);
    // Added first, so QStackedWidget makes it the current page, in step with the initial m_shown
    // of Busy.
    addWidget(m_busyPage);

    m_failurePage = new QWidget(this);
    m_failurePage->setObjectName(name + QStringLiteral("-failure"));
    auto* failureLayout = new QVBoxLayout(m_failurePage);
    failureLayout->setContentsMargins(24, 24, 24, 24);
    failureLayout->setSpacing(12);
    failureLayout->addStretch(1);
    m_failureText = centredText(m_failurePage, name + QStringLiteral("-error"));
    setAccessibleRole(m_failureText, QAccessible::Notification);
    failureLayout->addWidget(m_failureText);
    m_retry = new QPushButton(m_failurePage);
    m_retry->setObjectName(name + QStringLiteral("-retry"));
    setKind(m_retry, ButtonKind::Outlined);
    m_retry->hide();
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_onRetry)
            m_onRetry();
    });
    failureLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    failureLayout->addStretch(1);
    addWidget(m_failurePage);

    m_emptyText = centredText(this, name + QStringLiteral("-empty"));
    setRole(m_emptyText, Role::Muted);
    addWidget(m_emptyText);
}

void LoadPane::addContent(QWidget* content)
{
    m_contents.append(content);
    addWidget(content);
}

void LoadPane::setRetry(std::function<void()> retry)
{
    m_onRetry = std::move(retry);
    // An empty function hides the button again.
    m_retry->setVisible(static_cast<bool>(m_onRetry));
}

void LoadPane::setRetryText(const QString& text)
{
    m_retry->setText(text);
}

void LoadPane::showBusy()
{
    showPage(m_busyPage, Shown::Busy);
}

void LoadPane::showFailed(const QString& text, bool retryEnabled)
{
    // Compared before setText overwrites the old text. The same failure shown twice in a row is
    // announced once, but with showBusy in between it counts as news again.
    const bool news = m_shown != Shown::Failed || m_failureText->text() != text;
    m_failureText->setText(text);
    m_retry->setEnabled(retryEnabled);
    showPage(m_failurePage, Shown::Failed);
    if (news && isVisible())
        announce(m_failureText);
}

void LoadPane::showEmpty(const QString& text)
{
    m_emptyText->setText(text);
    showPage(m_emptyText, Shown::Empty);
}

void LoadPane::showContent(QWidget* content)
{
    // `content` must have gone through addContent before. With null and no content added, the pane
    // stays as it is.
    if (!content && !m_contents.isEmpty())
        content = m_contents.first();
    if (content)
        showPage(content, Shown::Content);
}

void LoadPane::showPage(QWidget* page, Shown shown)
{
    m_shown = shown;
    if (currentWidget() == page)
        return;
    // Read before the swap, since hiding the focused page moves the focus. isAncestorOf leaves out
    // the pane itself, which keeps the focus when a pressed retry leads to the busy page; the
    // check on `this` lets the next page take it over.
    QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == this || isAncestorOf(focus));
    // The pane holds the focus while its pages change, so that hiding the focused page
    // does not send it on along the Tab chain to another part of the screen.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    setCurrentWidget(page);
    if (!hadFocus)
        return;
    // The focus goes to what took the place of what had it: the retry, or the content.
    if (shown == Shown::Failed && m_retry->isVisibleTo(this) && m_retry->isEnabled())
        m_retry->setFocus(Qt::OtherFocusReason);
    else if (shown == Shown::Content)
        if (QWidget* target = focusTarget(page))
            target->setFocus(Qt::OtherFocusReason);
}
