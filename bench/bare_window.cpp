// The yardstick for fretora's start-up: a bare Qt Widgets window of the same size and
// title, nothing inside. Reports its first paint exactly as fretora does (see
// runner/first_paint.h); bench/startup compares the two.
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fretora"));
    window.move(10, 10);
    window.resize(1280, 720);
    window.setCentralWidget(new QWidget);
    window.show();
    reportFirstPaint(&window);
    return app.exec();
}
