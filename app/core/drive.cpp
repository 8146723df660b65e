/*
 * Plays the user on the program's own widgets, found by object name, so that a sign-in runs
 * without anyone at the keyboard. The steps form a chain on the event loop: start() waits for the
 * login page, signIn() fills it in and presses its button, and shellShown() reports the shell and
 * closes the window, after more pictures and the settings page when screenshots are wanted.
 * waitFor() polls where the moment of a change is unknown; fixed delays let the window settle
 * before a picture.
 */
#include "core/drive.h"

#include "core/app.h"
#include "core/settings.h"
#include "partner/partner_pages.h"
#include "ui/page_stack.h"
#include "ui/text_field.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

class Driver : public QObject {
public:
    // The App is the parent, so the driver is deleted with it and m_app stays valid as long as the
    // steps run.
    Driver(App* app, QStringList args)
        : QObject(app)
        , m_app(app)
        , m_args(std::move(args))
    {
    }

    void start()
    {
        // Waits for the settings load too, since the load can still change the login page or
        // replace it.
        waitFor([this] { return m_app->configLoaded() && field("login-user"); }, [this] { signIn(); });
    }

private:
    // Looked up afresh on each call, as App can swap its content; null while there is no content
    // or no such field in it.
    TextField* field(const char* name) const
    {
        return m_app->content() ? m_app->content()->findChild<TextField*>(QString::fromLatin1(name)) : nullptr;
    }
    bool screenshots() const { return m_args.value(0) == QStringLiteral("screenshots"); }
    void shot(const QString& name)
    {
        if (!screenshots())
            return;
        QWidget* window = m_app->window();
        window->grab().save(QDir(m_args.value(3)).filePath(name));
        std::printf("saved %s\n", qPrintable(name));
        std::fflush(stdout);
    }
    // Checks every 50 ms and runs `then` once, `delay` ms after the first check that succeeds. The
    // 601st failed check, after about 30 s, ends the event loop with code 2.
    void waitFor(std::function<bool()> ready, std::function<void()> then, int delay = 0)
    {
        auto* timer = new QTimer(this);
        timer->start(50);
        connect(timer, &QTimer::timeout, this, [timer, ready, then, delay, tries = 0]() mutable {
            if (!ready()) {
                if (++tries > 600) { // 30 s
                    std::fprintf(stderr, "drive: gave up waiting\n");
                    timer->deleteLater();
                    QCoreApplication::exit(2);
                }
                return;
            }
            timer->deleteLater();
            QTimer::singleShot(delay, then);
        });
    }
    void signIn()
    {
        if (screenshots()) {
            m_app->window()->resize(1280, 720);
        }
        QTimer::singleShot(screenshots() ? 400 : 0, this, [this] {
            shot(QStringLiteral("login.png"));
            field("login-user")->setText(m_args.value(1));
            field("login-password")->setText(m_args.value(2));
            m_app->content()->findChild<QPushButton*>(QStringLiteral("login-submit"))->click();
            // Only a successful sign-in brings up the shell; a refused one leaves the login page
            // and runs into the time limit of waitFor().
            waitFor([this] { return qobject_cast<PartnerShell*>(m_app->content()) != nullptr; },
                    [this] { shellShown(); }, screenshots() ? 1500 : 0);
        });
    }
    void shellShown()
    {
        std::printf("shell-shown\n");
        // Output to a pipe is buffered in blocks; the flush lets a waiting reader see the line
        // now.
        std::fflush(stdout);
        if (!screenshots()) {
            m_app->window()->close();
            return;
        }
        shot(QStringLiteral("shell-wide.png"));
        m_app->window()->resize(820, 720);
        QTimer::singleShot(800, this, [this] {
            shot(QStringLiteral("shell-narrow.png"));
            m_app->window()->resize(1280, 720);
            auto* shell = qobject_cast<PartnerShell*>(m_app->content());
            m_app->stack()->push(new Settings(shell->language(), std::nullopt,
                                              [app = QPointer<App>(m_app)](QString t) {
                                                  if (app)
                                                      app->changeLanguage(t);
                                              }));
            QTimer::singleShot(800, this, [this] {
                shot(QStringLiteral("settings.png"));
                m_app->window()->close();
            });
        });
    }

    App* m_app;
    QStringList m_args;
};

} // namespace

void driveFromEnvironment(App* app)
{
    const QString scenario = qEnvironmentVariable("FRETORA_DRIVE");
    if (scenario.isEmpty())
        return;
    const QStringList args = scenario.split(QLatin1Char(':'));
    // An unknown scenario name is ignored and the program starts as usual.
    if (args.value(0) != QStringLiteral("signin") && args.value(0) != QStringLiteral("screenshots"))
        return;
    (new Driver(app, args))->start();
}
