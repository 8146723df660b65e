#pragma once

#include <QAccessible>

#include <functional>

class QWidget;

// What assistive technology (a screen reader, through AT-SPI or UI Automation) is told
// beyond what Qt's own widgets tell it.

// A widget that stands for something other than its class: a button that is an entry
// of a list ("list item", selected while it is checked) or a label that is a message
// for the user ("notification"). Set before the widget is first shown.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// A button that opens and closes something (a menu drawer): read as expandable, and
// expanded while `expanded`. The change is told to assistive technology.
void setAccessibleExpanded(QWidget* button, bool expanded);

// While `hidden`, nothing inside `widget` is offered to assistive technology: the page
// behind an open drawer, say, which the eye sees covered.
void setHiddenFromReaders(QWidget* widget, bool hidden);

// Ties a label to `control` for a screen reader, shown or not: Qt reads a label as a
// control's only from a buddy of the same parent, which a heading elsewhere on the
// page is not. A drop-down list, whose name on Linux is its chosen entry, says what it
// chooses only through such a label.
void setReaderLabel(QWidget* control, const QString& text);

// Has a message that just appeared or changed spoken at once. `message` becomes a
// notification (above) if it was not one already, and is told to assistive technology
// in the form its platform's bridge passes on: on Linux shown anew (AT-SPI
// "state-changed:showing", on which Orca speaks a notification; Qt's bridge drops
// QAccessible::Alert), on Windows as a UI Automation notification carrying its text (a
// value change with a text, which Qt raises as one).
void announce(QWidget* message);

// Tests: `observer` is told of every announce() and the event it sends, whether or not
// a screen reader listens (Qt passes accessibility events on only while one does).
// Empty: none.
void setAnnouncementObserver(std::function<void(QWidget*, QAccessibleEvent*)> observer);

// Installs the interfaces behind setAccessibleRole(); once, later calls do nothing.
void installAccessibility();
