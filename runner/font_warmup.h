#pragma once

#include <future>
#include <thread>

// Loading the system's font configuration and Qt's font database is the longest single
// step before the first frame on Linux (tens of configuration files, the font caches),
// and the first text laid out waits for it. This does it on a helper thread while the
// application object, the window and the logic library are made:
//   1. at once: fontconfig's configuration (safe from any thread);
//   2. after applicationReady(): Qt's font database, which locks itself for every
//      caller, so the interface thread simply finds it filled.
// wait() before the logic lays out text; the helper has ended then. Elsewhere than on
// Linux it does nothing.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The QApplication exists: the font database may be filled.
    void applicationReady();
    void wait();

private:
    std::promise<bool> m_application;
    bool m_told = false;
    std::thread m_thread;
};
