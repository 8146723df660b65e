#pragma once

#include "base/ordered_map.h"
#include "profile/entity_profile.h"
#include "profile/entity_profile_texts.h"
#include "ui/async_action.h"
#include "ui/edit_guard.h"

#include <QHash>
#include <QWidget>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class BusyIndicator;
class EntityProfileService;
class LoadPane;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TextField;
class TitleBar;

// The signed-in entity's addresses and contacts, and the form that asks the firm to
// change them: only what changed is sent, as a request that waits for approval.
// Every input field has the key of its field text as objectName: "a:<id>:<field>",
// "c:<id>:name", "n:<id>:<type>:value", "n:<id>:<type>:extension".
class EntityProfilePage : public QWidget, public UnsavedEdits {
    Q_OBJECT
public:
    explicit EntityProfilePage(Session session, QWidget* parent = nullptr);
    ~EntityProfilePage() override;

    QCoro::Task<void> load();
    QCoro::Task<void> send();
    // The Profile element with the changed records.
    ProfileNode proposal() const;
    // The page may be edited and sent now.
    bool editable() const;
    // A field differs from the loaded profile (beyond spaces around it) and the change was
    // not sent.
    bool hasUnsavedEdits() const override;
    QString editsLanguage() const override { return m_language; }

    // What the page holds (tests).
    const std::optional<EntityProfile>& profile() const { return m_state.profile; }
    std::optional<EntityProfileText> messageKey() const { return m_state.message; }
    bool busy() const { return m_state.busy; }
    bool stale() const { return m_state.stale; }
    QString fieldText(const QString& key) const { return m_state.fieldTexts.value(key); }

private:
    // One input field: its label, limits and the record's own editable flag.
    struct FieldSpec {
        QString key;
        EntityProfileText label;
        int maxLength = 50;
        bool recordEditable = false;
        bool required = false;
        bool email = false;
    };
    struct State {
        std::optional<EntityProfile> profile;
        std::optional<EntityProfileText> message;
        bool busy = false;
        bool stale = false;
        QHash<QString, QString> fieldTexts;
        QHash<QString, QString> loadedTexts; // as the profile gave them: the yardstick of unsaved edits
        QList<QString> invalid; // keys that failed the last check
    };

    std::shared_ptr<EntityProfileService> service();
    void applyLoaded(const EntityProfile& profile);
    void buildForm();
    void nameFieldsForReaders();
    TextField* input(const FieldSpec& spec, QWidget* parent);
    bool validate();
    QString trimmedText(const QString& key) const { return m_state.fieldTexts.value(key).trimmed(); }
    void refresh();

    Session m_session;
    QString m_language;
    State m_state;
    std::shared_ptr<EntityProfileService> m_service;
    QList<FieldSpec> m_specs;
    QHash<QString, TextField*> m_fields;

    TitleBar* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    LoadPane* m_stack = nullptr;
    QLabel* m_explain = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_readOnly = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_form = nullptr;
    QVBoxLayout* m_formLayout = nullptr;
    QWidget* m_sendRow = nullptr;
    QPushButton* m_send = nullptr;
    BusyIndicator* m_sending = nullptr;
    QList<QLabel*> m_panelTitles; // with their text key in the "textKey" property

    // Declared last: destroyed first, so that no run sees a half-destroyed page.
    AsyncAction m_loadAction{this};
    AsyncAction m_sendAction{this};
};
