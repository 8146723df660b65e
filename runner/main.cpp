// fretora: the main window and the host of the logic library data/app.so.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLibrary>
#include <QMainWindow>
#include <cstdio>

#ifdef Q_OS_WIN
#include "windows_shell.h"
#endif

namespace {
using Entry = int (*)(QMainWindow*, int, char**);
}

int main(int argc, char** argv)
{
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
#ifdef Q_OS_WIN
    windows_shell::attachConsole();
    windows_shell::ComApartment com;
#endif
    QApplication app(argc, argv);
    app.setProperty("fretora.startMs", started);
    QApplication::setApplicationName(QStringLiteral("Fretora"));
    QApplication::setOrganizationName(QStringLiteral("Fretora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Fretora"));
    // The installed menu entry (packaging/pt.norvela.Fretora.desktop): its icon and name
    // on Wayland docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("pt.norvela.Fretora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/runner/fretora.png")));

    // Logical pixels: Qt scales them for the monitor's DPI.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fretora"));
    window.move(10, 10);
    window.resize(1280, 720);

    QLibrary logic(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so")));
    if (!logic.load()) {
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
    const int code = app.exec();
    return code == 0 ? 0 : 1;
}
