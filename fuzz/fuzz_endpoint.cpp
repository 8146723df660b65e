// The endpoint parser and the stored-settings migration. The first byte holds flags
// (bit 0: the https argument of parse; bits 1 and 2: whether `api` and `server` are
// stored; bit 4: whether `https` is stored, bit 3 its value); then, line by line, the text given to parse,
// the stored `api` text and the stored `server` text.
// An accepted endpoint is always a plain http(s) service address that reads back as
// itself from its stored text; loading any stored settings ends with a usable endpoint,
// and a stored test endpoint is moved to production.

#include "fuzz_support.h"

#include "base/errors.h"
#include "base/program_config.h"
#include "platform/platform.h"
#include "service/api_endpoint.h"
#include "support/run_task.h"

#include <QHash>

namespace {
class MemoryPreferences : public Preferences {
public:
    QHash<QString, QVariant> values;
    std::optional<QString> text(const QString& key) override
    {
        return values.contains(key) ? std::optional<QString>(values[key].toString()) : std::nullopt;
    }
    std::optional<bool> boolean(const QString& key) override
    {
        return values.contains(key) ? std::optional<bool>(values[key].toBool()) : std::nullopt;
    }
    void setText(const QString& key, const QString& value) override { values[key] = value; }
    void setBoolean(const QString& key, bool value) override { values[key] = value; }
    void remove(const QString& key) override { values.remove(key); }
};

QString stored(const QUrl& u) { return u.toString(QUrl::FullyEncoded); }

void checkEndpoint(const QUrl& u, const QString& input, bool https)
{
    FUZZ_CHECK(u.isValid(), "valid");
    FUZZ_CHECK(u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"), "scheme");
    FUZZ_CHECK(!u.host().isEmpty(), "host");
    FUZZ_CHECK(u.userInfo().isEmpty() && !u.hasQuery() && !u.hasFragment(), "no user, query or fragment");
    const QString path = u.path(QUrl::FullyEncoded);
    FUZZ_CHECK(path.toLower().endsWith(QLatin1String(".asmx")), "path ends in .asmx: " + fuzz::show(path));
    FUZZ_CHECK(!path.split(QLatin1Char('/')).contains(QLatin1String("..")), "no .. segment");
    if (!input.trimmed().contains(QLatin1String("://")))
        FUZZ_CHECK(u.scheme() == (https ? QLatin1String("https") : QLatin1String("http")), "assumed scheme");
    // The stored form reads back as the same endpoint, whatever the https flag.
    for (const bool flag : {true, false}) {
        QUrl again;
        try {
            again = ApiEndpoint::parse(stored(u), flag);
        } catch (const FormatError&) {
            FUZZ_CHECK(false, "the stored text of an endpoint parses: " + fuzz::show(stored(u)));
        }
        FUZZ_CHECK(again == u, "the stored text reads back as the same endpoint: " + fuzz::show(stored(u)));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::ensureApplication();
    ProgramConfig c = ProgramConfig::defaults();
    ProgramConfig::setForTests(c);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    fuzz::Fields fields(data + 1, size - 1);
    const QString input = QString::fromUtf8(fields.next());
    const QString api = QString::fromUtf8(fields.next());
    const QString server = QString::fromUtf8(fields.next());

    const bool https = flags & 1;
    try {
        checkEndpoint(ApiEndpoint::parse(input, https), input, https);
    } catch (const FormatError& e) {
        FUZZ_CHECK(e.message() == QLatin1String("API"), "the one failure text");
    }

    auto prefs = std::make_shared<MemoryPreferences>();
    if (flags & 2)
        prefs->values[PreferenceKey::api] = api;
    if (flags & 4)
        prefs->values[PreferenceKey::server] = server;
    if (flags & 16)
        prefs->values[PreferenceKey::https] = bool(flags & 8);
    Platform::setPreferences(prefs);
    TestMode::set(false);
    ApiEndpoint::resetForTests();

    const ProgramConfig& program = ProgramConfig::get();
    bool storedTest = false;
    if (const auto first = (flags & 2) ? std::optional<QString>(api) : (flags & 4) ? std::optional<QString>(server) : std::nullopt) {
        try {
            storedTest = stored(ApiEndpoint::parse(*first)) == stored(program.testEndpoint);
        } catch (const FormatError&) {
        }
    }

    Config c;
    try {
        c = test_support::run(Config::load());
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string("loading stored settings fails: ") + e.what());
    }
    QUrl uri;
    try {
        uri = c.uri();
    } catch (const FormatError&) {
        FUZZ_CHECK(false, "the loaded settings name a usable endpoint: " + fuzz::show(c.server));
    }
    checkEndpoint(uri, c.server, c.https);
    FUZZ_CHECK(ApiEndpoint::current() == uri, "the loaded endpoint is the current one");
    if (storedTest) {
        FUZZ_CHECK(prefs->text(PreferenceKey::api) == stored(program.productionEndpoint), "api moved to production");
        FUZZ_CHECK(prefs->text(PreferenceKey::server) == stored(program.productionEndpoint), "server moved to production");
        FUZZ_CHECK(uri == program.productionEndpoint, "the test endpoint is not kept");
    }
    Platform::resetForTests();
    return 0;
}
