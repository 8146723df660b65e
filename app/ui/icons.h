#pragma once

#include <QColor>
#include <QIcon>

// The program's one set of line icons, drawn with QPainter on a 24-unit grid so that
// they stay sharp at every size and scale factor.
namespace Icons {

enum class Kind {
    // Page and field controls.
    Back,
    Menu,
    Close,
    Check,
    Chevron,     // pointing to the end (right)
    ChevronBack, // pointing to the start (left)
    Person,
    Lock,
    Eye,
    EyeOff,
    Fingerprint,
    Login,
    Language,
    Update,
    Info,
    // Sections of the partner menu and the help tour.
    House,
    Lorry,
    PlusCircle,
    Document,
    Calendar,
    History,
    Settings,
    Wallet,
    Receipt,
    Help,
    CheckedList,
    Logout,
    Magnifier,
    // Actions on a listed item.
    Pencil,
    Trash,
    Refresh,
};

// Every kind, in declaration order.
QList<Kind> allKinds();

// `kind` drawn in `color` (invalid: the application palette's window text colour);
// the disabled mode is drawn faded. Its name (QIcon::name) is "fretora-icon-<kind>".
QIcon icon(Kind kind, const QColor& color = {});

// Whether `icon` is one of this set's, not one of the style's stock icons.
bool isOwn(const QIcon& icon);

} // namespace Icons
