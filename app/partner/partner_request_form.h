#pragma once

#include "partner/request_form.h"
#include "texts/request_texts.h"
#include "ui/async_action.h"
#include "ui/edit_guard.h"
#include "ui/section_screen.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class LoadPane;
class BusyIndicator;
class TextField;
class RequestChoiceField;
class RequestPlacePanel;

// The form with which a partner asks for a freight: origin and destination, dates,
// cargo, quantity, number of freights, transport document, amount payable and notes;
// kept as a draft or sent. With a `request` row it continues a draft, or shows any
// other request read-only (with its rejection line and without buttons).
//
// objectNames: "request-form"; the fields "request-origin-country", "-state", "-city",
// "-address", "-name", "-phone", "-date" (and the same with "destination"),
// "request-cargo", "request-quantity", "request-freights", "request-guide",
// "request-offer", "request-notes"; "request-draft", "request-confirm",
// "request-message", "request-rejection", "request-retry", "request-busy".
class PartnerRequestForm : public QWidget, public SectionScreen, public UnsavedEdits {
    Q_OBJECT
public:
    // Widths (logical pixels) from which the place panels and the transport row stand
    // side by side, and from which a place panel pairs its fields.
    static constexpr int wideWidth = 650;
    static constexpr int pairWidth = 350;
    // Below this width the two buttons stand one above the other.
    static constexpr int narrowWidth = 440;

    // `onDone` runs after a successful save when `onSaved` is not given; `onSaved` gets
    // true when the request was sent and false for a draft.
    PartnerRequestForm(Session session, std::optional<Row> request, std::function<void()> onDone,
                       std::function<void(bool)> onSaved = {}, QWidget* parent = nullptr);
    ~PartnerRequestForm() override;

    // A page of its own above the shell for an existing request: a title bar with
    // `title` and a back arrow, and the form with `request`. A successful save of a
    // continued draft closes the page (push it with PageStack::push; its onClosed runs).
    static QWidget* page(const QString& title, Session session, Row request);

    // The session's language changed: option lists and texts are loaded again.
    void setSession(const Session& session) override;

    // Whether a field differs from what the form showed once its lists were in (a new
    // form's start values, the continued draft), until a save succeeds. A read-only
    // request holds none.
    bool hasUnsavedEdits() const override;
    QString editsLanguage() const override { return language(); }

    bool readonly() const { return m_readonly; }
    const RequestFormState& state() const { return m_state; }
    // The text shown under a field after a save was pressed (empty: none).
    QString fieldMessage(FormField field) const { return m_errors.value(field); }

    // The operations of the form (the widgets call these).
    QCoro::Task<void> loadOptions();
    QCoro::Task<void> changeCountry(PlaceKind place, std::optional<QString> code);
    QCoro::Task<void> changeState(PlaceKind place, std::optional<QString> code);
    void chooseCity(PlaceKind place, std::optional<QString> code);
    void chooseCargoType(std::optional<QString> code);
    QCoro::Task<void> selectDate(bool loading);
    QCoro::Task<void> save(bool send);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString language() const;
    void build();
    void retranslate();
    void refresh();
    void refreshLayout();
    void focusFirstError();
    void readFields();

    Session m_session;
    std::function<void()> m_onDone;
    std::function<void(bool)> m_onSaved;
    bool m_readonly = false;
    RequestFormState m_state;
    QHash<FormField, QString> m_errors;
    bool m_wide = true;
    bool m_narrow = false;
    bool m_refreshing = false;
    QString m_confirmText;
    // What a save would have sent when the form first showed its fields: the yardstick
    // of unsaved edits.
    std::optional<Params> m_shown;

    LoadPane* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_rejection = nullptr;
    QBoxLayout* m_places = nullptr;
    RequestPlacePanel* m_origin = nullptr;
    RequestPlacePanel* m_destination = nullptr;
    QLabel* m_transportTitle = nullptr;
    RequestChoiceField* m_cargo = nullptr;
    QGridLayout* m_transportRow = nullptr;
    TextField* m_quantity = nullptr;
    TextField* m_freights = nullptr;
    TextField* m_guide = nullptr;
    TextField* m_offer = nullptr;
    QLabel* m_notesLabel = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_buttons = nullptr;
    QBoxLayout* m_buttonRow = nullptr;
    QPushButton* m_draft = nullptr;
    QPushButton* m_confirm = nullptr;
    BusyIndicator* m_confirmBusy = nullptr;

    // Declared after the widgets they refresh.
    AsyncAction m_loading;
    AsyncAction m_originStates, m_originCities, m_destinationStates, m_destinationCities;
    AsyncAction m_picking;
    AsyncAction m_saving;
};
