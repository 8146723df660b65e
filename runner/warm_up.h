#pragma once

#include <QImage>
#include <QString>
#include <future>
#include <thread>

// Prepares on a helper thread what the first frame waits for, while the interface
// thread makes the application object, the window and loads the logic library:
//   1. at once: fontconfig's configuration (on Linux; tens of configuration files and
//      the font caches, the longest single step before the first frame);
//   2. once applicationReady() is called: Qt's font database (on Linux; it locks
//      itself for every caller, so the interface thread later finds it filled), then
//      the window icon's picture (QImage is safe to read on any thread).
// wait() returns the picture once the helper has ended; call it before the logic lays
// out text, and before any way out of main (the helper uses the QApplication).
class WarmUp {
public:
    explicit WarmUp(QString iconPath);
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

    // The QApplication exists: the font database and pictures may be read.
    void applicationReady();
    // The window icon's picture; null when it could not be read.
    QImage wait();

private:
    void tell(bool applicationExists);

    std::promise<bool> m_application;
    bool m_told = false;
    QImage m_icon;
    std::thread m_thread;
};
