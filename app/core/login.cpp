#include "core/login.h"

#include "service/api_endpoint.h"
#include "core/login_texts.h"
#include "base/program_config.h"
#include "core/settings.h"
#include "service/test_session.h"
#include "ui/theme.h"
#include "platform/platform.h"
#include "base/errors.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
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
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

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
    col->addStretch(1);

    auto* logo = new QLabel(column);
    logo->setObjectName(QStringLiteral("login-logo"));
    logo->setFixedSize(82, 82);
    logo->setPixmap(QIcon(QStringLiteral(":/assets/fretora.png")).pixmap(QSize(82, 82), devicePixelRatioF()));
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
    m_subtitle->setProperty("role", QStringLiteral("muted"));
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
    m_message->setProperty("role", QStringLiteral("error"));
    m_message->setWordWrap(true);
    body->addWidget(m_message);

    m_submit = wideButton(QStringLiteral("login-submit"), ButtonHeight::Large, card);
    auto* submitLayout = new QHBoxLayout(m_submit);
    submitLayout->setContentsMargins(0, 0, 0, 0);
    m_submitBusy = new BusyIndicator(m_submit, 24, Qt::white);
    submitLayout->addWidget(m_submitBusy, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this, [this] { go(); });
    body->addSpacing(4);
    body->addWidget(m_submit);

    m_biometric = wideButton(QStringLiteral("login-biometric"), ButtonHeight::Medium, card);
    m_biometric->setProperty("kind", QStringLiteral("outlined"));
    m_biometric->setIcon(Icons::icon(Icons::Kind::Fingerprint, Brand::primary));
    m_biometric->setIconSize(QSize(22, 22));
    connect(m_biometric, &QPushButton::clicked, this, [this] { biometricLogin(); });
    body->addWidget(m_biometric);

    m_test = wideButton(QStringLiteral("login-test"), ButtonHeight::Normal, card);
    m_test->setProperty("kind", QStringLiteral("text"));
    connect(m_test, &QPushButton::clicked, this, [this] {
        if (m_callbacks.startTest)
            m_callbacks.startTest();
    });
    body->addWidget(m_test);
    col->addWidget(card);

    col->addSpacing(18);
    m_footer = new QLabel(column);
    m_footer->setObjectName(QStringLiteral("login-footer"));
    m_footer->setProperty("role", QStringLiteral("muted"));
    m_footer->setAlignment(Qt::AlignCenter);
    col->addWidget(m_footer);
    col->addStretch(1);

    // Tab walks the controls in reading order: the bar's settings button, the fields,
    // the password's eye, then the buttons of the card.
    QWidget* order[] = {m_settings, m_user->edit(), m_password->edit(), m_eye, m_submit, m_biometric, m_test};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    refresh();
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
    if (m_firstShow) {
        m_firstShow = false;
        m_password->edit()->setFocus(Qt::OtherFocusReason);
    }
}

void Login::refresh()
{
    const LoginTexts t(m_language);
    m_subtitle->setText(t[1]);
    m_settings->setToolTip(ClientTexts(m_language)[u"settings"]);
    m_settings->setAccessibleName(m_settings->toolTip());
    m_user->setLabel(t[2]);
    m_password->setLabel(t[3]);
    m_password->edit()->setEchoMode(m_state.obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setToolTip(m_state.obscured ? t[4] : t[5]);
    m_eye->setAccessibleName(m_eye->toolTip());
    m_eye->setIcon(Icons::icon(m_state.obscured ? Icons::Kind::Eye : Icons::Kind::EyeOff, Brand::fieldLabel));
    m_message->setText(m_state.message);
    m_message->setVisible(!m_state.message.isEmpty());
    m_submit->setText(m_state.busy ? QString() : t[6]);
    m_submit->setEnabled(!m_state.busy);
    m_submitBusy->setVisible(m_state.busy);
    m_biometric->setText(t[7]);
    m_biometric->setVisible(m_state.showBiometric);
    m_biometric->setEnabled(!m_state.busy);
    m_test->setText(t.test());
    m_test->setEnabled(!m_state.busy);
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
    if (auto* stack = PageStack::of(this))
        stack->push(new Settings(std::nullopt, std::nullopt, m_callbacks.changeLanguage));
}

QCoro::Task<void> Login::loadLogin()
{
    QPointer<Login> self(this);
    QString version;
    try {
        version = Platform::packageInfo().version();
    } catch (const std::exception&) {
    }
    try {
        m_user->setText(Platform::preferences().text(QStringLiteral("user")).value_or(QString()));
    } catch (const std::exception&) {
    }

    const std::optional<Config> config = co_await Config::tryLoad();
    if (!self)
        co_return;

    if (m_testMode) {
        const QString word = ProgramConfig::get().testWord;
        m_user->setText(word);
        m_password->setText(word);
        m_state.version = version;
        refresh();
        co_await go();
        co_return;
    }

    bool possible = false;
    if (config && config->biometric) {
        try {
            bool can = co_await Platform::userVerifier().canCheckBiometrics();
            if (!can)
                can = co_await Platform::userVerifier().deviceSupported();
            if (can) {
                const auto secret = co_await Platform::secrets().read(passwordKey);
                possible = secret && !secret->isEmpty();
            }
        } catch (const std::exception&) {
            possible = false;
        }
    }
    if (!self)
        co_return;
    m_state.showBiometric = possible;
    m_state.version = version;
    refresh();
    if (possible && config->biometricAutomatic)
        co_await biometricLogin();
}

QCoro::Task<void> Login::go()
{
    QPointer<Login> self(this);
    const LoginTexts texts(m_language);
    const QString name = m_user->text().trimmed();
    const QString password = m_password->text();
    if (name.isEmpty() || password.isEmpty()) {
        m_state.message = texts[10];
        refresh();
        co_return;
    }
    m_state.busy = true;
    m_state.message.clear();
    refresh();

    const QString word = ProgramConfig::get().testWord;
    const bool testAccess = name.toLower() == word && password == word;
    if (testAccess && !m_testMode) {
        if (m_callbacks.startTest)
            m_callbacks.startTest();
        if (self) {
            m_state.busy = false;
            refresh();
        }
        co_return;
    }

    QString failure;
    try {
        if (!testAccess)
            TestMode::set(false);
        const Config config = co_await Config::load();
        if (!self)
            co_return;
        if (testAccess) {
            Session session = co_await TestAccess::open(config.language);
            if (!self)
                co_return;
            if (m_callbacks.signedIn)
                m_callbacks.signedIn(session);
        } else {
            const QString code = CustomerSoap::languageCode(config.language);
            Session session = co_await PartnerBackend::login(name, password, code);
            if (!self)
                co_return;
            Platform::preferences().setText(QStringLiteral("user"), name);
            if (!m_testMode) {
                co_await Platform::secrets().write(passwordKey, password);
                if (!self)
                    co_return;
            }
            if (m_callbacks.signedIn)
                m_callbacks.signedIn(session.with(QStringLiteral("Lingua"), code));
        }
    } catch (const PartnerAccessDenied&) {
        failure = PartnerTexts(m_language)[u"eligibility"];
    } catch (const std::exception&) {
        failure = texts.failed();
    }
    if (!self)
        co_return;
    m_state.busy = false;
    m_state.message = failure;
    refresh();
}

QCoro::Task<void> Login::biometricLogin()
{
    QPointer<Login> self(this);
    bool failed = false;
    bool proceed = false;
    try {
        const bool confirmed = co_await Platform::userVerifier().confirm(LoginTexts(m_language)[8]);
        if (!self)
            co_return;
        if (confirmed) {
            const auto secret = co_await Platform::secrets().read(passwordKey);
            if (!self)
                co_return;
            if (secret && !secret->isEmpty()) {
                m_password->setText(*secret);
                proceed = true;
            }
        }
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        m_state.message = LoginTexts(m_language)[9];
        refresh();
        co_return;
    }
    if (proceed)
        co_await go();
}
