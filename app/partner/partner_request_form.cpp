/*
 * Edits one transport request, loads the lists its choices depend on, checks the entries and saves
 * them as a draft or sends them. m_state holds the values: input handlers write to it, and
 * refresh() copies it to the widgets with m_refreshing set so that the copying is not taken for
 * typing. Choosing a country empties the state and city below it and loads new states; choosing a
 * state does the same for cities. The coroutines check that their run is still live after waiting
 * and before they touch the form. A finished save, good or bad, closes the form to further saves.
 */
#include "partner/partner_request_form.h"

#include "base/clock.h"
#include "base/errors.h"
#include "base/session_view.h"
#include "partner/request_form_fields.h"
#include "service/client_service.h"
#include "service/partner_backend.h"
#include "texts/partner_texts.h"
#include "ui/accessibility.h"
#include "ui/busy_indicator.h"
#include "ui/card.h"
#include "ui/date_picker.h"
#include "ui/load_pane.h"
#include "ui/localize.h"
#include "ui/modal.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The two bounds are handed to the picker for the loading date and the delivery date alike.
const QDate firstDate(2000, 1, 1);
const QDate lastDate(2100, 1, 1);

// The heading of one end's panel.
QString placeHeading(const RequestTexts& texts, PlaceKind kind)
{
    return texts[kind == PlaceKind::Origin ? RequestText::origin : RequestText::destination];
}

// Shows `text` in the field and gives what the field holds: a stored text longer than
// the field takes is cut, and the form then keeps (and saves) what is shown.
QString setFieldText(TextField* field, const QString& text)
{
    // Writing only on a difference leaves the cursor where it is when refresh() runs while the
    // user is in the field.
    if (field->text() != text)
        field->setText(text);
    // Were a field to take 20 characters, a stored text of 25 would come back as 20. The caller
    // must put the result back into m_state, or the next refresh would find a difference again and
    // a save would send text the user never saw.
    return field->text();
}

// The confirmation asked before a request is sent.
QDialog* confirmationDialog(QWidget* parent, const RequestTexts& texts)
{
    // The dialog belongs to the form that asks, so it cannot outlive it.
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("request-confirmation"));
    dialog->setWindowTitle(texts[RequestText::confirmRequest]);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto* title = new QLabel(texts[RequestText::confirmRequest], dialog);
    title->setTextFormat(Qt::PlainText);
    setRole(title, Role::Heading);
    auto* text = new QLabel(texts[RequestText::confirmation], dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(dialog);
    auto* cancel = buttons->addButton(texts[RequestText::cancel], QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("request-confirmation-cancel"));
    setKind(cancel, ButtonKind::Text);
    auto* confirm = buttons->addButton(texts[RequestText::confirm], QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("request-confirmation-confirm"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
    Modal::setSafeAnswer(cancel);
    return dialog;
}

// The value given for an accepted confirmation. save() tests only that an answer came back and
// does not read what it holds.
QVariant acceptedAnswer()
{
    return true;
}

} // namespace

// Without a request the form is new and can be edited; with one it is read-only unless the request
// is still a draft. Both callbacks may be empty: save() tests them before calling.
PartnerRequestForm::PartnerRequestForm(Session session, std::optional<Row> request, std::function<void()> onDone,
                                       std::function<void(bool)> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_onDone(std::move(onDone))
    , m_onSaved(std::move(onSaved))
    , m_readonly(request && !isDraft(*request))
    , m_state(initialRequestForm(Clock::today(), request))
    , m_loading(this, [this] { refresh(); })
    , m_originStates(this)
    , m_originCities(this)
    , m_destinationStates(this)
    , m_destinationCities(this)
    , m_picking(this)
    , m_saving(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("request-form"));
    setRole(this, Role::Page);
    // The order matters: build() makes the widgets, retranslate() names them and stores the
    // confirm button's text, and refresh() puts that text and the state on screen. loadOptions()
    // comes last because a QCoro task starts running at once, and it goes on although its result
    // is dropped here.
    build();
    retranslate();
    refresh();
    loadOptions();
}

PartnerRequestForm::~PartnerRequestForm() = default;

QString PartnerRequestForm::language() const
{
    // Read from m_session at each call, so the answer changes the moment the session is replaced.
    return SessionView(m_session).language();
}

// Makes the widgets without labels or values and connects them to m_state. It runs once; later
// changes of language, state or width go through retranslate(), refresh() and refreshLayout().
void PartnerRequestForm::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new LoadPane(QStringLiteral("request"), this);
    m_pages->setRetry([this] { loadOptions(); });
    outer->addWidget(m_pages);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("request-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling the fields have to fit the width they get, which is why
    // refreshLayout() stacks them when the form is narrow.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because the scroll area takes ownership in setWidget(), once the
    // layout is complete.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("request-content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(14);

    m_rejection = new QLabel(content);
    m_rejection->setObjectName(QStringLiteral("request-rejection"));
    m_rejection->setTextFormat(Qt::PlainText);
    m_rejection->setWordWrap(true);
    setRole(m_rejection, Role::Error);
    column->addWidget(m_rejection);

    m_places = new QBoxLayout(QBoxLayout::LeftToRight);
    m_places->setSpacing(14);
    m_origin = new RequestPlacePanel(PlaceKind::Origin, content);
    m_destination = new RequestPlacePanel(PlaceKind::Destination, content);
    // Equal stretch gives both ends the same width, and the top alignment keeps the shorter panel
    // from being pulled to the height of the other.
    m_places->addWidget(m_origin, 1, Qt::AlignTop);
    m_places->addWidget(m_destination, 1, Qt::AlignTop);
    column->addLayout(m_places);

    auto* transport = new Card(content);
    transport->setObjectName(QStringLiteral("request-transport-panel"));
    transport->body()->setSpacing(10);
    m_transportTitle = new QLabel(transport);
    m_transportTitle->setTextFormat(Qt::PlainText);
    setRole(m_transportTitle, Role::Heading);
    transport->body()->addWidget(m_transportTitle);
    m_cargo = new RequestChoiceField(QStringLiteral("request-cargo"), transport);
    transport->body()->addWidget(m_cargo);
    // Stays empty here: refreshLayout(), called at the end of this method, places the three fields
    // according to the width.
    m_transportRow = new QGridLayout;
    m_transportRow->setHorizontalSpacing(12);
    m_transportRow->setVerticalSpacing(10);
    m_quantity = requestTextField(QStringLiteral("request-quantity"), FieldLength::quantity, transport);
    // No length limit of its own: the filter holds typing to two digits, and a stored
    // number such as 150 is shown as it is, with its validation text.
    m_freights = requestTextField(QStringLiteral("request-freights"), 0, transport);
    m_freights->edit()->setValidator(new FreightCountValidator(m_freights));
    m_guide = requestTextField(QStringLiteral("request-guide"), FieldLength::guide, transport);
    transport->body()->addLayout(m_transportRow);
    m_offer = requestTextField(QStringLiteral("request-offer"), FieldLength::offer, transport);
    transport->body()->addWidget(m_offer);
    m_notesLabel = requestFieldLabel(transport);
    transport->body()->addWidget(m_notesLabel);
    m_notes = new QPlainTextEdit(transport);
    m_notes->setObjectName(QStringLiteral("request-notes"));
    // Otherwise Tab would type a tab character and keyboard users could not leave the notes.
    m_notes->setTabChangesFocus(true);
    m_notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    {
        const QFontMetrics fm(m_notes->font());
        // Room for three text lines plus everything around them. With a frame of 1, a document
        // margin of 4 and a line spacing of 16, this is 2 + 8 + 4 = 14, and the height becomes 3 *
        // 16 + 14 = 62.
        const int frame = 2 * m_notes->frameWidth() + int(m_notes->document()->documentMargin() * 2) + 4;
        m_notes->setFixedHeight(3 * fm.lineSpacing() + frame);
    }
    m_notesLabel->setBuddy(m_notes);
    transport->body()->addWidget(m_notes);
    column->addWidget(transport);

    m_message = new QLabel(content);
    m_message->setObjectName(QStringLiteral("request-message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    m_buttons = new QWidget(content);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, m_buttons);
    m_buttonRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    m_draft = new QPushButton(m_buttons);
    m_draft->setObjectName(QStringLiteral("request-draft"));
    setKind(m_draft, ButtonKind::Outlined);
    m_confirm = new QPushButton(m_buttons);
    m_confirm->setObjectName(QStringLiteral("request-confirm"));
    // A layout inside the button centres the busy indicator on it; refresh() blanks the button's
    // text while the indicator shows.
    auto* confirmLayout = new QHBoxLayout(m_confirm);
    confirmLayout->setContentsMargins(0, 0, 0, 0);
    m_confirmBusy = new BusyIndicator(m_confirm, 18, Brand::onPrimary);
    m_confirmBusy->hide();
    confirmLayout->addWidget(m_confirmBusy, 0, Qt::AlignCenter);
    for (QPushButton* b : {m_draft, m_confirm}) {
        // Keeps Enter in a text field from pressing one of these buttons should the form stand
        // inside a QDialog.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    row->addWidget(m_draft);
    row->addStretch(1);
    row->addWidget(m_confirm);
    column->addWidget(m_buttons);
    column->addStretch(1);
    m_scroll->setWidget(content);
    m_pages->addContent(m_scroll);

    // Both buttons share one path: false stores a draft without asking, true sends the request
    // after a confirmation.
    connect(m_draft, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { save(true); });

    for (PlaceKind kind : {PlaceKind::Origin, PlaceKind::Destination}) {
        RequestPlacePanel* panel = kind == PlaceKind::Origin ? m_origin : m_destination;
        // `activated` comes only from the user's own choice, not from setOptions() in refresh(),
        // so filling the lists cannot start a load.
        connect(panel->country->combo(), &QComboBox::activated, this, [this, panel, kind](int index) {
            const auto code = panel->country->codeAt(index);
            // Picking the same country again must change nothing, since changeCountry() would
            // empty the state and city already chosen.
            if (code != m_state.place(kind).country)
                changeCountry(kind, code);
        });
        connect(panel->state->combo(), &QComboBox::activated, this, [this, panel, kind](int index) {
            const auto code = panel->state->codeAt(index);
            if (code != m_state.place(kind).state)
                changeState(kind, code);
        });
        // No comparison is needed here: nothing depends on the city, so choosing the same one
        // again loses nothing.
        connect(panel->city->combo(), &QComboBox::activated, this,
                [this, panel, kind](int index) { chooseCity(kind, panel->city->codeAt(index)); });
        // Text set by refresh() can raise this signal too. The flag keeps such a change from being
        // written back into the state that refresh() is reading at that moment.
        connect(panel->name, &TextField::textChanged, this, [this, kind](const QString& t) {
            if (!m_refreshing)
                m_state.place(kind).name = t;
        });
        connect(panel->phone, &TextField::textChanged, this, [this, kind](const QString& t) {
            if (!m_refreshing)
                m_state.place(kind).phone = t;
        });
        connect(panel->address, &TextField::textChanged, this, [this, kind](const QString& t) {
            if (!m_refreshing)
                m_state.place(kind).address = t;
        });
        connect(panel->date, &QPushButton::clicked, this,
                [this, kind] { selectDate(kind == PlaceKind::Origin); });
    }
    connect(m_cargo->combo(), &QComboBox::activated, this,
            [this](int index) { chooseCargoType(m_cargo->codeAt(index)); });
    // Pairs each field with the member of the state it edits, so one handler serves all four.
    const std::pair<TextField*, QString RequestFormState::*> texts[] = {
        {m_quantity, &RequestFormState::quantity},
        {m_freights, &RequestFormState::freights},
        {m_guide, &RequestFormState::guide},
        {m_offer, &RequestFormState::offer},
    };
    for (const auto& [field, member] : texts) {
        // The member pointer is copied into the lambda under its own name because C++17 does not
        // let a lambda capture a structured binding directly. The copy also outlives the loop and
        // the array.
        connect(field, &TextField::textChanged, this, [this, member = member](const QString& t) {
            if (!m_refreshing)
                m_state.*member = t;
        });
    }
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refreshing)
            return;
        // QPlainTextEdit has no length limit of its own, so it is applied here after each change.
        // The count is in UTF-16 units, as QString::size() gives it.
        QString text = m_notes->toPlainText();
        if (text.size() > FieldLength::notes) {
            // A paste beyond the longest input keeps what fits.
            text.truncate(FieldLength::notes);
            // Without the block, setPlainText() would call this same handler again from inside
            // itself.
            const QSignalBlocker block(m_notes);
            m_notes->setPlainText(text);
            // setPlainText() puts the cursor at the start; after a cut the user expects to go on
            // at the end.
            m_notes->moveCursor(QTextCursor::End);
        }
        m_state.notes = text;
    });

    // The flags get a first value from the width before any layout has run. refreshLayout() must
    // be called here in any case: resizeEvent() calls it only when a flag changes, and until then
    // the three transport fields are in no layout.
    m_wide = width() >= wideWidth;
    m_narrow = width() < narrowWidth;
    refreshLayout();
}

// Sets only the texts that depend on the language alone. Those that also depend on the state, such
// as panel titles and date buttons, are set in refresh(), so a caller has to run refresh()
// afterwards.
void PartnerRequestForm::retranslate()
{
    const RequestTexts request(language());
    const PartnerTexts partner(language());
    localize(this, request.locale());
    for (RequestPlacePanel* panel : {m_origin, m_destination}) {
        // The two ends have the same fields: a screen reader names each with its end
        // ("Origem — País"), as the eye takes it from the panel's heading.
        const QString end = placeHeading(request, panel == m_origin ? PlaceKind::Origin : PlaceKind::Destination);
        // Holds `end` by reference, which is fine as it is used only within this pass of the loop.
        const auto spoken = [&end](const QString& label) { return end + QStringLiteral(" — ") + label; };
        panel->country->setLabel(partner[PartnerText::country], spoken(partner[PartnerText::country]));
        panel->state->setLabel(partner[PartnerText::state], spoken(partner[PartnerText::state]));
        panel->city->setLabel(partner[PartnerText::city], spoken(partner[PartnerText::city]));
        const std::pair<TextField*, QString> fields[] = {{panel->address, partner[PartnerText::address]},
                                                         {panel->name, request[RequestText::name]},
                                                         {panel->phone, request[RequestText::phone]}};
        for (const auto& [field, label] : fields) {
            field->setLabel(label);
            field->edit()->setAccessibleName(spoken(label));
        }
    }
    m_transportTitle->setText(request[RequestText::transport]);
    m_cargo->setLabel(request[RequestText::cargo]);
    m_quantity->setLabel(request[RequestText::quantity]);
    m_freights->setLabel(request[RequestText::freights]);
    m_guide->setLabel(request[RequestText::guide]);
    m_offer->setLabel(partner[PartnerText::offer]);
    m_notesLabel->setText(partner[PartnerText::notes]);
    m_notes->setAccessibleName(partner[PartnerText::notes]);
    m_pages->setRetryText(request[RequestText::retry]);
    m_draft->setText(request[RequestText::draft]);
    // Stored instead of set, because the button has to be blank during a save and get its text
    // back afterwards.
    m_confirmText = request[RequestText::confirmRequest];
}

// Brings every widget in line with m_state and m_errors. It can be called at any time and as often
// as needed: a second call with the same state changes nothing the user sees.
void PartnerRequestForm::refresh()
{
    // Set for the whole method and cleared on its last line. A return in between would leave it
    // set, and typing would then no longer reach m_state.
    m_refreshing = true;
    const RequestTexts request(language());
    const PartnerTexts partner(language());
    const QLocale locale = request.locale();

    // An empty list of countries or cargo types counts as a failure even if the load succeeded,
    // since the form cannot be filled in without them; the text is then the one for no results.
    // When both lists are there, a failed reload keeps the form in view and shows its message
    // inside it. Retry is offered only while no load is running.
    if (m_state.loading)
        m_pages->showBusy();
    else if (m_state.countries.isEmpty() || m_state.cargoTypes.isEmpty())
        m_pages->showFailed(m_state.message.isEmpty() ? request[RequestText::noResults] : m_state.message,
                            !m_loading.busy());
    else
        m_pages->showContent();

    // Read-only lasts as long as the form does; saving is passing, and its lock goes with the
    // refresh after the reply.
    const bool locked = m_readonly || m_state.saving;
    m_rejection->setVisible(m_readonly);
    m_rejection->setText(m_state.rejectionReason + QLatin1Char(' ') + m_state.rejectionNote);

    // A field without an error gives an empty text, which clears the message it had. m_errors is
    // filled only by save(), so a message stays while the user corrects the field and goes at a
    // later save.
    auto fieldError = [this](FormField f) { return m_errors.value(f); };
    for (PlaceKind kind : {PlaceKind::Origin, PlaceKind::Destination}) {
        RequestPlacePanel* panel = kind == PlaceKind::Origin ? m_origin : m_destination;
        const Place& place = m_state.place(kind);
        const bool origin = kind == PlaceKind::Origin;
        const QString title = placeHeading(request, kind);
        // Only a read-only request shows its country code beside the heading: a stored " pt "
        // appears as "PT", and no country gives an empty code.
        std::optional<QString> titleCode;
        if (m_readonly)
            titleCode = place.country.value_or(QString()).trimmed().toUpper();
        panel->setTitle(title, titleCode);
        panel->country->setOptions(m_state.countries, place.country);
        panel->state->setOptions(place.states, place.state);
        panel->city->setOptions(place.cities, place.city);
        // The same object as `place`, but writable, to take back what the fields really hold.
        Place& shown = m_state.place(kind);
        shown.name = setFieldText(panel->name, place.name);
        shown.phone = setFieldText(panel->phone, place.phone);
        shown.address = setFieldText(panel->address, place.address);
        const QDate date = origin ? m_state.loadingDate : m_state.deliveryDate;
        const QString dateName = origin ? request[RequestText::date] : partner[PartnerText::arrival];
        panel->date->setText(dateName + QStringLiteral(": ") + isoDate(date));
        // A request that can no longer change is read, not greyed out: its values stay
        // Tab stops. During a save the controls wait, disabled.
        for (RequestChoiceField* choice : {panel->country, panel->state, panel->city}) {
            choice->setReadOnly(m_readonly);
            choice->combo()->setEnabled(!locked);
        }
        for (TextField* field : {panel->name, panel->phone, panel->address})
            field->edit()->setReadOnly(locked);
        panel->date->setEnabled(!locked);
        // A read-only request shows its date in a text field in place of the button. Both carry
        // the same text, so the button is filled even when hidden.
        panel->date->setVisible(!m_readonly);
        panel->dateValue->setVisible(m_readonly);
        // Setting the text only when it differs keeps a selection the reader has made in the
        // field.
        if (panel->dateValue->text() != panel->date->text())
            panel->dateValue->setText(panel->date->text());
        panel->dateValue->setAccessibleName(title + QStringLiteral(" — ") + dateName);
        panel->country->setError(fieldError(origin ? FormField::OriginCountry : FormField::DestinationCountry));
        panel->state->setError(fieldError(origin ? FormField::OriginState : FormField::DestinationState));
        panel->city->setError(fieldError(origin ? FormField::OriginCity : FormField::DestinationCity));
        panel->name->setMessage(fieldError(origin ? FormField::OriginName : FormField::DestinationName));
        panel->phone->setMessage(fieldError(origin ? FormField::OriginPhone : FormField::DestinationPhone));
    }
    m_cargo->setOptions(m_state.cargoTypes, m_state.cargoType);
    m_cargo->setReadOnly(m_readonly);
    m_cargo->combo()->setEnabled(!locked);
    m_cargo->setError(fieldError(FormField::CargoType));
    m_state.quantity = setFieldText(m_quantity, m_state.quantity);
    m_state.freights = setFieldText(m_freights, m_state.freights);
    m_state.guide = setFieldText(m_guide, m_state.guide);
    m_state.offer = setFieldText(m_offer, m_state.offer);
    m_quantity->setMessage(fieldError(FormField::Quantity));
    m_freights->setMessage(fieldError(FormField::Freights));
    m_offer->setMessage(fieldError(FormField::Offer));
    for (TextField* field : {m_quantity, m_freights, m_guide, m_offer})
        field->edit()->setReadOnly(locked);
    // The limit in the notes handler does not act during a refresh, so a long stored note is cut
    // here. It is cut in the state first, so that what is shown, compared and saved is one and the
    // same text.
    if (m_state.notes.size() > FieldLength::notes)
        m_state.notes.truncate(FieldLength::notes);
    if (m_notes->toPlainText() != m_state.notes)
        m_notes->setPlainText(m_state.notes);
    m_notes->setReadOnly(locked);

    // Compared before the label is overwritten: a message is announced to a screen reader when it
    // changes, not at each refresh that finds it still there.
    const bool news = m_message->text() != m_state.message;
    m_message->setText(m_state.message);
    m_message->setVisible(!m_state.message.isEmpty());
    if (news && !m_state.message.isEmpty())
        announce(m_message);
    // The label serves both outcomes, so its look follows whether the request was saved.
    setRole(m_message, m_state.saved ? Role::Heading : Role::Error);

    m_buttons->setVisible(!m_readonly);
    // These are the states in which save() returns at once. A failed save also keeps the buttons
    // off: after a timeout the form cannot tell whether the request was stored, and a second press
    // could store it twice.
    const bool enabled = !m_state.saving && !m_state.saved && !m_state.failed;
    m_draft->setEnabled(enabled);
    m_confirm->setEnabled(enabled);
    m_confirm->setText(m_state.saving ? QString() : m_confirmText);
    m_confirm->setMinimumWidth(m_state.saving ? m_confirm->sizeHint().width() : 0);
    m_confirmBusy->setVisible(m_state.saving);
    m_refreshing = false;
}

void PartnerRequestForm::focusFirstError()
{
    // The fields in the order Tab visits them.
    const std::pair<FormField, QWidget*> fields[] = {
        {FormField::OriginCountry, m_origin->country->combo()},
        {FormField::OriginState, m_origin->state->combo()},
        {FormField::OriginCity, m_origin->city->combo()},
        {FormField::OriginName, m_origin->name->edit()},
        {FormField::OriginPhone, m_origin->phone->edit()},
        {FormField::DestinationCountry, m_destination->country->combo()},
        {FormField::DestinationState, m_destination->state->combo()},
        {FormField::DestinationCity, m_destination->city->combo()},
        {FormField::DestinationName, m_destination->name->edit()},
        {FormField::DestinationPhone, m_destination->phone->edit()},
        {FormField::CargoType, m_cargo->combo()},
        {FormField::Quantity, m_quantity->edit()},
        {FormField::Freights, m_freights->edit()},
        {FormField::Offer, m_offer->edit()},
    };
    // The array decides which error comes first, not the order in which m_errors holds them. With
    // errors in the offer and the destination city, the city gets the focus.
    for (const auto& [field, widget] : fields) {
        if (m_errors.contains(field)) {
            widget->setFocus(Qt::OtherFocusReason);
            // Setting the focus from code does not scroll the area by itself, so a field out of
            // view would have the focus unseen.
            m_scroll->ensureWidgetVisible(widget);
            return;
        }
    }
}

void PartnerRequestForm::refreshLayout()
{
    m_places->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Too narrow for both buttons on one row: the draft button above, the confirmation
    // below, each across the width.
    m_buttonRow->setDirection(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    const QList<TextField*> row = {m_quantity, m_freights, m_guide};
    // The fields leave their former cells before they are placed again. removeWidget() does not
    // delete them; they stay children of the card.
    for (TextField* f : row)
        m_transportRow->removeWidget(f);
    // Wide, the fields take cells (0,0), (0,1) and (0,2) of one row; otherwise (0,0), (1,0) and
    // (2,0), one below the other.
    for (int i = 0; i < row.size(); ++i) {
        if (m_wide)
            m_transportRow->addWidget(row[i], 0, i, Qt::AlignTop);
        else
            m_transportRow->addWidget(row[i], i, 0, Qt::AlignTop);
    }
    // The stretches are 1, 1, 1 when wide and 1, 0, 0 otherwise. Left at 1, the two empty columns
    // would still claim their share of the width and the stacked fields would not fill the row.
    for (int i = 0; i < 3; ++i)
        m_transportRow->setColumnStretch(i, m_wide || i == 0 ? 1 : 0);
}

void PartnerRequestForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideWidth;
    const bool narrow = event->size().width() < narrowWidth;
    // Fields are moved only when a threshold is crossed, not at each pixel of a window being
    // dragged.
    if (wide != m_wide || narrow != m_narrow) {
        m_wide = wide;
        m_narrow = narrow;
        refreshLayout();
    }
}

void PartnerRequestForm::setSession(const Session& session)
{
    // Has to be worked out before m_session is replaced, because language() reads the old session
    // from it.
    const bool languageChanged = SessionView(session).language() != language();
    m_session = session;
    // In the same language what is on screen still holds, so nothing is reloaded; the next request
    // to the service simply uses the new session.
    if (!languageChanged)
        return;
    retranslate();
    refresh();
    // Fetches the lists again with the new session. What the user has entered stays, as it lives
    // in m_state.
    loadOptions();
}

QCoro::Task<void> PartnerRequestForm::loadOptions()
{
    auto run = m_loading.restart();
    // Copies of what the load starts from. The choices may change during a wait, and the form
    // itself may go, so the steps up to the live() check below work on locals; the copied places
    // later show whether a choice is still the one asked about.
    const Session session = m_session;
    const QString lang = language();
    const Place origin = m_state.origin;
    const Place destination = m_state.destination;
    const auto backend = PartnerBackend::make(session);

    bool failedLoad = false;
    Rows countries, cargoTypes;
    // Both lists are asked for at once; the second is awaited even when the first fails.
    auto countriesTask = backend->combos(QStringLiteral("pais"));
    auto cargoTask = backend->combos(QStringLiteral("carga"));
    try {
        countries = co_await countriesTask;
    } catch (const std::exception&) {
        failedLoad = true;
    }
    try {
        cargoTypes = co_await cargoTask;
    } catch (const std::exception&) {
        failedLoad = true;
    }

    // An unset entry means the list was not asked for, which differs from a list that came back
    // empty: only a list that was fetched replaces the one in the state.
    std::optional<Rows> states[2], cities[2];
    const Place* places[2] = {&origin, &destination};
    // Origin first, then destination, and for each the states before the cities. The loop stops
    // after a failure or once the run has been replaced, to spare requests whose replies would be
    // dropped.
    for (int i = 0; i < 2 && !failedLoad && run.live(); ++i) {
        const Place& place = *places[i];
        try {
            if (place.country)
                states[i] = co_await backend->combos(QStringLiteral("estado"), place.country);
            if (place.country && place.state)
                cities[i] = co_await backend->combos(QStringLiteral("cidade"), place.country, place.state);
        } catch (const std::exception&) {
            failedLoad = true;
        }
    }
    if (!run.live())
        co_return;
    m_state.loading = false;
    // All or nothing: if just one city list fails, the new countries and cargo types are dropped
    // too and the state keeps the lists it had.
    if (failedLoad) {
        m_state.message = RequestTexts(lang)[RequestText::readError];
    } else {
        m_state.countries = countries;
        m_state.cargoTypes = cargoTypes;
        m_state.message.clear();
        for (int i = 0; i < 2; ++i) {
            Place& place = m_state.place(i == 0 ? PlaceKind::Origin : PlaceKind::Destination);
            // A choice made while the lists were loading again keeps its own lists.
            if (states[i] && place.country == places[i]->country)
                place.states = *states[i];
            // Cities depend on both codes. If the user has picked another state in the same
            // country meanwhile, the new states are taken but these cities are not.
            if (cities[i] && place.country == places[i]->country && place.state == places[i]->state)
                place.cities = *cities[i];
        }
    }
    // Finished before the refresh, so that refresh() finds the action idle and offers the retry
    // after a failure.
    run.finish();
    refresh();
    // The values to compare with for unsaved edits. They are taken after refresh(), which may have
    // cut long stored texts; taken earlier, such a cut would look like an edit by the user. They
    // are taken only once, so a reload after a language change does not turn edits into the
    // starting point.
    if (!failedLoad && !m_shown)
        m_shown = requestSaveFields(m_state, false);
}

// Compares what would be saved now with what was first shown, both built as a draft so that the
// sending flag makes no difference. A quantity changed from 5 to 6 counts as an edit, and changing
// it back to 5 ends it. Before the first good load there is nothing to compare with, and the
// answer is no.
bool PartnerRequestForm::hasUnsavedEdits() const
{
    return !m_readonly && !m_state.saved && m_shown && requestSaveFields(m_state, false) != *m_shown;
}

QCoro::Task<void> PartnerRequestForm::changeCountry(PlaceKind kind, std::optional<QString> code)
{
    Place& place = m_state.place(kind);
    place.country = code;
    place.state.reset();
    place.city.reset();
    place.states.clear();
    place.cities.clear();
    // Each end has its own pair of actions, so a choice at the origin does not stop a load running
    // for the destination.
    AsyncAction& statesAction = kind == PlaceKind::Origin ? m_originStates : m_destinationStates;
    AsyncAction& citiesAction = kind == PlaceKind::Origin ? m_originCities : m_destinationCities;
    // Cities may still be on their way for the former country; without this their reply could fill
    // the list just emptied.
    citiesAction.cancel();
    statesAction.cancel();
    // Shows the emptied lists at once, before the wait, so no state of the former country can be
    // picked meanwhile.
    refresh();
    if (!code)
        co_return;
    auto run = statesAction.restart();
    const QString lang = language();
    const auto backend = PartnerBackend::make(m_session);
    Rows rows;
    try {
        rows = co_await backend->combos(QStringLiteral("estado"), code);
    } catch (const std::exception&) {
        // A failure of a load that has been replaced says nothing about the present choice, so it
        // is dropped in silence.
        if (run.live()) {
            m_state.message = RequestTexts(lang)[RequestText::readError];
            refresh();
        }
        co_return;
    }
    // The country is compared as well as the run, so the states can only land under the country
    // they were asked for.
    if (!run.live() || m_state.place(kind).country != code)
        co_return;
    m_state.place(kind).states = rows;
    refresh();
}

// The counterpart of changeCountry() one level down: the city is cleared and the cities for the
// new state are loaded, while the list of states stays.
QCoro::Task<void> PartnerRequestForm::changeState(PlaceKind kind, std::optional<QString> code)
{
    Place& place = m_state.place(kind);
    // Copied before the wait, because the reply is only good for this country and state together.
    const std::optional<QString> country = place.country;
    place.state = code;
    place.city.reset();
    place.cities.clear();
    AsyncAction& citiesAction = kind == PlaceKind::Origin ? m_originCities : m_destinationCities;
    citiesAction.cancel();
    refresh();
    // The service needs both codes to list cities; without one of them the emptied list is the
    // final result.
    if (!code || !country)
        co_return;
    auto run = citiesAction.restart();
    const QString lang = language();
    const auto backend = PartnerBackend::make(m_session);
    Rows rows;
    try {
        rows = co_await backend->combos(QStringLiteral("cidade"), country, code);
    } catch (const std::exception&) {
        if (run.live()) {
            m_state.message = RequestTexts(lang)[RequestText::readError];
            refresh();
        }
        co_return;
    }
    if (!run.live() || m_state.place(kind).country != country || m_state.place(kind).state != code)
        co_return;
    m_state.place(kind).cities = rows;
    refresh();
}

// The last of the three choices: no further list hangs on it, so there is nothing to cancel or
// load.
void PartnerRequestForm::chooseCity(PlaceKind kind, std::optional<QString> code)
{
    m_state.place(kind).city = std::move(code);
    refresh();
}

void PartnerRequestForm::chooseCargoType(std::optional<QString> code)
{
    m_state.cargoType = std::move(code);
    refresh();
}

QCoro::Task<void> PartnerRequestForm::selectDate(bool loading)
{
    if (m_readonly || m_state.saving)
        co_return;
    // Gives no run while another pick is in progress, so a second press does not open a second
    // picker.
    auto run = m_picking.begin();
    if (!run)
        co_return;
    const QDate initial = loading ? m_state.loadingDate : m_state.deliveryDate;
    const QLocale locale = RequestTexts(language()).locale();
    const std::optional<QDate> picked = co_await DatePicker::pick(this, initial, firstDate, lastDate, locale);
    // The live() check stands first because the form may have gone while the picker was open. A
    // closed picker gives no date and leaves both dates alone.
    if (!run->live() || !picked || !picked->isValid())
        co_return;
    if (loading) {
        m_state.loadingDate = *picked;
        // The delivery is moved along when the loading date passes it. With loading on the 10th
        // and delivery on the 12th, picking the 15th sets both to the 15th, while picking the 11th
        // leaves the delivery at the 12th. An early delivery date picked by hand is kept here and
        // refused in save().
        if (m_state.deliveryDate < *picked)
            m_state.deliveryDate = *picked;
    } else {
        m_state.deliveryDate = *picked;
    }
    run->finish();
    refresh();
}

// Goes through field checks, the order of the dates, the confirmation when sending, and only then
// the request to the service. Each step can end the save, and nothing is locked or sent before all
// of them have passed.
QCoro::Task<void> PartnerRequestForm::save(bool send)
{
    if (m_readonly || m_state.saving || m_state.saved || m_state.failed)
        co_return;
    // Begun before the confirmation, so a second press while the dialog is open gets no run.
    // m_state.saving, which locks the fields, is set only after the answer.
    auto run = m_saving.begin();
    if (!run)
        co_return;
    const QString lang = language();
    const RequestTexts texts(lang);
    m_errors = validateRequestForm(m_state, lang);
    if (!m_errors.isEmpty()) {
        // The messages are put on the fields before the focus moves, so the user lands on a field
        // that already shows what is wrong.
        refresh();
        focusFirstError();
        co_return;
    }
    // The same day for both is accepted. This check involves two fields, so its text goes to the
    // message below the form and not to one of them.
    if (m_state.deliveryDate < m_state.loadingDate) {
        m_state.message = texts[RequestText::dateError];
        refresh();
        co_return;
    }
    if (send) {
        const auto answer = co_await Modal::ask(confirmationDialog(this, texts), acceptedAnswer);
        if (!run->live() || !answer)
            co_return;
    }
    m_state.saving = true;
    m_state.message.clear();
    // Locks the fields and shows the busy indicator before the request leaves, so what is on
    // screen stays what is being saved.
    refresh();

    // Built after the confirmation and kept as a local copy; `send` goes in too and makes the
    // difference between a draft and a sent request.
    const Params fields = requestSaveFields(m_state, send);
    const auto backend = PartnerBackend::make(m_session);
    // Local copies, because a callback may destroy this form, and with it the member functions,
    // while it is still running.
    const auto onSaved = m_onSaved;
    const auto onDone = m_onDone;
    QString number;
    QString failure;
    try {
        // The specific timeout handler below has to come before the general one, which would
        // otherwise catch it first.
        number = co_await backend->save(fields);
    } catch (const TimeoutError&) {
        failure = texts[RequestText::timeout];
    } catch (const std::exception&) {
        failure = texts[RequestText::error];
    }
    // If the form has gone or the run was ended, neither the state nor the callbacks are touched,
    // whatever the service answered.
    if (!run->live())
        co_return;
    m_state.saving = false;
    if (!failure.isEmpty()) {
        // Nothing in this form clears the mark again: the entries stay readable, but another
        // attempt needs a new form.
        m_state.failed = true;
        m_state.message = failure;
        run->finish();
        refresh();
        co_return;
    }
    // Also makes hasUnsavedEdits() answer no, so leaving the screen after a save raises no
    // question.
    m_state.saved = true;
    m_state.message = texts.withId(send ? RequestText::required : RequestText::saved, number);
    run->finish();
    refresh();
    // Shown before the callbacks, as it needs this form. Of the two callbacks onSaved goes first
    // and learns whether the request was sent; onDone is called only when there is no onSaved.
    // Nothing may use a member after them.
    Snackbar::show(this, m_state.message);
    // The callers replace or close the form from here on.
    if (onSaved)
        onSaved(send);
    else if (onDone)
        onDone();
}

// Wraps the form in a page of its own with a title bar, for showing an existing request on a page
// stack. The page is returned without a parent, so the caller has to give it an owner.
QWidget* PartnerRequestForm::page(const QString& title, Session session, Row request)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("request-page"));
    setRole(page, Role::Page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TitleBar(title, TitleBar::Leading::Back, page);
    bar->setObjectName(QStringLiteral("request-page-title"));
    layout->addWidget(bar);
    // The closing function is kept by the form and may run late; the guarded pointer turns empty
    // when the page is deleted, and the call then does nothing.
    QPointer<QWidget> guard = page;
    auto close = [guard] {
        if (!guard)
            return;
        // Looked up at the time of closing, because the page is not yet on a stack when the
        // function is made. Outside a stack nothing is closed.
        if (auto* stack = PageStack::of(guard))
            stack->close(guard);
    };
    // Passes no onSaved, so save() falls through to onDone and the page closes after a stored
    // draft as well as after a sent request.
    layout->addWidget(new PartnerRequestForm(std::move(session), std::move(request), close, {}, page), 1);
    return page;
}
