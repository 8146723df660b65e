#include "ui/keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

bool isEnter(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A table or list walks its cells with the arrows; Tab goes on to the next control.
void oneTabStop(QWidget* w)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        view->setTabKeyNavigation(false);
}

// Enter on a focused button that Qt leaves to Space alone: push buttons outside a
// dialog (a dialog's buttons are auto-default and take Enter themselves) and tool
// buttons.
bool takesEnter(QWidget* w)
{
    if (!w->hasFocus() || !w->isEnabled())
        return false;
    if (auto* push = qobject_cast<QPushButton*>(w))
        return !push->autoDefault() && !push->isDefault();
    return qobject_cast<QToolButton*>(w) != nullptr;
}

void press(QWidget* w)
{
    auto* tool = qobject_cast<QToolButton*>(w);
    if (tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
        tool->showMenu();
    else
        static_cast<QAbstractButton*>(w)->click();
}

// Home and End on a focused scroll area: to the top and to the end. True when taken.
bool scrollToEdge(QWidget* w, const QKeyEvent* e)
{
    auto* area = qobject_cast<QScrollArea*>(w);
    if (!area || !area->hasFocus() || e->modifiers() != Qt::NoModifier
        || (e->key() != Qt::Key_Home && e->key() != Qt::Key_End))
        return false;
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(e->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
    return true;
}

class KeyboardRules : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (watched->isWidgetType())
                oneTabStop(static_cast<QWidget*>(watched));
            return false;
        case QEvent::ShortcutOverride: {
            // An open popup takes Escape as an ordinary key and closes itself; no
            // shortcut of the window behind it (the page stack's Escape) sees it.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && QApplication::activePopupWidget()) {
                key->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!watched->isWidgetType())
                return false;
            if (scrollToEdge(static_cast<QWidget*>(watched), key))
                return true;
            if (!isEnter(key) || !takesEnter(static_cast<QWidget*>(watched)))
                return false;
            // A held Enter presses once.
            if (!key->isAutoRepeat())
                press(static_cast<QWidget*>(watched));
            return true;
        }
        default:
            return false;
        }
    }

};

} // namespace

void installKeyboardRules()
{
    static KeyboardRules* rules = nullptr;
    if (rules || !qApp)
        return;
    rules = new KeyboardRules(qApp);
    qApp->installEventFilter(rules);
    // Widgets made before the rules came in.
    for (QWidget* w : QApplication::allWidgets())
        oneTabStop(w);
}
