#pragma once

#include <QImage>
#include <QString>
#include <future>
#include <thread>

class QLibrary;

// Prepares on a helper thread what the first frame waits for, while the interface
// thread makes the application object and the window:
//   1. at once: fontconfig's configuration (on Linux; tens of configuration files and
//      the font caches, the longest single step before the first frame);
//   2. then the logic library, when one is given: mapping and linking it and the
//      libraries it needs is the next longest step. Its static initialisers only
//      register resources and fill constants, so they may run on this thread;
//   3. once applicationReady() is called: Qt's font database and the application
//      font's family in it (on Linux; it locks itself for every caller, so the
//      interface thread later finds it filled), then the window icon's picture
//      (QImage is safe to read on any thread; on Windows wait() reads it).
// fontsReady() returns once the font database is filled: call it before the logic lays
// out text. wait() returns the picture once the helper has ended: call it before any
// way out of main (the helper uses the QApplication).
class WarmUp {
public:
    // `logic` may be null (the caller loads it); otherwise it must outlive wait().
    WarmUp(QString iconPath, QLibrary* logic);
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

    // The QApplication exists: the font database and pictures may be read.
    void applicationReady();
    // Returns once the helper has read the font database (or ended without).
    void fontsReady();
    // The window icon's picture; null when it could not be read.
    QImage wait();

private:
    void tell(bool applicationExists);

    std::promise<bool> m_application;
    bool m_told = false;
    std::promise<void> m_fonts;
    std::future<void> m_fontsRead = m_fonts.get_future();
    QImage m_icon;
    QString m_iconPath; // read by wait() on Windows
    std::thread m_thread;
};
