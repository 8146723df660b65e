// fretora: the main window and the host of the logic library data/app.so.
#include "first_paint.h"
#include "warm_up.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibrary>
#include <QMainWindow>
#include <QPixmap>
#include <cstdio>

#ifdef Q_OS_WIN
#include "windows_shell.h"
#endif

namespace {
using Entry = int (*)(QMainWindow*, int, char**);
}

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    windows_shell::attachConsole();
    windows_shell::ComApartment com;
#endif
    WarmUp warmUp(QStringLiteral(":/runner/fretora.png"));
    QApplication app(argc, argv);
    warmUp.applicationReady();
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

    QLibrary logic(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so")));
    const bool loaded = logic.load();
    // Before any way out: the helper uses the QApplication.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(warmUp.wait())));
    if (!loaded) {
        std::fprintf(stderr, "fretora: cannot load the logic library: %s\n", qPrintable(logic.errorString()));
        return 1;
    }
    auto entry = reinterpret_cast<Entry>(logic.resolve("fretora_main"));
    if (!entry) {
        std::fprintf(stderr, "fretora: the logic library has no entry point\n");
        return 1;
    }
    if (entry(&window, argc, argv) != 0) {
        std::fprintf(stderr, "fretora: the logic could not start\n");
        return 1;
    }
#ifdef Q_OS_WIN
    windows_shell::followSystemTitleBarTheme(&window);
#endif
    window.show();
    reportFirstPaint(&window);
    const int code = app.exec();
    return code == 0 ? 0 : 1;
}
