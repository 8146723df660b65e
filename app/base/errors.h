#pragma once

#include <QString>
#include <exception>

// The failures of the service layer. Every failure carries a message text; screens
// catch them and show their own texts. `what()` gives the message as UTF-8.
class ServiceError : public std::exception {
public:
    explicit ServiceError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A general failure of the Mob entry point (Portuguese texts, fault strings, Error texts).
class GeneralError : public ServiceError { using ServiceError::ServiceError; };
// A reply or a value that does not have the expected form ("API", "Partner operation not confirmed", ...).
class FormatError : public ServiceError { using ServiceError::ServiceError; };
// An operation refused in the present state ("FINANCE_ACCESS_DENIED", "PRINT_FAILED", ...).
class StateError : public ServiceError { using ServiceError::ServiceError; };
// An argument outside the accepted values; nothing was sent.
class InvalidArgument : public ServiceError { using ServiceError::ServiceError; };
// The exchange did not complete within its time limit.
class TimeoutError : public ServiceError { using ServiceError::ServiceError; };
// The transport failed: no connection, name not found, certificate rejected, reply too large.
class TransportError : public ServiceError { using ServiceError::ServiceError; };

// The service says that the session is not a valid partner session.
class PartnerAccessDenied : public ServiceError {
public:
    PartnerAccessDenied() : ServiceError(QStringLiteral("Sessao_Parceiro_Invalida")) {}
};

// A failure of the entity profile service; the code names the page's text.
class EntityProfileFailure : public ServiceError {
public:
    explicit EntityProfileFailure(QString code) : ServiceError(code), m_code(std::move(code)) {}
    const QString& code() const { return m_code; }

private:
    QString m_code;
};
