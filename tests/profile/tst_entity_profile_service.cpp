// The entity profile service against a scripted HTTP client: the request text byte by
// byte, the reading of replies and profile documents, and the failure codes.
#include "base/clock.h"
#include "base/errors.h"
#include "profile/entity_profile_service.h"
#include "support/run_task.h"
#include "support/test_fixture.h"

#include <QElapsedTimer>
#include <QtTest>
#include <pugixml.hpp>

using test_support::run;
using test_support::settle;

namespace {

// The profile document travels as text inside the reply's Profile element, so its markup is
// escaped once on top of any references it already holds. A "&amp;" in the document becomes
// "&amp;amp;" here, and parsing the reply turns it back into "&amp;" for the second parse, that of
// the document itself.
QString escaped(const QString& xml)
{
    return xml.toHtmlEscaped();
}

// A read reply: CanEdit, Name and the profile document as escaped text.
QByteArray readReply(const QString& profileXml, const QString& canEdit = QStringLiteral("1"),
                     const QByteArray& error = "<Error>0</Error>")
{
    // The error markup goes in last and unescaped, so a caller can put any Error element next to a
    // readable Profile and see which of the two decides. Name is fixed, and loadReadsRecords
    // compares against it.
    return soapReply("<Name>Transportes Silva</Name><CanEdit>" + canEdit.toUtf8() + "</CanEdit><Profile>" +
                     escaped(profileXml).toUtf8() + "</Profile>" + error);
}

// Turns a settled task's error into text that a table row can hold. A profile failure gives its
// bare code, while a plain ServiceError gets the prefix "other: " so that the two kinds can't be
// mistaken for each other. An exception of any other type leaves this function.
QString codeOf(const std::exception_ptr& error)
{
    // std::rethrow_exception must not be given a null pointer, so success is answered before the
    // try block.
    if (!error)
        return QStringLiteral("none");
    try {
        std::rethrow_exception(error);
    } catch (const EntityProfileFailure& e) {
        return e.code();
    } catch (const ServiceError& e) {
        return QStringLiteral("other: ") + e.message();
    }
}

// The Sessao value is repeated in both expected envelopes and in the replyRules rows where an
// Error element holds the session, so a change here has to be made there too.
const Session session{{QStringLiteral("Sessao"), QStringLiteral("a1b2c3d4-0000-4000-8000-123456789abc")},
                      {QStringLiteral("Lingua"), QStringLiteral("PT")}};

// The records are uneven on purpose of the checks: M1 has spaces around Morada1, an Extra element
// and no Morada2, M2 has Morada1 as its only field, and C2 has neither Editable nor Numbers.
// loadReadsRecords relies on each of these gaps.
const QString twoAddresses = QStringLiteral(
    "<EntityProfile><RequestOnly>true</RequestOnly><Pending>0</Pending><Addresses>"
    "<Address><Id>M1</Id><Version>v1</Version><Editable>1</Editable><Morada1> Rua da Esta\u00e7\u00e3o </Morada1>"
    "<Numero>12</Numero><Extra>x</Extra><Localidade>Alverca</Localidade></Address>"
    "<Address><Id>M2</Id><Version>v2</Version><Editable>0</Editable><Morada1>Zona Industrial</Morada1></Address>"
    "</Addresses><Contacts><Contact><Id>C1</Id><Version>v3</Version><Name>Tr\u00e1fego</Name><Editable>TRUE</Editable>"
    "<Numbers><Number><Type>Tel</Type><Kind>phone</Kind><Version>v4</Version><Value>+351 21</Value>"
    "<Extension>21</Extension></Number><Number><Type>E_Mail</Type><Kind>email</Kind><Version>v5</Version>"
    "<Value>a@b.example</Value></Number></Numbers></Contact><Contact><Id>C2</Id><Name>Sem n\u00fameros</Name>"
    "</Contact></Contacts></EntityProfile>");

} // namespace

// QtTest calls init and cleanup around each test function, and around each row of those with a
// _data function. The fixture is optional so that it can be built and destroyed at those points
// instead of living as long as the test object.
class TestEntityProfileService : public QObject {
    Q_OBJECT
    std::optional<TestFixture> fx;

    // Each call makes a new service on the same session. In run(service()->load()) the temporary
    // pointer lasts to the end of the full expression, which keeps the service alive until run has
    // returned.
    std::shared_ptr<EntityProfileService> service() { return std::make_shared<EntityProfileService>(session); }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        fx->setProgramConfig(TestFixture::exampleConfig());
        // Freezes the clock, because the ComId of a request is "profile-" followed by the time in
        // microseconds. Both byte-exact tests expect profile-1700000000123456.
        Clock::setNowMicrosForTests(1700000000123456);
    }
    void cleanup() { fx.reset(); }

    void readEnvelopeIsByteExact()
    {
        fx->http->answers = {FakeHttpClient::ok(readReply(twoAddresses))};
        run(service()->load());
        QCOMPARE(fx->http->requestCount(), 1);
        const auto& r = fx->http->requests.first();
        QCOMPARE(r.url, QUrl(QStringLiteral("https://prod.example/service.asmx")));
        // The empty xmlns on the xml element cancels the default namespace declared on Mob, so
        // Action and whatever follows it are in no namespace. The comparison covers every byte,
        // including the line break after the XML declaration.
        QCOMPARE(r.body,
                 QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope "
                            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Mob "
                            "xmlns=\"http://norvela.pt/services/\"><Session>a1b2c3d4-0000-4000-8000-123456789abc</Session>"
                            "<job><xml xmlns=\"\" ComId=\"profile-1700000000123456\"><Action>Trans.Profile.Read</Action>"
                            "</xml></job></Mob></soap:Body></soap:Envelope>"));
        QCOMPARE(r.headers, (HttpHeaders{{"SOAPAction", "http://norvela.pt/services/Mob"},
                                         {"Content-Type", "text/xml; charset=utf-8"}}));
    }

    // Builds a request tree by hand and checks how the writer renders each kind of text and of
    // empty element. The references returned by add point into p, so p has to outlive them.
    void saveEnvelopeIsByteExact()
    {
        ProfileNode p = ProfileNode::element(QStringLiteral("Profile"));
        ProfileNode& addresses = p.add(ProfileNode::element(QStringLiteral("Addresses")));
        ProfileNode& a = addresses.add(ProfileNode::element(QStringLiteral("Address")));
        a.add(profileElement(QStringLiteral("Id"), QStringLiteral("M1")));
        // One text for all the escaping rules. Letters outside ASCII become decimal references, as
        // with U+00E7 giving &#231;, and U+1F69A becomes the single reference &#128666; rather
        // than one for each UTF-16 half. The control character becomes the hexadecimal &#x1;, the
        // > of ]]> is escaped, and double quotes stay as they are.
        a.add(profileElement(QStringLiteral("Morada1"), QStringLiteral("Pra\u00e7a S\u00e3o Jo\u00e3o \U0001F69A <&]]> \"q\"\x01")));
        // A text element with a null string is written as an opening and a closing tag, unlike the
        // Numbers element below, which has neither text nor children and becomes <Numbers/>.
        a.add(profileElement(QStringLiteral("Morada2"), QString()));
        ProfileNode& contacts = p.add(ProfileNode::element(QStringLiteral("Contacts")));
        ProfileNode& c = contacts.add(ProfileNode::element(QStringLiteral("Contact")));
        c.add(profileElement(QStringLiteral("Name"), QStringLiteral("Bj\u00f8rn Ca\u00f1as")));
        c.add(ProfileNode::element(QStringLiteral("Numbers")));

        fx->http->answers = {FakeHttpClient::ok(soapReply("<Error>0</Error>"))};
        run(service()->save(p));
        // The expected body is pure ASCII even though the names are not, since the writer puts
        // references in place of other characters.
        QCOMPARE(fx->http->requests.first().body,
                 QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope "
                            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Mob "
                            "xmlns=\"http://norvela.pt/services/\"><Session>a1b2c3d4-0000-4000-8000-123456789abc</Session>"
                            "<job><xml xmlns=\"\" ComId=\"profile-1700000000123456\"><Action>Trans.Profile.Save</Action>"
                            "<Profile><Addresses><Address><Id>M1</Id>"
                            "<Morada1>Pra&#231;a S&#227;o Jo&#227;o &#128666; &lt;&amp;]]&gt; \"q\"&#x1;</Morada1>"
                            "<Morada2></Morada2></Address></Addresses><Contacts><Contact>"
                            "<Name>Bj&#248;rn Ca&#241;as</Name><Numbers/></Contact></Contacts></Profile>"
                            "</xml></job></Mob></soap:Body></soap:Envelope>"));
    }

    void emptyElementsAreSelfClosing()
    {
        ProfileNode p = ProfileNode::element(QStringLiteral("Profile"));
        p.add(ProfileNode::element(QStringLiteral("Addresses")));
        p.add(ProfileNode::element(QStringLiteral("Contacts")));
        // The written form follows how the node was made, not whether it looks empty: element()
        // without children closes itself, and profileElement() with a null text keeps both tags.
        QCOMPARE(writeProfileXml(p), QStringLiteral("<Profile><Addresses/><Contacts/></Profile>"));
        QCOMPARE(writeProfileXml(profileElement(QStringLiteral("Morada2"), QString())),
                 QStringLiteral("<Morada2></Morada2>"));
    }

    void loadReadsRecords()
    {
        fx->http->answers = {FakeHttpClient::ok(readReply(twoAddresses))};
        const EntityProfile p = run(service()->load());
        QCOMPARE(p.name, QStringLiteral("Transportes Silva"));
        QVERIFY(p.editable);
        QVERIFY(!p.pending);
        QCOMPARE(p.addresses.size(), 2);
        // Both addresses must show the same six keys in the same order, whatever their elements
        // were. M1 loses Extra and gains an empty Morada2, and M2 gains five empty fields.
        for (const EntityAddress& a : p.addresses)
            QCOMPARE(a.values.keys(), (QStringList{"Morada1", "Numero", "Morada2", "Localidade", "Codigo_Postal",
                                                   "Descricao_Postal"}));
        QCOMPARE(p.addresses[0].identifier, QStringLiteral("M1"));
        QCOMPARE(p.addresses[0].version, QStringLiteral("v1"));
        QVERIFY(p.addresses[0].editable);
        QCOMPARE(p.addresses[0].values.value("Morada1"), QStringLiteral(" Rua da Esta\u00e7\u00e3o ")); // not trimmed
        // A field missing from the document reads as an empty text. QString comparison treats null
        // and empty alike, so this does not tell the two apart.
        QCOMPARE(p.addresses[0].values.value("Morada2"), QString());
        QVERIFY(!p.addresses[1].editable);
        QCOMPARE(p.contacts.size(), 2);
        QVERIFY(p.contacts[0].editable);
        QCOMPARE(p.contacts[0].name, QStringLiteral("Tr\u00e1fego"));
        QCOMPARE(p.contacts[0].numbers.size(), 2);
        // The aggregate lists type, kind, version, value and extension in that order, so a swap of
        // two text members in the reader would show here.
        QCOMPARE(p.contacts[0].numbers[0],
                 (EntityContactNumber{"Tel", "phone", "v4", "+351 21", "21"}));
        QCOMPARE(p.contacts[0].numbers[1].extension, QString());
        QVERIFY(p.contacts[1].numbers.isEmpty());
        // C2 has no Editable element, and an absent flag counts as false.
        QVERIFY(!p.contacts[1].editable);
    }

    // Editing needs both flags: CanEdit from the reply and RequestOnly from the profile document.
    // Each is true for "1" or "true" in any case and is not trimmed, so " 1 " gives false.
    void editableNeedsCanEditAndRequestOnly_data()
    {
        QTest::addColumn<QString>("canEdit");
        QTest::addColumn<QString>("requestOnly"); // "-" for absent
        QTest::addColumn<bool>("editable");
        QTest::newRow("1 without RequestOnly") << "1" << "-" << false;
        QTest::newRow("TRUE and true") << "TRUE" << "true" << true;
        QTest::newRow("1 and 1") << "1" << "1" << true;
        QTest::newRow("spaces around 1") << " 1 " << "1" << false;
        QTest::newRow("0 and true") << "0" << "true" << false;
        QTest::newRow("1 and yes") << "1" << "yes" << false;
    }
    void editableNeedsCanEditAndRequestOnly()
    {
        QFETCH(QString, canEdit);
        QFETCH(QString, requestOnly);
        QFETCH(bool, editable);
        // The dash stands for leaving the element out altogether, which differs from sending an
        // empty one. The null text put in place of %1 then adds nothing.
        const QString ro = requestOnly == QLatin1String("-") ? QString()
                                                             : QStringLiteral("<RequestOnly>%1</RequestOnly>").arg(requestOnly);
        fx->http->answers = {FakeHttpClient::ok(
            readReply(QStringLiteral("<EntityProfile>%1<Pending>true</Pending></EntityProfile>").arg(ro), canEdit))};
        const EntityProfile p = run(service()->load());
        QCOMPARE(p.editable, editable);
        QVERIFY(p.pending);
        // A document without an Addresses element loads with an empty list instead of failing.
        QVERIFY(p.addresses.isEmpty());
    }

    // Each row is one reply to one action and the code expected from it. Read together, the rows
    // give the order of the rules: the HTTP status comes first, then a fault or the Error values,
    // and for a read the presence of a Profile text.
    void replyRules_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString read = QStringLiteral("Trans.Profile.Read");
        const QString save = QStringLiteral("Trans.Profile.Save");
        QTest::newRow("read: empty Profile") << read << soapReply("<Profile></Profile><Error>0</Error>") << 200 << "loadError";
        QTest::newRow("read: no Profile") << read << soapReply("<Error>0</Error>") << 200 << "loadError";
        QTest::newRow("read: status 500") << read << readReply(twoAddresses) << 500 << "loadError";
        // With status 200 the fault itself is read and gives saveError, even for a read. In the
        // next row the 500 decides before the body counts, which gives loadError.
        QTest::newRow("read: fault at 200") << read << soapFault("boom") << 200 << "saveError";
        QTest::newRow("read: fault at 500") << read << soapFault("boom") << 500 << "loadError";
        // The profile in this reply is readable, so the row shows that a non-zero Error outweighs
        // it. The 9 in the next row has no code of its own and falls back to loadError.
        QTest::newRow("read: Error 2") << read << readReply(twoAddresses, "1", "<Error>2</Error>") << 200 << "readOnly";
        QTest::newRow("read: Error 9") << read << readReply(twoAddresses, "1", "<Error>9</Error>") << 200 << "loadError";
        QTest::newRow("save: Error 0") << save << soapReply("<Error>0</Error>") << 200 << "none";
        QTest::newRow("save: Error 3") << save << soapReply("<Error>3</Error>") << 200 << "conflict";
        // Error values are trimmed before they are compared, so " 4 " counts as 4. The profile
        // flags get no such trimming.
        QTest::newRow("save: Error 4") << save << soapReply("<Error> 4 </Error>") << 200 << "invalid";
        QTest::newRow("save: Error 5") << save << soapReply("<Error>5</Error>") << 200 << "shared";
        QTest::newRow("save: Error 6") << save << soapReply("<Error>6</Error>") << 200 << "saveError";
        QTest::newRow("save: no Error") << save << soapReply("<Ok>1</Ok>") << 200 << "saveError";
        // A zero does not end the search: the nested 7 comes later and still turns the reply into
        // a failure.
        QTest::newRow("save: 0 then 7") << save << soapReply("<Error>0</Error><r><Error>7</Error></r>") << 200 << "pending";
        // An Error that holds the session's own value and one that holds only blanks are both
        // passed over, which leaves the 0 and so success.
        QTest::newRow("save: session, empty, 0") << save
            << soapReply("<Error>a1b2c3d4-0000-4000-8000-123456789abc</Error><Error> </Error><Error>0</Error>") << 200
            << "none";
        // Once the session value is passed over no Error is left, and a save without any Error
        // counts as failed, as in the "no Error" row.
        QTest::newRow("save: only the session") << save << soapReply("<Error>a1b2c3d4-0000-4000-8000-123456789abc</Error>")
                                                << 200 << "saveError";
        // The element is matched by its local name, so a prefix bound to a foreign namespace does
        // not hide it.
        QTest::newRow("save: prefixed Error 3") << save << soapReply("<x:Error xmlns:x=\"urn:x\">3</x:Error>") << 200
                                                << "conflict";
        QTest::newRow("save: status 503 with 0") << save << soapReply("<Error>0</Error>") << 503 << "saveError";
        // A body that can't be parsed is reported as a ServiceError and not as a profile failure,
        // hence the "other: " prefix that codeOf puts before the message.
        QTest::newRow("save: not XML") << save << QByteArray("<html") << 200
                                       << QString("other: ") + QString::fromUtf8("O serviço não devolveu uma resposta válida.");
    }
    void replyRules()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        fx->http->answers = {FakeHttpClient::ok(body, status)};
        auto s = service();
        // load and save settle to different results, so only the error is taken from either; both
        // branches then have one type. The save sends an empty Profile because the reply alone
        // decides the outcome.
        const auto out = action.endsWith(QLatin1String("Read"))
                             ? settle(s->load()).error
                             : settle(s->save(ProfileNode::element(QStringLiteral("Profile")))).error;
        QCOMPARE(codeOf(out), code);
    }

    // A time-out must reach the caller as the client raised it. Had load turned it into a failure
    // of its own, codeOf would give loadError without the prefix.
    void transportFailuresPassUnchanged()
    {
        fx->http->answers = {FakeHttpClient::timeout()};
        QCOMPARE(codeOf(settle(service()->load()).error), QStringLiteral("other: time-out"));
    }

    // The search goes through the whole reply in document order and ignores prefixes, so the
    // nested b:Name is found before the later Name. Its text is joined across child elements and
    // not trimmed: " A", "b" and "c " give " Abc ". A missing name gives an empty text.
    void fieldReadsInnerTextInDocumentOrder()
    {
        const ReplyDocument doc = soap::parseReply(
            FakeHttpClient::ok(soapReply("<a><b:Name xmlns:b=\"urn:b\"> A<i>b</i>c </b:Name></a><Name>second</Name>")).reply,
            QStringLiteral("x"));
        QCOMPARE(EntityProfileService::field(doc, QStringLiteral("Name")), QStringLiteral(" Abc "));
        QCOMPARE(EntityProfileService::field(doc, QStringLiteral("Missing")), QString());
    }

    void profileHelpers()
    {
        QVERIFY(profileFlag(QStringLiteral("1")));
        QVERIFY(profileFlag(QStringLiteral("tRuE")));
        QVERIFY(!profileFlag(QStringLiteral(" 1")));
        QVERIFY(!profileFlag(QStringLiteral("yes")));
        pugi::xml_document d;
        QVERIFY(d.load_string("<r><Id>x<b>y</b></Id><Id>2</Id><s><Name>deep</Name></s></r>"));
        // The first of two Id elements wins, and its text includes that of nested elements: "x"
        // and "y" give "xy".
        QCOMPARE(profileValue(d.document_element(), QStringLiteral("Id")), QStringLiteral("xy"));
        QCOMPARE(profileValue(d.document_element(), QStringLiteral("Name")), QString()); // direct children only
    }

    // Hostile profile documents are refused before any expansion, and cheaply.
    void hostileProfilesFailWithLoadError_data()
    {
        QTest::addColumn<QString>("profile");
        QString bomb = QStringLiteral("<!DOCTYPE lolz [<!ENTITY lol \"lol\">");
        // Each of the nine further entities refers ten times to the one before it; the first
        // refers to the unnumbered lol. Expanding lol9 would give 10 to the power of 9 copies of a
        // three-letter text, about 3 GB, so the reader has to refuse before expanding.
        for (int i = 1; i < 10; ++i)
            bomb += QStringLiteral("<!ENTITY lol%1 \"%2\">").arg(i).arg(QStringLiteral("&lol%1;").arg(i == 1 ? QString() : QString::number(i - 1)).repeated(10));
        bomb += QStringLiteral("]><EntityProfile><Pending>&lol9;</Pending></EntityProfile>");
        QTest::newRow("entity bomb") << bomb;
        // A document type declaration is refused even when it declares no entity.
        QTest::newRow("plain DTD") << "<!DOCTYPE EntityProfile><EntityProfile/>";
        QTest::newRow("external entity")
            << "<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><EntityProfile><Pending>&x;</Pending></EntityProfile>";
        // This row has no DOCTYPE, so the refusal has to come from the unknown reference itself.
        QTest::newRow("undeclared entity") << "<EntityProfile><Pending>&x;</Pending></EntityProfile>";
        QTest::newRow("not well-formed") << "<EntityProfile><Addresses></EntityProfile>";
        QTest::newRow("two roots") << "<EntityProfile/><EntityProfile/>";
        QTest::newRow("text only") << "just text";
        // Forty levels are past the limit, while the ordinary document above needs six, from
        // EntityProfile down to the Type of a Number.
        QTest::newRow("too deep") << QStringLiteral("<a>").repeated(40) + QStringLiteral("</a>").repeated(40);
        // Code that called itself once for each level could exhaust the stack at 200000 levels, so
        // this row needs a refusal that does not depend on descending all the way.
        QTest::newRow("far too deep") << QStringLiteral("<a>").repeated(200000) + QStringLiteral("</a>").repeated(200000);
        // The filler alone has maxBytes characters, so with the tags around it the document is
        // over the limit whatever value the constant has.
        QTest::newRow("too large") << QStringLiteral("<EntityProfile>") + QString(profile_document::maxBytes, u'x') +
                                          QStringLiteral("</EntityProfile>");
    }
    void hostileProfilesFailWithLoadError()
    {
        QFETCH(QString, profile);
        fx->http->answers = {FakeHttpClient::ok(readReply(profile))};
        // The timer starts after the reply has been built, so the two-second bound covers the load
        // and not the making of the large texts.
        QElapsedTimer t;
        t.start();
        QCOMPARE(codeOf(settle(service()->load()).error), QStringLiteral("loadError"));
        QVERIFY2(t.elapsed() < 2000, "refused at once");
    }

    // The counterpart of the refusals: predefined, decimal and hexadecimal references and a CDATA
    // section are all accepted. &#60;b&#x3E; must end up as the text <b> and not as an element,
    // and &#9; must stay a tab.
    void referencesAndDepthWithinBoundsAreRead()
    {
        const QString nested = QStringLiteral("<EntityProfile><Addresses><Address><Morada1>a &amp; &#60;b&#x3E; &#128666;"
                                              "&#9;<![CDATA[<c>]]></Morada1></Address></Addresses></EntityProfile>");
        fx->http->answers = {FakeHttpClient::ok(readReply(nested))};
        const EntityProfile p = run(service()->load());
        QCOMPARE(p.addresses.first().values.value("Morada1"), QStringLiteral("a & <b> \U0001F69A\t<c>"));
    }

    // load is still called after dispose, and it has to settle with an error before anything
    // reaches the client; the request count of 0 proves that no request went out.
    void disposedServiceSendsNothing()
    {
        auto s = service();
        s->dispose();
        QVERIFY(s->disposed());
        QVERIFY(settle(s->load()).error);
        QCOMPARE(fx->http->requestCount(), 0);
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEntityProfileService)
#include "tst_entity_profile_service.moc"
