#pragma once

#include <QString>

class QWidget;

// A short transient message at the bottom of the window that holds `anchor`. A new
// message replaces the one shown. objectName "snackbar".
namespace Snackbar {
void show(QWidget* anchor, const QString& text, int milliseconds = 4000);
// The text shown in the window of `anchor` now, or empty (tests).
QString current(QWidget* anchor);
} // namespace Snackbar
