// fretora: the main window and the host of the logic library data/app.so.
#include "first_paint.h"
#include "warm_up.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QMainWindow>
#include <QPixmap>
#include <QScopeGuard>
#include <cstdio>

#ifdef Q_OS_WIN
#include "windows_shell.h"
#endif

namespace {
using Entry = int (*)(QMainWindow*, int, char**);

// data/app.so beside the executable in `dir`.
QString logicPath(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("data/app.so"));
}
} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    windows_shell::attachConsole();
    windows_shell::ComApartment com;
#endif
    QLibrary logic;
#ifdef Q_OS_LINUX
    // The executable's own folder (links resolved, as applicationDirPath gives it) is
    // known before the application object, so the helper loads the logic meanwhile.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (!folder.isEmpty())
        logic.setFileName(logicPath(folder));
#endif
    WarmUp warmUp(QStringLiteral(":/runner/fretora-128.png"), logic.fileName().isEmpty() ? nullptr : &logic);
    QApplication app(argc, argv);
    warmUp.applicationReady();
    // Whichever way main ends, the helper (which uses the application object) ends first.
    const auto endHelper = qScopeGuard([&warmUp] { warmUp.wait(); });
    QApplication::setApplicationName(QStringLiteral("Fretora"));
    QApplication::setOrganizationName(QStringLiteral("Fretora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Fretora"));
    // The installed menu entry (packaging/pt.norvela.Fretora.desktop): its icon and name
    // on Wayland docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("pt.norvela.Fretora"));

    // Logical pixels: Qt scales them for the monitor's DPI.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fretora"));
    window.move(10, 10);
    window.resize(1280, 720);

    warmUp.fontsReady();
    if (logic.fileName().isEmpty())
        logic.setFileName(logicPath(QCoreApplication::applicationDirPath()));
    const bool loaded = logic.load();
    if (!loaded) {
        std::fprintf(stderr, "fretora: cannot load the logic library: %s\n", qPrintable(logic.errorString()));
        return 1;
    }
    auto entry = reinterpret_cast<Entry>(logic.resolve("fretora_main"));
    if (!entry) {
        std::fprintf(stderr, "fretora: the logic library has no entry point\n");
        return 1;
    }
#ifdef Q_OS_WIN
    windows_shell::followSystemTitleBarTheme(&window);
#endif
    // The window goes to the screen first, and the logic builds the first page while the
    // window system maps it: events are handled only once main reaches exec, so the
    // first frame painted is the whole page, not an empty window.
    window.show();
    reportFirstPaint(&window);
    if (entry(&window, argc, argv) != 0) {
        std::fprintf(stderr, "fretora: the logic could not start\n");
        return 1;
    }
    // The helper read the icon while the logic built the first page.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(warmUp.wait())));
    const int code = app.exec();
    return code == 0 ? 0 : 1;
}
