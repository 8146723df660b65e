/*
 * Builds the sign-in page and runs the two ways through it: go(), which takes the fields, and
 * biometricLogin(), which fills in the stored password and then calls go(). What varies on the
 * page lies in m_state and in whether m_signIn is busy, and refresh() paints it all. loadLogin()
 * prepares the page and may start a sign-in by itself. The session is not kept here but handed to
 * the root, which may replace this page during a wait; so the coroutines copy what they need
 * beforehand and ask live() before they touch the page again.
 */
#include "core/login.h"

#include "service/api_endpoint.h"
#include "core/login_texts.h"
#include "base/program_config.h"
#include "core/settings.h"
#include "service/test_session.h"
#include "ui/theme.h"
#include "platform/platform.h"
#include "base/errors.h"
#include "base/language.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
#include "ui/accessibility.h"
#include "ui/busy_indicator.h"
#include "ui/card.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/scroll_column.h"
#include "ui/text_field.h"
#include "ui/title_bar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The logo, 82 logical pixels square. At one and two device pixels per logical pixel
// the picture made at that size is read as it is (reading the large one and scaling it
// down cost the first frame about 3 ms); other scales come from the large picture.
QPixmap logoPixmap(qreal devicePixelRatio)
{
    // In device pixels: 82 × 1 = 82 and 82 × 2 = 164 have a picture of their own, while 82 × 1.5 =
    // 123 takes the large one and scales it to 123.
    const int side = qRound(82 * devicePixelRatio);
    QPixmap picture(side == 82    ? QStringLiteral(":/assets/fretora-82.png")
                    : side == 164 ? QStringLiteral(":/assets/fretora-164.png")
                                  : QStringLiteral(":/assets/fretora.png"));
    if (!picture.isNull() && picture.width() != side)
        picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the ratio set, a picture of 123 pixels at 1.5 measures 82 logical pixels again and fits
    // the label's fixed size.
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QPushButton* wideButton(const QString& name, ButtonHeight height, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    setButtonHeight(b, height);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

Login::Login(Callbacks callbacks, bool testMode, QString language, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_testMode(testMode)
    , m_language(std::move(language))
{
    setObjectName(QStringLiteral("login"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_bar = new TitleBar(QString(), TitleBar::Leading::None, this);
    setRole(m_bar, Role::FlatBar);
    m_settings = new QToolButton(m_bar);
    m_settings->setObjectName(QStringLiteral("login-settings"));
    m_settings->setIcon(Icons::icon(Icons::Kind::Settings, Brand::primary));
    m_settings->setFocusPolicy(Qt::TabFocus);
    connect(m_settings, &QToolButton::clicked, this, &Login::openSettings);
    m_bar->addAction(m_settings);
    outer->addWidget(m_bar);

    auto* col = addScrollColumn(outer, 440, QMargins(16, 0, 16, 24));
    QWidget* column = col->parentWidget();
    // This stretch and the equal one below the footer share the spare height, which centres the
    // content vertically.
    col->addStretch(1);

    auto* logo = new QLabel(column);
    logo->setObjectName(QStringLiteral("login-logo"));
    logo->setFixedSize(82, 82);
    logo->setPixmap(logoPixmap(devicePixelRatioF()));
    col->addWidget(logo, 0, Qt::AlignHCenter);
    col->addSpacing(12);

    auto* title = new QLabel(QStringLiteral("Fretora"), column);
    title->setObjectName(QStringLiteral("login-title"));
    QFont tf = title->font();
    tf.setPixelSize(34);
    tf.setBold(true);
    title->setFont(tf);
    setRole(title, Role::Heading);
    col->addWidget(title, 0, Qt::AlignHCenter);
    col->addSpacing(4);

    m_subtitle = new QLabel(column);
    m_subtitle->setObjectName(QStringLiteral("login-subtitle"));
    setRole(m_subtitle, Role::Muted);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    col->addWidget(m_subtitle);
    col->addSpacing(24);

    auto* card = new Card(column);
    auto* body = card->body();
    body->setContentsMargins(24, 24, 24, 20);
    body->setSpacing(12);

    m_user = new TextField(QString(), card);
    m_user->setObjectName(QStringLiteral("login-user"));
    m_user->edit()->setObjectName(QStringLiteral("login-user-edit"));
    m_user->setLeadingIcon(Icons::icon(Icons::Kind::Person, Brand::fieldLabel));
    // Submitting the user name only moves on to the password; submitting the password signs in.
    connect(m_user, &TextField::submitted, this, &Login::showPasswordKeyboard);
    body->addWidget(m_user);

    m_password = new TextField(QString(), card);
    m_password->setObjectName(QStringLiteral("login-password"));
    m_password->edit()->setObjectName(QStringLiteral("login-password-edit"));
    m_password->setLeadingIcon(Icons::icon(Icons::Kind::Lock, Brand::fieldLabel));
    m_password->edit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                            | Qt::ImhNoAutoUppercase);
    m_eye = new QToolButton;
    m_eye->setObjectName(QStringLiteral("login-eye"));
    // Tab reaches the eye, but a click does not take the focus, so the cursor stays in the
    // password while its text is shown or hidden.
    m_eye->setFocusPolicy(Qt::TabFocus);
    m_eye->setIconSize(QSize(20, 20));
    connect(m_eye, &QToolButton::clicked, this, [this] {
        m_state.obscured = !m_state.obscured;
        refresh();
    });
    m_password->setTrailingWidget(m_eye);
    connect(m_password, &TextField::submitted, this, [this] { go(); });
    body->addWidget(m_password);

    m_message = new QLabel(card);
    m_message->setObjectName(QStringLiteral("login-message"));
    setRole(m_message, Role::Error);
    m_message->setWordWrap(true);
    setAccessibleRole(m_message, QAccessible::Notification);
    body->addWidget(m_message);

    m_submit = wideButton(QStringLiteral("login-submit"), ButtonHeight::Large, card);
    // A layout inside the button keeps the indicator centred on it; refresh() empties the button's
    // text while the indicator shows.
    auto* submitLayout = new QHBoxLayout(m_submit);
    submitLayout->setContentsMargins(0, 0, 0, 0);
    m_submitBusy = new BusyIndicator(m_submit, 24, Brand::onPrimary);
    submitLayout->addWidget(m_submitBusy, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this, [this] { go(); });
    body->addSpacing(4);
    body->addWidget(m_submit);

    m_biometric = wideButton(QStringLiteral("login-biometric"), ButtonHeight::Medium, card);
    setKind(m_biometric, ButtonKind::Outlined);
    m_biometric->setIcon(Icons::icon(Icons::Kind::Fingerprint, Brand::primary));
    m_biometric->setIconSize(QSize(22, 22));
    connect(m_biometric, &QPushButton::clicked, this, [this] { biometricLogin(); });
    body->addWidget(m_biometric);

    m_test = wideButton(QStringLiteral("login-test"), ButtonHeight::Normal, card);
    setKind(m_test, ButtonKind::Text);
    connect(m_test, &QPushButton::clicked, this, [this] {
        if (m_callbacks.startTest)
            m_callbacks.startTest();
    });
    body->addWidget(m_test);
    col->addWidget(card);

    col->addSpacing(18);
    m_footer = new QLabel(column);
    m_footer->setObjectName(QStringLiteral("login-footer"));
    setRole(m_footer, Role::Muted);
    m_footer->setAlignment(Qt::AlignCenter);
    col->addWidget(m_footer);
    col->addStretch(1);

    // Tab walks the controls in reading order: the bar's settings button, the fields,
    // the password's eye, then the buttons of the card.
    QWidget* order[] = {m_settings, m_user->edit(), m_password->edit(), m_eye, m_submit, m_biometric, m_test};
    // Linked from front to back, because setTabOrder() places the second widget right after the
    // first: pairs made in another order would break the chain.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    refresh();
    // Comes last, when all the widgets exist: the coroutine runs at once up to its first wait and
    // already writes to the user field.
    loadLogin();
}

Login::~Login() = default;

void Login::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    refresh();
}

void Login::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show chooses a field; later ones leave the focus where the user put it.
    if (m_firstShow) {
        m_firstShow = false;
        // The password, below a user name already filled in; else the user name (after
        // a sign-out of the test service, or before anyone has signed in here).
        TextField* first = m_user->text().isEmpty() ? m_user : m_password;
        first->edit()->setFocus(Qt::OtherFocusReason);
    }
}

void Login::refresh()
{
    const LoginTexts t(m_language);
    m_subtitle->setText(t[LoginText::subtitle]);
    m_settings->setToolTip(ClientTexts(m_language)[ClientText::settings]);
    m_settings->setAccessibleName(m_settings->toolTip());
    m_user->setLabel(t[LoginText::userName]);
    m_password->setLabel(t[LoginText::password]);
    m_password->edit()->setEchoMode(m_state.obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setToolTip(m_state.obscured ? t[LoginText::showPassword] : t[LoginText::hidePassword]);
    m_eye->setAccessibleName(m_eye->toolTip());
    m_eye->setIcon(Icons::icon(m_state.obscured ? Icons::Kind::Eye : Icons::Kind::EyeOff, Brand::fieldLabel));
    // Compared before setText() replaces the old text, so that painting the same message again,
    // after a language change for instance, does not speak it twice. go() clears the message and
    // refreshes before it asks the service, so a second refusal in the same words is news again.
    const bool news = m_message->text() != m_state.message;
    m_message->setText(m_state.message);
    m_message->setVisible(!m_state.message.isEmpty());
    if (news && !m_state.message.isEmpty())
        announce(m_message); // a refused sign-in is spoken, not only shown
    const bool busy = m_signIn.busy();
    m_submit->setText(busy ? QString() : t[LoginText::signIn]);
    // Set apart from the text, which is empty while busy, so that a screen reader can still name
    // the button.
    m_submit->setAccessibleName(t[LoginText::signIn]);
    // While busy the button does nothing (a press returns at once) and looks disabled,
    // but it stays enabled so that it keeps the focus: a disabled widget loses it.
    setBusyLook(m_submit, busy);
    m_submitBusy->setVisible(busy);
    m_biometric->setText(t[LoginText::biometric]);
    m_biometric->setVisible(m_state.showBiometric);
    m_biometric->setEnabled(!busy);
    m_test->setText(t.test());
    m_test->setEnabled(!busy);
    QString footer = ProgramConfig::get().website;
    if (!m_state.version.isEmpty())
        footer += QStringLiteral(" · v") + m_state.version;
    m_footer->setText(footer);
}

void Login::showPasswordKeyboard()
{
    m_password->edit()->setFocus(Qt::OtherFocusReason);
    QGuiApplication::inputMethod()->show();
}

void Login::openSettings()
{
    // Nobody is signed in here, so the settings page gets no session. A language picked there goes
    // to the root through the callback and comes back to this page as setLanguage().
    if (auto* stack = PageStack::of(this))
        stack->push(new Settings(std::nullopt, std::nullopt, m_callbacks.changeLanguage));
}

QCoro::Task<void> Login::loadLogin()
{
    auto run = m_loading.begin();
    if (!run)
        co_return;
    QString version;
    // The version and the remembered name are extras: each has its own try, and a failure only
    // leaves the footer without a version or the field empty.
    try {
        version = Platform::packageInfo().version();
    } catch (const std::exception&) {
    }
    try {
        // Done before the first wait, so the name is in the field when showEvent() looks at it to
        // choose which field gets the focus.
        m_user->setText(Platform::preferences().text(PreferenceKey::user).value_or(QString()));
    } catch (const std::exception&) {
    }

    const std::optional<Config> config = co_await Config::tryLoad();
    if (!run->live())
        co_return;

    // In test mode the configured word serves as both name and password. go() then sees test
    // access on a page already in test mode, so it opens the test session and does not call
    // startTest again.
    if (m_testMode) {
        const QString word = ProgramConfig::get().testWord;
        m_user->setText(word);
        m_password->setText(word);
        m_state.version = version;
        refresh();
        // The loading ends here; the sign-in that follows is a run of its own under m_signIn.
        run->finish();
        co_await go();
        co_return;
    }

    bool possible = false;
    // The button needs the setting switched on, a verifier that can check biometrics or at least a
    // supported device, and a stored password that is not empty. They are asked in this order and
    // the first "no" skips the rest; an exception counts as "no".
    if (config && config->biometric) {
        try {
            bool can = co_await Platform::userVerifier().canCheckBiometrics();
            if (!can)
                can = co_await Platform::userVerifier().deviceSupported();
            if (can) {
                // Read only to learn whether a password is stored. Its text is dropped here, and
                // biometricLogin() reads it again once the user has confirmed.
                const auto secret = co_await Platform::secrets().read(passwordKey);
                possible = secret && !secret->isEmpty();
            }
        } catch (const std::exception&) {
            possible = false;
        }
    }
    if (!run->live())
        co_return;
    m_state.showBiometric = possible;
    m_state.version = version;
    refresh();
    run->finish();
    // `possible` turns true only inside the branch that found a configuration, so config can be
    // dereferenced here.
    if (possible && config->biometricAutomatic)
        co_await biometricLogin();
}

namespace {

// A session is for the endpoint its request went to; once the current endpoint has
// moved on (which signed the user out), it is not handed to the root.
void requireEndpoint(const QUrl& endpoint)
{
    // Throwing leaves the rest of the try block in go() undone: nothing after the call is stored
    // or handed over.
    if (ApiEndpoint::current() != endpoint)
        throw StateError(QStringLiteral("The service endpoint changed during the sign-in."));
}

} // namespace

QCoro::Task<void> Login::go()
{
    // No run means that a sign-in is already going on: a second press or submit ends here.
    auto run = m_signIn.begin();
    if (!run)
        co_return;
    // Everything needed after the first wait: the page may be gone by then (a sign-in
    // moves the endpoint, and the root then makes a new login page).
    const QString language = m_language;
    // The name loses its outer blanks while the password is taken as typed, so a name of blanks
    // counts as empty and a password of blanks does not.
    const QString name = m_user->text().trimmed();
    const QString password = m_password->text();
    const bool pageInTestMode = m_testMode;
    const std::function<void(Session)> signedIn = m_callbacks.signedIn;
    if (name.isEmpty() || password.isEmpty()) {
        m_state.message = LoginTexts(language)[LoginText::emptyFields];
        co_return; // the run ends: the page refreshes
    }
    m_state.message.clear();
    refresh();

    const QString word = ProgramConfig::get().testWord;
    // Only the name is lowered before it is compared, so the configured word has to be in lower
    // case to match. An empty word matches nothing, as both fields are filled by now.
    const bool testAccess = name.toLower() == word && password == word;
    if (testAccess && !pageInTestMode) {
        // The root switches to the test service and makes a new login page in test
        // mode, which signs in by itself.
        if (m_callbacks.startTest)
            m_callbacks.startTest();
        co_return;
    }

    QString failure;
    try {
        // Must come before the load: only with the test mode off does loading put the configured
        // endpoint back.
        if (!testAccess)
            TestMode::set(false);
        const Config config = co_await Config::load();
        // Taken after the load, which may move the endpoint itself; taken earlier, the checks
        // below would refuse a sign-in because of that move.
        const QUrl endpoint = ApiEndpoint::current();
        Session session;
        if (testAccess) {
            session = co_await TestAccess::open(config.language);
            requireEndpoint(endpoint);
        } else {
            const QString code = languageCode(config.language);
            const Session signedInSession = co_await PartnerBackend::login(name, password, code);
            requireEndpoint(endpoint);
            // The session carries the code that the login was sent with, and the root reads Lingua
            // to choose the interface language.
            session = signedInSession.with(QStringLiteral("Lingua"), code);
            // Reached only when the login has succeeded and the endpoint is still the same, so a
            // refused name is not remembered.
            Platform::preferences().setText(PreferenceKey::user, name);
            if (!pageInTestMode) {
                // Kept for biometricLogin(). A page in test mode stores no password, so the one
                // already there stays.
                co_await Platform::secrets().write(passwordKey, password);
                // Writing the password is a wait as well, during which the endpoint can move;
                // hence another check before the session is handed over.
                requireEndpoint(endpoint);
            }
        }
        // To the root through its own guard, whether or not this page still exists.
        if (signedIn)
            signedIn(session);
    } catch (const PartnerAccessDenied&) {
        // Uses the copied language and not m_language, because live() has not been asked yet and
        // the page may be gone.
        failure = PartnerTexts(language)[PartnerText::eligibility];
    } catch (const std::exception&) {
        failure = LoginTexts(language).failed();
    }
    if (!run->live())
        co_return;
    m_state.message = failure;
} // the run ends: busy off, the page refreshes

QCoro::Task<void> Login::biometricLogin()
{
    auto run = m_biometricPrompt.begin();
    if (!run)
        co_return;
    // Made before the prompt, while the page certainly exists; m_language is not read after the
    // wait.
    const LoginTexts texts(m_language);
    const QString reason = texts[LoginText::biometricReason];
    const QString unavailable = texts[LoginText::biometricFailed];
    bool failed = false;
    std::optional<QString> secret;
    try {
        // The password is read only after the user has confirmed. A refusal leaves `secret`
        // without a value and ends below in silence, whereas an exception shows a message.
        if (co_await Platform::userVerifier().confirm(reason))
            secret = co_await Platform::secrets().read(passwordKey);
    } catch (const std::exception&) {
        failed = true;
    }
    if (!run->live())
        co_return;
    if (failed) {
        m_state.message = unavailable;
        refresh();
        co_return;
    }
    if (!secret || secret->isEmpty())
        co_return;
    // go() takes its input from the fields, so the stored password has to be put there; the name
    // is the one already in the user field.
    m_password->setText(*secret);
    run->finish();
    co_await go();
}
