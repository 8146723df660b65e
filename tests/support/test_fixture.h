#pragma once

// The fixture of every test that touches a process-wide seam. Construct one per test
// (Qt Test: emplace it in init(), reset it in cleanup()):
//
//   std::optional<TestFixture> fx;
//   void init() { fx.emplace(); }
//   void cleanup() { fx.reset(); }
//
// It turns on QStandardPaths' test mode, resets every seam to its default (program
// configuration, current endpoint, test mode, platform registry, HTTP factory,
// PartnerBackend::factory, TestAccess::soapFactory, EntityProfileService::factory, the clock: ComId stamps too) and
// installs the fakes: in-memory preferences and protected storage, a verifier and an
// address opener whose answers the test sets, and a FakeHttpClient as the HTTP client
// of every service. When it ends, it resets every seam again, so that nothing a test
// changed reaches the next one. Widget tests use UiFixture (ui_fixture.h), which also
// clears the modal answers.
#include "base/clock.h"
#include "base/program_config.h"
#include "platform/package_info.h"
#include "platform/platform.h"
#include "service/api_endpoint.h"
#include "service/http_client.h"
#include "service/partner_backend.h"
#include "profile/entity_profile_service.h"
#include "service/test_session.h"
#include "support/fake_http_client.h"
#include "support/fake_platform.h"

#include <QStandardPaths>
#include <memory>

class TestFixture {
public:
    TestFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        resetSeams();
        Platform::setPreferences(prefs);
        Platform::setSecrets(secrets);
        Platform::setUserVerifier(verifier);
        Platform::setUrlOpener(opener);
        Platform::setPackageInfo(std::make_shared<BuiltInPackageInfo>());
        auto client = http;
        HttpClient::setContextFactory([client] { return client; });
    }
    virtual ~TestFixture()
    {
        // Calls the test left waiting end now, while the fakes are still in place, so
        // that no coroutine stays suspended for ever.
        secrets->gate.abandonAll();
        verifier->gate.abandonAll();
        http->finishPending();
        resetSeams();
    }
    TestFixture(const TestFixture&) = delete;
    TestFixture& operator=(const TestFixture&) = delete;

    // Program configuration values for this test; the current endpoint follows them.
    void setProgramConfig(const ProgramConfig& config)
    {
        ProgramConfig::setForTests(config);
        ApiEndpoint::resetForTests();
    }
    // The configuration with example hosts for the production and test services.
    static ProgramConfig exampleConfig()
    {
        ProgramConfig c = ProgramConfig::defaults();
        c.productionEndpoint = QUrl(QStringLiteral("https://prod.example/service.asmx"));
        c.testEndpoint = QUrl(QStringLiteral("https://test.example/service.asmx"));
        return c;
    }

    // Every process-wide seam back to its default; nothing registered on the platform.
    static void resetSeams()
    {
        const Defaults& d = defaults();
        ProgramConfig::setForTests(ProgramConfig::defaults());
        ApiEndpoint::resetForTests();
        TestMode::set(false);
        Platform::resetForTests();
        HttpClient::setContextFactory({});
        PartnerBackend::factory = d.partnerBackend;
        TestAccess::soapFactory = d.testSoap;
        EntityProfileService::factory = EntityProfileService::defaultFactory();
        Clock::setNowForTests(std::nullopt);
    }

    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<FakeUserVerifier> verifier = std::make_shared<FakeUserVerifier>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();

private:
    // The factories as the program starts with them, taken when the first fixture of
    // the test binary is made (before any test could replace them).
    struct Defaults {
        PartnerBackend::Factory partnerBackend = PartnerBackend::factory;
        std::function<std::shared_ptr<CustomerSoap>()> testSoap = TestAccess::soapFactory;
    };
    static const Defaults& defaults()
    {
        static const Defaults d;
        return d;
    }
};
