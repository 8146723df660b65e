#pragma once

#include <QLocale>

class QWidget;

// Shows `widget` and everything inside it under `locale`: month and day names, number
// and date formats. The standard texts of the controls (dialog buttons, calendar
// navigation, text-field menus) follow the interface locale that App installs.
void localize(QWidget* widget, const QLocale& locale);
