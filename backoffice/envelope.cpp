/*
 * Reads the bytes of a SOAP 1.1 request and its SOAPAction header into an Envelope, and throws
 * EnvelopeError at the first rule the request breaks. The checks go from the raw bytes to the XML,
 * the envelope, the entry element and finally the job's action and parameters, and later steps
 * rely on the earlier ones. XML nodes are light handles into the parsed document, so the Envelope
 * holds that document by shared pointer to keep its profile node valid. Names are compared without
 * their prefix, since a sender may choose any prefix.
 */
#include "envelope.h"

#include "soap_writer.h"

#include <QStringDecoder>

namespace backoffice {

// "soap:Body" gives "Body". A name that starts with a colon is returned whole, as is one without a
// colon.
QString localName(const pugi::xml_node& node)
{
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon > 0 ? name.mid(colon + 1) : name;
}

// Joins the text and CDATA directly inside the node and skips text inside child elements: "a", a
// child holding "x", then "c" gives "ac". Nothing is trimmed here.
QString ownText(const pugi::xml_node& node)
{
    QString out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += QString::fromUtf8(c.value());
    return out;
}

// Returns the first match among direct children, whatever its namespace, or a null node. A null
// node passed in has no children, so it gives null too and lookups can be chained.
pugi::xml_node childByLocalName(const pugi::xml_node& node, const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == wanted)
            return c;
    return {};
}

namespace {
// The namespace URI of an element, from the xmlns declarations in scope.
QString namespaceOf(const pugi::xml_node& node)
{
    // For "soap:Envelope" this looks for "xmlns:soap", for a name without prefix for "xmlns",
    // starting at the element itself and going up. The nearest declaration wins, as XML scoping
    // requires; an undeclared prefix gives an empty string.
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QByteArray attr = colon > 0 ? "xmlns:" + name.left(colon).toUtf8() : QByteArray("xmlns");
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(attr.constData()))
            return QString::fromUtf8(a.value());
    return {};
}

pugi::xml_node firstElement(const pugi::xml_node& node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return {};
}

bool hasElementChild(const pugi::xml_node& node) { return bool(firstElement(node)); }
} // namespace

// Tells a missing parameter from one sent empty, which param() cannot: it returns an empty string
// for both.
bool Envelope::has(const QString& name) const
{
    for (const auto& p : params)
        if (p.first == name)
            return true;
    return false;
}

// If a name was sent twice, the first one counts. Trimming happens here, while the list keeps the
// text as it was sent.
QString Envelope::param(const QString& name) const
{
    for (const auto& p : params)
        if (p.first == name)
            return p.second.trimmed();
    return {};
}

Envelope readEnvelope(const QByteArray& body, const QByteArray& soapAction)
{
    if (body.trimmed().isEmpty())
        throw EnvelopeError(QStringLiteral("Pedido vazio"));
    // Tested before decoding and parsing, so an oversized body costs no further work. A body of
    // exactly the limit is accepted.
    if (body.size() > maxRequestBytes)
        throw EnvelopeError(QStringLiteral("Pedido demasiado grande"));
    {
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The parser does not check UTF-8, and QString would quietly put replacement characters in
        // place of bad bytes. The text is not used, but the conversion to QString is what runs the
        // decoder: with auto here, hasError() would be asked before anything was decoded.
        const QString ignored = decoder.decode(body);
        if (decoder.hasError())
            throw EnvelopeError(QStringLiteral("Pedido com UTF-8 invalido"));
    }

    Envelope env;
    env.document = std::make_shared<pugi::xml_document>();
    // No entity is expanded beyond the five predefined ones, so entity bombs are inert;
    // a request that carries a DOCTYPE at all is refused.
    const pugi::xml_parse_result parsed = env.document->load_buffer(
        body.constData(), size_t(body.size()), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed)
        throw EnvelopeError(QStringLiteral("XML invalido: %1 (posicao %2)")
                                .arg(QString::fromUtf8(parsed.description()))
                                .arg(qint64(parsed.offset)));

    // The parse_doctype flag keeps a DOCTYPE as a node in the tree; with the default flags it
    // would be dropped and this loop would find nothing.
    for (pugi::xml_node n = env.document->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw EnvelopeError(QStringLiteral("DTD nao permitido"));
    const pugi::xml_node root = env.document->document_element();
    if (localName(root) != QLatin1String("Envelope") || namespaceOf(root) != envelopeNamespace)
        throw EnvelopeError(QStringLiteral("Nao e um envelope SOAP 1.1"));
    pugi::xml_node bodyNode;
    // Other children, such as a SOAP Header, are passed over, and so is a Body from another
    // namespace.
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == QLatin1String("Body")
            && namespaceOf(c) == envelopeNamespace) {
            bodyNode = c;
            break;
        }
    if (!bodyNode)
        throw EnvelopeError(QStringLiteral("Envelope sem corpo SOAP"));

    const pugi::xml_node entry = firstElement(bodyNode);
    env.entry = entry ? localName(entry) : QString();
    if (env.entry != QLatin1String("Mob") && env.entry != QLatin1String("SX"))
        throw EnvelopeError(QStringLiteral("Ponto de entrada desconhecido"));
    env.ns = namespaceOf(entry);
    if (env.ns.isEmpty())
        throw EnvelopeError(QStringLiteral("Ponto de entrada sem espaco de nomes"));

    // The header value may come in quotes. The length test keeps a single quote character from
    // counting as both the opening and the closing one.
    QByteArray action = soapAction.trimmed();
    if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"'))
        action = action.mid(1, action.size() - 2);
    // The two parts are joined with nothing between them: the namespace "urn:x/" and the entry
    // "Mob" need "urn:x/Mob", so the namespace must bring its own separator.
    if (QString::fromUtf8(action) != env.ns + env.entry)
        throw EnvelopeError(QStringLiteral("SOAPAction nao corresponde ao corpo do pedido"));

    // The Session element has to be there but may be empty; an empty session is passed on as such.
    // A missing job leads to a null xml node, so one test below covers both.
    const pugi::xml_node session = childByLocalName(entry, "Session");
    env.session = ownText(session).trimmed();
    const pugi::xml_node job = childByLocalName(entry, "job");
    const pugi::xml_node xml = job ? childByLocalName(job, "xml") : pugi::xml_node();
    if (!session || !xml)
        throw EnvelopeError(QStringLiteral("Pedido sem sessao ou sem trabalho"));
    env.comId = QString::fromUtf8(xml.attribute("ComId").value());

    // The first element must be a leaf Action; one that comes later is stored as an ordinary
    // parameter. Duplicates are kept in the order sent. If several Profile elements have children,
    // the last one is kept.
    bool seenAction = false;
    for (pugi::xml_node c = xml.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const QString name = localName(c);
        if (!seenAction) {
            if (name != QLatin1String("Action") || hasElementChild(c))
                throw EnvelopeError(QStringLiteral("Pedido sem accao"));
            env.action = ownText(c).trimmed();
            seenAction = true;
            continue;
        }
        // A Profile with children is the profile change request; a leaf Profile (the
        // test sign-in's) is an ordinary parameter.
        if (name == QLatin1String("Profile") && hasElementChild(c)) {
            env.profile = c;
            continue;
        }
        if (hasElementChild(c))
            throw EnvelopeError(QStringLiteral("Parametro invalido: %1").arg(name));
        env.params.append({name, ownText(c)});
    }
    // Catches both an xml element with no child elements and an Action holding nothing but blanks.
    if (env.action.isEmpty())
        throw EnvelopeError(QStringLiteral("Pedido sem accao"));
    return env;
}

} // namespace backoffice
