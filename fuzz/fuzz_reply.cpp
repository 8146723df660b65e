// Reply bytes of the general entry point: the first line is the reply's Content-Type,
// the rest its body. Decoding, parsing and the Mob reply check must refuse or accept
// without harm; on an accepted reply, `value`, `rows` and the Error check are compared
// with plain, slow readers written straight from their definitions, on a tree parsed
// again from the document (so the fast readers' shortcuts meet an independent walk).

#include "fuzz_support.h"

#include "base/errors.h"
#include "base/program_config.h"
#include "service/soap_client.h"

#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace {

// Only a colon after at least one character ends a prefix: "soap:Body" gives "Body", "a:b:c" gives
// "b:c", and ":a" stays whole because its colon is at 0.
QString localName(const char* raw)
{
    const QString n = QString::fromUtf8(raw);
    const qsizetype colon = n.indexOf(QLatin1Char(':'));
    return colon > 0 ? n.mid(colon + 1) : n;
}

// The next sibling that is an element (other node kinds are not seen).
pugi::xml_node nextElement(pugi::xml_node n)
{
    // Starts at the sibling after `n`, so `n` itself is never returned. After the last element the
    // result is a null node, which ends the sibling loop in `rows`.
    for (n = n.next_sibling(); n && n.type() != pugi::node_element; n = n.next_sibling()) {
    }
    return n;
}

// Text and CDATA children don't count, so an element holding only those is a leaf to `value` and
// `rows`.
bool hasChildElement(const pugi::xml_node& n)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

// Every node below `top` in document order, without recursion (replies nest deeply).
std::vector<pugi::xml_node> below(const pugi::xml_node& top)
{
    std::vector<pugi::xml_node> out;
    std::vector<pugi::xml_node> stack;
    // Children are pushed last to first so that the first is popped first. For a (holding b)
    // followed by c, the stack gets c, a; a is popped and pushes b; the result is a, b, c. `top`
    // itself is not in it.
    for (pugi::xml_node c = top.last_child(); c; c = c.previous_sibling())
        stack.push_back(c);
    while (!stack.empty()) {
        const pugi::xml_node n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
            stack.push_back(c);
    }
    return out;
}

// Joins the text at every depth and trims only the two ends of the whole, so " x" followed by a
// child holding "y " gives "xy". The bytes are joined before they are decoded as UTF-8.
QString innerText(const pugi::xml_node& element)
{
    std::string text;
    for (const pugi::xml_node& n : below(element))
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
}

// `elements` holds handles into `doc`, in document order, and is filled once by the constructor.
// The handles are valid only as long as `doc` lives and its tree is unchanged; the readers only
// scan them.
struct Reference {
    pugi::xml_document doc;
    std::vector<pugi::xml_node> elements;

    explicit Reference(const ReplyDocument& parsed)
    {
        std::ostringstream out;
        // Raw output adds no indentation or line breaks that could alter the texts compared later.
        // `parse_fragment` lets the second parse take a document without a root element, which
        // would otherwise fail.
        parsed->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        const std::string text = out.str();
        const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment,
                                            pugi::encoding_utf8);
        FUZZ_CHECK(result, "a parsed reply, written out, parses again");
        for (const pugi::xml_node& n : below(doc))
            if (n.type() == pugi::node_element)
                elements.push_back(n);
    }

    // The first leaf of that name wins even over an earlier element with children; only without a
    // leaf does the first match give its whole inner text. With Name holding a child "a", then
    // Name "b", the result is "b"; with the first alone it is "a". No match gives a null string.
    QString value(const QString& name) const
    {
        pugi::xml_node first, firstLeaf;
        for (const pugi::xml_node& e : elements) {
            if (localName(e.name()) != name)
                continue;
            if (!first)
                first = e;
            if (!firstLeaf && !hasChildElement(e))
                firstLeaf = e;
        }
        const pugi::xml_node pick = firstLeaf ? firstLeaf : first;
        return pick ? innerText(pick) : QString();
    }

    // Each leaf named `key` opens a row that runs over its following siblings up to the next
    // `key`. Siblings Codigo 1, Nome A, Nome B, Codigo 2 give two rows: Codigo 1 with Nome B, and
    // Codigo 2 alone.
    QList<QList<std::pair<QString, QString>>> rows(const QString& key) const
    {
        QList<QList<std::pair<QString, QString>>> out;
        for (const pugi::xml_node& e : elements) {
            if (localName(e.name()) != key || hasChildElement(e))
                continue;
            QList<std::pair<QString, QString>> row{{key, innerText(e)}};
            for (pugi::xml_node s = nextElement(e); s; s = nextElement(s)) {
                const QString name = localName(s.name());
                // Tested before the leaf check, so a `key` element with children still ends the
                // row, though it opens none of its own.
                if (name == key)
                    break;
                if (hasChildElement(s))
                    continue;
                // A repeated name overwrites the value but keeps its first position. The order
                // matters, because the rows are later compared entry by entry.
                bool replaced = false;
                for (auto& [k, v] : row)
                    if (k == name) {
                        v = innerText(s);
                        replaced = true;
                    }
                if (!replaced)
                    row.append({name, innerText(s)});
            }
            out.append(row);
        }
        return out;
    }

    // Empty texts, "0" and the session's own text are passed over without ending the search: Error
    // "0" followed by Error "5" gives "5".
    std::optional<QString> firstError(const QString& session) const
    {
        for (const pugi::xml_node& e : elements) {
            if (localName(e.name()) != QLatin1String("Error"))
                continue;
            const QString t = innerText(e);
            if (!t.isEmpty() && t != QLatin1String("0") && t != session)
                return t;
        }
        return std::nullopt;
    }
};

const char* const valueNames[] = {"faultstring", "Error", "Session", "Entity", "Enterprise", "Name", "user",
                                  "level", "Langue", "Partner", "Pedido", "Documento_Entidade", "Servidor",
                                  "Relatorio", "Empresa", "Documento", "Tipo_Documento", "Pais", "Sessao"};
const char* const rowKeys[] = {"Agenda", "Pedido", "Codigo", "Ficheiro", "Empresa", "Codigo_Morada"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    HttpReply reply;
    reply.status = 200;
    // The header line has to be taken before `rest()`, which uses up everything left.
    reply.headers.append({QByteArrayLiteral("Content-Type"), fields.next()});
    reply.body = fields.rest();
    const QString session = QStringLiteral("0b7c4d9e-2f1a-4c3b-9d8e-7a6b5c4d3e2f");

    ReplyDocument doc;
    try {
        doc = soap::parseReply(reply, QStringLiteral("invalid"));
    } catch (const FormatError& e) {
        FUZZ_CHECK(e.message() == QLatin1String("invalid"), "a refused reply fails with the caller's text");
        return 0;
    }
    // Must come before the reference is built, since its constructor dereferences the document.
    FUZZ_CHECK(doc, "an accepted reply has a document");

    // The reply check of the entry point agrees with the readers: what is not a SOAP
    // envelope is an invalid reply, whatever it holds.
    const Reference ref(doc);
    const bool envelope = soap::isEnvelope(doc, ProgramConfig::get().envelopeNamespace);
    // Holds one way only: an Envelope root that `isEnvelope` turns down is no failure here.
    FUZZ_CHECK(!envelope || localName(doc->document_element().name()) == QLatin1String("Envelope"),
               "an envelope is an Envelope element");
    // A failed FUZZ_CHECK aborts instead of throwing, so the handler below sees only what
    // `checkReply` throws.
    try {
        const ReplyDocument checked = CustomerSoap::checkReply(reply, session);
        FUZZ_CHECK(envelope, "only an envelope is accepted");
        FUZZ_CHECK(ref.value(QStringLiteral("faultstring")).isEmpty(), "no fault in an accepted reply");
        FUZZ_CHECK(!ref.firstError(session), "no failing Error in an accepted reply");
    } catch (const GeneralError& e) {
        const QString fault = ref.value(QStringLiteral("faultstring"));
        const std::optional<QString> error = ref.firstError(session);
        // The order of the branches is the precedence expected of the message: not an envelope,
        // then fault, then Error. A reply with fault "x" and Error "5" must report "x"; Error "1"
        // alone must give the fixed login text, and Error "5" alone must give "5".
        if (!envelope)
            FUZZ_CHECK(e.message() == QStringLiteral("O serviço não devolveu uma resposta válida."),
                       "what is not an envelope is an invalid reply: " + fuzz::show(e.message()));
        else if (!fault.isEmpty())
            FUZZ_CHECK(e.message() == fault, "the fault text is the message");
        else if (error)
            FUZZ_CHECK(e.message() == (*error == QLatin1String("1") ? QStringLiteral("Utilizador ou senha inválidos.")
                                                                   : *error),
                       "the first failing Error is the message: " + fuzz::show(e.message()));
        else
            FUZZ_CHECK(false, "a reply refused without fault or Error: " + fuzz::show(e.message()));
    }
    // Runs for refused replies too, as long as they parsed. Empty texts are not in the exception
    // list, so `firstTextExcept` has to skip them by itself to agree with `firstError`.
    const std::optional<QString> fast = soap::firstTextExcept(doc, QStringLiteral("Error"), {QStringLiteral("0"), session});
    FUZZ_CHECK(fast == ref.firstError(session), "firstTextExcept matches the plain reading");

    for (const char* name : valueNames) {
        const QString n = QString::fromLatin1(name);
        FUZZ_CHECK(CustomerSoap::value(doc, n) == ref.value(n), std::string("value of ") + name);
    }
    for (const char* key : rowKeys) {
        const QString k = QString::fromLatin1(key);
        const Rows rows = CustomerSoap::rows(doc, k);
        const auto expected = ref.rows(k);
        // Equal sizes are established first, because the loop indexes `expected` by the positions
        // of `rows`.
        FUZZ_CHECK(rows.size() == expected.size(), std::string("number of rows of ") + key);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QList<Row::Entry> got = rows[i].entries();
            FUZZ_CHECK(got == expected[i], std::string("a row of ") + key);
            // The entries already match at this point, so this tests `keyAt` against them.
            FUZZ_CHECK(rows[i].keyAt(0) == k, "a row starts with its key");
        }
    }
    return 0;
}

