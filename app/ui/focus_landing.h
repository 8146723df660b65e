#pragma once

class QWidget;

// Puts the keyboard focus where the user is about to work when `page` opens (a section
// of the shell after sign-in or after the menu chose it): on its first field or list,
// else on its first control. A page that shows its fields or its list only once a reply
// has come gets the focus then, unless the user has acted meanwhile (a key pressed, a
// click): the focus is never taken from where the user has put it. Ends with the page,
// or when the focus is on a field or list of the page; a later call for the same page
// starts over.
void landFocus(QWidget* page);

// The first field (line edit, text area, drop-down list, spin box) or list (any item
// view) that Tab reaches in `page` and that can take the focus now; null when none.
QWidget* firstFieldOrList(QWidget* page);
