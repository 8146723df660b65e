/*
 * Drives the SOAP client against scripted HTTP answers and checks both directions: the exact
 * request text it sends, and how reply bytes turn into values, rows, a session or an exception.
 * Tests that call the client queue one answer per call first, run the call to its end, then look
 * at the result or at the recorded requests. Tests of the reader skip the client and feed XML
 * through parse(). The clock is pinned before every run because the request's ComId is taken from
 * it.
 */
#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "base/clock.h"
#include "base/errors.h"
#include "service/soap_client.h"
#include "support/run_task.h"
#include "support/scripted_http_client.h"
#include "support/test_fixture.h"

#include <QtTest>
#include <pugixml.hpp>

namespace {
// Wraps the bytes in a status 200 reply declared as UTF-8 and hands it to soap::parseReply, so
// value() and rows() can be tested on hand-written XML without a client or a queued answer.
ReplyDocument parse(const QByteArray& xml)
{
    HttpReply r;
    r.status = 200;
    r.body = xml;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    return soap::parseReply(r, QStringLiteral("invalid"));
}

// The login() rows cut exact pieces such as <Entity>42</Entity> out of this text. If a piece is
// changed here but not in login_data(), the replacement finds nothing and the row sends a good
// login by mistake.
const QString goodLogin = QStringLiteral(
    "<Session>0f8fad5b-d9cb-469f-a165-70867728950e</Session><Entity>42</Entity><Enterprise>NV</Enterprise>"
    "<user>jo</user><Server>srv1</Server><Name>Transportes Jo</Name><level>7</level><Country>PT</Country>"
    "<VatNumber>PT500</VatNumber><Langue>en-GB</Langue><Error>0</Error>");
} // namespace

class TestSoapClient : public QObject {
    Q_OBJECT

    std::optional<TestFixture> fx;

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        // mobEnvelopeIsExact() expects this very number in ComId. It is set before every run
        // because comIdIsWholeMicroseconds() moves the clock.
        Clock::setNowMicrosForTests(1700000000123456);
    }
    void cleanup() { fx.reset(); }

    void mobEnvelopeIsExact()
    {
        auto http = std::make_shared<ScriptedHttpClient>();
        http->answers.append(ScriptedHttpClient::ok(soapReply("<Error>0</Error>")));
        CustomerSoap client(http);
        Params p;
        // One value covers several escaping rules: < and & are replaced, the lone > stays, the >
        // that closes ]]> becomes &gt;, and U+0001 becomes &#x1;. The hex escape has to end the
        // literal, since a following hex digit would be read as part of it.
        p.append(QStringLiteral("Email"), QStringLiteral("a<b&c>d]]>e\x01"));
        // A null string must still produce an empty element rather than drop the parameter.
        p.append(QStringLiteral("Empty"), QString());
        test_support::run(client.call(QStringLiteral("Entity.User.Login"), p));

        QCOMPARE(http->requests.size(), 1);
        const auto& rq = http->requests.first();
        QCOMPARE(rq.url, QUrl(QStringLiteral("https://services.norvela.pt/service.asmx")));
        // Compared character by character, line breaks included. The parameters follow Action in
        // the order they were appended.
        const QString expected = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
            "<soap:Body><Mob xmlns=\"http://norvela.pt/services/\">\n"
            "<Session>00000000-0000-0000-0000-000000000000</Session><job><xml xmlns=\"\" ComId=\"fretora-1700000000123456\">\n"
            "<Action>Entity.User.Login</Action><Email>a&lt;b&amp;c>d]]&gt;e&#x1;</Email><Empty></Empty></xml></job>\n"
            "</Mob></soap:Body></soap:Envelope>");
        QCOMPARE(rq.text(), expected);
        // The count is checked as well as the contents, so a header added to the client has to be
        // added here too.
        QCOMPARE(rq.headers.size(), 2);
        QCOMPARE(rq.headers[0], qMakePair(QByteArray("SOAPAction"), QByteArray("http://norvela.pt/services/Mob")));
        QCOMPARE(rq.headers[1], qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "abc" << "abc";
        QTest::newRow("lt amp") << "<&" << "&lt;&amp;";
        QTest::newRow("gt alone") << "a>b" << "a>b";
        QTest::newRow("quotes") << "\"'" << "\"'";
        QTest::newRow("cdata end") << "]]>" << "]]&gt;";
        // The match must still be found when an extra bracket comes first: a scan that starts over
        // after the third bracket would miss the ]]> that ends the text.
        QTest::newRow("three brackets") << "]]]>" << "]]]&gt;";
        QTest::newRow("cdata end twice") << "]]>]]>" << "]]&gt;]]&gt;";
        QTest::newRow("one bracket") << "]>" << "]>";
        QTest::newRow("brackets apart") << "]x]>" << "]x]>";
        QTest::newRow("accents kept") << "ação" << "ação";
        // Joined from pieces because "\x1Fb" in one literal would take the b as a further hex
        // digit and give a single character, U+01FB.
        QTest::newRow("in a text") << QString(QStringLiteral("a") + QChar(0x1F) + QStringLiteral("b")) << "a&#x1F;b";
    }
    void escaping()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(soap::escape(in), out);
    }

    // Every character from U+0001 to U+00FF: the control ranges become hexadecimal
    // references, U+0085, tab, line feed, carriage return, U+00A0 and the rest pass.
    void escapingControlRanges()
    {
        // Both ends of a range are included. The gap between 0x84 and 0x86 leaves out U+0085, and
        // the gaps below 0x20 leave out tab, line feed and carriage return.
        const QList<std::pair<char16_t, char16_t>> referenced = {
            {0x01, 0x08}, {0x0B, 0x0C}, {0x0E, 0x1F}, {0x7F, 0x84}, {0x86, 0x9F}};
        for (char16_t c = 0x01; c <= 0xFF; ++c) {
            bool ref = false;
            for (const auto& [from, to] : referenced)
                ref = ref || (c >= from && c <= to);
            // Expects the character itself unless one of the cases below applies. The hex digits
            // are upper case without leading zeros, so 0x1F gives &#x1F; and 0x01 gives &#x1;.
            QString expected = QString(QChar(c));
            if (c == u'&')
                expected = QStringLiteral("&amp;");
            else if (c == u'<')
                expected = QStringLiteral("&lt;");
            else if (ref)
                expected = QStringLiteral("&#x%1;").arg(QString::number(c, 16).toUpper());
            QCOMPARE(soap::escape(QString(QChar(c))), expected);
        }
        // Names the kept characters outright, so a mistake in the range table above cannot hide a
        // change in how they are treated.
        for (const char16_t kept : {u'\t', u'\n', u'\r', char16_t(0x85), char16_t(0xA0)})
            QCOMPARE(soap::escape(QString(QChar(kept))), QString(QChar(kept)));
        QCOMPARE(soap::escape(QString(QChar(0x84))), QStringLiteral("&#x84;"));
    }

    // ComId: whole microseconds from the clock, distinct for calls started together.
    void comIdIsWholeMicroseconds()
    {
        using namespace std::chrono;
        auto http = std::make_shared<ScriptedHttpClient>();
        for (int i = 0; i < 3; ++i)
            http->answers.append(ScriptedHttpClient::ok(soapReply("<Error>0</Error>")));
        CustomerSoap client(http);
        // Drops the pinned time so that the first two calls are stamped from the running system
        // clock, which before and after enclose.
        Clock::setNowMicrosForTests(std::nullopt);
        const qint64 before = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        test_support::run(client.call(QStringLiteral("A"), {}));
        test_support::run(client.call(QStringLiteral("A"), {}));
        const qint64 after = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        // Pins a time given in milliseconds to check the conversion: 58.005 seconds must end in
        // 005000 microseconds.
        Clock::setNowForTests(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 5), Qt::UTC));
        test_support::run(client.call(QStringLiteral("A"), {}));
        Clock::setNowMicrosForTests(1700000000123456);

        static const QRegularExpression comId(QStringLiteral("ComId=\"fretora-([0-9]+)\""));
        QList<qint64> stamps;
        // If the pattern does not match, the captured text is empty and the stamp becomes 0, which
        // the checks below refuse.
        for (const auto& rq : http->requests)
            stamps.append(comId.match(rq.text()).captured(1).toLongLong());
        // The second call may start within the same microsecond as the first and must still get
        // its own number, so it may run one past the clock; hence after + 1.
        QVERIFY2(stamps[0] >= before && stamps[1] <= after + 1,
                 qPrintable(QStringLiteral("%1 %2 not within %3..%4").arg(stamps[0]).arg(stamps[1]).arg(before).arg(after)));
        QVERIFY(stamps[1] > stamps[0]);
        // The pinned date lies before the real time of the first two calls, so the stamp must
        // follow the clock backwards. A counter that merely keeps rising would fail here.
        QCOMPARE(stamps[2], QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 5), Qt::UTC).toMSecsSinceEpoch() * 1000);
    }

    void value_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // An element with child elements is passed over in favour of a leaf of the same name, even
        // though the outer one comes first in the document.
        QTest::newRow("nested leaf wins") << QByteArray("<r><Name>outer<Name>inner</Name></Name></r>") << "Name" << "inner";
        QTest::newRow("first of two leaves") << QByteArray("<r><Name>a</Name><x><Name>b</Name></x></r>") << "Name" << "a";
        // Names are compared without their namespace prefix, and blanks around the text are
        // trimmed.
        QTest::newRow("prefixed") << QByteArray("<r xmlns:p=\"u\"><p:Session> s1 </p:Session></r>") << "Session" << "s1";
        QTest::newRow("white space only") << QByteArray("<r><Name>   </Name></r>") << "Name" << "";
        QTest::newRow("absent") << QByteArray("<r><Other>1</Other></r>") << "Name" << "";
        // Neither N is a leaf, so the first one supplies all the text beneath it: "x" from its
        // child and "y" of its own give "xy". The second N is not consulted.
        QTest::newRow("no leaf: first element") << QByteArray("<r><N><a>x</a>y</N><N><b>z</b></N></r>") << "N" << "xy";
        QTest::newRow("cdata") << QByteArray("<r><N><![CDATA[a<b]]></N></r>") << "N" << "a<b";
    }
    void value()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(CustomerSoap::value(parse(xml), name), expected);
    }

    void rowsReadFlatRecords()
    {
        // A leaf named Agenda opens a record, and the leaf siblings after it become its entries
        // until the next Agenda. The element skip has a child and adds nothing. The prefixed Data
        // is stored as Data. The Agenda in deep opens a record at its own depth, while the last
        // one has a child and opens none.
        const auto doc = parse("<r><x><Agenda>1</Agenda><Data>x</Data><skip><a>1</a></skip><Agenda>2</Agenda>"
                               "<p:Data xmlns:p=\"u\"> y </p:Data><Data>z</Data><Extra>e</Extra></x>"
                               "<deep><d><Agenda>3</Agenda></d></deep><Agenda><nested>no</nested></Agenda></r>");
        const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Agenda"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (Row{{"Agenda", "1"}, {"Data", "x"}}));
        // A later sibling of the same name replaces the value; the entry keeps its first position.
        QCOMPARE(rows[1], (Row{{"Agenda", "2"}, {"Data", "z"}, {"Extra", "e"}}));
        QCOMPARE(rows[2], (Row{{"Agenda", "3"}}));
        QVERIFY(CustomerSoap::rows(doc, QStringLiteral("None")).isEmpty());
    }

    // Texts fill the reader's store chunk after chunk: texts that end a chunk, texts
    // longer than a whole chunk, and texts trimmed on the way all come back whole.
    void rowsKeepEveryTextAcrossChunks()
    {
        QByteArray xml = "<r>";
        QStringList expected;
        for (int i = 0; i < 4000; ++i) {
            // Up to 699 letters followed by the index: the lengths vary so that texts end at many
            // different places, and the number makes each text unique, so a mix-up between records
            // shows.
            const QByteArray text = QByteArray(i % 700, char('a' + i % 26)) + QByteArray::number(i);
            // Every third text is written with white space around it, while expected holds the
            // bare text, so trimming is tested together with storage.
            const QByteArray written = i % 3 == 0 ? " \n" + text + "\t " : text;
            // Four of the 4000 records, 999, 1999, 2999 and 3999, carry a text of 300 KiB; the
            // others have an empty Big.
            const QByteArray big = i % 1000 == 999 ? QByteArray(300 * 1024, 'B') : QByteArray();
            xml += "<Agenda>" + QByteArray::number(i) + "</Agenda><Data>" + written + "</Data><Big>" + big + "</Big>";
            // The bar separates the two texts, so characters that slip from the end of one into
            // the start of the other still cause a mismatch.
            expected << QString::fromLatin1(text) + QLatin1Char('|') + QString::fromLatin1(big);
        }
        const Rows rows = CustomerSoap::rows(parse(xml + "</r>"), QStringLiteral("Agenda"));
        // Must come before the loop, which uses the index of a row to read expected.
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].value("Data") + QLatin1Char('|') + rows[i].value("Big"), expected[i]);
    }

    // Names at the same place of consecutive records that differ only in their last
    // letter or in their length, or that carry an attribute, and texts of every length
    // around the reader's 16-byte blocks: every record reads back as written, from a
    // reply the reader parsed and from a document parsed elsewhere.
    void rowsReadEveryNameAndTextLength()
    {
        QByteArray xml = "<r>";
        QList<Row> expected;
        for (int i = 0; i < 150; ++i) {
            Row row{{"Agenda", QString::number(i)}};
            xml += "<Agenda>" + QByteArray::number(i) + "</Agenda>";
            for (int f = 1; f <= 20; ++f) {
                QByteArray name(f, 'n');
                // Dividing i by 2 gives records 0 and 1 the same letter and changes it for record
                // 2, so consecutive records both repeat and change names. For f = 1 the letters
                // are b, b, c.
                name[f - 1] = char('a' + (i / 2 + f) % 3);
                // The extra x lengthens the name by one. Names within a record still differ,
                // because another name of that length ends in a, b or c; set() therefore adds an
                // entry and replaces none.
                if ((i + f) % 7 == 0)
                    name += 'x';
                // Lengths run from 0 to 40 and so fall on both sides of 16 and 32. Record 2 with f
                // = 2, for example, gives 16 % 41 = 16 characters.
                const QByteArray text((i * 7 + f) % 41, char('A' + f));
                // The attribute is left out of expected, so the reader has to skip it and still
                // find the name and the text.
                const QByteArray attribute = (i + f) % 5 == 0 ? " k=\"v\"" : "";
                xml += "<" + name + attribute + ">" + text + "</" + name + ">";
                row.set(QString::fromLatin1(name), QString::fromLatin1(text));
            }
            expected << row;
        }
        xml += "</r>";
        QCOMPARE(CustomerSoap::rows(parse(xml), QStringLiteral("Agenda")), expected);
        auto elsewhere = std::make_shared<pugi::xml_document>();
        // With parse_embed_pcdata, pugixml may keep an element's text in the element node instead
        // of in a child text node. rows() has to give the same result for a document built with
        // these flags.
        QVERIFY(elsewhere->load_buffer(xml.constData(), size_t(xml.size()),
                                       pugi::parse_default | pugi::parse_embed_pcdata));
        QCOMPARE(CustomerSoap::rows(elsewhere, QStringLiteral("Agenda")), expected);
    }

    // An element of the key's name that has children starts no record but still ends
    // the one before it.
    void keyNamedParentEndsRecord()
    {
        // The second Agenda has a child, so it closes record 1, and the Data y and Extra after it
        // belong to no record. The empty <Agenda/> has no child, so it does open a record, with an
        // empty key value.
        const auto doc = parse("<r><Agenda>1</Agenda><Data>x</Data><Agenda><n>1</n></Agenda><Data>y</Data>"
                               "<Extra>e</Extra><Agenda>2</Agenda><Agenda/><Data>z</Data></r>");
        const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Agenda"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (Row{{"Agenda", "1"}, {"Data", "x"}}));
        QCOMPARE(rows[1], (Row{{"Agenda", "2"}}));
        QCOMPARE(rows[2], (Row{{"Agenda", ""}, {"Data", "z"}}));
    }

    void callFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("message"); // empty: success
        const QByteArray utf8 = "text/xml; charset=utf-8";
        QTest::newRow("ok") << 200 << soapReply("<Error>0</Error>") << utf8 << "";
        // An empty or missing Error counts as success, just like 0.
        QTest::newRow("empty Error ok") << 200 << soapReply("<Error></Error>") << utf8 << "";
        QTest::newRow("no Error ok") << 200 << soapReply("<A>1</A>") << utf8 << "";
        QTest::newRow("Error 1") << 200 << soapReply("<Error>1</Error>") << utf8 << "Utilizador ou senha inválidos.";
        // A leading Error of 0 does not settle the matter: the later one holds text, and that
        // text, trimmed, becomes the message.
        QTest::newRow("Error text") << 200 << soapReply("<Error>0</Error><Error> Conta bloqueada </Error>") << utf8
                                    << "Conta bloqueada";
        // The text in Error is the session that the envelope carries when a call passes none, as
        // here; the call must succeed with it.
        QTest::newRow("Error = session") << 200
                                         << soapReply("<Error>00000000-0000-0000-0000-000000000000</Error>") << utf8
                                         << "";
        // The text of a fault takes precedence over the status: with 500 it replaces the general
        // message, and with 200 it still makes the call fail.
        QTest::newRow("fault 500") << 500 << soapFault("Server was unable") << utf8 << "Server was unable";
        QTest::newRow("fault 200") << 200 << soapFault("Boom") << utf8 << "Boom";
        // The body reports no error, yet the status alone makes the call fail, and its number
        // appears in the message.
        QTest::newRow("status 404") << 404 << soapReply("<Error>0</Error>") << utf8
                                    << "Não foi possível contactar o serviço (404).";
        QTest::newRow("status 500 no fault") << 500 << soapReply("") << utf8
                                             << "Não foi possível contactar o serviço (500).";
        const QString invalid = QStringLiteral("O serviço não devolveu uma resposta válida.");
        QTest::newRow("empty body") << 200 << QByteArray() << utf8 << invalid;
        // With nothing to parse, the message is the one for an invalid reply, not the one that
        // names status 500.
        QTest::newRow("empty body 500") << 500 << QByteArray() << utf8 << invalid;
        QTest::newRow("truncated") << 200 << QByteArray("<a><b>") << utf8 << invalid;
        QTest::newRow("not xml") << 200 << QByteArray("<html>oops") << utf8 << invalid;
        // These bytes cannot occur in UTF-8. Since the header names UTF-8, the reply is refused
        // rather than read in another encoding.
        QTest::newRow("bad utf-8") << 200 << soapReply("<Name>\xff\xfe</Name>") << utf8 << invalid;
        // Byte 0xE7 is ç in ISO-8859-1. The two rows after this one send the same byte with an
        // unknown charset and with none, and expect ç again.
        QTest::newRow("latin1 named") << 200 << soapReply("<Name>\xe7</Name><Error>0</Error>")
                                      << QByteArray("text/xml; charset=ISO-8859-1") << "";
        QTest::newRow("unknown charset") << 200 << soapReply("<Name>\xe7</Name>")
                                         << QByteArray("text/xml; charset=x-klingon") << "";
        QTest::newRow("no charset") << 200 << soapReply("<Name>\xe7</Name>") << QByteArray("text/xml") << "";
    }
    void callFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, message);
        auto http = std::make_shared<ScriptedHttpClient>();
        http->answers.append(ScriptedHttpClient::ok(body, status, contentType));
        CustomerSoap client(http);
        try {
            const ReplyDocument doc = test_support::run(client.call(QStringLiteral("A"), {}));
            QVERIFY2(message.isEmpty(), "the call should have failed");
            // Of the rows that get this far, those with a Name hold the single byte 0xE7, so one
            // expected letter serves them all. A new successful row with another Name would need
            // its own expected value.
            if (body.contains("<Name>"))
                QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), QStringLiteral("ç"));
        } catch (const GeneralError& e) {
            // Both handlers compare the text alone, so the table does not record which exception
            // type a row raises. For a row that expects success the message is empty and the
            // comparison fails.
            QCOMPARE(e.message(), message);
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void transportFailuresPass()
    {
        auto http = std::make_shared<ScriptedHttpClient>();
        http->answers.append(ScriptedHttpClient::timeout());
        http->answers.append(ScriptedHttpClient::transport());
        CustomerSoap client(http);
        // The answers are used in the order they were queued: the timeout first, then the
        // transport failure. Both must reach the caller as their own types, not turned into a
        // GeneralError.
        QVERIFY_THROWS_EXCEPTION(TimeoutError, test_support::run(client.call(QStringLiteral("A"), {})));
        QVERIFY_THROWS_EXCEPTION(TransportError, test_support::run(client.call(QStringLiteral("A"), {})));
    }

    void login_data()
    {
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good") << "" << "" << true;
        QTest::newRow("enterprise ?") << "<Enterprise>NV</Enterprise>" << "<Enterprise>?</Enterprise>" << false;
        QTest::newRow("enterprise empty") << "<Enterprise>NV</Enterprise>" << "<Enterprise/>" << false;
        // The entity has to be a number other than zero; the next row shows that text is refused
        // as well.
        QTest::newRow("entity 0") << "<Entity>42</Entity>" << "<Entity>0</Entity>" << false;
        QTest::newRow("entity text") << "<Entity>42</Entity>" << "<Entity>x</Entity>" << false;
        QTest::newRow("zero session") << "0f8fad5b-d9cb-469f-a165-70867728950e"
                                      << "00000000-0000-0000-0000-000000000000" << false;
        QTest::newRow("not a guid") << "0f8fad5b-d9cb-469f-a165-70867728950e" << "0f8fad5b-d9cb-469f" << false;
    }
    void login()
    {
        QFETCH(QString, replace);
        QFETCH(QString, with);
        QFETCH(bool, accepted);
        QString inner = goodLogin;
        // The "good" row has nothing to replace. The guard is needed because QString::replace()
        // with an empty search text inserts the replacement throughout the string.
        if (!replace.isEmpty())
            inner.replace(replace, with);
        auto http = std::make_shared<ScriptedHttpClient>();
        http->answers.append(ScriptedHttpClient::ok(soapReply(inner.toUtf8())));
        CustomerSoap client(http);
        try {
            // The password has blanks at both ends and in the middle; the request check below
            // expects them to be sent untouched.
            const Session s = test_support::run(client.login(QStringLiteral("jo@x.pt"), QStringLiteral(" p w ")));
            QVERIFY(accepted);
            // Compares order as well as names, so a key that is added or moved in the session
            // shows up here.
            QCOMPARE(s.keys(), QStringList({"Sessao", "Entity", "User", "Email", "Empresa", "Server", "Name", "Level",
                                            "Country", "VatNumber", "Lingua"}));
            QCOMPARE(s.value("Sessao"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
            QCOMPARE(s.value("Email"), QStringLiteral("jo@x.pt"));
            QCOMPARE(s.value("Level"), QStringLiteral("7"));
            // The reply says en-GB, and the session keeps the part after the hyphen.
            QCOMPARE(s.value("Lingua"), QStringLiteral("GB"));
            QVERIFY(http->requests.first().text().contains(
                "<Action>Entity.User.Login</Action><Services>norvela.partners</Services><Email>jo@x.pt</Email>"
                "<Password> p w </Password><CelularId>Mobile</CelularId>"));
        } catch (const GeneralError& e) {
            QVERIFY(!accepted);
            // The refused rows share one message, whether the enterprise, the entity or the
            // session is at fault.
            QCOMPARE(e.message(), QStringLiteral("O login não devolveu uma sessão válida da entidade."));
        }
    }

    void hugeReplyParses()
    {
        QByteArray inner;
        inner.reserve(52 * 1024 * 1024);
        // The loop adds whole pairs until 50 MiB, which is 52,428,800 bytes. The check for more
        // than 500,000 rows holds while a pair takes at most 104 bytes, so a longer description
        // would need a lower limit.
        while (inner.size() < 50 * 1024 * 1024)
            inner += "<Agenda>1</Agenda><Descricao>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</Descricao>";
        auto http = std::make_shared<ScriptedHttpClient>();
        http->answers.append(ScriptedHttpClient::ok(soapReply(inner + "<Error>0</Error>")));
        CustomerSoap client(http);
        const ReplyDocument doc = test_support::run(client.call(QStringLiteral("A"), {}));
        QVERIFY(CustomerSoap::rows(doc, QStringLiteral("Agenda")).size() > 500000);
    }

    void deepNestingDoesNotCrash()
    {
        QByteArray xml;
        // Nests 100,000 elements of one name around a single "x", so the innermost is the one
        // leaf. A reader that calls itself once per level could run out of stack here, so such
        // code must walk the tree in a loop.
        for (int i = 0; i < 100000; ++i)
            xml += "<Error>";
        xml += "x";
        for (int i = 0; i < 100000; ++i)
            xml += "</Error>";
        auto http = std::make_shared<ScriptedHttpClient>();
        // The nested elements are sent as the whole body, without the envelope that soapReply()
        // supplies in other tests.
        http->answers.append(ScriptedHttpClient::ok(xml));
        CustomerSoap client(http);
        QVERIFY_THROWS_EXCEPTION(GeneralError, test_support::run(client.call(QStringLiteral("A"), {})));
    }
};

QTEST_GUILESS_MAIN(TestSoapClient)
#include "tst_soap_client.moc"
