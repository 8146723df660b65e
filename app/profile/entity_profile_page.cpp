/*
 * Shows an entity's profile as a form and sends the user's edits as a change request. Loading
 * fills the state with the profile and its texts by key, then builds the fields from them; typing
 * writes back to those texts, and validation and the proposal read the texts, not the widgets.
 * Sending validates, builds the proposal, asks for confirmation and saves. Widgets other than the
 * form's fields are created once, and refresh() derives what is visible and editable from the
 * state, so a change of state must be followed by it.
 */
#include "profile/entity_profile_page.h"

#include "base/errors.h"
#include "base/session_view.h"
#include "finance/finance_texts.h"
#include "profile/entity_profile_service.h"
#include "service/http_client.h"
#include "ui/busy_indicator.h"
#include "ui/card.h"
#include "ui/icons.h"
#include "ui/load_pane.h"
#include "ui/modal.h"
#include "ui/scroll_column.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using K = EntityProfileText;

// Keys tie a text in the state to its field and to its place in the proposal. Address 5 gives
// "a:5:Morada1". The prefix keeps addresses, contacts and numbers with equal identifiers apart.
QString addressKey(const EntityAddress& a, const QString& field)
{
    return QStringLiteral("a:") + a.identifier + QLatin1Char(':') + field;
}
QString nameKey(const EntityContact& c) { return QStringLiteral("c:") + c.identifier + QStringLiteral(":name"); }
QString valueKey(const EntityContact& c, const EntityContactNumber& n)
{
    // For contact 7 and type Movel this gives "n:7:Movel:value". The key holds nothing but the
    // type to tell numbers apart, hence numbersByType(). input() also relies on the "n:" prefix to
    // choose a keyboard.
    return QStringLiteral("n:") + c.identifier + QLatin1Char(':') + n.type + QStringLiteral(":value");
}
QString extensionKey(const EntityContact& c, const EntityContactNumber& n)
{
    return QStringLiteral("n:") + c.identifier + QLatin1Char(':') + n.type + QStringLiteral(":extension");
}
// Decided by the kind; the type only serves as part of the key and for the label.
bool isEmail(const EntityContactNumber& n) { return n.kind == QLatin1String("email"); }

// The numbers of a contact that have fields: the first of each type (numbers are told
// apart by their type, so a later number of the same type has no fields of its own and
// is neither shown nor sent).
QList<EntityContactNumber> numbersByType(const EntityContact& c)
{
    // Keeps the order of the contact: of the types Movel, Fax, Movel, the first two numbers
    // remain.
    QList<EntityContactNumber> out;
    QStringList seen;
    for (const EntityContactNumber& n : c.numbers) {
        if (seen.contains(n.type))
            continue;
        seen.append(n.type);
        out.append(n);
    }
    return out;
}

QLabel* textLabel(QWidget* parent, const char* name, Role role)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setRole(l, role);
    return l;
}

// The question before a change request leaves: what sending does, and the send button.
QDialog* confirmation(QWidget* parent, const EntityProfileTexts& t)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("entity-profile-confirm"));
    dialog->setWindowTitle(t[K::title]);
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(t[K::explain], dialog);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(t[K::send], QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("entity-profile-confirm-send"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("entity-profile-confirm-cancel"));
    Modal::setSafeAnswer(cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

// send() looks only at whether there is an answer, not at its value.
QVariant accepted() { return QVariant(true); }

} // namespace

EntityProfilePage::EntityProfilePage(Session session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_language(SessionView(m_session).language())
{
    setObjectName(QStringLiteral("entity-profile"));
    setRole(this, Role::Page);
    const EntityProfileTexts t(m_language);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new TitleBar(t[K::title], TitleBar::Leading::Back, this);
    m_refresh = new QToolButton(m_bar);
    m_refresh->setObjectName(QStringLiteral("entity-profile-refresh"));
    m_refresh->setIcon(Icons::icon(Icons::Kind::Update, Brand::primary));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(FinanceTexts(m_language)[FinanceText::retry]);
    m_refresh->setAccessibleName(m_refresh->toolTip());
    connect(m_refresh, &QToolButton::clicked, this, [this] { load(); });
    m_bar->addAction(m_refresh);
    outer->addWidget(m_bar);

    m_stack = new LoadPane(QStringLiteral("profile"), this);
    outer->addWidget(m_stack, 1);

    auto* content = new QWidget(m_stack);
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    auto* col = addScrollColumn(cl, 720, QMargins(16, 16, 16, 24));
    QWidget* column = col->parentWidget();
    col->setSpacing(12);
    m_explain = textLabel(column, "entity-profile-explain", Role::Muted);
    m_explain->setText(t[K::explain]);
    col->addWidget(m_explain);
    m_message = textLabel(column, "entity-profile-message", Role::Error);
    col->addWidget(m_message);
    m_name = textLabel(column, "entity-profile-name", Role::Heading);
    QFont nf = m_name->font();
    nf.setPointSizeF(nf.pointSizeF() * 1.2);
    nf.setBold(true);
    m_name->setFont(nf);
    col->addWidget(m_name);
    m_pending = textLabel(column, "entity-profile-pending", Role::Heading);
    m_pending->setText(t[K::pending]);
    col->addWidget(m_pending);
    m_readOnly = textLabel(column, "entity-profile-read-only", Role::Muted);
    m_readOnly->setText(t[K::readOnly]);
    col->addWidget(m_readOnly);
    m_empty = textLabel(column, "entity-profile-empty", Role::Muted);
    m_empty->setText(t[K::empty]);
    col->addWidget(m_empty);
    m_form = new QWidget(column);
    m_formLayout = new QVBoxLayout(m_form);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(12);
    col->addWidget(m_form);

    m_sendRow = new QWidget(column);
    auto* sr = new QHBoxLayout(m_sendRow);
    sr->setContentsMargins(0, 4, 0, 0);
    sr->addStretch(1);
    m_send = new QPushButton(t[K::send], m_sendRow);
    m_send->setObjectName(QStringLiteral("entity-profile-send"));
    m_send->setDefault(false);
    setButtonHeight(m_send, ButtonHeight::Medium);
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    sr->addWidget(m_send);
    m_sending = new BusyIndicator(m_sendRow, 24);
    m_sending->setObjectName(QStringLiteral("entity-profile-sending"));
    sr->addWidget(m_sending);
    col->addWidget(m_sendRow);
    col->addStretch(1);
    m_stack->addContent(content);

    // Called once all widgets exist, since it sets every one of them; load() then starts and
    // continues on its own after the constructor has returned.
    refresh();
    load();
}

EntityProfilePage::~EntityProfilePage()
{
    m_state.fieldTexts.clear();
    // The service is created on first use, so it is tested here rather than fetched through
    // service(), which would create one just to dispose of it.
    if (m_service)
        m_service->dispose();
}

std::shared_ptr<EntityProfileService> EntityProfilePage::service()
{
    // Created by the first load or send and then shared by both.
    if (!m_service)
        m_service = EntityProfileService::factory(m_session, HttpClient::contextClient());
    return m_service;
}

bool EntityProfilePage::editable() const
{
    // A stale profile is one whose last load failed, or whose sending failed in a way that needs a
    // new load; it stays on screen but cannot be changed.
    return m_state.profile && m_state.profile->editable && !m_state.profile->pending && !m_state.busy &&
           !m_state.stale;
}

bool EntityProfilePage::hasUnsavedEdits() const
{
    // A pending profile cannot be edited, so the texts that differ after a successful send are not
    // reported as unsaved.
    if (!m_state.profile || m_state.profile->pending)
        return false;
    // Both sides are trimmed: typing "Lisboa " over "Lisboa" is no edit, and undoing a change by
    // hand clears it.
    for (auto it = m_state.fieldTexts.cbegin(); it != m_state.fieldTexts.cend(); ++it)
        if (it.value().trimmed() != m_state.loadedTexts.value(it.key()).trimmed())
            return true;
    return false;
}

QCoro::Task<void> EntityProfilePage::load()
{
    // Held until the coroutine ends, because its state is asked again after the wait.
    auto run = m_loadAction.begin();
    if (!run)
        co_return;
    // Set before refresh(), which then locks the fields and the refresh button for the time of the
    // load.
    m_state.busy = true;
    m_state.message.reset();
    refresh();
    // The local pointer keeps the service object alive during the wait, even if the page lets go
    // of its own.
    const std::shared_ptr<EntityProfileService> svc = service();
    std::optional<EntityProfile> loaded;
    try {
        loaded = co_await svc->load();
    } catch (const std::exception&) {
        loaded.reset();
    }
    // During the wait only local variables were written; the page's members are not touched until
    // the run is known to be live.
    if (!run->live())
        co_return;
    if (loaded) {
        applyLoaded(*loaded);
    } else {
        // A failed load and an empty result end up here alike. The earlier profile and the typed
        // texts are kept, but marking them stale makes them read-only until a load succeeds.
        m_state.message = K::loadError;
        m_state.stale = true;
    }
    m_state.busy = false;
    refresh();
}

void EntityProfilePage::applyLoaded(const EntityProfile& profile)
{
    // A successful load discards what the user had typed, along with the marks on invalid fields.
    m_state.fieldTexts.clear();
    m_state.invalid.clear();
    for (const EntityAddress& a : profile.addresses)
        for (const auto& [field, value] : a.values.entries())
            m_state.fieldTexts.insert(addressKey(a, field), value);
    for (const EntityContact& c : profile.contacts) {
        m_state.fieldTexts.insert(nameKey(c), c.name);
        for (const EntityContactNumber& n : numbersByType(c)) {
            m_state.fieldTexts.insert(valueKey(c, n), n.value);
            m_state.fieldTexts.insert(extensionKey(c, n), n.extension);
        }
    }
    // The snapshot that hasUnsavedEdits() compares against; it is taken once all keys are in.
    m_state.loadedTexts = m_state.fieldTexts;
    m_state.profile = profile;
    m_state.stale = false;
    // Comes last: the fields are created from the texts and the profile set above.
    buildForm();
}

TextField* EntityProfilePage::input(const FieldSpec& spec, QWidget* parent)
{
    const EntityProfileTexts t(m_language);
    auto* field = new TextField(t[spec.label], parent);
    field->setObjectName(spec.key);
    // Example for the limit below: a loaded Numero of 55 characters, where 50 are allowed, gets a
    // limit of 55. It is shown whole, and validate() then rejects it until it is shortened.
    const QString text = m_state.fieldTexts.value(spec.key);
    // A loaded text longer than the limit stays whole (and fails the check) rather than
    // being cut without the user knowing.
    field->edit()->setMaxLength(std::max<int>(spec.maxLength, int(text.size())));
    // Set before textChanged is connected, so filling the field does not count as typing.
    field->setText(text);
    // An e-mail keyboard for e-mail numbers, a phone keyboard for the other numbers.
    if (spec.email)
        field->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    else if (spec.key.startsWith(QLatin1String("n:")))
        field->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The key is copied into the lambda, because the spec belongs to the caller and is gone by the
    // time the user types.
    connect(field, &TextField::textChanged, this, [this, key = spec.key](const QString& value) {
        m_state.fieldTexts.insert(key, value);
        // Typing takes away the mark of this field alone; the other marks stay until the next
        // validation. Without a mark there is nothing to redraw.
        if (m_state.invalid.removeAll(key) > 0)
            refresh();
    });
    // May come from a field that is read-only at the moment; send() checks editable() itself.
    connect(field, &TextField::submitted, this, [this] { send(); });
    // The spec and the field are entered together, as refresh() looks up a field for each spec
    // without testing for null.
    m_specs.append(spec);
    m_fields.insert(spec.key, field);
    return field;
}

void EntityProfilePage::buildForm()
{
    // The fields of the previous load go; the texts were replaced already.
    m_fields.clear();
    // Cleared along with the fields, or validation would check keys that no longer have one.
    m_specs.clear();
    m_panelTitles.clear();
    while (QLayoutItem* item = m_formLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, since deleteLater() waits for the event loop and the old card would
            // stay visible beside the new ones until then.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget; both have to be
        // disposed of.
        delete item;
    }
    if (!m_state.profile)
        return;
    const EntityProfileTexts t(m_language);
    const auto panel = [&](K title, bool editable, const QString& name) {
        auto* card = new Card(m_form);
        card->setObjectName(name);
        auto* heading = new QLabel(t[title], card);
        setRole(heading, Role::Heading);
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        card->body()->addWidget(heading);
        // The note tells the user why the fields of this record stay read-only when others can be
        // edited.
        if (!editable) {
            auto* shared = textLabel(card, "entity-profile-shared", Role::Muted);
            shared->setText(t[K::shared]);
            card->body()->addWidget(shared);
        }
        m_formLayout->addWidget(card);
        return card;
    };
    // Counts from 0 in list order. nameFieldsForReaders() finds the cards again by these names, so
    // the two must number alike.
    int index = 0;
    for (const EntityAddress& a : m_state.profile->addresses) {
        Card* card = panel(K::address, a.editable, QStringLiteral("entity-profile-address-%1").arg(index++));
        for (const AddressField& f : addressFields) {
            const QString name = QString::fromLatin1(f.name);
            // keyOf() is dereferenced without a test, so each name in addressFields needs a text
            // of its own. Of the six fields, Morada1 alone is required.
            const FieldSpec spec{addressKey(a, name), *EntityProfileTexts::keyOf(name), f.maxLength, a.editable,
                                 name == QLatin1String("Morada1"), false};
            card->body()->addWidget(input(spec, card));
        }
    }
    index = 0;
    for (const EntityContact& c : m_state.profile->contacts) {
        Card* card = panel(K::contact, c.editable, QStringLiteral("entity-profile-contact-%1").arg(index++));
        card->body()->addWidget(input({nameKey(c), K::name, 50, c.editable, true, false}, card));
        for (const EntityContactNumber& n : numbersByType(c)) {
            // The e-mail test goes first, so an e-mail number of type Movel is still labelled as
            // e-mail. Such a number gets no extension field, but its loaded extension is in the
            // texts and goes along in the proposal.
            const K label = isEmail(n) ? K::email : n.type == QLatin1String("Movel") ? K::mobile : K::phone;
            card->body()->addWidget(input({valueKey(c, n), label, 50, c.editable, false, isEmail(n)}, card));
            if (!isEmail(n))
                card->body()->addWidget(input({extensionKey(c, n), K::extension, 50, c.editable, false, false}, card));
        }
    }
    // Needs all cards in place, because the numbering depends on how many there are.
    nameFieldsForReaders();
}

void EntityProfilePage::nameFieldsForReaders()
{
    // The panels repeat their fields (every address has its "Número"): a screen reader
    // names each field with its panel, numbered when there are several of a kind
    // ("Morada 2 — Número"), and a name still shared gets its place ("Extensão (2)").
    const EntityProfileTexts t(m_language);
    const auto name = [&](const QString& prefix, int count, int index, Card* card) -> QList<std::pair<TextField*, QString>> {
        QList<std::pair<TextField*, QString>> out;
        // The number counts from 1 and appears only if there are several: the card at index 1 of
        // two addresses is number 2, a lone address has none.
        const QString panel = count > 1 ? prefix + QLatin1Char(' ') + QString::number(index + 1) : prefix;
        for (auto* field : card->findChildren<TextField*>())
            out.append({field, panel + QStringLiteral(" — ") + field->label()});
        return out;
    };
    // The cards of this load (those of the previous one wait hidden for deletion).
    const auto cardNamed = [this](const QString& objectName) -> Card* {
        for (auto* card : m_form->findChildren<Card*>(objectName))
            if (!card->isHidden())
                return card;
        return nullptr;
    };
    QList<std::pair<TextField*, QString>> named;
    const qsizetype addresses = m_state.profile ? m_state.profile->addresses.size() : 0;
    const qsizetype contacts = m_state.profile ? m_state.profile->contacts.size() : 0;
    for (qsizetype i = 0; i < addresses; ++i)
        if (auto* card = cardNamed(QStringLiteral("entity-profile-address-%1").arg(i)))
            named += name(t[K::address], int(addresses), int(i), card);
    for (qsizetype i = 0; i < contacts; ++i)
        if (auto* card = cardNamed(QStringLiteral("entity-profile-contact-%1").arg(i)))
            named += name(t[K::contact], int(contacts), int(i), card);
    QHash<QString, int> seen;
    for (const auto& [field, spoken] : std::as_const(named)) {
        // The first field of a name keeps it unchanged; the second gets "(2)", the third "(3)".
        const int n = ++seen[spoken];
        field->edit()->setAccessibleName(n == 1 ? spoken : spoken + QStringLiteral(" (%1)").arg(n));
    }
}

bool EntityProfilePage::validate()
{
    m_state.invalid.clear();
    for (const FieldSpec& s : std::as_const(m_specs)) {
        // The user cannot correct these fields, so a fault in them must not block the sending of
        // others.
        if (!s.recordEditable)
            continue;
        const QString text = m_state.fieldTexts.value(s.key);
        // Blanks alone do not fill a required field, but they count towards the length: a
        // Codigo_Postal of 10 characters and one trailing blank is 11 and fails.
        if ((s.required && text.trimmed().isEmpty()) || text.size() > s.maxLength)
            m_state.invalid.append(s.key);
    }
    return m_state.invalid.isEmpty();
}

ProfileNode EntityProfilePage::proposal() const
{
    // The result has exactly two children, Addresses and then Contacts, even when both are empty;
    // send() relies on these positions.
    ProfileNode profile = ProfileNode::element(QStringLiteral("Profile"));
    ProfileNode addresses = ProfileNode::element(QStringLiteral("Addresses"));
    ProfileNode contacts = ProfileNode::element(QStringLiteral("Contacts"));
    if (m_state.profile) {
        for (const EntityAddress& a : m_state.profile->addresses) {
            if (!a.editable)
                continue;
            // One changed field is enough to send the address with all of its fields, the
            // unchanged ones included.
            bool changed = false;
            for (const auto& [field, value] : a.values.entries())
                changed = changed || trimmedText(addressKey(a, field)) != value;
            if (!changed)
                continue;
            // add() returns a reference into the parent's vector. It holds only until the next
            // add() to the same parent, so each record is finished before another is begun.
            ProfileNode& e = addresses.add(ProfileNode::element(QStringLiteral("Address")));
            e.add(profileElement(QStringLiteral("Id"), a.identifier));
            e.add(profileElement(QStringLiteral("Version"), a.version));
            for (const auto& [field, value] : a.values.entries())
                e.add(profileElement(field, trimmedText(addressKey(a, field))));
        }
        for (const EntityContact& c : m_state.profile->contacts) {
            if (!c.editable)
                continue;
            QList<EntityContactNumber> changed;
            // Only numbers whose value or extension differs are sent, unlike addresses, which go
            // whole.
            for (const EntityContactNumber& n : numbersByType(c))
                if (trimmedText(valueKey(c, n)) != n.value || trimmedText(extensionKey(c, n)) != n.extension)
                    changed.append(n);
            const QString name = trimmedText(nameKey(c));
            // A new name alone is enough to send the contact; its Numbers element is then empty.
            // In the other case the unchanged name still goes along.
            if (changed.isEmpty() && name == c.name)
                continue;
            ProfileNode& e = contacts.add(ProfileNode::element(QStringLiteral("Contact")));
            e.add(profileElement(QStringLiteral("Id"), c.identifier));
            e.add(profileElement(QStringLiteral("Version"), c.version));
            e.add(profileElement(QStringLiteral("Name"), name));
            // Nothing may be added to the contact after this, or the reference could be left
            // dangling.
            ProfileNode& numbers = e.add(ProfileNode::element(QStringLiteral("Numbers")));
            for (const EntityContactNumber& n : changed) {
                ProfileNode& ne = numbers.add(ProfileNode::element(QStringLiteral("Number")));
                ne.add(profileElement(QStringLiteral("Type"), n.type));
                ne.add(profileElement(QStringLiteral("Version"), n.version));
                ne.add(profileElement(QStringLiteral("Value"), trimmedText(valueKey(c, n))));
                ne.add(profileElement(QStringLiteral("Extension"), trimmedText(extensionKey(c, n))));
            }
        }
    }
    // The lists are moved in once they are complete; later additions to the local ones would not
    // reach the profile.
    profile.add(std::move(addresses));
    profile.add(std::move(contacts));
    return profile;
}

QCoro::Task<void> EntityProfilePage::send()
{
    if (!editable())
        co_return;
    auto run = m_sendAction.begin();
    if (!run)
        co_return;
    // Checked before the question, so the user is not asked to confirm something that cannot be
    // sent. refresh() shows the marks that validate() has set.
    if (!validate()) {
        refresh();
        co_return;
    }
    // Fixed before the question is asked; this same tree is what gets saved after the answer.
    const ProfileNode change = proposal();
    // Positions 0 and 1 are the addresses and the contacts, as proposal() builds them.
    if (change.children[0].children.empty() && change.children[1].children.empty()) {
        m_state.message = K::noChanges;
        refresh();
        co_return;
    }
    const EntityProfileTexts t(m_language);
    const std::optional<QVariant> answer = co_await Modal::ask(confirmation(this, t), accepted);
    // The order counts: editable() reads the page's state, so it is asked only when the run is
    // live. It is asked a second time because the state can change while the question is open.
    if (!run->live() || !answer || !editable())
        co_return;

    m_state.busy = true;
    m_state.message.reset();
    refresh();
    const std::shared_ptr<EntityProfileService> svc = service();
    QString failure;
    bool ok = false;
    try {
        co_await svc->save(change);
        ok = true;
    } catch (const EntityProfileFailure& e) {
        // The code chooses the message and what happens next; any other exception is treated as a
        // general saveError.
        failure = e.code();
    } catch (const std::exception&) {
        failure = QStringLiteral("saveError");
    }
    if (!run->live())
        co_return;
    // A sent request is marked as pending here without a new load. That makes the fields read-only
    // and hides the send row, while the fields go on showing the texts as typed.
    if (ok) {
        EntityProfile sent = *m_state.profile;
        sent.pending = true;
        m_state.profile = sent;
        m_state.busy = false;
        refresh();
        Snackbar::show(this, t[K::sent]);
        co_return;
    }
    // A code without a text of its own falls back to the general message.
    m_state.message = EntityProfileTexts::keyOf(failure).value_or(K::saveError);
    // After "invalid" the form stays open for correction and another try. After other failures the
    // profile must be loaded again before it can be edited.
    m_state.stale = failure != QLatin1String("invalid");
    if (failure == QLatin1String("pending")) {
        m_state.busy = false; // the reload takes over
        // The server's state differs from the one shown, so it is fetched anew. load() resets the
        // message set above, and a successful load also lifts the stale mark.
        co_await load();
        if (!run->live())
            co_return;
    }
    m_state.busy = false;
    refresh();
}

void EntityProfilePage::refresh()
{
    const bool hasProfile = m_state.profile.has_value();
    // The busy view replaces the page only while there is nothing to show; a later load or a send
    // leaves the form visible.
    if (m_state.busy && !hasProfile)
        m_stack->showBusy();
    else
        m_stack->showContent();
    m_refresh->setEnabled(!m_state.busy);

    const EntityProfileTexts t(m_language);
    // After a failed first load this is the only text shown besides the explanation, since the
    // labels below need a profile.
    m_message->setVisible(m_state.message.has_value());
    if (m_state.message)
        m_message->setText(t[*m_state.message]);

    m_name->setVisible(hasProfile);
    m_pending->setVisible(hasProfile && m_state.profile->pending);
    m_readOnly->setVisible(hasProfile && !m_state.profile->editable);
    m_empty->setVisible(hasProfile && m_state.profile->addresses.isEmpty() && m_state.profile->contacts.isEmpty());
    if (hasProfile)
        m_name->setText(m_state.profile->name);

    const bool canEdit = editable();
    for (const FieldSpec& s : std::as_const(m_specs)) {
        TextField* f = m_fields.value(s.key);
        // Read-only rather than disabled, so texts can still be selected and copied.
        f->edit()->setReadOnly(!(s.recordEditable && canEdit));
        f->setMessage(m_state.invalid.contains(s.key) ? t[K::invalid] : QString());
    }

    // Does not use editable(): the row must stay while busy to show the indicator, and while stale
    // it stays with its button disabled.
    const bool showSend = hasProfile && m_state.profile->editable && !m_state.profile->pending;
    m_sendRow->setVisible(showSend);
    // The button and the indicator take turns, depending on busy.
    m_send->setVisible(!m_state.busy);
    m_send->setEnabled(canEdit);
    m_sending->setVisible(m_state.busy);
}
