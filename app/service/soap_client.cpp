#include "service/soap_client.h"

#include "service/xml_walk.h"

#include "service/api_endpoint.h"
#include "base/clock.h"
#include "base/program_config.h"
#include "base/errors.h"
#include "base/language.h"
#include "base/utf8.h"
#include "base/xml_reference.h"

#include <QHash>
#include <QPromise>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThreadPool>
#include <QCoro/QCoroFuture>
#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if __has_include(<iconv.h>)
#include <iconv.h>
#define FRETORA_HAVE_ICONV 1
#elif defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#define FRETORA_HAVE_CODE_PAGES 1
#endif

namespace soap {

namespace {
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

using xml_walk::isText;
using xml_walk::localName;
using xml_walk::nextInOrder;

bool hasChildElement(const pugi::xml_node& node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

// Replies are parsed with the first text of an element kept in the element itself
// (pugixml's embedded PCDATA), which halves the nodes of the usual flat records. An
// element's inner text is therefore its own value, then the texts below it.

// Joins the texts of `node` and of the nodes below it in document order. Iterative,
// so that a hostile, deeply nested reply cannot exhaust the stack.
void appendInnerText(const pugi::xml_node& node, std::string& out)
{
    out += node.value();
    for (pugi::xml_node c = node.first_child(); c; c = nextInOrder(c, node))
        if (isText(c) || c.type() == pugi::node_element)
            out += c.value();
}

// The inner text of an element, trimmed as QString::trimmed does. An element whose only
// text is its own value avoids the intermediate copy.
std::string_view innerText(const pugi::xml_node& node, std::string& scratch)
{
    const pugi::xml_node first = node.first_child();
    if (!first)
        return trimmedUtf8(node.value());
    scratch.clear();
    appendInnerText(node, scratch);
    return trimmedUtf8(scratch);
}

QString trimmedText(const pugi::xml_node& node)
{
    std::string scratch;
    const std::string_view t = innerText(node, scratch);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// ---- Decoding ----

// A charset name that may be handed to the C library's converter: letters, digits and
// a few punctuation marks, nothing that selects a converter option ("//IGNORE").
bool plainCharsetName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 40)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':'))
            return false;
    return true;
}

#ifdef FRETORA_HAVE_ICONV
enum class Conversion { Done, Invalid, Unknown };

// Converts `bytes` in charset `name` to UTF-8 with the C library. Unknown when the
// library does not know the name; Invalid when a byte sequence is not valid in it.
Conversion convertWithIconv(const QByteArray& name, const QByteArray& bytes, QByteArray& utf8)
{
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Conversion::Unknown;
    utf8.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    size_t written = 0;
    Conversion result = Conversion::Done;
    for (;;) {
        char* out = utf8.data() + written;
        size_t outLeft = static_cast<size_t>(utf8.size()) - written;
        const size_t r = inLeft ? iconv(cd, &in, &inLeft, &out, &outLeft) : iconv(cd, nullptr, nullptr, &out, &outLeft);
        written = static_cast<size_t>(out - utf8.data());
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0 && r == 0 && !in)
                break; // flushed
            if (inLeft == 0) {
                in = nullptr; // flush the shift state once
                continue;
            }
            continue;
        }
        if (errno == E2BIG) {
            utf8.resize(utf8.size() * 2);
            continue;
        }
        result = Conversion::Invalid; // EILSEQ, or EINVAL: a sequence cut off at the end
        break;
    }
    iconv_close(cd);
    utf8.resize(static_cast<qsizetype>(written));
    return result;
}
#endif

#ifdef FRETORA_HAVE_CODE_PAGES
enum class Conversion { Done, Invalid, Unknown };

// The Windows code page of a charset name (IANA names and their usual aliases), or 0.
UINT codePageOf(QByteArray name)
{
    name.replace('-', "").replace('_', "");
    if (name.startsWith("xcp"))
        name = name.mid(1); // x-cp1250
    for (const char* prefix : {"windows", "cp"}) {
        const qsizetype n = qsizetype(std::strlen(prefix));
        bool ok = false;
        const uint page = name.startsWith(prefix) ? name.mid(n).toUInt(&ok) : 0;
        if (ok && ((page >= 1250 && page <= 1258) || page == 874 || page == 866 || page == 850 || page == 437 ||
                   page == 932 || page == 936 || page == 949 || page == 950))
            return page;
    }
    if (name.startsWith("iso8859") || name.startsWith("latin")) {
        static const QHash<QByteArray, UINT> iso = {
            {"iso88592", 28592}, {"iso88593", 28593}, {"iso88594", 28594}, {"iso88595", 28595},
            {"iso88596", 28596}, {"iso88597", 28597}, {"iso88598", 28598}, {"iso88599", 28599},
            {"iso885913", 28603}, {"iso885915", 28605}, {"latin2", 28592}, {"latin3", 28593},
            {"latin4", 28594}, {"latin5", 28599}, {"latin7", 28603}, {"latin9", 28605},
        };
        return iso.value(name, 0);
    }
    static const QHash<QByteArray, UINT> other = {
        {"koi8r", 20866}, {"koi8u", 21866}, {"ibm866", 866}, {"ibm850", 850}, {"ibm437", 437},
        {"shiftjis", 932}, {"sjis", 932}, {"windows31j", 932}, {"mskanji", 932}, {"eucjp", 20932},
        {"gb2312", 936}, {"gbk", 936}, {"gb18030", 54936}, {"big5", 950}, {"euckr", 949},
        {"ksc56011987", 949}, {"tis620", 874}, {"macintosh", 10000},
    };
    return other.value(name, 0);
}

// Converts `bytes` in charset `name` to UTF-8 with the system's code pages. Unknown when
// no code page of this system answers to the name; Invalid when a byte sequence is not
// valid in it.
Conversion convertWithCodePage(const QByteArray& name, const QByteArray& bytes, QByteArray& utf8)
{
    if (name == "us-ascii" || name == "ascii") {
        // Windows' code page 20127 strips the eighth bit instead of refusing it.
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return Conversion::Invalid;
        utf8 = bytes;
        return Conversion::Done;
    }
    const UINT page = codePageOf(name);
    if (page == 0 || !IsValidCodePage(page))
        return Conversion::Unknown;
    if (bytes.isEmpty()) {
        utf8.clear();
        return Conversion::Done;
    }
    if (bytes.size() > std::numeric_limits<int>::max())
        return Conversion::Invalid;
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (units <= 0)
        return Conversion::Invalid;
    QString text(units, Qt::Uninitialized);
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.constData(), size, reinterpret_cast<wchar_t*>(text.data()),
                        units);
    // The Windows single-byte pages give the bytes they leave undefined (0x81 in
    // windows-1252) as C1 controls, which none of them defines: such a byte is invalid.
    if ((page >= 1250 && page <= 1258) || page == 874)
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80 && c.unicode() <= 0x9F; }))
            return Conversion::Invalid;
    utf8 = text.toUtf8();
    return Conversion::Done;
}
#endif

// "UTF-16" or "UTF-32" without a byte-order mark does not say which byte order it is
// in (the decoder would take the machine's own). An XML document starts with "<" (or
// white space), which tells the order (XML 1.0, appendix F); failing that, big-endian
// (RFC 2781). A body that starts with a mark keeps the encoding, which reads the mark.
QStringConverter::Encoding byteOrderOf(QStringConverter::Encoding encoding, const QByteArray& body)
{
    const auto at = [&body](qsizetype i) { return i < body.size() ? static_cast<unsigned char>(body[i]) : 0x100; };
    if (encoding == QStringConverter::Utf16) {
        if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE))
            return encoding;
        return at(0) != 0 && at(1) == 0 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    }
    if (encoding == QStringConverter::Utf32) {
        if ((at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) ||
            (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0))
            return encoding;
        return at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0 ? QStringConverter::Utf32LE
                                                                      : QStringConverter::Utf32BE;
    }
    return encoding;
}

// The reply body as UTF-8, by the charset its Content-Type names. Throws on bytes
// that are not valid in that charset.
QByteArray decodeBody(const HttpReply& reply, const QString& failureMessage)
{
    const QByteArray charset = charsetOf(reply.header("Content-Type"));
    std::optional<QStringConverter::Encoding> encoding;
    if (!charset.isEmpty())
        encoding = QStringConverter::encodingForName(charset.constData());
    if (encoding == QStringConverter::System)
        encoding.reset(); // the local machine's charset is no charset of the reply
    if (!charset.isEmpty() && !encoding && plainCharsetName(charset)) {
#if defined(FRETORA_HAVE_ICONV) || defined(FRETORA_HAVE_CODE_PAGES)
        QByteArray utf8;
#ifdef FRETORA_HAVE_ICONV
        const Conversion conversion = convertWithIconv(charset, reply.body, utf8);
#else
        const Conversion conversion = convertWithCodePage(charset, reply.body, utf8);
#endif
        switch (conversion) {
        case Conversion::Done: return utf8;
        case Conversion::Invalid: throw FormatError(failureMessage);
        case Conversion::Unknown: break;
        }
#endif
    }
    if (!encoding)
        encoding = QStringConverter::Latin1; // none named, or one not recognised
    encoding = byteOrderOf(*encoding, reply.body);
    if (*encoding == QStringConverter::Utf8)
        return reply.body; // checked with the rest of the text below
    QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(reply.body);
    if (decoder.hasError())
        throw FormatError(failureMessage);
    return text.toUtf8();
}

// ---- Well-formedness ----

// What one pass over a reply's text finds while it copies the text for the parser.
struct TextScan {
    static constexpr size_t none = static_cast<size_t>(-1);
    bool valid = true;             // see copyAndScan
    size_t firstAmpersand = none;  // where the first "&" stands
    size_t quotesEnd = 0;          // just past the last quote (" or '); 0 without one
};

// Copies `size` bytes of `text` to `out` and, in the same pass, checks that they are
// strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF) holding only
// characters that XML allows (no C0 control other than tab, line feed and carriage
// return, no U+FFFE or U+FFFF), and notes where the "&"s and quotes that the later
// checks look at stand. Sixteen bytes at a time while they are plain ASCII text;
// anything else is taken a character at a time.
TextScan copyAndScan(const char* text, size_t size, char* out)
{
    TextScan scan;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    // One byte, or one multi-byte character; false when it is not allowed.
    const auto step = [&]() {
        const unsigned char c = in[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            if (c == '&' && scan.firstAmpersand == TextScan::none)
                scan.firstAmpersand = i;
            else if (c == '"' || c == '\'')
                scan.quotesEnd = i + 1;
            out[i++] = static_cast<char>(c);
            return true;
        }
        std::size_t length = 0;
        const char32_t cp = utf8::decode(in + i, size - i, &length);
        if (cp == utf8::invalid || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        std::memcpy(out + i, in + i, length);
        i += length;
        return true;
    };
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i doubleQuote = _mm_set1_epi8('"');
    const __m128i singleQuote = _mm_set1_epi8('\'');
    while (size - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        // A signed comparison: bytes from 0x80 up count as below 0x20 too, and so go the
        // slow way, which checks their UTF-8.
        const __m128i low = _mm_cmplt_epi8(v, space);
        const __m128i blanks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lineFeed)),
                                            _mm_cmpeq_epi8(v, carriageReturn));
        const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, ampersand),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, doubleQuote), _mm_cmpeq_epi8(v, singleQuote)));
        const int odd = _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(blanks, low), marks));
        if (!odd) {
            i += 16;
            continue;
        }
        // The bytes before the first odd one are plain and copied; that one is taken the
        // slow way, and the next block starts right after it.
        i += static_cast<size_t>(std::countr_zero(static_cast<unsigned>(odd)));
        if (!step())
            return {false};
    }
#endif
    while (i < size)
        if (!step())
            return {false};
    return scan;
}

bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// True when the text at `p` (just after an "&") is a reference the parser resolves
// correctly: one of the five predefined entities, or a character reference to a
// character that XML allows.
bool validReference(const char* p, const char* end)
{
    const std::optional<char32_t> c = xmlReference(std::string_view(p, static_cast<size_t>(end - p)));
    return c && xmlChar(*c);
}

// True when every "&" in the text starts a valid reference.
bool referencesValid(const char* text, size_t size)
{
    const char* end = text + size;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '&', static_cast<size_t>(end - p))));) {
        ++p;
        if (!validReference(p, end))
            return false;
    }
    return true;
}

// As a fragment, text outside the root element is kept, where it can be seen.
// True when a quoted run inside a tag holds a "<": where an attribute value may hold a
// raw "<" that the parser kept. Works on the raw text of a document the parser took,
// so no "<" stands in its character data. Quotes are taken in order; each is inside a
// tag when, looking back, a "<" comes before a ">" (looking back no further than the
// last quote already placed, whose place is known). A quote inside a tag opens a run
// that the next quote of its kind closes. A comment, instruction or CDATA section that
// holds quotes may be taken for a tag: that only sends the reply to the exact check.
bool lessThanInQuotes(const char* text, size_t size)
{
    const char* end = text + size;
    const auto find = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, static_cast<size_t>(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* nextDouble = find(text, '"');
    const char* nextSingle = find(text, '\'');
    const char* known = text; // everything before is placed
    bool knownInTag = false;  // whether `known` stands inside a tag
    for (;;) {
        const char* q = std::min(nextDouble, nextSingle);
        if (q == end)
            return false;
        bool inTag = knownInTag;
        for (const char* p = q; p > known;) {
            --p;
            if (*p == '<' || *p == '>') {
                inTag = *p == '<';
                break;
            }
        }
        const char* after = q + 1;
        if (inTag) {
            const char* close = find(after, *q);
            if (close == end || std::memchr(after, '<', static_cast<size_t>(close - after)))
                return true;
            after = close + 1;
        }
        known = after;
        knownInTag = inTag;
        if (nextDouble < after)
            nextDouble = find(after, '"');
        if (nextSingle < after)
            nextSingle = find(after, '\'');
    }
}

constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_fragment | pugi::parse_embed_pcdata;
// The exact check reads references as written and every text as a node of its own.
constexpr unsigned rawOptions = (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_escapes;

// The document level holds exactly one element and no text.
bool oneRootElement(const pugi::xml_document& doc)
{
    int elements = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            ++elements;
        else if (isText(n))
            return false;
    }
    return elements == 1;
}

// The slow, exact check, for the rare reply whose raw text holds a suspicious "&" or
// a "<" in a quoted run inside a tag: parsed again with references left as written, every
// text and attribute value must hold only valid references, and no attribute value a "<".
bool strictlyWellFormed(const char* utf8, size_t size)
{
    pugi::xml_document raw;
    if (!raw.load_buffer(utf8, size, rawOptions, pugi::encoding_utf8))
        return false;
    for (pugi::xml_node n = raw.first_child(); n; n = nextInOrder(n, raw)) {
        if (n.type() == pugi::node_pcdata) {
            const char* v = n.value();
            if (!referencesValid(v, std::strlen(v)))
                return false;
        } else if (n.type() == pugi::node_element) {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const char* v = a.value();
                const size_t size = std::strlen(v);
                if (std::memchr(v, '<', size) || !referencesValid(v, size))
                    return false;
            }
        }
    }
    return true;
}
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

QString envelope(Entry entry, const QString& session, const QString& action, const Params& params, qint64 micros)
{
    const ProgramConfig& cfg = ProgramConfig::get();
    const bool mob = entry == Entry::Mob;
    const QLatin1String name = mob ? QLatin1String("Mob") : QLatin1String("SX");
    QString p;
    for (const auto& [key, value] : params.entries())
        p += QLatin1Char('<') + key + QLatin1Char('>') + escape(value) + QLatin1String("</") + key + QLatin1Char('>');
    // Mob: a line feed after </job>; SX: one after the parameters and none after </job>.
    return QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") +
           QLatin1String("<soap:Envelope xmlns:soap=\"") + cfg.envelopeNamespace + QLatin1String("\">\n") +
           QLatin1String("<soap:Body><") + name + QLatin1String(" xmlns=\"") + cfg.serviceNamespace +
           QLatin1String("\">\n") + QLatin1String("<Session>") + escape(session) +
           QLatin1String("</Session><job><xml xmlns=\"\" ComId=\"") +
           (mob ? QLatin1String("fretora-") : QLatin1String("partner-")) + QString::number(micros) +
           QLatin1String("\">\n") + QLatin1String("<Action>") + escape(action) + QLatin1String("</Action>") + p +
           (mob ? QLatin1String("</xml></job>\n") : QLatin1String("\n</xml></job>")) + QLatin1String("</") + name +
           QLatin1String("></soap:Body></soap:Envelope>");
}

QByteArray soapAction(Entry entry)
{
    return (ProgramConfig::get().serviceNamespace + (entry == Entry::Mob ? QLatin1String("Mob") : QLatin1String("SX")))
        .toUtf8();
}

namespace {
// Owns the text that a reply's document was parsed from, in place: the deleter of the
// document's shared pointer, so the text goes right after the document. The text is
// followed by RowStoreBuilder::textSlack zero bytes, so that its texts may be read a
// block at a time (see rows).
struct ReplyText {
    std::unique_ptr<char[]> text;
    qsizetype size = 0; // of the text, without the slack
    void operator()(const pugi::xml_document* doc) const { delete doc; }
};
} // namespace

ReplyDocument parseReply(const HttpReply& reply, const QString& failureMessage)
{
    const QByteArray utf8 = decodeBody(reply, failureMessage);
    const size_t mark = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const char* text = utf8.constData() + mark;
    const size_t size = static_cast<size_t>(utf8.size()) - mark;

    // The parser works in place on a copy owned with the document, made while the text
    // is checked.
    std::shared_ptr<pugi::xml_document> doc(new pugi::xml_document, ReplyText{});
    ReplyText* owner = std::get_deleter<ReplyText>(doc);
    owner->size = static_cast<qsizetype>(size);
    std::unique_ptr<char[]>& copy = owner->text;
    copy = std::make_unique_for_overwrite<char[]>(size + RowStoreBuilder::textSlack);
    std::memset(copy.get() + size, 0, RowStoreBuilder::textSlack);
    const TextScan scan = copyAndScan(text, size, copy.get());
    if (!scan.valid)
        throw FormatError(failureMessage);

    // pugixml reads leniently: it resolves only what it knows and keeps the rest, stops
    // at no "<" in an attribute value, and (as a fragment) keeps text outside the root
    // element where it can be seen. What it does not refuse is checked here: quickly on
    // the raw text, and exactly on the rare reply that the quick checks find suspicious.
    const pugi::xml_parse_result result = doc->load_buffer_inplace(copy.get(), size, parseOptions, pugi::encoding_utf8);
    if (!result || !oneRootElement(*doc))
        throw FormatError(failureMessage);
    // No "&" before the first one, no quote after the last one.
    const bool suspicious =
        (scan.firstAmpersand != TextScan::none &&
         !referencesValid(text + scan.firstAmpersand, size - scan.firstAmpersand)) ||
        lessThanInQuotes(text, scan.quotesEnd);
    if (suspicious && !strictlyWellFormed(text, size))
        throw FormatError(failureMessage);
    return doc;
}

namespace {
// Runs `work` on a worker thread and resumes the caller on its own thread once it is done;
// a failure of `work` is handed back and thrown there. Running out of memory on a huge
// reply counts as `outOfMemory` (a reply that cannot be read is not a valid reply).
QCoro::Task<void> onWorker(std::function<void()> work, QString outOfMemory)
{
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    QFuture<std::exception_ptr> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work), outOfMemory] {
        std::exception_ptr failure;
        try {
            work();
        } catch (const std::bad_alloc&) {
            failure = std::make_exception_ptr(FormatError(outOfMemory));
        } catch (...) {
            failure = std::current_exception();
        }
        promise->addResult(failure);
        promise->finish();
    });
    const std::exception_ptr failure = co_await future;
    if (failure)
        std::rethrow_exception(failure);
}
} // namespace

QCoro::Task<ReplyDocument> parseReplyAside(HttpReply reply, QString failureMessage,
                                           std::function<void(const ReplyDocument&)> check)
{
    if (reply.body.size() < parseAsideFrom) {
        ReplyDocument doc = parseReply(reply, failureMessage);
        if (check)
            check(doc);
        co_return doc;
    }
    // The worker fills `doc`, which this frame keeps while it waits.
    ReplyDocument doc;
    std::function<void()> work = [&doc, &reply, &failureMessage, &check] {
        ReplyDocument parsed = parseReply(reply, failureMessage);
        if (check)
            check(parsed);
        doc = std::move(parsed);
    };
    co_await onWorker(std::move(work), failureMessage);
    co_return doc;
}

qsizetype documentBytes(const ReplyDocument& doc)
{
    const ReplyText* text = doc ? std::get_deleter<ReplyText>(doc) : nullptr;
    return text ? text->size : 0;
}

QCoro::Task<void> readAside(ReplyDocument doc, std::function<void()> read)
{
    if (documentBytes(doc) < parseAsideFrom) {
        read();
        co_return;
    }
    co_await onWorker(std::move(read), QStringLiteral("The reply is too large to be read."));
}

QCoro::Task<Rows> rowsAside(ReplyDocument doc, QString key)
{
    Rows rows;
    std::function<void()> read = [&rows, &doc, &key] { rows = CustomerSoap::rows(doc, key); };
    co_await readAside(doc, std::move(read));
    co_return rows;
}

namespace {
// The namespace that the prefix of an element's name stands for (the default namespace
// for a name without one), as the element or the nearest of its ancestors declares it.
std::string_view namespaceOf(const pugi::xml_node& element)
{
    const char* name = element.name();
    const char* colon = std::strchr(name, ':');
    const std::string declaration =
        colon ? "xmlns:" + std::string(name, static_cast<size_t>(colon - name)) : std::string("xmlns");
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent())
        if (const pugi::xml_attribute a = n.attribute(declaration.c_str()))
            return a.value();
    return {};
}
} // namespace

bool isEnvelope(const ReplyDocument& doc, const QString& envelopeNamespace)
{
    if (!doc)
        return false;
    const QByteArray wanted = envelopeNamespace.toUtf8();
    const std::string_view ns(wanted.constData(), static_cast<size_t>(wanted.size()));
    const pugi::xml_node root = doc->document_element();
    if (!root || localName(root.name()) != "Envelope" || namespaceOf(root) != ns)
        return false;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == "Body" && namespaceOf(c) == ns)
            return true;
    return false;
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

namespace {
// What one pass needs to know of an element's trimmed inner text to tell whether it
// is empty or one of a few short texts: whether it has anything besides white space,
// whether it starts or ends with white space, and the text itself while it is short
// and has no white space inside (`other` once it is neither).
struct TextSummary {
    bool content = false;
    bool lead = false;  // without content: the text is white space, not empty
    bool trail = false;
    bool other = false;
    QString core;
};

// The summary of one text node.
TextSummary summaryOf(std::string_view text, qsizetype limit)
{
    TextSummary s;
    const std::string_view t = trimmedUtf8(text);
    if (t.empty()) {
        s.lead = s.trail = !text.empty();
        return s;
    }
    s.content = true;
    s.lead = t.data() != text.data();
    s.trail = t.data() + t.size() != text.data() + text.size();
    if (static_cast<qsizetype>(t.size()) > limit * 4) {
        s.other = true;
        return s;
    }
    s.core = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    for (const QChar c : std::as_const(s.core))
        if (c.isSpace()) {
            s.other = true;
            break;
        }
    if (s.core.size() > limit)
        s.other = true;
    return s;
}

// `into` followed by `next`.
void join(TextSummary& into, const TextSummary& next, qsizetype limit)
{
    if (!next.content) {
        if (next.lead) {
            if (!into.content)
                into.lead = true;
            into.trail = true;
        }
        return;
    }
    if (!into.content) {
        const bool blankBefore = into.lead;
        into = next;
        into.lead = into.lead || blankBefore;
        return;
    }
    if (into.trail || next.lead || into.other || next.other) {
        into.other = true;
        into.core.clear();
    } else {
        into.core += next.core;
        if (into.core.size() > limit) {
            into.other = true;
            into.core.clear();
        }
    }
    into.trail = next.trail;
}
} // namespace

std::optional<QString> firstTextExcept(const ReplyDocument& doc, const QString& name, const QStringList& ignored)
{
    if (!doc)
        return std::nullopt;
    const QByteArray wanted = name.toUtf8();
    const std::string_view w(wanted.constData(), static_cast<size_t>(wanted.size()));
    qsizetype limit = 1;
    for (const QString& t : ignored)
        limit = std::max(limit, t.size());

    // One walk in document order; each open element has a summary on the stack, which
    // is joined into its parent's when the element closes.
    struct Open {
        pugi::xml_node node;
        quint64 order; // position in document order
        TextSummary text;
    };
    std::vector<Open> open;
    pugi::xml_node found;
    quint64 foundOrder = ~quint64(0);
    quint64 order = 0;
    const auto close = [&]() {
        Open& top = open.back();
        if (localName(top.node.name()) == w && top.text.content && top.order < foundOrder &&
            (top.text.other || !ignored.contains(top.text.core))) {
            found = top.node;
            foundOrder = top.order;
        }
        if (open.size() > 1)
            join(open[open.size() - 2].text, top.text, limit);
        open.pop_back();
    };

    const pugi::xml_node root = doc->root();
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            open.push_back({n, order++, {}});
            if (*n.value())
                join(open.back().text, summaryOf(n.value(), limit), limit);
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
        } else if (isText(n) && !open.empty()) {
            join(open.back().text, summaryOf(n.value(), limit), limit);
        }
        // Leave every element that ends here, then go on to the next sibling.
        if (n.type() == pugi::node_element)
            close();
        while (!n.next_sibling()) {
            n = n.parent();
            if (!n || n == root)
                break;
            close();
        }
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
    if (!found)
        return std::nullopt;
    return trimmedText(found);
}

} // namespace soap

using namespace soap;

namespace {
pugi::xml_node rootOf(const ReplyDocument& doc) { return doc ? doc->root() : pugi::xml_node(); }
} // namespace

namespace {
// Messages of the general entry point (kept out of the coroutines: g++ 12 mishandles
// some string literals inside coroutine bodies).
QString invalidReplyText() { return QStringLiteral("O serviço não devolveu uma resposta válida."); }
QString statusText(int status) { return QStringLiteral("Não foi possível contactar o serviço (%1).").arg(status); }
QString badCredentialsText() { return QStringLiteral("Utilizador ou senha inválidos."); }
QString badSessionText() { return QStringLiteral("O login não devolveu uma sessão válida da entidade."); }
// Error texts that do not fail a call: "0" and the session identifier sent.
QStringList harmlessErrors(const QString& session) { return {QStringLiteral("0"), session}; }
} // namespace

CustomerSoap::CustomerSoap(std::shared_ptr<HttpClient> client)
    : m_client(client ? std::move(client) : HttpClient::contextClient())
{
}

QUrl CustomerSoap::endpoint() { return ApiEndpoint::current(); }

QCoro::Task<ReplyDocument> CustomerSoap::call(QString action, Params params, QString session)
{
    const QUrl url = endpoint();
    const QString text = envelope(Entry::Mob, session, action, params, Clock::nowMicros());
    std::shared_ptr<HttpClient> client = m_client;
    const HttpReply reply = co_await client->post(url, soap::envelopeHeaders(soapAction(Entry::Mob)), text.toUtf8());
    // The checks walk the whole document: with a large reply they run beside its parse.
    std::function<void(const ReplyDocument&)> check = [&reply, &session](const ReplyDocument& doc) {
        checkReply(reply, session, doc);
    };
    try {
        co_return co_await parseReplyAside(reply, invalidReplyText(), std::move(check));
    } catch (const FormatError& e) {
        throw GeneralError(e.message()); // every failure of the general entry point is a general error
    }
}

ReplyDocument CustomerSoap::checkReply(const HttpReply& reply, const QString& session, ReplyDocument parsed)
{
    ReplyDocument doc = std::move(parsed);
    try {
        if (!doc)
            doc = parseReply(reply, invalidReplyText());
    } catch (const FormatError& e) {
        throw GeneralError(e.message()); // every failure of the general entry point is a general error
    }
    if (!isEnvelope(doc, ProgramConfig::get().envelopeNamespace))
        throw GeneralError(invalidReplyText());
    const QString fault = value(doc, QStringLiteral("faultstring"));
    if (!fault.isEmpty())
        throw GeneralError(fault);
    if (reply.status != 200)
        throw GeneralError(statusText(reply.status));
    if (const auto e = firstTextExcept(doc, QStringLiteral("Error"), harmlessErrors(session)))
        throw GeneralError(*e == QLatin1String("1") ? badCredentialsText() : *e);
    return doc;
}

QCoro::Task<Session> CustomerSoap::login(QString loginName, QString password)
{
    Params params;
    params.append(QStringLiteral("Services"), QStringLiteral("norvela.partners"));
    params.append(QStringLiteral("Email"), loginName);
    params.append(QStringLiteral("Password"), password);
    params.append(QStringLiteral("CelularId"), QStringLiteral("Mobile"));
    const ReplyDocument doc = co_await call(QStringLiteral("Entity.User.Login"), params);
    Session s;
    std::function<void()> read = [&s, &doc, &loginName] { s = sessionOf(doc, loginName); };
    co_await readAside(doc, std::move(read));
    co_return s;
}

Session CustomerSoap::sessionOf(const ReplyDocument& doc, const QString& loginName)
{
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
    return s;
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

namespace {
// A name as written (prefix included) at one position of a record, and its length.
struct Seen {
    const char* raw;
    size_t length;
    quint32 index;
};

// True when `raw`, an element name whose own first text is `text`, is the name seen.
// In "<Name>text" the parser ends the name where the ">" stood, so the text starts
// just after it: then the name's length is known and every byte compared lies between
// the name and its text. Other shapes (attributes, no text) compare as strings.
bool sameName(const Seen& seen, const char* raw, const char* text)
{
    if (reinterpret_cast<quintptr>(text) - reinterpret_cast<quintptr>(raw) != seen.length + 1)
        return std::strcmp(seen.raw, raw) == 0;
    return raw[seen.length] == '\0' && std::memcmp(raw, seen.raw, seen.length) == 0;
}

// True when the local name of `raw` is `name`.
bool localNameIs(const char* raw, std::string_view name)
{
    size_t i = 0;
    while (i < name.size() && raw[i] == name[i])
        ++i;
    if (i == name.size() && raw[i] == 0)
        return localName(raw).size() == name.size(); // no prefix was cut
    return localName(raw) == name;
}
} // namespace

Rows CustomerSoap::rows(const ReplyDocument& doc, const QString& key)
{
    pugi::xml_node root = rootOf(doc);
    if (!root)
        return {};
    const QByteArray keyUtf8 = key.toUtf8();
    const std::string_view k(keyUtf8.constData(), static_cast<size_t>(keyUtf8.size()));

    // One walk in document order fills one store for all the records. Element names
    // repeat on every record, and records usually list their fields in the same order,
    // so the name last seen at the same position of a record is tried before the
    // builder's name index.
    RowStoreBuilder builder;
    const quint32 keyName = builder.name(k);
    std::vector<Seen> seen; // by position in a record
    // A document that parseReply made holds its texts in place, with room to read on.
    const bool padded = std::get_deleter<ReplyText>(doc) != nullptr;
    std::string scratch;

    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() != pugi::node_element || !localNameIs(node.name(), k) || hasChildElement(node)) {
            node = nextInOrder(node, root);
            continue;
        }
        builder.beginRow();
        scratch.clear();
        appendInnerText(node, scratch);
        builder.setText(keyName, scratch);
        size_t position = 0;
        bool nested = false; // a sibling with children, below which records may stand
        pugi::xml_node last = node;
        pugi::xml_node s = node.next_sibling();
        for (;; last = s, s = s.next_sibling()) {
            const char* raw = s.name();
            if (!*raw) { // text or the end: of the nodes kept here, only elements have names
                if (s.type() == pugi::node_null)
                    break;
                continue;
            }
            const char* text = s.value();
            quint32 index;
            if (position < seen.size() && sameName(seen[position], raw, text)) {
                index = seen[position].index;
            } else {
                index = builder.name(localName(raw));
                const Seen now{raw, std::strlen(raw), index};
                if (position < seen.size())
                    seen[position] = now;
                else
                    seen.push_back(now);
            }
            if (index == keyName)
                break; // the next record, or an element of the key's name that starts none
            const pugi::xml_node child = s.first_child();
            if (!child) { // the usual field: its text, if any, is its own value
                ++position;
                if (padded)
                    builder.setPaddedText(index, text);
                else
                    builder.setText(index, text);
                continue;
            }
            if (hasChildElement(s)) {
                nested = true;
                continue;
            }
            ++position;
            scratch.clear();
            appendInnerText(s, scratch);
            builder.setText(index, scratch);
        }
        // Go on at the element that ended the record, or after the last sibling, unless
        // a sibling has children to look into.
        if (nested)
            node = nextInOrder(node, root);
        else if (s)
            node = s;
        else
            node = nextInOrder(last, root, false);
    }
    return builder.finish();
}
