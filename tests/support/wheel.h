#pragma once

// The mouse wheel as the window system gives it: a spontaneous QWheelEvent handed to the
// window, which finds the widget under the pointer and passes it up the parents as Qt
// does for a real wheel (giving the focus on the way where a widget asks for it).
#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

// One notch over the middle of `w`: `notches` > 0 turns the wheel away from the user
// (up), < 0 towards the user (down).
inline void turnWheel(QWidget* w, int notches)
{
    QWidget* top = w->window();
    const QPoint at = w->rect().center();
    QWheelEvent event(QPointF(w->mapTo(top, at)), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // As QTest does for keys: notify() directly, since sendEvent() marks the event as
    // coming from the program.
    qApp->notify(top->windowHandle(), &event);
}
