#include "ui/input_rules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace {

// The inputs whose value the wheel steps: combo boxes and spin boxes (date and time
// fields are spin boxes too).
bool stepsByWheel(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

// Qt gives such an input the focus when the wheel passes over it, and then lets the wheel
// change it: the focus comes from a click or the keyboard only.
void noWheelFocus(QWidget* w)
{
    if (stepsByWheel(w) && w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

class InputRules : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (watched->isWidgetType())
                noWheelFocus(static_cast<QWidget*>(watched));
            return false;
        case QEvent::Wheel: {
            if (!stepsByWheel(watched) || static_cast<QWidget*>(watched)->hasFocus())
                return false;
            // Left unhandled, the wheel goes on to the parents: the scroll area around
            // the input scrolls the page.
            event->ignore();
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void installInputRules()
{
    static InputRules* rules = nullptr;
    if (rules || !qApp)
        return;
    rules = new InputRules(qApp);
    qApp->installEventFilter(rules);
    // Widgets made before the rules came in.
    for (QWidget* w : QApplication::allWidgets())
        noWheelFocus(w);
}
