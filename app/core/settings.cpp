/*
 * Builds the settings page and keeps it in step with one State value. User actions and the stored
 * configuration change m_state first, and refresh() then copies it to the widgets, so the widgets
 * are not read back when saving. The constructor shows defaults at once and starts load(), which
 * fills in the stored values when they arrive. A language choice takes effect and is stored
 * immediately, while the switches wait for save(). Both coroutines can outlast the page, so after
 * waiting they ask their run whether it is still live before touching members.
 */
#include "core/settings.h"

#include "core/client_settings_texts.h"
#include "ui/theme.h"
#include "platform/platform.h"
#include "profile/entity_profile_page.h"
#include "profile/entity_profile_texts.h"
#include "base/language.h"
#include "texts/client_texts.h"
#include "texts/languages.h"
#include "texts/text_table.h"
#include "ui/accessibility.h"
#include "ui/card.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/scroll_column.h"
#include "ui/switch.h"
#include "ui/title_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Brings a language into the tag form of its locale. refresh() looks m_state.language up among the
// chooser's item tags, so a differently written value would select nothing.
QString tagOf(const QString& language)
{
    return texts::localeOf(language).tag();
}

// The label measures 24 by 24 logical pixels; at a device pixel ratio of 2 the icon is requested
// at 48 by 48 device pixels, which keeps it sharp.
QLabel* iconLabel(Icons::Kind kind, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFixedSize(24, 24);
    l->setPixmap(Icons::icon(kind, Brand::primary).pixmap(QSize(24, 24), parent->devicePixelRatioF()));
    return l;
}

} // namespace

Settings::Settings(std::optional<QString> language, std::optional<Session> session,
                   std::function<void(QString)> changeLanguage, QWidget* parent)
    : QWidget(parent)
    , m_givenLanguage(std::move(language))
    , m_session(std::move(session))
    , m_changeLanguage(std::move(changeLanguage))
{
    setObjectName(QStringLiteral("settings"));
    setRole(this, Role::Page);
    // Without a given language the page starts in Portuguese, and load() may replace that with the
    // stored one.
    m_state.language = tagOf(m_givenLanguage.value_or(QStringLiteral("pt-PT")));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new TitleBar(QString(), TitleBar::Leading::Back, this);
    m_save = new QPushButton(m_bar);
    m_save->setObjectName(QStringLiteral("settings-save"));
    setKind(m_save, ButtonKind::Text);
    m_save->setIcon(Icons::icon(Icons::Kind::Check, Brand::primary));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    m_bar->addAction(m_save);
    outer->addWidget(m_bar);

    auto* col = addScrollColumn(outer, 640, QMargins(16, 20, 16, 24));
    QWidget* column = col->parentWidget();
    col->setSpacing(12);

    if (m_session) {
        // The entity profile: its own page, in the language chosen here.
        auto* profileCard = new Card(column);
        m_profile = new QPushButton(profileCard);
        m_profile->setObjectName(QStringLiteral("settings-profile"));
        setKind(m_profile, ButtonKind::Text);
        // A push button derives its size hint from its own text and icon, not from a layout placed
        // on it, so the row's height has to be set here.
        m_profile->setMinimumHeight(48);
        auto* prow = new QHBoxLayout(m_profile);
        prow->setContentsMargins(4, 0, 4, 0);
        prow->setSpacing(14);
        prow->addWidget(iconLabel(Icons::Kind::Person, m_profile));
        m_profileTitle = new QLabel(m_profile);
        m_profileTitle->setObjectName(QStringLiteral("settings-profile-title"));
        // Lets clicks on the title pass through to the button underneath, which opens the profile.
        m_profileTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        prow->addWidget(m_profileTitle, 1);
        prow->addWidget(iconLabel(Icons::Kind::Chevron, m_profile));
        profileCard->body()->addWidget(m_profile);
        connect(m_profile, &QPushButton::clicked, this, &Settings::openProfile);
        col->addWidget(profileCard);
    }

    m_heading = new QLabel(column);
    m_heading->setObjectName(QStringLiteral("settings-language-heading"));
    setRole(m_heading, Role::Heading);
    QFont hf = m_heading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.1);
    hf.setBold(true);
    m_heading->setFont(hf);
    col->addWidget(m_heading);

    auto* languageCard = new Card(column);
    auto* lrow = new QHBoxLayout;
    lrow->setSpacing(14);
    lrow->addWidget(iconLabel(Icons::Kind::Language, languageCard));
    m_chooser = new QComboBox(languageCard);
    m_chooser->setObjectName(QStringLiteral("settings-language"));
    for (const auto& choice : languageChoices())
        m_chooser->addItem(choice.name, choice.tag);
    lrow->addWidget(m_chooser, 1);
    languageCard->body()->addLayout(lrow);
    // activated fires on a user's choice, not when refresh() sets the index, but also when the
    // current entry is picked again; hence the comparison. The call needs "this->" because the
    // plain name means the constructor's parameter here, which has already been moved from.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_chooser->itemData(index).toString();
        if (tag != m_state.language)
            this->changeLanguage(tag);
    });
    col->addWidget(languageCard);

    // Appends each row to m_rows as it is made. refresh() assigns the texts by index, so the calls
    // below have to stay in the order biometric, automatic, updates.
    auto switchRow = [this](QWidget* parent, Icons::Kind icon, const QString& name, Switch** sw) {
        auto* row = new SwitchRow(Icons::icon(icon, Brand::primary), parent);
        *sw = row->switchButton();
        (*sw)->setObjectName(name);
        m_rows << row;
        return row;
    };

    auto* biometricCard = new Card(column);
    biometricCard->body()->addWidget(switchRow(biometricCard, Icons::Kind::Fingerprint,
                                               QStringLiteral("settings-biometric"), &m_biometric));
    m_automaticRow = switchRow(biometricCard, Icons::Kind::Login, QStringLiteral("settings-automatic"), &m_automatic);
    biometricCard->body()->addWidget(m_automaticRow);
    col->addWidget(biometricCard);

    auto* updatesCard = new Card(column);
    updatesCard->body()->addWidget(
        switchRow(updatesCard, Icons::Kind::Update, QStringLiteral("settings-updates"), &m_updates));
    col->addWidget(updatesCard);
    col->addStretch(1);

    // Automatic sign-in depends on biometric sign-in, so switching the latter off clears the
    // former. Switching it on again brings the row back with automatic sign-in off.
    connect(m_biometric, &Switch::toggled, this, [this](bool on) {
        m_state.biometric = on;
        if (!on)
            m_state.biometricAutomatic = false;
        refresh();
    });
    connect(m_automatic, &Switch::toggled, this, [this](bool on) {
        m_state.biometricAutomatic = on;
        refresh();
    });
    connect(m_updates, &Switch::toggled, this, [this](bool on) {
        m_state.updates = on;
        refresh();
    });

    // refresh() uses the bar, the chooser and all three rows without null checks, so it can run
    // only once they exist. load() comes last because it ends in refresh() too.
    refresh();
    load();
}

Settings::~Settings() = default;

QCoro::Task<void> Settings::load()
{
    auto run = m_loading.begin();
    if (!run)
        co_return;
    const std::optional<Config> config = co_await Config::tryLoad();
    // The page may have gone during the wait, so the run is checked before m_state is written. If
    // no configuration came, the defaults stay and m_state.loaded remains empty, which makes
    // save() fetch one itself.
    if (!run->live() || !config)
        co_return;
    m_state.loaded = config;
    // The stored language counts only if the caller gave none and the user has not picked one
    // while this was loading.
    if (!m_givenLanguage && !m_state.languageChanged)
        m_state.language = tagOf(config->language);
    m_state.biometric = config->biometric;
    m_state.biometricAutomatic = config->biometricAutomatic;
    m_state.updates = config->updates;
    refresh();
}

void Settings::changeLanguage(const QString& tag)
{
    m_state.language = tag;
    m_state.languageChanged = true;
    refresh();
    if (m_changeLanguage)
        m_changeLanguage(tag);
    // The preferences store writes at once, so the writes of successive choices keep
    // their order; a save in progress stores this choice again after its own writes.
    if (m_saving.busy() && m_pickedDuringSave)
        *m_pickedDuringSave = tag;
    // A failed write is ignored: the choice stays in force on this page, though it was not stored
    // here.
    try {
        Platform::preferences().setText(PreferenceKey::lang, tag);
    } catch (const std::exception&) {
    }
}

QCoro::Task<void> Settings::save()
{
    auto run = m_saving.begin();
    if (!run)
        co_return;
    // What the page shows now is what gets stored, whatever happens to the page meanwhile.
    const State state = m_state;
    // Shared with changeLanguage() through the member, while the coroutine keeps its own pointer.
    // It can therefore read a late choice without going through the page, which may no longer
    // exist.
    const auto pickedDuringSave = std::make_shared<std::optional<QString>>();
    m_pickedDuringSave = pickedDuringSave;
    try {
        // The description, server and https values are not edited on this page, so they are
        // carried over from the loaded configuration, or from one fetched now. If that fetch
        // throws, nothing is written.
        Config base;
        if (state.loaded)
            base = *state.loaded;
        else
            base = co_await Config::load();
        Config next;
        next.description = base.description;
        next.server = base.server;
        next.https = base.https;
        next.language = state.language;
        next.biometric = state.biometric;
        // A loaded configuration may have automatic sign-in on with biometrics off, as load()
        // copies both unchanged; that pair is stored as off and off.
        next.biometricAutomatic = state.biometric && state.biometricAutomatic;
        next.updates = state.updates;
        co_await next.save();
        // Example: the save starts with "pt-PT" and the user picks "fr-FR" before it ends. The
        // snapshot still holds "pt-PT", so "fr-FR" is written once more here to have the last
        // word.
        if (*pickedDuringSave)
            Platform::preferences().setText(PreferenceKey::lang, **pickedDuringSave);
    } catch (const std::exception&) {
        co_return; // the page stays open without a message
    }
    if (!run->live())
        co_return;
    if (auto* stack = PageStack::of(this))
        stack->close(this);
}

void Settings::openProfile()
{
    PageStack* stack = PageStack::of(this);
    if (!stack || !m_session)
        return;
    // The language is taken at the moment of the click, so a choice made just before, saved or
    // not, reaches the profile page.
    const Session session = m_session->with(QStringLiteral("Lingua"), languageCode(m_state.language));
    stack->push(new EntityProfilePage(session));
}

// Goes one way, from m_state to the widgets, and may be repeated at will. The profile entry is
// skipped when the page was opened without a session, as its widgets were never created.
void Settings::refresh()
{
    const ClientSettingsTexts t(m_state.language);
    if (m_profile) {
        const QString title = EntityProfileTexts(languageCode(m_state.language))[EntityProfileText::title];
        m_profileTitle->setText(title);
        m_profile->setAccessibleName(title);
    }
    m_bar->setTitle(ClientTexts(m_state.language)[ClientText::settings]);
    m_save->setText(t[ClientSettingsText::save]);
    m_heading->setText(t[ClientSettingsText::language]);
    setReaderLabel(m_chooser, t[ClientSettingsText::language]);
    m_chooser->setAccessibleName(t[ClientSettingsText::language]);
    constexpr std::pair<ClientSettingsText, ClientSettingsText> switches[3] = {
        {ClientSettingsText::biometricTitle, ClientSettingsText::biometricSubtitle},
        {ClientSettingsText::automaticTitle, ClientSettingsText::automaticSubtitle},
        {ClientSettingsText::updatesTitle, ClientSettingsText::updatesSubtitle},
    };
    for (int i = 0; i < 3; ++i)
        m_rows[i]->setTexts(t[switches[i].first], t[switches[i].second]);
    {
        const QSignalBlocker block(m_chooser);
        // findData() gives -1 for a tag that is not in the list, which leaves the chooser with no
        // selection.
        m_chooser->setCurrentIndex(m_chooser->findData(m_state.language));
    }
    for (auto [sw, on] : {std::pair{m_biometric, m_state.biometric}, std::pair{m_automatic, m_state.biometricAutomatic},
                          std::pair{m_updates, m_state.updates}}) {
        // Without the blocker, setChecked() would fire toggled and run the handlers above as if
        // the user had clicked. With biometrics off and automatic on in the loaded values, that
        // would clear the automatic flag and call refresh() again from within itself.
        const QSignalBlocker block(sw);
        sw->setChecked(on);
        sw->update();
    }
    m_automaticRow->setVisible(m_state.biometric);
}
