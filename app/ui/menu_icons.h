#pragma once

#include <QColor>
#include <QIcon>

// Line icons of the partner menu and the help tour, drawn with QPainter on a 24-unit
// grid so that they stay sharp at every size and scale factor.
enum class MenuIcon {
    House,
    Lorry,
    PlusCircle,
    Document,
    Calendar,
    History,
    Gear,
    Wallet,
    Receipt,
    QuestionCircle,
    CheckedList,
    SignOut,
    Magnifier,
};

// The icon drawn in `colour`; the disabled mode is drawn in a faded colour.
QIcon menuIcon(MenuIcon kind, const QColor& colour);
