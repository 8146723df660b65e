// Reply bytes of the partner entry point, through the SX reply check of
// PartnerBackend::call: the first line is the reply's Content-Type, the second its HTTP
// status, the rest its body. The check refuses or accepts without harm, and what it
// decides agrees with the fault and Error values of the reply.

#include "fuzz_support.h"

#include "base/errors.h"
#include "base/program_config.h"
#include "service/partner_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    HttpReply reply;
    reply.headers.append({QByteArrayLiteral("Content-Type"), fields.next()});
    bool ok = false;
    reply.status = fields.next().toInt(&ok);
    if (!ok)
        reply.status = 200;
    reply.body = fields.rest();

    ReplyDocument parsed;
    try {
        parsed = soap::parseReply(reply, QStringLiteral("invalid"));
    } catch (const FormatError&) {
    }
    // A document that is not a SOAP envelope is read no further than that.
    const bool envelope = parsed && soap::isEnvelope(parsed, ProgramConfig::get().envelopeNamespace);
    try {
        const ReplyDocument doc = PartnerBackend::checkReply(reply);
        FUZZ_CHECK(doc && envelope, "an accepted reply is an envelope");
        FUZZ_CHECK(reply.status == 200, "only status 200 is accepted");
        FUZZ_CHECK(CustomerSoap::value(doc, QStringLiteral("faultstring")).isEmpty(), "no fault when accepted");
        const QString error = CustomerSoap::value(doc, QStringLiteral("Error"));
        FUZZ_CHECK(error.isEmpty() || error == QLatin1String("0"), "no Error when accepted");
    } catch (const PartnerAccessDenied&) {
        FUZZ_CHECK(envelope, "access denied only on an envelope");
        FUZZ_CHECK(CustomerSoap::value(parsed, QStringLiteral("faultstring")).contains(QLatin1String("Sessao_Parceiro_Invalida")),
                   "access denied only on its fault");
    } catch (const FormatError& e) {
        if (!envelope) {
            FUZZ_CHECK(e.message() == QLatin1String("The service did not return a valid reply."), "the reader's text");
        } else {
            FUZZ_CHECK(e.message() == QLatin1String("Partner operation not confirmed"), "the operation's text");
            const QString error = CustomerSoap::value(parsed, QStringLiteral("Error"));
            FUZZ_CHECK(reply.status != 200 || !CustomerSoap::value(parsed, QStringLiteral("faultstring")).isEmpty() ||
                           (!error.isEmpty() && error != QLatin1String("0")),
                       "refused for a reason");
        }
    }
    return 0;
}
