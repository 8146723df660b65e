#pragma once

#include <QColor>
#include <QIcon>

// Line icons drawn from vector paths, sharp at every scale factor.
namespace Icons {

enum class Kind {
    Back,
    Menu,
    Settings,
    Person,
    Lock,
    Eye,
    EyeOff,
    Fingerprint,
    Logout,
    Help,
    Calendar,
    Language,
    Close,
    Check,
    Info,
    Update,
    Login,
    Chevron,
};

// `color` invalid: the palette's text colour of the widget that paints the icon
// (taken from the application palette).
QIcon icon(Kind kind, const QColor& color = {});

} // namespace Icons
