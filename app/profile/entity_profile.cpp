/*
 * Reads profile documents into plain records and writes element trees back as XML text. Reading
 * goes through parse(), which checks the raw bytes, loads them and then checks the shape of the
 * tree; the fromXml methods then pick out direct children by name with profileValue(). A missing
 * element reads as an empty text or a false flag, so only an unacceptable document makes the whole
 * read fail. Writing is a separate path: a ProfileNode tree is walked recursively and appended to
 * one string.
 */
#include "profile/entity_profile.h"

#include "base/xml_reference.h"
#include "service/soap_client.h"
#include "service/xml_walk.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <string_view>

namespace {

using xml_walk::isText;
using xml_walk::nextInOrder;

QString attributeEscape(const QString& text)
{
    // The quotes are replaced last: the other way round, the ampersand of &quot; would be escaped
    // in turn and give &amp;quot;.
    QString out = soap::escape(text);
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

void write(const ProfileNode& node, QString& out)
{
    if (node.isText) {
        out += soap::escape(node.text);
        return;
    }
    out += QLatin1Char('<') + node.name;
    for (const auto& [key, value] : node.attributes)
        out += QLatin1Char(' ') + key + QLatin1String("=\"") + attributeEscape(value) + QLatin1Char('"');
    // An empty text node counts as a child. A cleared field made by profileElement() is thus
    // written as <Extension></Extension>, an empty list as <Numbers/>.
    if (node.children.empty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (const ProfileNode& c : node.children)
        write(c, out);
    out += QLatin1String("</") + node.name + QLatin1Char('>');
}

// The inner text of an element: its own text (kept in the element when the document was
// parsed with embedded texts) and the texts below it, in document order.
QString innerText(const pugi::xml_node& element)
{
    // The usual leaf: one text and nothing else.
    const pugi::xml_node first = element.first_child();
    // The element's own value must be empty for this shortcut, or a text embedded in it would be
    // lost.
    if (!*element.value() && (!first || (isText(first) && !first.next_sibling() && !first.first_child())))
        return first ? QString::fromUtf8(first.value()) : QString();
    // Elements are visited for their embedded texts as well. Comments are left out, since their
    // value is not part of the text: A<!--x-->B gives AB.
    std::string out = element.value();
    for (pugi::xml_node c = element.first_child(); c; c = nextInOrder(c, element))
        if (isText(c) || c.type() == pugi::node_element)
            out += c.value();
    return QString::fromStdString(out);
}

// Compares names exactly and looks at direct children only. Without a match it returns an empty
// node, whose first_child() is empty too, so callers can loop over the result without a check.
pugi::xml_node firstChild(const pugi::xml_node& element, const char* name)
{
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), name) == 0)
            return c;
    return {};
}

// True when the text after an "&" is one of the five predefined entities or a character
// reference to a code point other than 0 and the surrogates.
bool plainReference(std::string_view rest)
{
    return xmlReference(rest).has_value();
}

} // namespace

int ProfileNode::count(const QString& childName) const
{
    int n = 0;
    for (const ProfileNode& c : children)
        if (!c.isText && c.name == childName)
            ++n;
    return n;
}

ProfileNode profileElement(const QString& name, const QString& text)
{
    ProfileNode e = ProfileNode::element(name);
    e.add(ProfileNode::textNode(text));
    return e;
}

QString writeProfileXml(const ProfileNode& node)
{
    QString out;
    write(node, out);
    return out;
}

QString profileValue(const pugi::xml_node& element, const QString& name)
{
    // Names are ASCII element names of the profile; others cannot match a child anyway
    // unless spelled the same in UTF-8.
    char small[64];
    const qsizetype n = name.size();
    // One place is kept for the closing zero: a name of 63 characters fits, one of 64 takes the
    // UTF-8 path below.
    bool ascii = n < qsizetype(sizeof small);
    for (qsizetype i = 0; ascii && i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        ascii = c > 0 && c < 0x80;
        small[i] = char(c);
    }
    if (ascii) {
        small[n] = '\0';
        const pugi::xml_node child = firstChild(element, small);
        // A missing child and an empty one give the same empty text; callers cannot tell them
        // apart.
        return child ? innerText(child) : QString();
    }
    const QByteArray utf8 = name.toUtf8();
    const pugi::xml_node child = firstChild(element, utf8.constData());
    return child ? innerText(child) : QString();
}

bool profileFlag(const QString& text)
{
    // Nothing is trimmed: "TRUE" holds, but " true" with a leading space does not.
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

EntityAddress EntityAddress::fromXml(const pugi::xml_node& element)
{
    EntityAddress a;
    a.identifier = profileValue(element, QStringLiteral("Id"));
    a.version = profileValue(element, QStringLiteral("Version"));
    // An absent Editable reads as an empty text and so leaves the record read-only.
    a.editable = profileFlag(profileValue(element, QStringLiteral("Editable")));
    // All six names are entered in table order, with an empty value where the element is absent,
    // so later loops over the values meet the same fields for each address.
    for (const AddressField& f : addressFields) {
        const QString name = QString::fromLatin1(f.name);
        a.values.append(name, profileValue(element, name));
    }
    return a;
}

EntityContactNumber EntityContactNumber::fromXml(const pugi::xml_node& element)
{
    EntityContactNumber n;
    n.type = profileValue(element, QStringLiteral("Type"));
    n.kind = profileValue(element, QStringLiteral("Kind"));
    n.version = profileValue(element, QStringLiteral("Version"));
    n.value = profileValue(element, QStringLiteral("Value"));
    n.extension = profileValue(element, QStringLiteral("Extension"));
    return n;
}

EntityContact EntityContact::fromXml(const pugi::xml_node& element)
{
    EntityContact c;
    c.identifier = profileValue(element, QStringLiteral("Id"));
    c.version = profileValue(element, QStringLiteral("Version"));
    c.name = profileValue(element, QStringLiteral("Name"));
    c.editable = profileFlag(profileValue(element, QStringLiteral("Editable")));
    // Numbers that repeat a type are all kept here; choosing among them is left to the user of the
    // record.
    for (pugi::xml_node n = firstChild(element, "Numbers").first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(n.name(), "Number") == 0)
            c.numbers.append(EntityContactNumber::fromXml(n));
    return c;
}

namespace profile_document {

std::shared_ptr<pugi::xml_document> parse(const QByteArray& utf8)
{
    // The size is checked first, so a text above 4 MiB costs no scan and no tree.
    if (utf8.isEmpty() || utf8.size() > maxBytes)
        return nullptr;
    const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
    // Declarations ("<!DOCTYPE", "<!ENTITY", ...) are refused before anything is parsed:
    // only comments and CDATA sections may start with "<!".
    for (size_t p = text.find("<!"); p != std::string_view::npos; p = text.find("<!", p + 2)) {
        // This looks at the raw text, so a "<!" inside a comment or a CDATA section must pass the
        // same test.
        const std::string_view rest = text.substr(p + 2);
        if (rest.substr(0, 2) != "--" && rest.substr(0, 7) != "[CDATA[")
            return nullptr;
    }
    // pugixml hands out values as zero-terminated strings, so a zero byte would cut a text short.
    if (text.find('\0') != std::string_view::npos)
        return nullptr;
    // Every "&" outside CDATA must be a predefined entity or a character reference; a
    // named entity is never resolved. ("&" inside a CDATA section is refused too, which
    // only costs a document that no writer of profiles produces.)
    for (size_t p = text.find('&'); p != std::string_view::npos; p = text.find('&', p + 1))
        if (!plainReference(text.substr(p + 1, 12)))
            return nullptr;

    auto doc = std::make_shared<pugi::xml_document>();
    // Texts of white space alone are kept as nodes; without that option a field holding only
    // blanks would read as empty.
    constexpr unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype;
    if (!doc->load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), options, pugi::encoding_utf8))
        return nullptr;

    // load_buffer() accepts several top-level elements, so they are counted here.
    int roots = 0;
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            ++roots;
        else if (n.type() == pugi::node_doctype)
            return nullptr;
        else if (isText(n)) {
            const QString t = QString::fromUtf8(n.value());
            // A blank text node beside the root is let through; a CDATA node there is refused even
            // when blank.
            if (n.type() == pugi::node_cdata || !t.trimmed().isEmpty())
                return nullptr;
        }
    }
    if (roots != 1)
        return nullptr;
    // Depth in levels of nodes, walked without recursion.
    const pugi::xml_node top = doc->document_element();
    pugi::xml_node n = top;
    // The level of n throughout the walk, with the root at 1. Text nodes count as a level: the 5
    // in <Profile><Addresses><Address><Id>5</Id> stands at level 5. A node at level 33 ends the
    // walk with a refusal.
    int depth = 1;
    for (;;) {
        if (depth > maxDepth)
            return nullptr;
        if (const pugi::xml_node c = n.first_child()) {
            n = c;
            ++depth;
            continue;
        }
        // Climbs from a last sibling to the nearest ancestor that has a next one, taking one level
        // off for each step.
        while (n != top && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        // Leaves before next_sibling() is asked of the root, so the walk does not stray to nodes
        // beside it.
        if (n == top)
            break;
        n = n.next_sibling();
    }
    return doc;
}

} // namespace profile_document

std::optional<EntityProfile> readProfileDocument(const QByteArray& utf8, const QString& name, bool canEdit)
{
    // The nodes used below are handles into this document, which must live until their texts have
    // been copied into the profile.
    const auto doc = profile_document::parse(utf8);
    if (!doc)
        return std::nullopt;
    const pugi::xml_node root = doc->document_element();
    EntityProfile p;
    p.name = name;
    p.editable = canEdit && profileFlag(profileValue(root, QStringLiteral("RequestOnly")));
    p.pending = profileFlag(profileValue(root, QStringLiteral("Pending")));
    // Other elements and texts between the records are skipped; without an Addresses element the
    // list stays empty.
    for (pugi::xml_node a = firstChild(root, "Addresses").first_child(); a; a = a.next_sibling())
        if (a.type() == pugi::node_element && std::strcmp(a.name(), "Address") == 0)
            p.addresses.append(EntityAddress::fromXml(a));
    for (pugi::xml_node c = firstChild(root, "Contacts").first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), "Contact") == 0)
            p.contacts.append(EntityContact::fromXml(c));
    return p;
}
