#include "ui/focus_landing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace {

bool isFieldOrList(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

bool takesTabNow(const QWidget* w)
{
    return !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

// The first control of `page` in Tab order that `wanted` accepts and that can take the
// focus now.
template <typename Wanted>
QWidget* firstStop(QWidget* page, Wanted wanted)
{
    if (!page)
        return nullptr;
    // The focus chain is the window's; the page's controls need not follow it directly.
    QWidget* w = page->nextInFocusChain();
    for (int guard = 0; w && w != page && guard < 100000; ++guard, w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && takesTabNow(w) && wanted(w))
            return w;
    return nullptr;
}

// One page's wait for its first field or list: tries when a widget of the page shows
// (a reply filled it in), gives up on the user's first key press or click.
class Landing : public QObject {
public:
    explicit Landing(QWidget* page)
        : QObject(page)
        , m_page(page)
    {
        setObjectName(QStringLiteral("focus-landing"));
    }

    // True when the focus is on a field or list of the page: nothing left to wait for.
    bool tryLand()
    {
        m_queued = false;
        if (!m_page || !m_page->isVisible())
            return false;
        if (QWidget* field = firstFieldOrList(m_page)) {
            field->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Meanwhile the first control, so that the focus is in the page.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !m_page->isAncestorOf(focus))
            if (QWidget* control = firstStop(m_page, [](QWidget*) { return true; }))
                control->setFocus(Qt::OtherFocusReason);
        return false;
    }

    void wait() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            if (event->spontaneous())
                deleteLater(); // the user has moved on
            break;
        case QEvent::Show:
        case QEvent::EnabledChange:
            if (!m_queued && watched->isWidgetType() && m_page && m_page->isAncestorOf(static_cast<QWidget*>(watched))) {
                m_queued = true;
                // Once the page has laid out and shown the rest of what came.
                QMetaObject::invokeMethod(this, [this] {
                    if (tryLand())
                        deleteLater();
                }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_page;
    bool m_queued = false;
};

} // namespace

QWidget* firstFieldOrList(QWidget* page)
{
    return firstStop(page, isFieldOrList);
}

void landFocus(QWidget* page)
{
    if (!page)
        return;
    for (QObject* old : page->findChildren<QObject*>(QStringLiteral("focus-landing"), Qt::FindDirectChildrenOnly))
        delete old;
    auto* landing = new Landing(page);
    if (landing->tryLand())
        delete landing;
    else
        landing->wait();
}
