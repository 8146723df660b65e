// Reading replies: which bytes are a reply at all (charsets, well-formed XML), rows that
// share one store, and hostile replies that must cost in proportion to their size.
#include "base/clock.h"
#include "base/errors.h"
#include "base/program_config.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "support/run_task.h"
#include "support/scripted_http_client.h"

#include <QtTest>

namespace {
// The customer client's wording for an unreadable reply. The partner backend words the same
// failure in English, so partnerOutcome is compared with another text.
const QString invalidReply = QStringLiteral("O serviço não devolveu uma resposta válida.");

// Hands a hand-built reply with status 200 straight to the parser, for the row tests that need a
// document and no service call around it.
ReplyDocument parse(const QByteArray& xml, const QByteArray& contentType = "text/xml; charset=utf-8")
{
    HttpReply r;
    r.status = 200;
    r.body = xml;
    r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return soap::parseReply(r, QStringLiteral("invalid"));
}

// The outcome of a Mob call answered with `body`: the failure's message, or "ok".
QString callOutcome(const QByteArray& body, const QByteArray& contentType = "text/xml; charset=utf-8",
                    ReplyDocument* doc = nullptr)
{
    // A client of its own for each call, so outcomes never depend on the order in which bodies are
    // tried.
    auto http = std::make_shared<ScriptedHttpClient>();
    http->answers.append(ScriptedHttpClient::ok(body, 200, contentType));
    CustomerSoap client(http);
    try {
        // Only a call that succeeds fills doc; after a failure the caller's document is left as it
        // was.
        const ReplyDocument d = test_support::run(client.call(QStringLiteral("A"), {}));
        if (doc)
            *doc = d;
        return QStringLiteral("ok");
    } catch (const GeneralError& e) {
        // Refused bodies and errors reported by the service both arrive here, and the message is
        // what tells them apart.
        return e.message();
    }
}
// The outcome of a partner operation answered with `body`: the failure's message, or "ok".
QString partnerOutcome(const QByteArray& body)
{
    auto http = std::make_shared<ScriptedHttpClient>();
    http->answers.append(ScriptedHttpClient::ok(body, 200, "text/xml; charset=utf-8"));
    // Takes the same body through the partner entry point, so that a test can show both clients
    // refusing the same documents.
    PartnerBackend backend(Session{{"Sessao", "s-1"}, {"Lingua", "PT"}}, http);
    try {
        test_support::run(backend.call(QStringLiteral("Requests")));
        return QStringLiteral("ok");
    } catch (const FormatError& e) {
        return e.message();
    }
}
} // namespace

// Most tests push a body through callOutcome and judge the returned text: "ok", the invalid-reply
// message, or the text of the service's own Error element. Accepted bodies are then read back
// through CustomerSoap::value, which shows that the content survived and not only that nothing
// failed. The row tests at the end use parse directly.
class TestReplyReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Made once for the whole class; the tests themselves change none of these settings.
        ProgramConfig::setForTests(ProgramConfig::defaults());
        ApiEndpoint::resetForTests();
        Clock::setNowMicrosForTests(1700000000123456);
    }
    // An empty optional takes the fixed time away again.
    void cleanupTestCase() { Clock::setNowMicrosForTests(std::nullopt); }

    // Every reply that is not a well-formed XML document is an invalid reply; the
    // lenient parser's gaps are closed without refusing what XML allows.
    void wellFormedness_data()
    {
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("name"); // the Name read from an accepted reply; null: refused
        // A default-constructed QString is null, which marks a refused row. The accepted rows give
        // string literals, which are never null, so the two kinds cannot be confused.
        const QString refused;
        QTest::newRow("unescaped &") << QByteArray("<Name>a & b</Name>") << refused;
        QTest::newRow("& before a letter") << QByteArray("<Name>a&b</Name>") << refused;
        // HTML defines this name, but XML without a document type knows only lt, gt, amp, quot and
        // apos.
        QTest::newRow("undefined entity") << QByteArray("<Name>&nbsp;</Name>") << refused;
        QTest::newRow("reference without ;") << QByteArray("<Name>&amp</Name>") << refused;
        // Writing a forbidden character as a reference does not make it allowed: XML 1.0 excludes
        // U+0001 in either form.
        QTest::newRow("&#1;") << QByteArray("<Name>&#1;</Name>") << refused;
        QTest::newRow("a&#0;b") << QByteArray("<Name>a&#0;b</Name>") << refused;
        QTest::newRow("&#x;") << QByteArray("<Name>&#x;</Name>") << refused;
        QTest::newRow("surrogate reference") << QByteArray("<Name>&#xD800;</Name>") << refused;
        // One past the last Unicode code point, so this pins the upper limit exactly.
        QTest::newRow("beyond U+10FFFF") << QByteArray("<Name>&#x110000;</Name>") << refused;
        QTest::newRow("&#xFFFE;") << QByteArray("<Name>&#xFFFE;</Name>") << refused;
        QTest::newRow("raw U+0001") << QByteArray("<Name>a\x01</Name>") << refused;
        // The three bytes are correct UTF-8 for U+FFFF, so the refusal comes from XML's character
        // range and not from the decoding.
        QTest::newRow("raw U+FFFF") << QByteArray("<Name>\xEF\xBF\xBF</Name>") << refused;
        QTest::newRow("< in attribute") << QByteArray("<Name a=\"x<y\">v</Name>") << refused;
        // A > is allowed inside an attribute value. A check that took it for the end of the tag
        // would miss the < in the second attribute.
        QTest::newRow("< in the second attribute after a >") << QByteArray("<Name a=\"x>y\" b='<'>v</Name>") << refused;
        // The double quote stands inside single quotes and opens nothing. Counting it as an
        // opening quote would put the check out of step for the attribute that follows.
        QTest::newRow("< after a quote of the other kind") << QByteArray("<Name a='\"' b=\"<\">v</Name>") << refused;
        QTest::newRow("& in attribute") << QByteArray("<Name a=\"x&y\">v</Name>") << refused;
        QTest::newRow("undefined entity in attribute") << QByteArray("<Name a=\"&eacute;\">v</Name>") << refused;

        QTest::newRow("the five entities") << QByteArray("<Name>&lt;&amp;&gt;&quot;&apos;</Name>") << "<&>\"'";
        // Decimal 233 and hexadecimal E9 are both é, and 20AC is the euro sign. The x after the
        // tab keeps it away from the end of the text, where it could be trimmed.
        QTest::newRow("character references") << QByteArray("<Name>&#233;&#xE9;&#x20AC;&#9;x</Name>")
                                              << "éé€\tx";
        QTest::newRow("escaped < in attribute") << QByteArray("<Name a=\"x&lt;y\">v</Name>") << "v";
        // Nothing is expanded inside CDATA, so even the reference to character zero is kept as
        // four ordinary characters.
        QTest::newRow("& in CDATA") << QByteArray("<Name><![CDATA[a & b &#0;]]></Name>") << "a & b &#0;";
        QTest::newRow("& in a comment") << QByteArray("<!-- a & b --><Name>v</Name>") << "v";
        // The apostrophe leaves the quotes in the text unbalanced. The element with an attribute
        // after it shows that quotes in text have no effect on how later tags are read.
        QTest::newRow("quotes and > in text") << QByteArray("<Name>it's \"a > b\" '</Name><x a=\"1\"/>")
                                              << "it's \"a > b\" '";
        // Comments may hold what looks like a broken attribute; only the real tag behind it is
        // checked.
        QTest::newRow("quotes and < in a comment") << QByteArray("<!-- a=\"<\" --><Name a='&gt;'>v</Name>") << "v";
        QTest::newRow("quotes and < in CDATA") << QByteArray("<Name><![CDATA[\"<\"]]></Name>") << "\"<\"";
        // U+0085 is a permitted character, so the reply is accepted. It also counts as white
        // space, which is why the value read is v alone.
        QTest::newRow("C1 control") << QByteArray("<Name>\xC2\x85v</Name>") << "v";
    }
    void wellFormedness()
    {
        QFETCH(QByteArray, inner);
        QFETCH(QString, name);
        ReplyDocument doc;
        const QString outcome = callOutcome(soapReply(inner), "text/xml; charset=utf-8", &doc);
        // For a refused body only the message is compared, as there is no document to read from.
        if (name.isNull()) {
            QCOMPARE(outcome, invalidReply);
        } else {
            QCOMPARE(outcome, QStringLiteral("ok"));
            QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), name);
        }
    }

    // The text is checked sixteen bytes at a time: each kind of character, allowed or
    // not, at every place in a block and across the end of one.
    void textCheckedInEveryLane_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<QString>("read"); // null: refused
        const QString refused;
        QTest::newRow("é") << QByteArray("\xC3\xA9") << QStringLiteral("é");
        QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x9A\x9A") << QStringLiteral("🚚");
        QTest::newRow("tab") << QByteArray("\t") << QStringLiteral("\t");
        // DEL looks like a control character, but XML 1.0 permits it, unlike those below U+0020
        // other than tab, line feed and carriage return.
        QTest::newRow("DEL") << QByteArray("\x7F") << QStringLiteral("\x7F");
        QTest::newRow("&amp;") << QByteArray("&amp;") << QStringLiteral("&");
        QTest::newRow("quote") << QByteArray("'") << QStringLiteral("'");
        // The z that follows the piece is not a continuation byte, so the two-byte character stays
        // incomplete.
        QTest::newRow("cut character") << QByteArray("\xC3") << refused;
        QTest::newRow("stray continuation") << QByteArray("\xA9") << refused;
        QTest::newRow("U+0001") << QByteArray("\x01") << refused;
        // The length is given because the constructor would otherwise stop at the NUL and the
        // piece would be empty.
        QTest::newRow("NUL") << QByteArray("\0", 1) << refused;
        QTest::newRow("U+FFFE") << QByteArray("\xEF\xBF\xBE") << refused;
        // These bytes would decode to U+D800, a surrogate, which UTF-8 does not allow to be
        // encoded.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << refused;
        // A two-byte spelling of the slash, which fits in one byte; UTF-8 accepts only the
        // shortest form.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << refused;
        QTest::newRow("undefined entity") << QByteArray("&bogus;") << refused;
    }
    void textCheckedInEveryLane()
    {
        QFETCH(QByteArray, piece);
        QFETCH(QString, read);
        // Forty starting places in a row are more than two blocks of sixteen, so whatever the
        // envelope's length, the piece begins at each place in a block and its longer forms also
        // cross a block's end.
        for (int before = 0; before < 40; ++before) {
            const QByteArray lead = "x" + QByteArray(before, 'a'); // not white space: nothing is trimmed
            ReplyDocument doc;
            const QString outcome =
                callOutcome(soapReply("<Name>" + lead + piece + "z</Name>"), "text/xml; charset=utf-8", &doc);
            if (read.isNull()) {
                // The number of filler bytes goes into the failure text; without it the row name
                // would not say which position failed.
                QVERIFY2(outcome == invalidReply, qPrintable(QString::number(before)));
            } else {
                QVERIFY2(outcome == QStringLiteral("ok"), qPrintable(QString::number(before)));
                // The neighbours are compared along with the piece, so a character lost or doubled
                // at a block's end is noticed.
                QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), QString::fromLatin1(lead) + read + u'z');
            }
        }
    }

    // What stands around the one root element.
    void documentLevel_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        const QByteArray reply = soapReply("<Name>v</Name>");
        QTest::newRow("two root elements") << reply + "<Other/>" << false;
        QTest::newRow("text after the root") << reply + "junk" << false;
        QTest::newRow("text before the root") << "junk" + reply << false;
        // The reference itself is correct, but it is character data, and that may stand only
        // inside the root element. The CDATA row fails for the same reason.
        QTest::newRow("reference after the root") << reply + "&amp;" << false;
        QTest::newRow("CDATA after the root") << reply + "<![CDATA[x]]>" << false;
        QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>") << false;
        // White space, comments and processing instructions are the only things XML allows after
        // the root.
        QTest::newRow("white space after the root") << reply + "\r\n \t" << true;
        QTest::newRow("comment and instruction after the root") << reply + "<!-- x --><?pi y?>" << true;
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + reply << true;
    }
    void documentLevel()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QCOMPARE(callOutcome(body), accepted ? QStringLiteral("ok") : invalidReply);
    }

    // Only a SOAP 1.1 envelope with a body is a reply of the service: a proxy's page or any
    // other document, well-formed or not, is an invalid reply at both entry points.
    void notAnEnvelope_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        // The namespace is what identifies the envelope; the accepted rows below spell the prefix
        // in different ways or leave it out.
        const QByteArray e = "http://schemas.xmlsoap.org/soap/envelope/";
        // Content that would pass in a proper envelope, so that the refused rows fail because of
        // what surrounds it.
        const QByteArray inside = "<Name>v</Name><Error>0</Error>";
        QTest::newRow("a proxy's page") << QByteArray("<html><body>Maintenance</body></html>") << false;
        // The filler alone reaches the size at which parsing moves to a worker thread, so the
        // refusal is checked on that path as well.
        QTest::newRow("a proxy's page, large")
            << "<html><body>" + QByteArray(soap::parseAsideFrom, 'm') + "</body></html>" << false;
        QTest::newRow("other XML") << "<?xml version=\"1.0\"?><Response>" + inside + "</Response>" << false;
        QTest::newRow("SOAP 1.2 envelope")
            << "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>" + inside
                   + "</s:Body></s:Envelope>"
            << false;
        QTest::newRow("no Body") << "<s:Envelope xmlns:s=\"" + e + "\"><s:Header/>" + inside + "</s:Envelope>" << false;
        // The envelope declares only the prefix s, so a Body without a prefix is in no namespace
        // at all.
        QTest::newRow("Body outside the namespace")
            << "<s:Envelope xmlns:s=\"" + e + "\"><Body>" + inside + "</Body></s:Envelope>" << false;
        QTest::newRow("undeclared prefix") << "<s:Envelope><s:Body>" + inside + "</s:Body></s:Envelope>" << false;
        QTest::newRow("default namespace")
            << "<Envelope xmlns=\"" + e + "\"><Body>" + inside + "</Body></Envelope>" << true;
        QTest::newRow("another prefix, a Header first")
            << "<e:Envelope xmlns:e=\"" + e + "\"><e:Header/><e:Body>" + inside + "</e:Body></e:Envelope>" << true;
        // Two different spellings lead to the same namespace, once by default and once through b,
        // so a comparison of prefixes would wrongly refuse this body.
        QTest::newRow("prefix declared on the Body")
            << "<Envelope xmlns=\"" + e + "\"><b:Body xmlns:b=\"" + e + "\">" + inside + "</b:Body></Envelope>"
            << true;
    }
    void notAnEnvelope()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QCOMPARE(callOutcome(body), accepted ? QStringLiteral("ok") : invalidReply);
        QCOMPARE(partnerOutcome(body),
                 accepted ? QStringLiteral("ok") : QStringLiteral("The service did not return a valid reply."));
    }

    // The charset the Content-Type names decides how the bytes read; bytes invalid in
    // that charset refuse the reply; a name nobody knows reads as ISO-8859-1.
    void charsets_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name"); // null: refused
        const QString refused;
        // In windows-1252 the byte 80 is the euro sign and E7 is ç.
        QTest::newRow("windows-1252 euro") << QByteArray("windows-1252") << QByteArray("\x80 \xe7") << "€ ç";
        QTest::newRow("cp1252 euro") << QByteArray("CP1252") << QByteArray("\x80") << "€";
        // This byte has no character assigned in windows-1252, so the reply is refused and not
        // patched with a replacement character.
        QTest::newRow("windows-1252 undefined 0x81") << QByteArray("windows-1252") << QByteArray("\x81") << refused;
        // Tells this charset from ISO-8859-1, where A4 is the general currency sign.
        QTest::newRow("iso-8859-15 euro") << QByteArray("ISO-8859-15") << QByteArray("\xA4") << "€";
        QTest::newRow("us-ascii plain") << QByteArray("us-ascii") << QByteArray("abc") << "abc";
        QTest::newRow("us-ascii above 0x7F") << QByteArray("us-ascii") << QByteArray("\xe7") << refused;
        // Here the byte 80 must stay the control character U+0080. Reading Latin-1 as
        // windows-1252, as browsers do, would give a euro sign and fail.
        QTest::newRow("iso-8859-1") << QByteArray("iso-8859-1") << QByteArray("\xe7\x80") << QString::fromUtf8("ç\u0080");
        QTest::newRow("latin1") << QByteArray("latin1") << QByteArray("\xe7") << "ç";
        QTest::newRow("quoted utf-8") << QByteArray("\"UTF-8\"") << QByteArray("\xc3\xa7") << "ç";
        QTest::newRow("utf-8 invalid") << QByteArray("utf-8") << QByteArray("\xe7") << refused;
        // The expected letter is the Cyrillic а and not the Latin one, although they look alike.
        // The same goes for the windows-1251 row.
        QTest::newRow("koi8-r") << QByteArray("koi8-r") << QByteArray("\xc1") << "а";
        QTest::newRow("iso-8859-2") << QByteArray("ISO-8859-2") << QByteArray("\xb1\xe6") << "ąć";
        QTest::newRow("windows-1251") << QByteArray("windows-1251") << QByteArray("\xe0\x88") << "а€";
        QTest::newRow("shift_jis") << QByteArray("Shift_JIS") << QByteArray("\x82\xa0") << "あ";
        // The next byte is the < of the closing tag, which is no valid second byte in Shift_JIS.
        // The pair must be refused; swallowing the < would damage the markup.
        QTest::newRow("shift_jis lead byte without its trail") << QByteArray("Shift_JIS") << QByteArray("\x82") << refused;
        QTest::newRow("unknown name") << QByteArray("x-klingon") << QByteArray("\xe7") << "ç";
        // Some converters take the suffix as an order to drop what they cannot convert. Here the
        // whole name counts as unknown, so the byte reads as ç; plain us-ascii would have refused
        // it.
        QTest::newRow("converter option is no name") << QByteArray("us-ascii//IGNORE") << QByteArray("\xe7") << "ç";
        // Some converters accept this word for the charset of the running system, which would make
        // the result depend on the machine.
        QTest::newRow("the machine's own charset is no name") << QByteArray("locale") << QByteArray("\xe7") << "ç";
    }
    void charsets()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        ReplyDocument doc;
        const QString outcome =
            callOutcome(soapReply("<Name>" + text + "</Name>"), "text/xml; charset=" + charset, &doc);
        if (name.isNull()) {
            QCOMPARE(outcome, invalidReply);
        } else {
            QCOMPARE(outcome, QStringLiteral("ok"));
            QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), name);
        }
    }

    // UTF-16 and UTF-32 in either byte order, with or without a byte-order mark: without
    // one, the "<" that starts the document tells the order (not the machine's own).
    void unicodeByteOrders_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<bool>("mark");
        // Gives eight rows: two unit sizes, two byte orders, with and without a mark. The charset
        // name in them never states the order, so the reader has to find it in the bytes.
        for (const int unit : {2, 4})
            for (const bool big : {false, true})
                for (const bool mark : {true, false}) {
                    const QByteArray name = unit == 2 ? "utf-16" : "utf-32";
                    QTest::addRow("%s %s %s", name.constData(), big ? "BE" : "LE", mark ? "with mark" : "without mark")
                        << name << unit << big << mark;
                }
        // In this row and the next the name itself fixes the byte order, and no mark is needed.
        QTest::newRow("utf-16le named, no mark") << QByteArray("utf-16le") << 2 << false << false;
        QTest::newRow("utf-16be named, no mark") << QByteArray("utf-16be") << 2 << true << false;
    }
    void unicodeByteOrders()
    {
        QFETCH(QByteArray, charset);
        QFETCH(int, unit);
        QFETCH(bool, bigEndian);
        QFETCH(bool, mark);
        // Renames the encoding wherever the text mentions it, so that the body does not contradict
        // its Content-Type.
        const QString xml = QString::fromUtf8(soapReply("<Name>ação € 😀</Name>"))
                                .replace(QStringLiteral("utf-8"), QString::fromLatin1(charset));
        QByteArray body;
        // Writes one code unit byte by byte in the chosen order. With two-byte units, the < (3C)
        // becomes 00 3C in big-endian order and 3C 00 in little-endian order, whatever the order
        // of the machine running the test.
        const auto put = [&](char32_t c) {
            for (int i = 0; i < unit; ++i) {
                const int shift = 8 * (bigEndian ? unit - 1 - i : i);
                body += char((c >> shift) & 0xFF);
            }
        };
        // The mark goes through the same function as the text, so it always has the byte order
        // that it announces.
        if (mark)
            put(0xFEFF);
        for (const char32_t c : xml.toUcs4()) {
            // UTF-16 needs two units for characters above U+FFFF: the emoji U+1F600 becomes D83D
            // and DE00. In UTF-32 it is a single unit.
            if (unit == 2 && c > 0xFFFF) {
                put(QChar::highSurrogate(c));
                put(QChar::lowSurrogate(c));
            } else {
                put(c);
            }
        }
        ReplyDocument doc;
        QCOMPARE(callOutcome(body, "text/xml; charset=" + charset, &doc), QStringLiteral("ok"));
        QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), QStringLiteral("ação € 😀"));
    }

    // A large body is parsed on a worker thread: the same document, the same refusals.
    void largeBodyParsedAside()
    {
        // The filler alone has the threshold size, so together with the envelope the body is
        // certain to be over it.
        const QByteArray filler(soap::parseAsideFrom, 'x');
        ReplyDocument doc;
        QCOMPARE(callOutcome(soapReply("<Name>big</Name><Pad>" + filler + "</Pad>"), "text/xml; charset=utf-8", &doc),
                 QStringLiteral("ok"));
        QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), QStringLiteral("big"));
        // The filler is plain ASCII, one character for each byte, so equal sizes mean that nothing
        // was cut off.
        QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Pad")).size(), filler.size());
        // The forbidden character comes after all the filler, so a check that stopped early would
        // let this body through.
        QCOMPARE(callOutcome(soapReply("<Name>big</Name><Pad>" + filler + "\x01</Pad>")), invalidReply);
        // An error reported by the service also has to come through from the worker path, not only
        // refusals by the parser.
        QCOMPARE(callOutcome(soapReply("<Error>7</Error><Pad>" + filler + "</Pad>")), QStringLiteral("7"));
    }

    // Error elements nested deep, each inner text "0": nothing fails, and the scan is
    // one pass (a quadratic scan takes minutes here).
    void nestedErrors_data()
    {
        QTest::addColumn<QByteArray>("open");   // repeated, then "0", then the closes
        QTest::addColumn<QByteArray>("after");  // after the nest
        QTest::addColumn<QString>("outcome");
        QTest::newRow("all 0") << QByteArray("<Error>") << QByteArray() << "ok";
        QTest::newRow("all 0, blanks") << QByteArray("<Error>\n ") << QByteArray() << "ok";
        QTest::newRow("all 0, then a message") << QByteArray("<Error>") << QByteArray("<Error> Conta bloqueada </Error>")
                                               << "Conta bloqueada";
        // The code 1 is replaced by a fixed sentence, while other texts are passed on as they are,
        // only trimmed.
        QTest::newRow("all 0, then 1") << QByteArray("<Error>") << QByteArray("<Error>1</Error>")
                                       << "Utilizador ou senha inválidos.";
        // An empty outcome stands for a text too long to write in the table; the test builds it
        // itself.
        QTest::newRow("0 at every level") << QByteArray("<Error>0") << QByteArray() << "";
    }
    void nestedErrors()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, after);
        QFETCH(QString, outcome);
        // Deep enough that reading with one nested function call for each level would also risk
        // the stack.
        const int depth = 50000;
        QByteArray inner = open.repeated(depth) + "0" + QByteArray("</Error>").repeated(depth) + after;
        const QString got = callOutcome(soapReply(inner));
        // One zero for each of the 50,000 levels plus the innermost one makes 50,001 characters.
        // That text is not "0", so it is reported as an error.
        if (outcome.isEmpty()) // the outer element's text is every "0" joined
            QCOMPARE(got, QString(depth + 1, QLatin1Char('0')));
        else
            QCOMPARE(got, outcome);
    }

    // The first meaningful Error in document order is an outer one, though its text is
    // known only after its children.
    void errorOrder_data()
    {
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("outcome");
        // An element's text includes that of its children, so the outer Error reads ab and is
        // reported before the inner b.
        QTest::newRow("outer before inner") << QByteArray("<Error>a<Error>b</Error></Error>") << "ab";
        // Each element holds a plain 0, but the outer text is 00. It is compared as text and not
        // as a number, so it counts as a failure.
        QTest::newRow("outer 0 0 is not 0") << QByteArray("<Error>0<Error>0</Error></Error>") << "00";
        // Blanks are removed only at the ends; the one between the zeros stays and makes the text
        // differ from 0.
        QTest::newRow("blank between") << QByteArray("<Error>0 <Error>0</Error></Error>") << "0 0";
        // Trimming covers Unicode spaces, here a no-break space and an em space. The literal is
        // split because the 0 after \xA0 would otherwise be read as another digit of the escape.
        QTest::newRow("no-break space around 0") << QByteArray("<Error>\xC2\xA0" "0\xE2\x80\x83</Error>") << "ok";
        QTest::newRow("session echoed") << QByteArray("<Error>" + soap::zeroSession.toUtf8() + "</Error>") << "ok";
        // The text is joined across the child element before it is judged.
        QTest::newRow("session in parts") << QByteArray("<Error>00000000-0000-<b>0000-0000-000000000000</b></Error>")
                                          << "ok";
        // An empty Error decides nothing, and the search goes on into other elements.
        QTest::newRow("later text wins over empty") << QByteArray("<Error/><x><Error>late</Error></x>") << "late";
    }
    void errorOrder()
    {
        QFETCH(QByteArray, inner);
        QFETCH(QString, outcome);
        QCOMPARE(callOutcome(soapReply(inner)), outcome);
    }

    // One record with 40,000 distinct element names: every name kept, in order.
    void manyDistinctNames()
    {
        // Enough names that a search through all earlier ones for each new field would take
        // hundreds of millions of comparisons.
        const int names = 40000;
        QByteArray inner = "<Agenda>1</Agenda>";
        for (int i = 0; i < names; ++i)
            inner += "<F" + QByteArray::number(i) + ">v" + QByteArray::number(i) + "</F" + QByteArray::number(i) + ">";
        // F7 comes a second time within the first record, and F39999 again in the second, so the
        // checks can tell a repeat within a row from the same name in another row.
        inner += "<F7>again</F7><Agenda>2</Agenda><F39999>last</F39999>";
        const Rows rows = CustomerSoap::rows(parse(soapReply(inner)), QStringLiteral("Agenda"));
        QCOMPARE(rows.size(), 2);
        // Agenda plus the 40,000 fields. The repeated F7 adds no entry; its later value replaces
        // v7 in place.
        QCOMPARE(rows[0].size(), names + 1);
        QCOMPARE(rows[0].keyAt(1), QStringLiteral("F0"));
        // Agenda is at index 0 and F0 at 1, so the last field is at index 40,000.
        QCOMPARE(rows[0].keyAt(names), QStringLiteral("F39999"));
        QCOMPARE(rows[0].value(QStringLiteral("F7")), QStringLiteral("again"));
        QCOMPARE(rows[0].value(QStringLiteral("F39999")), QStringLiteral("v39999"));
        QCOMPARE(rows[1], (Row{{"Agenda", "2"}, {"F39999", "last"}}));
    }

    // Rows from a reply read like ordered maps, outlive the document, and take keys of
    // their own.
    void rowsFromOneStore()
    {
        ReplyDocument doc = parse(soapReply("<Empresa>A</Empresa><Valor> 1,50 </Valor><Nome>\xC2\xA0Zé \xE2\x80\x83</Nome>"
                                            "<Empresa>B</Empresa><Valor>2</Valor><Empresa>C</Empresa>"));
        const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Empresa"));
        // The document is let go before any row is read, so the rows must keep their text alive
        // themselves.
        doc.reset();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].keys(), QStringList({"Empresa", "Valor", "Nome"}));
        // The blanks around 1,50 and the Unicode spaces around Zé are gone, while the comma is
        // left alone: values stay text.
        QCOMPARE(rows[0].values(), QStringList({"A", "1,50", "Zé"}));
        // A missing key gives no value here, whereas value with a second argument returns that
        // argument.
        QCOMPARE(rows[0].get(QStringLiteral("Nada")), std::nullopt);
        QCOMPARE(rows[0].value(QStringLiteral("Nada"), QStringLiteral("-")), QStringLiteral("-"));
        QVERIFY(rows[1].contains(QStringLiteral("Valor")));
        QCOMPARE(rows[2], (Row{{"Empresa", "C"}}));

        // The result is a new row with the added key at the end; the row it came from shares a
        // store with its neighbours and must not change.
        const Row withSubtotal = rows[1].with(QStringLiteral("Subtotal"), QStringLiteral("3,50"));
        QCOMPARE(withSubtotal, (Row{{"Empresa", "B"}, {"Valor", "2"}, {"Subtotal", "3,50"}}));
        QCOMPARE(rows[1].size(), 2); // the original is unchanged
        Row changed = withSubtotal.with(QStringLiteral("Valor"), QStringLiteral("9"));
        // Setting a key that exists keeps its place, so Valor stays second although it was set
        // last.
        QCOMPARE(changed.keys(), QStringList({"Empresa", "Valor", "Subtotal"}));
        QCOMPARE(changed.value(QStringLiteral("Valor")), QStringLiteral("9"));
        // Takes out one key that came from the reply and one added later, so removal is checked
        // for both origins.
        changed.remove(QStringLiteral("Empresa"));
        changed.remove(QStringLiteral("Subtotal"));
        QCOMPARE(changed, (Row{{"Valor", "9"}}));
        // Checked after all the changes, to show that none of them reached the shared store.
        QCOMPARE(rows[1].value(QStringLiteral("Valor")), QStringLiteral("2"));
        QVERIFY(rows[0] != rows[1]);
    }
};

// Qt Test runs the private slots in the order they are declared and finds a test's rows by name:
// wellFormedness_data belongs to wellFormedness. Renaming only one of such a pair leaves the test
// without the data it fetches.
QTEST_GUILESS_MAIN(TestReplyReader)
#include "tst_reply_reader.moc"
