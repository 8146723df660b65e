/*
 * Points standard output and error at a console, holds COM open on a thread, and matches a
 * window's title bar to the user's light or dark setting. For the title bar, the theme is read
 * from the registry and applied once, then again whenever a native event filter sees a change
 * message for that window. The filter is installed on the application object, which must therefore
 * exist first.
 */
#include "windows_shell.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <cstdio>
#include <io.h>
#include <dwmapi.h>
#include <objbase.h>
#include <windows.h>

namespace windows_shell {

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) || (IsDebuggerPresent() && AllocConsole())) {
        FILE* unused = nullptr;
        if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
            _dup2(_fileno(stdout), 1);
        if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
            _dup2(_fileno(stdout), 2);
        std::ios::sync_with_stdio();
    }
}

ComApartment::ComApartment()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

ComApartment::~ComApartment()
{
    CoUninitialize();
}

namespace {

void applyTheme(HWND hwnd)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS)
        return;
    // A stored 0 gives TRUE (dark) and 1 gives FALSE; when the value can't be read, the return
    // above leaves the title bar as it was.
    const BOOL dark = light == 0;
    DwmSetWindowAttribute(hwnd, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &dark, sizeof(dark));
}

class ThemeFilter : public QAbstractNativeEventFilter {
public:
    explicit ThemeFilter(HWND hwnd) : m_hwnd(hwnd) {}
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->hwnd != m_hwnd)
            return false;
        // Windows tells of a switch between light and dark apps as a changed setting
        // named "ImmersiveColorSet"; a new accent colour comes as a colorization change.
        const bool themeSet = msg->message == WM_SETTINGCHANGE && msg->lParam
                              && lstrcmpW(reinterpret_cast<LPCWSTR>(msg->lParam), L"ImmersiveColorSet") == 0;
        if (themeSet || msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            applyTheme(m_hwnd);
        // False even after a match, so Qt still handles the message itself.
        return false;
    }

private:
    HWND m_hwnd;
};

} // namespace

void followSystemTitleBarTheme(QWidget* window)
{
    // winId() creates the native window if there is none yet, so this works before the window is
    // shown.
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    applyTheme(hwnd);
    QCoreApplication::instance()->installNativeEventFilter(new ThemeFilter(hwnd));
}

} // namespace windows_shell
