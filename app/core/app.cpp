/*
 * Keeps what is on screen in step with the session, the language and the endpoint. A change to one
 * of them stores its new state and calls rebuild(), which compares that state with what is shown
 * and either updates the present page or swaps it through setContent(). For this comparison
 * m_shellSession holds the session last given to the shell, and m_loginIdentity the endpoint and
 * counter of the login page last made. Closing takes its own path: holdClose() refuses the close
 * event while edits are unsaved, and confirmClose() repeats the close once the user has agreed.
 */
#include "core/app.h"
#include "core/settings.h"

#include "service/api_endpoint.h"
#include "core/login.h"
#include "base/program_config.h"
#include "texts/standard_texts.h"
#include "partner/partner_pages.h"
#include "base/language.h"
#include "base/session_view.h"
#include "texts/request_texts.h"
#include "ui/edit_guard.h"
#include "ui/localize.h"
#include "ui/page_stack.h"
#include "ui/test_ribbon.h"
#include "ui/title_bar.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

void initAssets()
{
    static bool done = false;
    if (!done) {
        done = true;
        Q_INIT_RESOURCE(fretora);
    }
}

App::App(QWidget* parent)
    : QWidget(parent)
{
    initAssets();
    setObjectName(QStringLiteral("app"));
    setWindowTitle(QStringLiteral("Fretora"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new PageStack(this);
    layout->addWidget(m_stack);
    // The stack's bottom page stays; the login page or the shell change inside it, so
    // that a language change keeps the pages above (the settings page) open.
    m_host = new QWidget;
    m_host->setObjectName(QStringLiteral("app-root"));
    m_hostLayout = new QVBoxLayout(m_host);
    m_hostLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->setRoot(m_host);
    m_ribbon = new TestRibbon(this);
    m_ribbon->hide();

    // Connected before loadConfig(), so that an endpoint moved by the load already reaches
    // endpointChanged().
    m_endpointConnection = connect(&ApiEndpoint::instance(), &ApiEndpoint::changed, this, &App::endpointChanged);
    rebuild();
    loadConfig();
    watchWindow();
}

App::~App()
{
    // Cut here and not left to ~QObject, which runs after the members are destroyed: a change
    // signalled in between would reach endpointChanged() on a half-destroyed object.
    disconnect(m_endpointConnection);
}

QCoro::Task<void> App::loadConfig()
{
    auto run = m_configLoad.begin();
    if (!run)
        co_return;
    const std::optional<Config> config = co_await Config::tryLoad();
    if (!run->live())
        co_return;
    // Set even when no configuration came back: it tells that the load is over, not that it
    // succeeded.
    m_configLoaded = true;
    // The stored language counts only while nobody is signed in and none was picked by hand; a
    // choice made during the load would otherwise be overwritten.
    if (config && !m_session && !m_languageChosen && config->language != m_language) {
        m_language = config->language;
        rebuild();
    }
}

void App::changeLanguage(const QString& tag)
{
    m_language = tag;
    m_languageChosen = true;
    // rebuild() prefers the session's Lingua to m_language, so the choice must go into the session
    // as well. The changed copy then differs from m_shellSession, which is what makes the shell
    // reload.
    if (m_session)
        m_session = m_session->with(QStringLiteral("Lingua"), languageCode(tag));
    rebuild();
}

void App::logout()
{
    TestMode::set(false);
    m_session.reset();
    rebuild();
    // With the test mode off, loading puts the configured endpoint back (which also
    // renews the login page when it differs).
    Config::tryLoad();
}

void App::startTest()
{
    TestMode::set(true);
    ApiEndpoint::set(ProgramConfig::get().testEndpoint);
    // Part of the login identity: going from 0 to 1 forces a new login page even where the
    // endpoint text stays the same, and a counter above 0 puts that page in test mode.
    ++m_loginCounter;
    rebuild();
}

void App::signedIn(const Session& session)
{
    m_session = session;
    // Back to 0, so that the login page after the next sign-out is not in test mode.
    m_loginCounter = 0;
    rebuild();
}

void App::endpointChanged()
{
    if (m_session) {
        m_session.reset();
    }
    rebuild();
}

void App::setContent(QWidget* content)
{
    if (m_content) {
        m_hostLayout->removeWidget(m_content);
        m_content->hide();
        // Deleted later, not here: the swap can be set off from inside the old page, by its
        // sign-in callback for one.
        m_content->deleteLater();
    }
    m_content = content;
    m_hostLayout->addWidget(content);
    content->show();
    // Pages above belong to the previous content (a new sign-in, a sign-out).
    while (m_stack->depth() > 0)
        m_stack->close(m_stack->top());
    if (content->focusProxy() || content->focusPolicy() != Qt::NoFocus)
        content->setFocus();
}

void App::rebuild()
{
    const QString textLanguage = m_session && m_session->contains(QStringLiteral("Lingua"))
                                     ? m_session->value(QStringLiteral("Lingua"))
                                     : m_language;
    const RequestTexts request(textLanguage);
    const QLocale locale = request.locale();
    // m_locale starts as the C locale, so the first call installs the texts for the interface
    // locale; later calls do so only when the locale changes.
    if (locale != m_locale) {
        m_locale = locale;
        QLocale::setDefault(locale);
        installStandardTexts(locale);
        localize(this, locale);
    }
    const QString tag = request.localeInfo().tag();
    const bool test = m_session && m_session->value(QStringLiteral("Test")) == QStringLiteral("1");
    window()->setProperty(TitleBar::ribbonProperty, test); // before any page of the session shows

    if (!m_session) {
        m_shellSession.reset();
        const QString identity = ApiEndpoint::current().toString() + QLatin1Char(':') + QString::number(m_loginCounter);
        auto* login = qobject_cast<Login*>(m_content.data());
        // With the same endpoint and counter the page is kept, and what the user has typed
        // survives a language change.
        if (login && identity == m_loginIdentity) {
            login->setLanguage(tag);
        } else {
            m_loginIdentity = identity;
            Login::Callbacks callbacks{
                guarded(this, &App::signedIn),
                guarded(this, &App::changeLanguage),
                guarded(this, &App::startTest),
            };
            setContent(new Login(std::move(callbacks), m_loginCounter > 0, tag, m_host));
        }
    } else if (!m_shellSession || *m_shellSession != *m_session) {
        auto* shell = qobject_cast<PartnerShell*>(m_content.data());
        // Compared before m_shellSession is overwritten below. A language change alters Lingua but
        // keeps Sessao, so it counts as the same sign-in; another identifier gets a new shell.
        const bool sameSignIn = shell && m_shellSession
                                && SessionView(*m_shellSession).sessionId() == SessionView(*m_session).sessionId();
        m_shellSession = m_session;
        if (sameSignIn) {
            // A language change: the shell, its section and the pages above (settings)
            // stay; the section's screen reloads in the new language.
            shell->setSession(*m_session);
        } else {
            const auto changeLanguage = guarded(this, &App::changeLanguage);
            setContent(new PartnerShell(
                *m_session, guarded(this, &App::logout),
                [changeLanguage](QString language, std::optional<Session> session) -> QWidget* {
                    return new Settings(language, std::move(session), changeLanguage);
                }));
        }
    }

    m_ribbon->setVisible(test);
    if (test)
        m_ribbon->place();
}

void App::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_ribbon->place();
}

void App::watchWindow()
{
    // Inside a main window, its close comes to the window, not to this.
    QWidget* w = window();
    if (w == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // Null when this widget is itself the window: its closes then arrive at closeEvent() directly.
    m_watchedWindow = w != this ? w : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

bool App::event(QEvent* event)
{
    // A new parent can mean a new window, and the close filter has to move to it.
    if (event->type() == QEvent::ParentChange)
        watchWindow();
    return QWidget::event(event);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Close)
        return holdClose(static_cast<QCloseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void App::closeEvent(QCloseEvent* event)
{
    if (!holdClose(event))
        QWidget::closeEvent(event);
}

bool App::holdClose(QCloseEvent* event)
{
    // m_closing lets the repeated close from confirmClose() through, even if the edits still count
    // as unsaved.
    if (m_closing || !EditGuard::unsavedIn(this))
        return false;
    // The window stays until the user answers.
    event->ignore();
    confirmClose();
    return true;
}

QCoro::Task<void> App::confirmClose()
{
    QPointer<App> self = this;
    const bool go = co_await EditGuard::mayLeave(this);
    if (!go || !self)
        co_return;
    // Closed once the question's own handling is over: a close asked for from inside
    // the close being refused would not happen.
    m_closing = true;
    QTimer::singleShot(0, this, [self] {
        self->window()->close();
        // The close may have destroyed this object, hence the second look at self. If the window
        // stayed, the flag is cleared so that the next close asks again.
        if (self)
            self->m_closing = false;
    });
}
