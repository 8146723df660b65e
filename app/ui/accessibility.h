#pragma once

#include <QAccessible>

class QWidget;

// What assistive technology (a screen reader, through AT-SPI or UI Automation) is told
// beyond what Qt's own widgets tell it.

// A widget that stands for something other than its class: a button that is an entry
// of a list ("list item", selected while it is checked) or a label that is a message
// for the user ("alert"). Set before the widget is first shown.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Has a message that just appeared or changed spoken at once: an alert on `message`,
// which becomes an alert (above) if it was not one already.
void announce(QWidget* message);

// Installs the interfaces behind setAccessibleRole(); once, later calls do nothing.
void installAccessibility();
