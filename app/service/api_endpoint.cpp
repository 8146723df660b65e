#include "service/api_endpoint.h"

#include "base/program_config.h"
#include "platform/platform.h"
#include "base/errors.h"

namespace {
bool g_testMode = false;

QUrl productionEndpoint() { return ProgramConfig::get().productionEndpoint; }
} // namespace

ApiEndpoint::ApiEndpoint() : m_current(productionEndpoint()) {}

ApiEndpoint& ApiEndpoint::instance()
{
    static ApiEndpoint* endpoint = new ApiEndpoint; // lives for the whole process
    return *endpoint;
}

void ApiEndpoint::set(const QUrl& uri)
{
    ApiEndpoint& self = instance();
    if (self.m_current == uri)
        return;
    self.m_current = uri;
    Q_EMIT self.changed(uri);
}

void ApiEndpoint::resetForTests() { instance().m_current = productionEndpoint(); }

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
    for (const QString& segment : path.split(QLatin1Char('/')))
        if (segment == QLatin1String(".."))
            throw failure;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.toLower().endsWith(QLatin1String(".asmx")))
        path += QLatin1String("/service.asmx");
    url.setPath(path, QUrl::StrictMode);
    return url;
}

namespace TestMode {
bool get() { return g_testMode; }
void set(bool on) { g_testMode = on; }
} // namespace TestMode

QCoro::Task<Config> Config::load()
{
    Preferences& prefs = Platform::preferences();
    const ProgramConfig& program = ProgramConfig::get();

    std::optional<QString> stored = prefs.text(QStringLiteral("api"));
    if (!stored)
        stored = prefs.text(QStringLiteral("server"));
    if (stored) {
        bool isTest = false;
        try {
            isTest = ApiEndpoint::parse(*stored).toString() == program.testEndpoint.toString();
        } catch (const FormatError&) {
        }
        if (isTest) {
            const QString production = program.productionEndpoint.toString();
            prefs.setText(QStringLiteral("api"), production);
            prefs.setText(QStringLiteral("server"), production);
        }
    }

    Config c;
    c.description = prefs.text(QStringLiteral("desc")).value_or(QStringLiteral("Fretora"));
    c.server = prefs.text(QStringLiteral("api"))
                   .value_or(prefs.text(QStringLiteral("server")).value_or(program.defaultServerText()));
    c.https = prefs.boolean(QStringLiteral("https")).value_or(true);
    c.language = prefs.text(QStringLiteral("lang")).value_or(QStringLiteral("pt-PT"));
    c.biometric = prefs.boolean(QStringLiteral("biometric")).value_or(true);
    c.biometricAutomatic = prefs.boolean(QStringLiteral("biometricAutomatic")).value_or(false);
    c.updates = prefs.boolean(QStringLiteral("updates")).value_or(true);

    // A stored server text that no longer forms an endpoint would lock the user out
    // for good (the settings screen cannot edit it): fall back to production.
    try {
        (void)c.uri();
    } catch (const FormatError&) {
        c.server = program.defaultServerText();
        c.https = true;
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
    const QUrl u = ApiEndpoint::parse(server, https);
    if (!TestMode::get() && u != ApiEndpoint::current())
        co_await Platform::secrets().remove(passwordKey);

    Preferences& prefs = Platform::preferences();
    prefs.setText(QStringLiteral("desc"), description);
    prefs.setText(QStringLiteral("server"), server);
    prefs.setText(QStringLiteral("api"), u.toString());
    prefs.setBoolean(QStringLiteral("https"), https);
    prefs.setText(QStringLiteral("lang"), language);
    prefs.setBoolean(QStringLiteral("biometric"), biometric);
    prefs.setBoolean(QStringLiteral("biometricAutomatic"), biometricAutomatic);
    prefs.setBoolean(QStringLiteral("updates"), updates);

    if (!TestMode::get())
        ApiEndpoint::set(u);
}
