#pragma once

#include "service/api_endpoint.h"
#include "base/ordered_map.h"
#include "ui/async_action.h"

#include <QWidget>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class Switch;
class SwitchRow;
class TitleBar;

// The settings page: interface language (in force and stored at once), biometric
// sign-in, automatic biometric sign-in and update notices (stored on save).
// Opened from the login page (no language, no session) and from the partner shell.
class Settings : public QWidget {
    Q_OBJECT
public:
    Settings(std::optional<QString> language, std::optional<Session> session,
             std::function<void(QString)> changeLanguage, QWidget* parent = nullptr);
    ~Settings() override;

    // The language chooser's action.
    void changeLanguage(const QString& tag);
    QCoro::Task<void> save();

    QString language() const { return m_state.language; }

private:
    struct State {
        QString language = QStringLiteral("pt-PT");
        bool biometric = true;
        bool biometricAutomatic = false;
        bool updates = true;
        bool languageChanged = false;
        std::optional<Config> loaded;
    };

    QCoro::Task<void> load();
    void openProfile();
    void refresh();

    std::optional<QString> m_givenLanguage;
    std::optional<Session> m_session;
    std::function<void(QString)> m_changeLanguage;
    State m_state;
    // The language picked while a save runs; the save stores it again after its own
    // writes, so that the choice made last is the one stored.
    std::shared_ptr<std::optional<QString>> m_pickedDuringSave;

    TitleBar* m_bar = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_heading = nullptr;
    QPushButton* m_profile = nullptr; // the entity profile entry (with a session only)
    QLabel* m_profileTitle = nullptr;
    QComboBox* m_chooser = nullptr;
    Switch* m_biometric = nullptr;
    Switch* m_automatic = nullptr;
    Switch* m_updates = nullptr;
    QWidget* m_automaticRow = nullptr;
    QList<SwitchRow*> m_rows; // biometric, automatic, updates

    // Declared last: destroyed first, so that no run sees a half-destroyed page.
    AsyncAction m_loading{this};
    AsyncAction m_saving{this};
};
