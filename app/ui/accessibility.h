#pragma once

#include <QAccessible>

#include <functional>

class QWidget;

// What assistive technology (a screen reader, through AT-SPI or UI Automation) is told
// beyond what Qt's own widgets tell it.

// A widget that stands for something other than its class: a button that is an entry
// of a list ("list item", selected while it is checked) or a label that is a message
// for the user ("alert"). Set before the widget is first shown.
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

// Has a message that just appeared or changed spoken at once: an alert on `message`,
// which becomes an alert (above) if it was not one already.
void announce(QWidget* message);

// Tests: `observer` is told of every announce(), whether or not a screen reader listens
// (Qt passes accessibility events on only while one does). Empty: none.
void setAnnouncementObserver(std::function<void(QWidget*)> observer);

// Installs the interfaces behind setAccessibleRole(); once, later calls do nothing.
void installAccessibility();
