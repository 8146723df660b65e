#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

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
    Export, // an arrow down into a tray: a file saved out of the window
};

// Every kind, in declaration order.
QList<Kind> allKinds();

// `kind` drawn in `color` (invalid: the application palette's window text colour);
// the disabled mode is drawn faded. Its name (QIcon::name) is "fretora-icon-<kind>".
QIcon icon(Kind kind, const QColor& color = {});

// Whether `icon` is one of this set's, not one of the style's stock icons.
bool isOwn(const QIcon& icon);

// What a file holds, as its name tells: a PDF document, a picture, anything else.
enum class FileKind { Pdf, Image, Other };

// The kind of a file by the ending of its name or address ("Guia.PDF", ".../scan_2.jpg");
// a name without a known ending is `Other`.
FileKind fileKindOf(const QString& name);

// The line icon of a file of `kind`: a page with a folded corner, marked "PDF" for a
// document, with hills and a sun for a picture, with lines of text otherwise. On a selected
// row it takes the colour of the row's text.
QIcon fileIcon(FileKind kind, const QColor& color = {});

} // namespace Icons
