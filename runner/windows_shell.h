#pragma once

class QWidget;

// The steps of the shell that exist on Windows only.
namespace windows_shell {
// Output goes to the console of the parent process; under a debugger without one, a
// new console opens.
void attachConsole();
// COM for this thread as a single-threaded apartment, for the life of the object.
struct ComApartment {
    ComApartment();
    ~ComApartment();
};
// A dark title bar when the user's apps use the dark theme; follows changes.
void followSystemTitleBarTheme(QWidget* window);
} // namespace windows_shell
