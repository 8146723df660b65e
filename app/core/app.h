#pragma once

#include "base/ordered_map.h"
#include "ui/async_action.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <QCoro/QCoroTask>
#include <optional>

class Login;
class PageStack;
class PartnerShell;
class QVBoxLayout;
class TestRibbon;

// The application root: owns the session, the interface language and the page stack,
// and shows the login page while nobody is signed in, the partner shell otherwise.
// Closing the window while a screen holds unsaved edits asks first (EditGuard).
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(QWidget* parent = nullptr);
    ~App() override;

    void changeLanguage(const QString& tag);
    void logout();
    void startTest();

    const std::optional<Session>& session() const { return m_session; }
    int loginCounter() const { return m_loginCounter; }
    QString language() const { return m_language; }
    bool languageChosen() const { return m_languageChosen; }
    QLocale interfaceLocale() const { return m_locale; }
    // The identity of the login page shown: endpoint text, ":", counter.
    QString loginIdentity() const { return m_loginIdentity; }
    PageStack* stack() const { return m_stack; }
    // The login page or the partner shell.
    QWidget* content() const { return m_content; }
    // Resolves once the start-up settings load has finished (tests).
    bool configLoaded() const { return m_configLoaded; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QCoro::Task<void> loadConfig();
    void signedIn(const Session& session);
    void endpointChanged();
    void rebuild();
    void setContent(QWidget* content);
    void watchWindow();
    bool holdClose(QCloseEvent* event);
    QCoro::Task<void> confirmClose();

    std::optional<Session> m_session;
    int m_loginCounter = 0;
    QString m_language = QStringLiteral("pt-PT");
    bool m_languageChosen = false;
    bool m_configLoaded = false;
    bool m_closing = false; // the user chose to discard: the window closes
    QPointer<QWidget> m_watchedWindow;

    QLocale m_locale{QLocale::c()};
    QString m_loginIdentity;
    std::optional<Session> m_shellSession;
    PageStack* m_stack = nullptr;
    QWidget* m_host = nullptr;
    QVBoxLayout* m_hostLayout = nullptr;
    QPointer<QWidget> m_content;
    TestRibbon* m_ribbon = nullptr;
    QMetaObject::Connection m_endpointConnection;
    AsyncAction m_configLoad{this};
};

// The logo and other images (":/assets/..."); safe to call more than once.
void initAssets();
