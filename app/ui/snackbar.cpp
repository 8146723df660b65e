/*
 * Puts a short message in a bar over the bottom of the anchor's window and takes it away when its
 * timer runs out. The bar is a child label of the window, so no state is kept here: both functions
 * find it by object name among the window's direct children. An event filter on the window keeps
 * it in place on a resize.
 */
#include "ui/snackbar.h"

#include "ui/accessibility.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

class Bar : public QLabel {
public:
    explicit Bar(QWidget* window)
        : QLabel(window)
    {
        setObjectName(QStringLiteral("snackbar"));
        setAccessibleRole(this, QAccessible::Notification);
        setWordWrap(true);
        setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        window->installEventFilter(this);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { deleteLater(); });
    }
    void start(int ms) { m_timer.start(ms); }
    void place()
    {
        QWidget* w = parentWidget();
        ensurePolished(); // the style sheet's padding counts in the height
        // Keeps at least 16 px free on each side: a window 400 wide gives a bar of 368 at x = 16,
        // one 1000 wide gives 560 at x = 220.
        const int width = qMin(560, w->width() - 32);
        setFixedWidth(width);
        const int height = heightForWidth(width);
        setGeometry((w->width() - width) / 2, w->height() - height - 24, width, height);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    QTimer m_timer;
};

} // namespace

namespace Snackbar {

void show(QWidget* anchor, const QString& text, int milliseconds)
{
    if (!anchor)
        return;
    QWidget* window = anchor->window();
    // Deleted at once, not later, so that a search by name cannot find the old bar beside the new
    // one.
    if (auto* old = window->findChild<QLabel*>(QStringLiteral("snackbar"), Qt::FindDirectChildrenOnly))
        delete old;
    auto* bar = new Bar(window);
    bar->setText(text);
    bar->place();
    bar->show();
    announce(bar);
    bar->start(milliseconds);
}

QString current(QWidget* anchor)
{
    if (!anchor)
        return {};
    auto* bar = anchor->window()->findChild<QLabel*>(QStringLiteral("snackbar"), Qt::FindDirectChildrenOnly);
    return bar ? bar->text() : QString();
}

} // namespace Snackbar
