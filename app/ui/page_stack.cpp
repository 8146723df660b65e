#include "ui/page_stack.h"

#include "ui/edit_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <utility>

namespace {

struct Entry {
    QPointer<QWidget> page;
    std::function<void()> onClosed;
    QPointer<QWidget> opener; // the control that had the focus when the page opened
};

// Back-button presses anywhere inside a stack close its top page. One filter on the
// application sees them before any child widget can swallow them.
class BackButtonFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress
            || static_cast<QMouseEvent*>(event)->button() != Qt::BackButton || !watched->isWidgetType())
            return false;
        auto* stack = PageStack::of(static_cast<QWidget*>(watched));
        if (!stack || stack->depth() == 0)
            return false;
        stack->leave(stack->top());
        return true;
    }
};

} // namespace

struct PageStack::Private {
    QStackedLayout* layout = nullptr;
    QPointer<QWidget> root;
    QList<Entry> pages; // bottom to top, above the root
};

PageStack::PageStack(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->layout = new QStackedLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    setObjectName(QStringLiteral("page-stack"));

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (depth() > 0)
            leave(top());
    });
    // With no page above the root, Escape belongs to the root page (a drawer, a popup).
    escape->setEnabled(false);
    connect(this, &PageStack::topChanged, escape, [this, escape] { escape->setEnabled(depth() > 0); });

    static BackButtonFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new BackButtonFilter(qApp);
        qApp->installEventFilter(filter);
    }

}

PageStack::~PageStack()
{
    // The pages and the root go first, top down, and only then does whoever waits for a
    // page learn that it left: a waiter never finds its page, or the pages below it,
    // still there, and nobody waits for ever on a stack that is gone.
    const QList<Entry> leaving = std::exchange(d->pages, {});
    for (const Entry& e : leaving)
        if (e.page)
            disconnect(e.page, &QObject::destroyed, this, nullptr);
    for (qsizetype i = leaving.size() - 1; i >= 0; --i)
        delete leaving[i].page.data();
    delete d->root.data();
    for (qsizetype i = leaving.size() - 1; i >= 0; --i)
        if (leaving[i].onClosed)
            leaving[i].onClosed();
}

void PageStack::setRoot(QWidget* root)
{
    if (!d->pages.isEmpty() && d->pages.first().page)
        close(d->pages.first().page);
    if (d->root && d->root != root) {
        QWidget* old = d->root;
        d->layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    d->root = root;
    if (root) {
        d->layout->insertWidget(0, root);
        d->layout->setCurrentWidget(root);
    }
    Q_EMIT topChanged(top());
}

QWidget* PageStack::root() const
{
    return d->root;
}

void PageStack::push(QWidget* page, std::function<void()> onClosed)
{
    if (!page)
        return;
    // The control that opened the page (a row's list, a button) gets the focus back
    // when the page closes.
    QWidget* focus = QApplication::focusWidget();
    d->pages.append(Entry{page, std::move(onClosed), isAncestorOf(focus) ? focus : nullptr});
    d->layout->addWidget(page);
    d->layout->setCurrentWidget(page);
    // A page deleted by someone else leaves the stack too.
    connect(page, &QObject::destroyed, this, [this, page] {
            if (!d) // the stack itself is going away
            return;
        for (qsizetype i = 0; i < d->pages.size(); ++i) {
            if (d->pages[i].page.isNull() || d->pages[i].page == page) {
                auto callback = std::move(d->pages[i].onClosed);
                const QPointer<QWidget> opener = d->pages[i].opener;
                const bool wasTop = i == d->pages.size() - 1;
                d->pages.removeAt(i);
                if (wasTop)
                    focusAfterClose(opener);
                if (callback)
                    callback();
                Q_EMIT topChanged(top());
                return;
            }
        }
    });
    if (!page->focusWidget())
        page->setFocus();
    Q_EMIT topChanged(page);
}

void PageStack::close(QWidget* page)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < d->pages.size(); ++i)
        if (d->pages[i].page == page)
            index = i;
    if (index < 0 || !page)
        return;
    QList<Entry> leaving = d->pages.mid(index);
    d->pages.resize(index);
    for (qsizetype i = leaving.size() - 1; i >= 0; --i) {
        QWidget* w = leaving[i].page;
        if (!w)
            continue;
        disconnect(w, &QObject::destroyed, this, nullptr);
        d->layout->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    if (QWidget* now = top())
        d->layout->setCurrentWidget(now);
    focusAfterClose(leaving.first().opener);
    for (qsizetype i = leaving.size() - 1; i >= 0; --i)
        if (leaving[i].onClosed)
            leaving[i].onClosed();
    Q_EMIT topChanged(top());
}

void PageStack::focusAfterClose(QWidget* opener)
{
    QWidget* now = top();
    if (!now)
        return;
    if (opener && now->isAncestorOf(opener) && opener->isVisible() && opener->isEnabled()
        && opener->focusPolicy() != Qt::NoFocus) {
        opener->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* f = now->focusWidget())
        f->setFocus();
}

QCoro::Task<void> PageStack::leave(QWidget* page)
{
    QPointer<PageStack> self = this;
    const QPointer<QWidget> target = page;
    // The pages that would go, top down: each asks about its own edits.
    QList<QPointer<QWidget>> leaving;
    bool found = false;
    for (const Entry& e : std::as_const(d->pages)) {
        found = found || e.page == page;
        if (found && e.page)
            leaving.prepend(e.page);
    }
    if (!found || !page)
        co_return;
    for (const QPointer<QWidget>& p : std::as_const(leaving)) {
        if (!p)
            continue;
        const bool go = co_await EditGuard::mayLeave(p);
        if (!go || !self || !target)
            co_return;
    }
    self->close(target);
}

QWidget* PageStack::top() const
{
    for (qsizetype i = d->pages.size() - 1; i >= 0; --i)
        if (d->pages[i].page)
            return d->pages[i].page;
    return d->root;
}

int PageStack::depth() const
{
    return int(d->pages.size());
}

PageStack* PageStack::of(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* stack = qobject_cast<PageStack*>(p))
            return stack;
    return nullptr;
}
