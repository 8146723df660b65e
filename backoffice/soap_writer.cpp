/*
 * Builds SOAP reply text and turns it into bytes. Leaf elements collect in m_body through repeated
 * add calls; envelope then wraps that run and closes it with the Error element, while
 * faultEnvelope makes a separate document that uses no collected body. Values are escaped as they
 * are added, but element names are written as given. encodeReply has to come last: it rewrites the
 * declaration the two envelope functions wrote, and the references it adds must not be escaped
 * again.
 */
#include "soap_writer.h"

namespace backoffice {

namespace {
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        char32_t c = ch.unicode();
        // A complete pair is copied as it stands. It encodes a code point from 0x10000 up, which
        // XML allows, whereas its halves tested one by one would be dropped below.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += ch;
            out += text.at(++i);
            continue;
        }
        // Dropped characters leave no replacement: "a", 0x1, "b" becomes "ab".
        if (ch.isSurrogate() || !allowedInXml(c))
            continue;
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += ch;
        }
    }
    return out;
}

void ReplyWriter::add(const QString& name, const QString& value)
{
    m_body += QLatin1Char('<') + name + QLatin1Char('>') + escapeText(value) + QLatin1String("</") + name
        + QLatin1Char('>');
}

void ReplyWriter::add(const Fields& fields)
{
    for (const auto& [name, value] : fields)
        add(name, value);
}

// Leaves m_body as it is, so with nothing added the result holds the Error element alone.
QString ReplyWriter::envelope(const QString& entry, const QString& ns, const QString& error) const
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    out += QLatin1String("<soap:Envelope xmlns:soap=\"") + envelopeNamespace
        + QLatin1String("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    out += QLatin1String("<soap:Body><") + entry + QLatin1String("Response xmlns=\"") + escapeText(ns)
        + QLatin1String("\"><") + entry + QLatin1String("Result>");
    out += m_body;
    out += QLatin1String("<Error>") + escapeText(error) + QLatin1String("</Error>");
    out += QLatin1String("</") + entry + QLatin1String("Result></") + entry
        + QLatin1String("Response></soap:Body></soap:Envelope>");
    return out;
}

QString faultEnvelope(const QString& faultString, const QString& faultCode)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:soap=\"") + envelopeNamespace
        + QLatin1String("\"><soap:Body><soap:Fault><faultcode>") + escapeText(faultCode)
        + QLatin1String("</faultcode><faultstring>") + escapeText(faultString)
        + QLatin1String("</faultstring><detail/></soap:Fault></soap:Body></soap:Envelope>");
}

QByteArray encodeReply(const QString& text, bool latin1)
{
    if (!latin1)
        return text.toUtf8();
    QString t = text;
    t.replace(QLatin1String("encoding=\"utf-8\""), QLatin1String("encoding=\"ISO-8859-1\""));
    QByteArray out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t.at(i).unicode();
        if (t.at(i).isHighSurrogate() && i + 1 < t.size()) {
            c = QChar::surrogateToUcs4(t.at(i), t.at(i + 1));
            ++i;
        }
        // Latin-1 code points equal their byte values, so U+00E9 goes out as the byte 0xE9. U+20AC
        // becomes a reference with the number 8364, and the pair for U+1F69A, joined above, a
        // single one with 128666.
        if (c <= 0xFF)
            out += char(c);
        else
            out += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return out;
}

} // namespace backoffice
