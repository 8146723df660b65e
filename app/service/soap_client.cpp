#include "service/soap_client.h"

#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "base/errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <pugixml.hpp>

#include <cstring>
#include <string_view>
#include <vector>

namespace soap {

namespace {
std::optional<qint64>& fixedTimestamp()
{
    static std::optional<qint64> t;
    return t;
}

bool needsReference(char16_t c)
{
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) ||
           (c >= 0x7F && c <= 0x84) || (c >= 0x86 && c <= 0x9F);
}

// The charset parameter of a Content-Type value, lower case, or empty.
QByteArray charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.size() > 8 && p.left(8).toLower() == "charset=") {
            QByteArray v = p.mid(8).trimmed();
            if (v.size() >= 2 && (v.startsWith('"') || v.startsWith('\'')) && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            return v.trimmed().toLower();
        }
    }
    return {};
}

// Local name of an element name: the part after the first ":" when that colon is not
// the first character.
std::string_view localName(const char* name)
{
    std::string_view n(name);
    const auto colon = n.find(':');
    if (colon != std::string_view::npos && colon > 0)
        return n.substr(colon + 1);
    return n;
}

bool hasChildElement(const pugi::xml_node& node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

// Joins the text and character-data nodes below `node` in document order. Iterative,
// so that a hostile, deeply nested reply cannot exhaust the stack.
void appendInnerText(const pugi::xml_node& node, std::string& out)
{
    pugi::xml_node c = node.first_child();
    while (c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c && c != node && !c.next_sibling())
            c = c.parent();
        if (!c || c == node)
            break;
        c = c.next_sibling();
    }
}

// The trimmed inner text of an element. A leaf with a single text child avoids the
// intermediate copy.
bool asciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// UTF-8 text trimmed as QString::trimmed does: ASCII blanks are cut on the bytes, before
// converting; the rare Unicode blank at an end is cut afterwards.
QString trimmedUtf8(const char* text, size_t size)
{
    size_t b = 0;
    size_t e = size;
    while (b < e && asciiSpace(text[b]))
        ++b;
    while (e > b && asciiSpace(text[e - 1]))
        --e;
    QString out = QString::fromUtf8(text + b, static_cast<qsizetype>(e - b));
    if (!out.isEmpty() && (out.front().isSpace() || out.back().isSpace()))
        out = std::move(out).trimmed();
    return out;
}

// The trimmed inner text of an element. A leaf with a single text child avoids the
// intermediate copy.
QString trimmedText(const pugi::xml_node& node)
{
    pugi::xml_node first = node.first_child();
    if (!first)
        return QString();
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        const char* v = first.value();
        return trimmedUtf8(v, std::strlen(v));
    }
    std::string text;
    appendInnerText(node, text);
    return trimmedUtf8(text.data(), text.size());
}

// Strict UTF-8 check (no overlongs, no surrogates, nothing above U+10FFFF).
bool validUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        // ASCII runs, eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

const pugi::xml_node rootOf(const ReplyDocument& doc) { return doc ? doc->root() : pugi::xml_node(); }
} // namespace

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        const char16_t c = ch.unicode();
        if (c == u'&') {
            out += QLatin1String("&amp;");
        } else if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>' && i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']') {
            out += QLatin1String("&gt;");
        } else if (needsReference(c)) {
            out += QLatin1String("&#x") + QString::number(c, 16).toUpper() + QLatin1Char(';');
        } else {
            out += ch;
        }
    }
    return out;
}

qint64 timestampMicros()
{
    if (fixedTimestamp())
        return *fixedTimestamp();
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

void setTimestampForTests(std::optional<qint64> micros) { fixedTimestamp() = micros; }

ReplyDocument parseReply(const HttpReply& reply, const QString& failureMessage)
{
    const QByteArray charset = charsetOf(reply.header("Content-Type"));
    auto encoding = QStringConverter::encodingForName(charset.constData());
    if (charset.isEmpty() || !encoding)
        encoding = QStringConverter::Latin1;

    auto doc = std::make_shared<pugi::xml_document>();
    QByteArray utf8;
    if (*encoding == QStringConverter::Utf8) {
        // Validate without converting: the bytes are already what the parser takes.
        if (!validUtf8(reply.body))
            throw FormatError(failureMessage);
        utf8 = reply.body;
        if (utf8.startsWith("\xEF\xBB\xBF"))
            utf8.remove(0, 3);
    } else {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(reply.body);
        if (decoder.hasError())
            throw FormatError(failureMessage);
        utf8 = text.toUtf8();
    }
    const pugi::xml_parse_result result =
        doc->load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result || !doc->document_element())
        throw FormatError(failureMessage);
    return doc;
}

HttpHeaders envelopeHeaders(const QByteArray& soapAction)
{
    HttpHeaders h;
    h.append({QByteArrayLiteral("SOAPAction"), soapAction});
    h.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8")});
    return h;
}

bool isGuid(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-fA-F]{8}(-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}$"));
    return re.match(text).hasMatch();
}

qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

std::optional<QString> firstText(const ReplyDocument& doc, const QString& name,
                                 const std::function<bool(const QString&)>& keep)
{
    const QByteArray wanted = name.toUtf8();
    struct Walker : pugi::xml_tree_walker {
        std::string_view w;
        const std::function<bool(const QString&)>* keep;
        std::optional<QString> found;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() != pugi::node_element || localName(node.name()) != w)
                return true;
            QString text = trimmedText(node);
            if (!(*keep)(text))
                return true;
            found = std::move(text);
            return false;
        }
    } walker;
    walker.w = std::string_view(wanted.constData(), static_cast<size_t>(wanted.size()));
    walker.keep = &keep;
    pugi::xml_node root = rootOf(doc);
    if (root)
        root.traverse(walker);
    return walker.found;
}

} // namespace soap

using namespace soap;

namespace {
// Messages of the general entry point (kept out of the coroutines: g++ 12 mishandles
// some string literals inside coroutine bodies).
QString invalidReplyText() { return QStringLiteral("O serviço não devolveu uma resposta válida."); }
QString statusText(int status) { return QStringLiteral("Não foi possível contactar o serviço (%1).").arg(status); }
QString badCredentialsText() { return QStringLiteral("Utilizador ou senha inválidos."); }
QString badSessionText() { return QStringLiteral("O login não devolveu uma sessão válida da entidade."); }
} // namespace

CustomerSoap::CustomerSoap(std::shared_ptr<HttpClient> client)
    : m_client(client ? std::move(client) : HttpClient::contextClient())
{
}

QUrl CustomerSoap::endpoint() { return ApiEndpoint::current(); }

QString CustomerSoap::envelope(const QString& action, const Params& params, const QString& session, qint64 micros)
{
    const ProgramConfig& cfg = ProgramConfig::get();
    QString p;
    for (const auto& [key, value] : params.entries())
        p += QLatin1Char('<') + key + QLatin1Char('>') + escape(value) + QLatin1String("</") + key + QLatin1Char('>');
    return QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") +
           QLatin1String("<soap:Envelope xmlns:soap=\"") + cfg.envelopeNamespace + QLatin1String("\">\n") +
           QLatin1String("<soap:Body><Mob xmlns=\"") + cfg.serviceNamespace + QLatin1String("\">\n") +
           QLatin1String("<Session>") + escape(session) +
           QLatin1String("</Session><job><xml xmlns=\"\" ComId=\"fretora-") + QString::number(micros) +
           QLatin1String("\">\n") + QLatin1String("<Action>") + escape(action) + QLatin1String("</Action>") + p +
           QLatin1String("</xml></job>\n") + QLatin1String("</Mob></soap:Body></soap:Envelope>");
}

QCoro::Task<ReplyDocument> CustomerSoap::call(QString action, Params params, QString session)
{
    const QUrl url = endpoint();
    const QString text = envelope(action, params, session, timestampMicros());
    const QByteArray soapAction = (ProgramConfig::get().serviceNamespace + QLatin1String("Mob")).toUtf8();
    std::shared_ptr<HttpClient> client = m_client;
    const HttpReply reply = co_await client->post(
        url, soap::envelopeHeaders(soapAction), text.toUtf8());

    ReplyDocument doc;
    try {
        doc = parseReply(reply, invalidReplyText());
    } catch (const FormatError& e) {
        throw GeneralError(e.message()); // every failure of the general entry point is a general error
    }
    const QString fault = value(doc, QStringLiteral("faultstring"));
    if (!fault.isEmpty())
        throw GeneralError(fault);
    if (reply.status != 200)
        throw GeneralError(statusText(reply.status));
    const auto meaningful = [&session](const QString& e) {
        return !e.isEmpty() && e != QLatin1String("0") && e != session;
    };
    if (const auto e = firstText(doc, QStringLiteral("Error"), meaningful))
        throw GeneralError(*e == QLatin1String("1") ? badCredentialsText() : *e);
    co_return doc;
}

QCoro::Task<Session> CustomerSoap::login(QString loginName, QString password)
{
    Params params;
    params.append(QStringLiteral("Services"), QStringLiteral("norvela.partners"));
    params.append(QStringLiteral("Email"), loginName);
    params.append(QStringLiteral("Password"), password);
    params.append(QStringLiteral("CelularId"), QStringLiteral("Mobile"));
    const ReplyDocument doc = co_await call(QStringLiteral("Entity.User.Login"), params);

    const QString session = value(doc, QStringLiteral("Session"));
    const QString entity = value(doc, QStringLiteral("Entity"));
    const QString enterprise = value(doc, QStringLiteral("Enterprise"));
    if (!isGuid(session) || session == zeroSession || wholeNumber(entity) <= 0 || enterprise.isEmpty() ||
        enterprise == QLatin1String("?"))
        throw GeneralError(badSessionText());

    Session s;
    s.append(QStringLiteral("Sessao"), session);
    s.append(QStringLiteral("Entity"), entity);
    s.append(QStringLiteral("User"), value(doc, QStringLiteral("user")));
    s.append(QStringLiteral("Email"), loginName);
    s.append(QStringLiteral("Empresa"), enterprise);
    s.append(QStringLiteral("Server"), value(doc, QStringLiteral("Server")));
    s.append(QStringLiteral("Name"), value(doc, QStringLiteral("Name")));
    s.append(QStringLiteral("Level"), value(doc, QStringLiteral("level")));
    s.append(QStringLiteral("Country"), value(doc, QStringLiteral("Country")));
    s.append(QStringLiteral("VatNumber"), value(doc, QStringLiteral("VatNumber")));
    s.append(QStringLiteral("Lingua"), languageCode(value(doc, QStringLiteral("Langue"))));
    co_return s;
}

QString CustomerSoap::value(const ReplyDocument& doc, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    const std::string_view w(wanted.constData(), static_cast<size_t>(wanted.size()));
    struct Walker : pugi::xml_tree_walker {
        std::string_view w;
        pugi::xml_node first, firstLeaf;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() != pugi::node_element || localName(node.name()) != w)
                return true;
            if (!first)
                first = node;
            if (!hasChildElement(node)) {
                firstLeaf = node;
                return false;
            }
            return true;
        }
    } walker;
    walker.w = w;
    pugi::xml_node root = rootOf(doc);
    if (!root)
        return QString();
    root.traverse(walker);
    const pugi::xml_node pick = walker.firstLeaf ? walker.firstLeaf : walker.first;
    return pick ? trimmedText(pick) : QString();
}

Rows CustomerSoap::rows(const ReplyDocument& doc, const QString& key)
{
    Rows out;
    pugi::xml_node root = rootOf(doc);
    if (!root)
        return out;
    const QByteArray keyUtf8 = key.toUtf8();
    const std::string_view k(keyUtf8.constData(), static_cast<size_t>(keyUtf8.size()));

    // Element names repeat on every record: each distinct name gets an index and one
    // shared QString. Records of a reply usually list their fields in the same order,
    // so the name at the same position of the previous record is tried first.
    struct Name {
        std::string_view view;
        QString text;
        unsigned stamp = 0; // the record that last used this name
        qsizetype position = 0; // its position in that record
    };
    std::vector<Name> names;
    std::vector<int> order, previousOrder; // name indices of the current and previous record
    unsigned record = 0;
    auto indexOf = [&names, &previousOrder](std::string_view n, size_t position) -> int {
        if (position < previousOrder.size() && names[static_cast<size_t>(previousOrder[position])].view == n)
            return previousOrder[position];
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].view == n)
                return static_cast<int>(i);
        names.push_back({n, QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()))});
        return static_cast<int>(names.size() - 1);
    };

    // Iterative depth-first walk in document order.
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && localName(node.name()) == k && !hasChildElement(node)) {
            ++record;
            Row row;
            row.reserve(static_cast<qsizetype>(previousOrder.size()) + 1);
            row.append(key, trimmedText(node));
            order.clear();
            for (pugi::xml_node s = node.next_sibling(); s; s = s.next_sibling()) {
                if (s.type() != pugi::node_element)
                    continue;
                const std::string_view n = localName(s.name());
                if (n == k)
                    break;
                if (hasChildElement(s))
                    continue;
                Name& name = names[static_cast<size_t>(indexOf(n, order.size()))];
                if (name.stamp == record) {
                    row.setValueAt(name.position, trimmedText(s)); // a later sibling of the same name wins
                } else {
                    name.stamp = record;
                    name.position = row.size();
                    order.push_back(static_cast<int>(&name - names.data()));
                    row.append(name.text, trimmedText(s));
                }
            }
            previousOrder.swap(order);
            out.append(std::move(row));
        }
        // Next node in document order.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
    return out;
}

QString CustomerSoap::languageCode(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    t = t.toUpper();
    if (t.startsWith(QLatin1String("EN")))
        return t.contains(QLatin1String("US")) ? QStringLiteral("US") : QStringLiteral("GB");
    if (t == QLatin1String("ES-CA") || t.startsWith(QLatin1String("CA")))
        return QStringLiteral("CA");
    if (t == QLatin1String("ES-GL") || t == QLatin1String("ES-GA") || t.startsWith(QLatin1String("GL")))
        return QStringLiteral("GL");
    if (t == QLatin1String("EK") || t == QLatin1String("ES-EK") || t.startsWith(QLatin1String("EU")))
        return QStringLiteral("EU");
    if (t.isEmpty())
        return QStringLiteral("PT");
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    return dash < 0 ? t : t.left(dash);
}
