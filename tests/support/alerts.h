#pragma once

// What a screen reader is told to speak at once: the messages announced while an
// AlertRecorder lives (announce()), each as the name a screen reader reads for it,
// marked when it is not read as a notification. Qt passes accessibility events on only
// while a screen reader listens, which the offscreen platform of the tests never has.
#include "ui/accessibility.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

class AlertRecorder {
public:
    AlertRecorder()
    {
        installAccessibility();
        setAnnouncementObserver([this](QWidget* message, QAccessibleEvent* event) {
            QString value;
            if (event->type() == QAccessible::ValueChanged)
                value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
            m_events.append({event->type(), value});
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(message);
            if (!iface) {
                m_alerts << QStringLiteral("(no interface)");
                return;
            }
            QString line = iface->text(QAccessible::Name);
            if (iface->role() != QAccessible::Notification)
                line += QStringLiteral(" (read as role %1)").arg(int(iface->role()));
            m_alerts << line;
        });
    }
    ~AlertRecorder() { setAnnouncementObserver({}); }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    // Every announcement so far: "<name>", or "<name> (read as role <n>)".
    QStringList alerts() const { return m_alerts; }
    // The events sent for them: their kind, and the text a value change carries.
    QList<std::pair<QAccessible::Event, QString>> events() const { return m_events; }

private:
    QStringList m_alerts;
    QList<std::pair<QAccessible::Event, QString>> m_events;
};
