/*
 * Builds one set of configuration values and keeps it in a static optional that callers read
 * through get(). The first get() fills it by way of reload(), which starts from defaults() and
 * lets pick() override each value in turn. Later calls return the kept set until reload() or
 * setForTests() replaces it.
 */
#include "base/program_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
std::optional<ProgramConfig>& current()
{
    static std::optional<ProgramConfig> c;
    return c;
}

// One value: the built-in default, then the ini file, then the environment.
QString pick(const QString& builtIn, QSettings* ini, const char* iniKey, const char* envName)
{
    QString value = builtIn;
    if (ini && ini->contains(QLatin1String(iniKey)))
        value = ini->value(QLatin1String(iniKey)).toString();
    // Being set is what counts, not the content: a variable set to an empty text still replaces
    // the ini value with an empty one.
    if (qEnvironmentVariableIsSet(envName))
        value = qEnvironmentVariable(envName);
    return value;
}
} // namespace

QString ProgramConfig::defaultServerText() const
{
    // port() is -1 when the URL names no port. A URL with port 8443, another scheme or another
    // path is kept whole, since the host alone would lose that part.
    const bool plain = productionEndpoint.scheme() == QLatin1String("https") && productionEndpoint.port() == -1 &&
                       productionEndpoint.path() == QLatin1String("/service.asmx");
    return plain ? productionEndpoint.host() : productionEndpoint.toString(QUrl::FullyEncoded);
}

ProgramConfig ProgramConfig::defaults()
{
    ProgramConfig c;
    c.productionEndpoint = QUrl(QStringLiteral("https://services.norvela.pt/service.asmx"));
    c.testEndpoint = QUrl(QStringLiteral("https://test.norvela.pt/service.asmx"));
    c.serviceNamespace = QStringLiteral("http://norvela.pt/services/");
    c.envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    c.attachmentHost = QStringLiteral("files.norvela.pt");
    c.website = QStringLiteral("www.norvela.pt");
    c.testWord = QStringLiteral("demo");
    return c;
}

void ProgramConfig::reload()
{
    ProgramConfig c = defaults();
    std::unique_ptr<QSettings> ini;
    // The folder of the executable is known only once the application object exists. A first get()
    // before that keeps a set without the ini values until reload() runs again.
    if (QCoreApplication::instance()) {
        const QString path = QCoreApplication::applicationDirPath() + QLatin1String("/data/fretora.ini");
        if (QFileInfo::exists(path)) {
            ini = std::make_unique<QSettings>(path, QSettings::IniFormat);
            ini->beginGroup(QStringLiteral("fretora"));
        }
    }
    QSettings* s = ini.get();
    c.productionEndpoint = QUrl(pick(c.productionEndpoint.toString(), s, "productionEndpoint", "FRETORA_PRODUCTION_ENDPOINT"));
    c.testEndpoint = QUrl(pick(c.testEndpoint.toString(), s, "testEndpoint", "FRETORA_TEST_ENDPOINT"));
    c.serviceNamespace = pick(c.serviceNamespace, s, "serviceNamespace", "FRETORA_SERVICE_NAMESPACE");
    c.envelopeNamespace = pick(c.envelopeNamespace, s, "envelopeNamespace", "FRETORA_ENVELOPE_NAMESPACE");
    c.attachmentHost = pick(c.attachmentHost, s, "attachmentHost", "FRETORA_ATTACHMENT_HOST");
    c.website = pick(c.website, s, "website", "FRETORA_WEBSITE");
    c.testWord = pick(c.testWord, s, "testWord", "FRETORA_TEST_WORD");
    c.caCertificates = pick(c.caCertificates, s, "caCertificates", "FRETORA_CA_CERTIFICATES");
    c.settingsDir = pick(c.settingsDir, s, "settingsDir", "FRETORA_SETTINGS_DIR");
    // Replaced only when complete. A reference from an earlier get() stays valid and shows the new
    // values from here on.
    current() = c;
}

const ProgramConfig& ProgramConfig::get()
{
    if (!current())
        reload();
    return *current();
}

void ProgramConfig::setForTests(const ProgramConfig& config) { current() = config; }
