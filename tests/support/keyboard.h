#pragma once

// Driving the focus by keyboard as a user does, on real widgets.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

// How many Tab presses (Shift+Tab when `back`) it takes for the focus to leave `w`,
// starting with the focus in it; `limit` when it never leaves.
inline int tabsToLeave(QWidget* w, bool back = false, int limit = 60)
{
    w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    for (int n = 1; n <= limit; ++n) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return -1;
        if (back)
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(at, Qt::Key_Tab);
        if (QApplication::focusWidget() != w)
            return n;
    }
    return limit;
}

// The shown dialog named `name`, once it is open and active; null when none opens.
inline QDialog* openDialog(const QString& name)
{
    QDialog* found = nullptr;
    const auto look = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == name && d->isVisible())
                found = d;
        return found != nullptr;
    };
    // A dialog counts as active for QWindow as soon as the window below it is; the focus
    // moves into it only once the application has made it the active window.
    if (!QTest::qWaitFor(look) || !QTest::qWaitFor([&] { return QApplication::activeWindow() == found; }))
        return nullptr;
    return found;
}
