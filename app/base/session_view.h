#pragma once

#include "base/ordered_map.h"

// The values of a session that screens and services read, each read one way
// everywhere. Holds a copy of the session (cheap: the texts are shared).
class SessionView {
public:
    explicit SessionView(Session session) : m_session(std::move(session)) {}

    // The interface language as the session holds it (Lingua: a service code, or a
    // tag such as "pt-PT" in a fresh test session); "PT" when it holds none or an empty one.
    QString language() const;
    // The service's code of that language (languageCode): what Language is sent as.
    QString languageCode() const;
    // The service's session identifier (Sessao).
    QString sessionId() const;
    // The access level (Level) as text; "7" grants the finance section and invoices.
    QString level() const;

private:
    Session m_session;
};
