#pragma once

#include "base/ordered_map.h"

#include <QWidget>
#include <QCoro/QCoroTask>
#include <functional>

class BusyIndicator;
class QLabel;
class QPushButton;
class QToolButton;
class TextField;
class TitleBar;

// The page shown while nobody is signed in: user name and password, biometric
// sign-in with the remembered password, the settings page and the test service.
class Login : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(Session)> signedIn;
        std::function<void(QString)> changeLanguage;
        std::function<void()> startTest;
    };
    // `language`: the interface locale's tag, such as "pt-PT". `testMode`: the page
    // was created after a switch to the test service and signs in by itself.
    Login(Callbacks callbacks, bool testMode, QString language, QWidget* parent = nullptr);
    ~Login() override;

    // The interface language changed: the same page shows its texts in `language`.
    void setLanguage(const QString& language);
    bool testMode() const { return m_testMode; }

    // Runs the sign-in with what the fields hold (the sign-in button's action).
    QCoro::Task<void> go();
    QCoro::Task<void> biometricLogin();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct State {
        bool obscured = true;
        bool busy = false;
        bool showBiometric = false;
        QString version;
        QString message;
    };

    QCoro::Task<void> loadLogin();
    void showPasswordKeyboard();
    void openSettings();
    void refresh();

    Callbacks m_callbacks;
    bool m_testMode;
    QString m_language;
    State m_state;
    bool m_firstShow = true;

    TitleBar* m_bar = nullptr;
    QToolButton* m_settings = nullptr;
    QLabel* m_subtitle = nullptr;
    TextField* m_user = nullptr;
    TextField* m_password = nullptr;
    QToolButton* m_eye = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_submit = nullptr;
    BusyIndicator* m_submitBusy = nullptr;
    QPushButton* m_biometric = nullptr;
    QPushButton* m_test = nullptr;
    QLabel* m_footer = nullptr;
};
