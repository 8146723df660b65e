#pragma once

// What a screen reader is told to speak at once: the alerts raised while an AlertRecorder
// lives (QAccessible::Alert events), each as the name of what raised it, marked when
// that is not read as an alert.
#include "ui/accessibility.h"

#include <QAccessible>
#include <QStringList>

class AlertRecorder {
public:
    AlertRecorder()
    {
        installAccessibility();
        spoken().clear();
        QAccessible::installUpdateHandler(&AlertRecorder::handle);
    }
    ~AlertRecorder() { QAccessible::installUpdateHandler(nullptr); }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    // Every alert so far: "<name>", or "<name> (read as role <n>)" when the widget that
    // raised it is not read as an alert message.
    QStringList alerts() const { return spoken(); }

private:
    static QStringList& spoken()
    {
        static QStringList list;
        return list;
    }
    static void handle(QAccessibleEvent* event)
    {
        if (event->type() != QAccessible::Alert)
            return;
        QAccessibleInterface* iface = event->accessibleInterface();
        if (!iface) {
            spoken() << QStringLiteral("(no interface)");
            return;
        }
        QString line = iface->text(QAccessible::Name);
        if (iface->role() != QAccessible::AlertMessage)
            line += QStringLiteral(" (read as role %1)").arg(int(iface->role()));
        spoken() << line;
    }
};
