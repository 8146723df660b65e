#pragma once

#include "envelope.h"
#include "state.h"

#include <optional>

namespace backoffice {

// One answer of the SOAP service: status and reply text.
struct SoapAnswer {
    int status = 200;
    QString text;
};

// The SOAP service: answers one read envelope from the state.
class Service {
public:
    explicit Service(State& state) : m_state(state) {}

    // `testEndpoint`: the request came to the test endpoint (Trans.Test.Login is
    // answered only there). `forcedError`: answer with this Error and no data, changing
    // nothing (fault injection).
    SoapAnswer handle(const Envelope& env, bool testEndpoint, const std::optional<QString>& forcedError = {});

    static SoapAnswer fault(const QString& text, int status = 500);

private:
    SoapAnswer mob(const Envelope& env, bool testEndpoint);
    SoapAnswer partner(const Envelope& env);
    SoapAnswer profileRead(const Envelope& env, int account);
    SoapAnswer profileSave(const Envelope& env, int account);

    State& m_state;
};

} // namespace backoffice
