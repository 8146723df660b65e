/*
 * Keeps the service address in use by the process and the settings it comes from.
 * `ApiEndpoint::parse` turns typed or stored text into a full address; `Config::load` reads the
 * preferences, repairs an unusable server text and publishes the result through
 * `ApiEndpoint::set`, and `Config::save` writes the preferences before publishing. Until one of
 * them does so, the production address applies.
 */
#include "service/api_endpoint.h"

#include "base/program_config.h"
#include "platform/platform.h"
#include "base/errors.h"

namespace {
// While this is on, `Config::load` and `Config::save` still use the preferences but leave the
// current address alone, and saving keeps the stored password.
bool g_testMode = false;

QUrl productionEndpoint() { return ProgramConfig::get().productionEndpoint; }
} // namespace

ApiEndpoint::ApiEndpoint() : m_current(productionEndpoint()) {}

ApiEndpoint& ApiEndpoint::instance()
{
    static ApiEndpoint* endpoint = new ApiEndpoint; // lives for the whole process
    return *endpoint;
}

// The new address is stored before the signal goes out, so a handler that asks for the current one
// gets it. Setting an equal address emits nothing.
void ApiEndpoint::set(const QUrl& uri)
{
    ApiEndpoint& self = instance();
    if (self.m_current == uri)
        return;
    self.m_current = uri;
    Q_EMIT self.changed(uri);
}

// Emits no `changed`, unlike `set`.
void ApiEndpoint::resetForTests() { instance().m_current = productionEndpoint(); }

// Throws FormatError for anything that is not a plain http or https address. A scheme in the text
// wins over `https`, which only serves text without one. For example, "h/ws/" has the path "/ws/",
// is cut to "/ws" and ends as "/ws/service.asmx".
QUrl ApiEndpoint::parse(const QString& input, bool https)
{
    const FormatError failure(QStringLiteral("API"));
    QString text = input.trimmed();
    if (text.isEmpty())
        throw failure;
    if (!text.contains(QLatin1String("://")))
        text.prepend(https ? QLatin1String("https://") : QLatin1String("http://"));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw failure;
    const QString scheme = url.scheme();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        throw failure;
    QString path = url.path(QUrl::FullyEncoded);
    // Only a whole ".." segment is refused; "/a..b" passes.
    for (const QString& segment : path.split(QLatin1Char('/')))
        if (segment == QLatin1String(".."))
            throw failure;
    // Cutting the slashes first avoids a double slash before the appended name, and lets
    // "/x.asmx/" count as already complete.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.toLower().endsWith(QLatin1String(".asmx")))
        path += QLatin1String("/service.asmx");
    // The path is still percent-encoded here. The default mode of `setPath` would take "%20" as
    // literal text and encode it again as "%2520".
    url.setPath(path, QUrl::StrictMode);
    return url;
}

namespace TestMode {
bool get() { return g_testMode; }
void set(bool on) { g_testMode = on; }
} // namespace TestMode

namespace {
// The stored form of an endpoint: every character that needs it percent-encoded, so
// that `parse` reads back the same URI (a decoded space or "%" would not parse, or
// would parse to another path).
QString storedText(const QUrl& uri) { return uri.toString(QUrl::FullyEncoded); }

bool parses(const Config& c)
{
    try {
        (void)c.uri();
        return true;
    } catch (const FormatError&) {
        return false;
    }
}
} // namespace

QCoro::Task<Config> Config::load()
{
    Preferences& prefs = Platform::preferences();
    const ProgramConfig& program = ProgramConfig::get();

    std::optional<QString> stored = prefs.text(PreferenceKey::api);
    if (!stored)
        stored = prefs.text(PreferenceKey::server);
    // A stored test address is replaced by production under both keys before the settings are read
    // below. Both sides are compared in parsed form, so a trailing slash makes no difference. Text
    // that does not parse is left for the fallback further down.
    if (stored) {
        bool isTest = false;
        try {
            isTest = storedText(ApiEndpoint::parse(*stored)) == storedText(program.testEndpoint);
        } catch (const FormatError&) {
        }
        if (isTest) {
            const QString production = storedText(program.productionEndpoint);
            prefs.setText(PreferenceKey::api, production);
            prefs.setText(PreferenceKey::server, production);
        }
    }

    Config c;
    c.description = prefs.text(PreferenceKey::desc).value_or(QStringLiteral("Fretora"));
    const std::optional<QString> api = prefs.text(PreferenceKey::api);
    const std::optional<QString> server = prefs.text(PreferenceKey::server);
    c.server = api ? *api : server.value_or(program.defaultServerText());
    c.https = prefs.boolean(PreferenceKey::https).value_or(true);
    c.language = prefs.text(PreferenceKey::lang).value_or(QStringLiteral("pt-PT"));
    c.biometric = prefs.boolean(PreferenceKey::biometric).value_or(true);
    c.biometricAutomatic = prefs.boolean(PreferenceKey::biometricAutomatic).value_or(false);
    c.updates = prefs.boolean(PreferenceKey::updates).value_or(true);

    // A stored server text that no longer forms an endpoint would lock the user out
    // for good (the settings screen cannot edit it). Earlier versions wrote `api`
    // percent-decoded ("https://h/my ws/service.asmx"), which does not parse, while
    // `server` kept the user's own text: take that, and production when neither parses.
    if (!parses(c)) {
        // A missing `server` becomes empty text, which does not parse and so leads on to
        // production. These repairs change only the returned settings; the preferences keep their
        // old text until a save.
        c.server = server.value_or(QString());
        if (!parses(c)) {
            c.server = program.defaultServerText();
            c.https = true;
        }
    }

    if (!TestMode::get())
        ApiEndpoint::set(c.uri());
    co_return c;
}

QCoro::Task<std::optional<Config>> Config::tryLoad()
{
    try {
        co_return co_await load();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> Config::save() const
{
    // Parsing comes first, so a bad server text throws before the password or any preference is
    // touched.
    const QUrl u = ApiEndpoint::parse(server, https);
    // A password kept for one address is not carried over to another. The comparison needs the old
    // current address, so this must run before `ApiEndpoint::set` below.
    if (!TestMode::get() && u != ApiEndpoint::current())
        co_await Platform::secrets().remove(passwordKey);

    Preferences& prefs = Platform::preferences();
    prefs.setText(PreferenceKey::desc, description);
    // `server` keeps the text as entered and `api` the full address made from it; loading prefers
    // `api`.
    prefs.setText(PreferenceKey::server, server);
    prefs.setText(PreferenceKey::api, storedText(u));
    prefs.setBoolean(PreferenceKey::https, https);
    prefs.setText(PreferenceKey::lang, language);
    prefs.setBoolean(PreferenceKey::biometric, biometric);
    prefs.setBoolean(PreferenceKey::biometricAutomatic, biometricAutomatic);
    prefs.setBoolean(PreferenceKey::updates, updates);

    if (!TestMode::get())
        ApiEndpoint::set(u);
}

QString Config::lastUser() { return Platform::preferences().text(PreferenceKey::user).value_or(QString()); }

void Config::rememberUser(const QString& loginName) { Platform::preferences().setText(PreferenceKey::user, loginName); }

void Config::storeLanguage(const QString& languageTag)
{
    Platform::preferences().setText(PreferenceKey::lang, languageTag);
}
