/*
 * Keeps what a screen reader is told as dynamic properties on the widgets and answers its
 * questions from them through one custom interface. The setters store the property first and then
 * send an event where a change has to be noticed, because the reader comes back to the interface
 * for the new value. The factory serves only widgets that carry a role, so the other property
 * setters and announce() assign one when it is missing. Reader labels work apart from this,
 * through a hidden buddy label.
 */
#include "ui/accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

const char* const roleProperty = "fretoraAccessibleRole";
const char* const expandedProperty = "fretoraAccessibleExpanded";
const char* const hiddenProperty = "fretoraHiddenFromReaders";

// A widget read with the role it was given: its name is its accessible name, else its
// text (a button's or a label's); a list item is selected while its button is checked.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
        // Qt reports the objects connected to this signal as controlled by the button.
        if (qobject_cast<QAbstractButton*>(widget))
            addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty())
            return own;
        if (auto* button = qobject_cast<QAbstractButton*>(widget()))
            return button->text();
        if (auto* label = qobject_cast<QLabel*>(widget()))
            return label->text();
        return own;
    }

    // The three child queries must agree: while the widget is hidden from readers they all
    // describe an empty subtree, so a reader cannot reach a child by one route that another
    // denies.
    int childCount() const override { return hidden() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return hidden() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return hidden() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A widget that was never given the property stays without any expandable state, which
        // differs from being collapsed.
        if (const QVariant expanded = widget()->property(expandedProperty); expanded.isValid()) {
            s.expandable = true;
            s.expanded = expanded.toBool();
            s.collapsed = !expanded.toBool();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            // The checked button is reported as a selection for list items and tabs, and as a
            // check mark for other roles, never as both.
            if (role() == QAccessible::ListItem || role() == QAccessible::PageTab) {
                s.selectable = true;
                s.selected = button->isChecked();
            } else if (button->isCheckable()) {
                s.checkable = true;
                s.checked = button->isChecked();
            }
        }
        return s;
    }

private:
    bool hidden() const { return widget()->property(hiddenProperty).toBool(); }

public:
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<QAbstractButton*>(widget()) && !names.contains(pressAction()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        // A disabled button falls through to the base class, so a reader cannot press what the
        // mouse cannot.
        auto* button = qobject_cast<QAbstractButton*>(widget());
        if (button && name == pressAction() && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

std::function<void(QWidget*, QAccessibleEvent*)>& announcementObserver()
{
    static std::function<void(QWidget*, QAccessibleEvent*)> observer;
    return observer;
}

QAccessibleInterface* roleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(roleProperty);
    // Null leaves the widget to the other factories and to Qt's own interfaces.
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    if (widget->property(roleProperty) == int(role))
        return;
    // Stored before the query below, which may itself create the interface: roleFactory decides by
    // this property.
    widget->setProperty(roleProperty, int(role));
    // An interface made for the widget before this (an event told about it) goes, so
    // that the next one asked for is of the new kind.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<RoleAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setAccessibleExpanded(QWidget* button, bool expanded)
{
    // A role chosen earlier is kept; only a button without one becomes a plain Button.
    if (!button->property(roleProperty).isValid())
        setAccessibleRole(button, QAccessible::Button);
    if (button->property(expandedProperty) == expanded)
        return;
    button->setProperty(expandedProperty, expanded);
    QAccessible::State changed;
    // In this event the flags mark which states changed, not their new values; those are read from
    // state(). Both are set because expanded and collapsed always flip together.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void setReaderLabel(QWidget* control, const QString& text)
{
    control->setAccessibleName(text); // what UI Automation reads
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    // The label is found again by this name, so a second call updates its text instead of adding
    // another. A control named "origin" gets "origin-reader-label"; siblings need different object
    // names to have a label each.
    const QString name = control->objectName() + QStringLiteral("-reader-label");
    auto* label = parent->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(parent);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        label->setBuddy(control);
    }
    label->setText(text);
}

void setHiddenFromReaders(QWidget* widget, bool hidden)
{
    if (!widget->property(roleProperty).isValid())
        setAccessibleRole(widget, QAccessible::Client);
    // An unset property reads as false, so showing a widget that was never hidden sends no event.
    if (widget->property(hiddenProperty).toBool() == hidden)
        return;
    widget->setProperty(hiddenProperty, hidden);
    // A reorder event tells the reader that the children changed, so it asks for them again and
    // meets the new count.
    QAccessibleEvent event(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget* message)
{
    if (!message)
        return;
    if (!message->property(roleProperty).isValid())
        setAccessibleRole(message, QAccessible::Notification);
#ifdef Q_OS_WIN
    // The same order as RoleAccessible::text(): the accessible name first, then the label's text.
    QString text = message->accessibleName();
    if (text.isEmpty())
        if (auto* label = qobject_cast<QLabel*>(message))
            text = label->text();
    QAccessibleValueChangeEvent event(message, text);
#else
    QAccessibleEvent event(message, QAccessible::ObjectShow);
#endif
    // The event lives on this stack frame, so an observer may use the pointer only during the
    // call.
    if (announcementObserver())
        announcementObserver()(message, &event);
    QAccessible::updateAccessibility(&event);
}

void setAnnouncementObserver(std::function<void(QWidget*, QAccessibleEvent*)> observer)
{
    announcementObserver() = std::move(observer);
}

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt asks the factory installed last first, so roleFactory has to decline every widget without
    // a role for the others to get their turn.
    QAccessible::installFactory(roleFactory);
}
