#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

qint64 nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Processor time (user and system) in ms used so far by the whole process, or by the
// calling thread alone; -1 when unknown.
double processorMs(bool thisThreadOnly)
{
#ifdef Q_OS_LINUX
    rusage usage{};
    if (getrusage(thisThreadOnly ? RUSAGE_THREAD : RUSAGE_SELF, &usage) == 0)
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
               + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
#else
    Q_UNUSED(thisThreadOnly);
#endif
    return -1;
}

// Microseconds since the epoch at which the process started, or -1.
qint64 processStartUs()
{
    bool ok = false;
    const double given = qEnvironmentVariable("FRETORA_STARTED_AT").toDouble(&ok);
    if (ok && given > 0)
        return qint64(given * 1e6);
#ifdef Q_OS_LINUX
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (stat.open(QIODevice::ReadOnly) && uptime.open(QIODevice::ReadOnly)) {
        const QByteArray s = stat.readAll();
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        const double up = uptime.readAll().split(' ').value(0).toDouble();
        if (fields.size() > 19) {
            const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
            return nowUs() - qint64((up - started) * 1e6);
        }
    }
#endif
    return -1;
}

// Watches the window for its first exposure: the whole window is painted and flushed
// while that event is handled, so the report follows it.
class FirstPaintReporter : public QObject {
public:
    FirstPaintReporter(qint64 startUs, bool quit, QObject* parent)
        : QObject(parent)
        , m_startUs(startUs)
        , m_quit(quit)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        watched->event(event);
        std::fprintf(stderr, "first-paint %.1f ms (processor %.1f ms, interface thread %.1f ms)\n",
                     m_startUs < 0 ? -1.0 : (nowUs() - m_startUs) / 1000.0, processorMs(false), processorMs(true));
        std::fflush(stderr);
        if (m_quit)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        deleteLater();
        return true;
    }

private:
    qint64 m_startUs;
    bool m_quit;
};

} // namespace

void reportFirstPaint(QWidget* window)
{
    if (!window || !qEnvironmentVariableIsSet("FRETORA_REPORT_FIRST_PAINT"))
        return;
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    const bool quit = qEnvironmentVariable("FRETORA_REPORT_FIRST_PAINT") == QStringLiteral("quit");
    handle->installEventFilter(new FirstPaintReporter(processStartUs(), quit, handle));
}
