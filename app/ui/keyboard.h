#pragma once

// The keyboard rules that hold on every screen, kept in one filter on the application
// so that no screen has to repeat them:
//  - every table and list is one Tab stop: the arrows move inside it, Tab and Shift+Tab
//    leave it;
//  - Enter presses a focused push button or tool button, as Space does, in a dialog or
//    not;
//  - while a drop-down list (or any other popup) is open, Escape belongs to it: it
//    closes the list and nothing behind it.
//  - a scrolling page that takes the focus (a freight's detail, the help's text) goes
//    to its top with Home and to its end with End, besides the arrow and page keys.
// Installed once; later calls do nothing.
void installKeyboardRules();
