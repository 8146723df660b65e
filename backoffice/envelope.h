#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>
#include <utility>

#include <pugixml.hpp>

namespace backoffice {

// A request the service cannot read; the server answers it with a SOAP fault.
class EnvelopeError : public std::runtime_error {
public:
    explicit EnvelopeError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// One posted request: the entry point (Mob or SX), its namespace, the session, the
// action and its leaf parameters in order. A Profile element travels beside them.
struct Envelope {
    QString entry;
    QString ns;
    QString session;
    QString comId;
    QString action;
    QList<std::pair<QString, QString>> params;
    std::shared_ptr<pugi::xml_document> document;
    pugi::xml_node profile;

    bool has(const QString& name) const;
    // The parameter's text, trimmed ("" when absent).
    QString param(const QString& name) const;
};

// Requests larger than this are refused.
constexpr qint64 maxRequestBytes = 64LL * 1024 * 1024;

// Reads a posted body. Fails with EnvelopeError for an empty or oversized body, invalid
// UTF-8, XML that does not parse, a root that is not a SOAP 1.1 envelope, a SOAPAction
// that does not name the body's entry point, or a job without an action.
Envelope readEnvelope(const QByteArray& body, const QByteArray& soapAction);

// Helpers shared with the profile reader.
QString localName(const pugi::xml_node& node);
// The text of the node's own character data children (not trimmed).
QString ownText(const pugi::xml_node& node);
pugi::xml_node childByLocalName(const pugi::xml_node& node, const char* name);

} // namespace backoffice
