#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// The small writer of the back office's SOAP 1.1 replies. A reply body holds runs of
// sibling leaf elements (one run per record, key element first) and an Error element.
namespace backoffice {

inline const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// One record or one group of values: element name and text, in order.
using Fields = QList<std::pair<QString, QString>>;

// Character data: "&", "<" and ">" become references; characters that XML 1.0 does not
// allow are dropped.
QString escapeText(const QString& text);

class ReplyWriter {
public:
    void add(const QString& name, const QString& value);
    void add(const Fields& fields);
    // A record: a run of sibling leaf elements.
    void addRecord(const Fields& record) { add(record); }
    // Already written XML (used for nested groups).
    void addRaw(const QString& xml) { m_body += xml; }

    // The whole reply text: `entry` is "Mob" or "SX"; `ns` the service namespace of the
    // request. The Error element (`error`, "0" on success) closes the result.
    QString envelope(const QString& entry, const QString& ns, const QString& error = QStringLiteral("0")) const;

private:
    QString m_body;
};

// A SOAP 1.1 fault document.
QString faultEnvelope(const QString& faultString, const QString& faultCode = QStringLiteral("soap:Server"));

// Encodes a reply text: UTF-8, or ISO-8859-1 with every character beyond it written as
// a numeric reference (the declaration is rewritten accordingly).
QByteArray encodeReply(const QString& text, bool latin1);

} // namespace backoffice
