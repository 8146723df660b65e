#pragma once

#include <QColor>
#include <QIcon>
#include <functional>

class QPainter;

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

// An icon drawn by `draw` into the 24 x 24 unit square at the origin with the current
// pen: `color` (invalid: the palette's text colour), `penWidth` units wide, round caps
// and joins, no brush. The disabled mode is drawn faded.
QIcon painted(std::function<void(QPainter&)> draw, const QColor& color = {}, qreal penWidth = 2.0);

} // namespace Icons
