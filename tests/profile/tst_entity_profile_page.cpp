// The entity profile page on the offscreen platform with a scripted HTTP client whose
// replies arrive later or only when released: states, what is sent, failure texts, and
// replies that arrive after the user acted again or left.
#include "core/settings.h"
#include "profile/entity_profile_page.h"
#include "profile/entity_profile_service.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"
#include "ui/title_bar.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <pugixml.hpp>

namespace {

// Two addresses and two contacts, of which M1 and C1 are editable and M2 and C2 are shared. The
// space in "12 " matters: it makes M1 count as changed from the start. Several tests derive
// variants with replace() on exact substrings such as "<Pending>0</Pending>"; if the spelling here
// changes, those replacements silently do nothing and the variant equals this profile.
const QString editableProfile = QStringLiteral(
    "<EntityProfile><RequestOnly>true</RequestOnly><Pending>0</Pending><Addresses>"
    "<Address><Id>M1</Id><Version>v1</Version><Editable>1</Editable><Morada1>Rua da Esta\u00e7\u00e3o</Morada1>"
    "<Numero>12 </Numero><Morada2>Armaz\u00e9m B</Morada2><Localidade>Alverca</Localidade>"
    "<Codigo_Postal>2615-100</Codigo_Postal><Descricao_Postal>ALVERCA</Descricao_Postal></Address>"
    "<Address><Id>M2</Id><Version>v2</Version><Editable>0</Editable><Morada1>Zona Industrial</Morada1></Address>"
    "</Addresses><Contacts><Contact><Id>C1</Id><Version>v3</Version><Name>Tr\u00e1fego</Name><Editable>1</Editable>"
    "<Numbers><Number><Type>Tel</Type><Kind>phone</Kind><Version>v4</Version><Value>+351 219 580 100</Value>"
    "<Extension>21</Extension></Number><Number><Type>Movel</Type><Kind>phone</Kind><Version>v5</Version>"
    "<Value>+351 912 345 678</Value></Number><Number><Type>E_Mail</Type><Kind>email</Kind><Version>v6</Version>"
    "<Value>trafego@example.com</Value></Number></Numbers></Contact>"
    "<Contact><Id>C2</Id><Version>v7</Version><Name>Contabilidade</Name><Editable>0</Editable><Numbers/></Contact>"
    "</Contacts></EntityProfile>");

// Builds the answer to a read. The profile travels as escaped text inside the Profile element
// ("<Id>" becomes "&lt;Id&gt;"), so the page has to parse XML twice: the envelope, then the text.
// canEdit is the permission for the whole page and is separate from the Editable flag of each
// record.
QByteArray readReply(QString profile = editableProfile, const QByteArray& canEdit = "1")
{
    return soapReply("<Name>Transportes Silva</Name><CanEdit>" + canEdit + "</CanEdit><Profile>" +
                     profile.toHtmlEscaped().toUtf8() + "</Profile><Error>0</Error>");
}
// The answer to a save, which carries only a result code. "0" means accepted; the tests below
// cover what the page does with the others.
QByteArray errorReply(const QByteArray& code) { return soapReply("<Error>" + code + "</Error>"); }

const Session session{{QStringLiteral("Sessao"), QStringLiteral("a1b2c3d4-0000-4000-8000-123456789abc")},
                      {QStringLiteral("Lingua"), QStringLiteral("PT")}};

// The Profile element of a save request, parsed.
struct SentProfile {
    // Owns the parsed tree. The profile member is only a handle into it, so it is valid no longer
    // than this document.
    pugi::xml_document doc;
    pugi::xml_node profile;
    explicit SentProfile(const QByteArray& body)
    {
        // load_buffer parses a private copy, so the body need not outlive the constructor.
        doc.load_buffer(body.constData(), size_t(body.size()));
        // Looks at any depth, so the envelope around the element does not matter. Unlike in the
        // read reply, the content here is made of real elements, which the relative paths given to
        // text() and count() can reach.
        profile = doc.select_node("//Profile").node();
    }
    // Gives the text of the first match. A missing element and an empty one both give an empty
    // string, so use count() where the difference matters.
    QString text(const char* xpath) const
    {
        return QString::fromUtf8(profile.select_node(xpath).node().child_value());
    }
    int count(const char* xpath) const { return int(profile.select_nodes(xpath).size()); }
};

} // namespace

// Lets a scripted answer be a column of a test data table, as the failure code test needs.
Q_DECLARE_METATYPE(FakeHttpClient::Answer)

class TestEntityProfilePage : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;
    // Owned by the test, so that a test can destroy the page while a reply is still outstanding.
    // Declared after fx, so it is also destroyed before it.
    std::unique_ptr<EntityProfilePage> page;

    // The answer is queued before the page is made because the constructor itself sends the read
    // request. This returns without waiting for the reply.
    EntityProfilePage* open(const QByteArray& reply = readReply())
    {
        fx->http->answers.append(FakeHttpClient::ok(reply));
        page = std::make_unique<EntityProfilePage>(session);
        page->resize(700, 900);
        page->show();
        return page.get();
    }
    EntityProfilePage* openLoaded(const QByteArray& reply = readReply())
    {
        open(reply);
        // QTRY_VERIFY leaves the enclosing function with a plain return on failure, which a
        // function returning a pointer does not allow; the lambda gives it a void function to
        // leave. After a time-out the failure is recorded, but the calling test goes on.
        [&] { QTRY_VERIFY(page->profile().has_value() && !page->busy()); }();
        return page.get();
    }
    // Keys are "a:<address id>:<element>" for addresses and "n:<contact id>:<number type>:value"
    // or ":extension" for numbers. The result is null when the page has no such field, which some
    // tests check for; type() needs the field to exist.
    TextField* field(const QString& key) const { return page->findChild<TextField*>(key); }
    // Replaces the whole text from code. QLineEdit::setText ignores the read-only state, so this
    // can also change a field that a user could not edit.
    void type(const QString& key, const QString& text) { field(key)->edit()->setText(text); }
    // The text of a label as the user would see it: an absent or hidden label gives an empty
    // string, so comparing with QString() means "not shown". isVisibleTo looks at visibility
    // relative to the page, so the result does not depend on the window itself being on screen.
    QString shown(const char* name) const
    {
        auto* l = page->findChild<QLabel*>(QString::fromLatin1(name));
        return l && l->isVisibleTo(page.get()) ? l->text() : QString();
    }
    QPushButton* sendButton() const { return page->findChild<QPushButton*>(QStringLiteral("entity-profile-send")); }
    // Presses send with the confirmation answered; waits until the send ends.
    void sendConfirmed()
    {
        // Queued before the click so that the question finds its answer waiting. The caller must
        // likewise have queued the HTTP answer to the save. If the wait below times out, only this
        // helper is left, not the test.
        Modal::setNextAnswer(true);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->busy());
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so request counts and queued answers start
    // afresh every time.
    void init() { fx.emplace(); }
    void cleanup()
    {
        // The page goes first because it works with the HTTP client that the fixture provides.
        page.reset();
        fx.reset();
    }

    void loadingShowsProgressThenTheEditableForm()
    {
        // A held answer keeps the request open until release(), which makes the loading state
        // observable without depending on timing.
        fx->http->answers.append(FakeHttpClient::ok(readReply()).held());
        page = std::make_unique<EntityProfilePage>(session);
        page->show();
        QVERIFY(page->busy());
        QVERIFY(page->findChild<QWidget*>("profile-busy")->isVisible());
        QVERIFY(!page->findChild<QToolButton*>("entity-profile-refresh")->isEnabled());
        fx->http->release();
        QTRY_VERIFY(!page->busy());

        QVERIFY(page->editable());
        QCOMPARE(shown("entity-profile-name"), QStringLiteral("Transportes Silva"));
        QVERIFY(shown("entity-profile-explain").startsWith(QStringLiteral("O envio cria um pedido para aprovação.")));
        QCOMPARE(shown("entity-profile-pending"), QString());
        QCOMPARE(shown("entity-profile-read-only"), QString());
        QCOMPARE(page->findChild<QToolButton*>("entity-profile-refresh")->toolTip(), QStringLiteral("Tentar novamente"));
        QVERIFY(sendButton()->isVisible() && sendButton()->isEnabled());
        QCOMPARE(sendButton()->text(), QStringLiteral("Enviar pedido"));

        // Fields, labels, limits and who may edit them.
        QCOMPARE(field("a:M1:Morada1")->text(), QStringLiteral("Rua da Estação"));
        QCOMPARE(field("a:M1:Morada1")->label(), QStringLiteral("Rua / morada"));
        QCOMPARE(field("a:M1:Codigo_Postal")->edit()->maxLength(), 10);
        QVERIFY(!field("a:M1:Morada1")->edit()->isReadOnly());
        QVERIFY(field("a:M2:Morada1")->edit()->isReadOnly());
        // The number in the object name counts from zero, so this is the second address, M2, whose
        // Editable is 0.
        QCOMPARE(page->findChild<QWidget*>("entity-profile-address-1")->findChild<QLabel*>("entity-profile-shared")->text(),
                 QStringLiteral("Dados partilhados: contacte a empresa para pedir a alteração."));
        QCOMPARE(field("n:C1:Tel:value")->label(), QStringLiteral("Telefone"));
        QCOMPARE(field("n:C1:Movel:value")->label(), QStringLiteral("Telemóvel"));
        QCOMPARE(field("n:C1:E_Mail:value")->label(), QStringLiteral("Email de contacto"));
        QVERIFY(field("n:C1:Tel:extension"));
        QVERIFY(!field("n:C1:E_Mail:extension")); // no extension for e-mail
        QCOMPARE(field("n:C1:E_Mail:value")->edit()->inputMethodHints(), Qt::ImhEmailCharactersOnly);
        QCOMPARE(field("n:C1:Tel:value")->edit()->inputMethodHints(), Qt::ImhDialableCharactersOnly);
    }

    // The three text columns hold what each label should show. An empty string means that the
    // label is absent or hidden, as shown() reports it.
    void readOnlyPendingAndEmptyProfiles_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("empty");
        // CanEdit alone is not enough: without RequestOnly the page is read-only, even though M1
        // and C1 are marked editable.
        QTest::newRow("CanEdit 1 without RequestOnly")
            << readReply(QString(editableProfile).replace("<RequestOnly>true</RequestOnly>", "")) << "Estes dados estão disponíveis apenas para consulta."
            << "" << "";
        // A pending request locks the form as well, but with its own notice and without the
        // read-only text.
        QTest::newRow("pending") << readReply(QString(editableProfile).replace("<Pending>0</Pending>", "<Pending>1</Pending>"))
                                 << "" << "Existe um pedido pendente de aprovação." << "";
        QTest::newRow("empty, CanEdit 0") << readReply("<EntityProfile><RequestOnly>1</RequestOnly></EntityProfile>", "0")
                                          << "Estes dados estão disponíveis apenas para consulta." << ""
                                          << "Não existem moradas ou contactos disponíveis.";
    }
    void readOnlyPendingAndEmptyProfiles()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, readOnly);
        QFETCH(QString, pending);
        QFETCH(QString, empty);
        openLoaded(reply);
        QCOMPARE(shown("entity-profile-read-only"), readOnly);
        QCOMPARE(shown("entity-profile-pending"), pending);
        QCOMPARE(shown("entity-profile-empty"), empty);
        // Whatever the reason for the lock, the outcome is the same: no send button, and no field
        // open for editing, not even those of records marked Editable.
        QVERIFY(!page->editable());
        QVERIFY(!sendButton()->isVisibleTo(page.get()));
        for (TextField* f : page->findChildren<TextField*>())
            QVERIFY(f->edit()->isReadOnly());
    }

    void onlyChangedRecordsAreSent()
    {
        openLoaded();
        type("a:M1:Morada2", "  Armazém C ");          // changed, sent trimmed
        type("a:M1:Morada1", "Rua da Estação   ");      // trailing spaces: unchanged
        type("n:C1:Tel:extension", "22");               // only the extension of one number
        type("a:M2:Morada1", "never sent");             // shared record (read-only anyway)
        fx->http->answers.append(FakeHttpClient::ok(errorReply("0")));
        sendConfirmed();
        // One read and one save.
        QCOMPARE(fx->http->requestCount(), 2);
        const SentProfile sent(fx->http->requests.last().body);
        QCOMPARE(sent.count("Addresses/Address"), 1);
        QCOMPARE(sent.text("Addresses/Address/Id"), QStringLiteral("M1"));
        QCOMPARE(sent.text("Addresses/Address/Version"), QStringLiteral("v1"));
        // A changed address goes out with its unchanged fields too, not just with the one that was
        // edited.
        QCOMPARE(sent.text("Addresses/Address/Morada1"), QStringLiteral("Rua da Estação"));
        QCOMPARE(sent.text("Addresses/Address/Morada2"), QStringLiteral("Armazém C"));
        // The loaded "12 " ends with a space: it counts as changed and goes trimmed.
        QCOMPARE(sent.text("Addresses/Address/Numero"), QStringLiteral("12"));
        // C1 goes with its name although only one of its numbers changed, and of its three numbers
        // only that one is included. The untouched contact C2 is left out.
        QCOMPARE(sent.count("Contacts/Contact"), 1);
        QCOMPARE(sent.text("Contacts/Contact/Name"), QStringLiteral("Tráfego"));
        QCOMPARE(sent.count("Contacts/Contact/Numbers/Number"), 1);
        QCOMPARE(sent.text("Contacts/Contact/Numbers/Number/Type"), QStringLiteral("Tel"));
        QCOMPARE(sent.text("Contacts/Contact/Numbers/Number/Version"), QStringLiteral("v4"));
        QCOMPARE(sent.text("Contacts/Contact/Numbers/Number/Extension"), QStringLiteral("22"));
        QCOMPARE(sent.count("Contacts/Contact/Numbers/Number/Kind"), 0);

        // Sent: the page says so, turns pending and read-only, and offers no send button.
        QCOMPARE(Snackbar::current(page.get()), QStringLiteral("Pedido enviado para aprovação."));
        QCOMPARE(shown("entity-profile-pending"), QStringLiteral("Existe um pedido pendente de aprovação."));
        QVERIFY(!sendButton()->isVisibleTo(page.get()));
        QVERIFY(field("a:M1:Morada2")->edit()->isReadOnly());
        // Trimming applies to what is sent, not to the field: the typed blanks are still there
        // after the send.
        QCOMPARE(field("a:M1:Morada2")->text(), QStringLiteral("  Armazém C "));
    }

    // Numbers are told apart by type: a second number of a type has no fields and is
    // never sent. A loaded text longer than its limit stays whole and fails the check.
    void sameTypeNumbersAndOverlongTexts()
    {
        QString profile = editableProfile;
        // The new text has 16 characters against the field's limit of 10, so a field that enforced
        // the limit on loading would cut it to "2615-100 A".
        profile.replace("<Codigo_Postal>2615-100</Codigo_Postal>", "<Codigo_Postal>2615-100 ALVERCA</Codigo_Postal>");
        // This closing pair occurs only in C1, because C2 has an empty <Numbers/>. The extra Tel
        // number with version v9 therefore lands in C1 alone, behind the one with v4.
        profile.replace("</Numbers></Contact>", "<Number><Type>Tel</Type><Kind>phone</Kind><Version>v9</Version>"
                                                "<Value>+351 219 000 000</Value></Number></Numbers></Contact>");
        openLoaded(readReply(profile));
        QCOMPARE(field("n:C1:Tel:value")->text(), QStringLiteral("+351 219 580 100"));
        QCOMPARE(page->findChildren<TextField*>("n:C1:Tel:value").size(), 1);
        QCOMPARE(field("a:M1:Codigo_Postal")->text(), QStringLiteral("2615-100 ALVERCA"));
        type("n:C1:Tel:value", "+351 219 580 111");
        // No answer is queued for the question: the check fails first, so it is not reached. The
        // request count stays at 1, the initial read.
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QCOMPARE(field("a:M1:Codigo_Postal")->message(), QStringLiteral("Verifique os campos preenchidos."));
        QCOMPARE(fx->http->requestCount(), 1);
        type("a:M1:Codigo_Postal", "2615-100");
        fx->http->answers.append(FakeHttpClient::ok(errorReply("0")));
        sendConfirmed();
        const SentProfile sent(fx->http->requests.last().body);
        QCOMPARE(sent.count("Contacts/Contact/Numbers/Number"), 1);
        // v4 belongs to the first Tel number, so the edit was matched to the record shown in the
        // field and not to the later v9 one.
        QCOMPARE(sent.text("Contacts/Contact/Numbers/Number/Version"), QStringLiteral("v4"));
        QCOMPARE(sent.text("Contacts/Contact/Numbers/Number/Value"), QStringLiteral("+351 219 580 111"));
    }

    void invalidAndUnchangedFormsSendNothing()
    {
        // The trailing space is taken out of Numero here. With it, M1 would count as changed and
        // the first press would not find an unchanged form.
        openLoaded(readReply(QString(editableProfile).replace("<Numero>12 </Numero>", "<Numero>12</Numero>")));
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QCOMPARE(shown("entity-profile-message"), QStringLiteral("Não existem alterações para enviar."));
        // Only blanks, which amounts to empty after trimming. Morada1 must not be empty and gets
        // the message, while the emptied Morada2 is accepted.
        type("a:M1:Morada1", "   ");
        type("a:M1:Morada2", "");
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QCOMPARE(field("a:M1:Morada1")->message(), QStringLiteral("Verifique os campos preenchidos."));
        QCOMPARE(field("a:M1:Morada2")->message(), QString());
        QCOMPARE(field("a:M2:Morada2")->message(), QString()); // shared, empty: never fails
        QCOMPARE(fx->http->requestCount(), 1);
        QCOMPARE(Modal::askedCount(), 0); // nothing to confirm either time
        type("a:M1:Morada1", "Rua Nova");
        QCOMPARE(field("a:M1:Morada1")->message(), QString()); // the message goes with the correction
    }

    void cancelledConfirmationSendsNothing()
    {
        openLoaded();
        type("a:M1:Morada2", "x");
        // An invalid QVariant stands for a dismissed question, whereas true confirms it.
        Modal::setNextAnswer(QVariant());
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_COMPARE(Modal::askedCount(), 1);
        QCOMPARE(fx->http->requestCount(), 1);
        QVERIFY(page->editable());
        QCOMPARE(field("a:M1:Morada2")->text(), QStringLiteral("x"));
    }

    // The send question opens with the focus on its safe answer (Cancel): Enter sends
    // nothing and keeps what was typed.
    void enterInTheSendQuestionSendsNothing()
    {
        openLoaded();
        // QApplication::focusWidget() is null unless one of the application's windows is active,
        // so the focus check below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        type("a:M1:Morada2", "x");
        // No modal answer is queued here, so the real dialog opens and can be operated with the
        // keyboard.
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QPointer<QDialog> question = openDialog(QStringLiteral("entity-profile-confirm"));
        QVERIFY(question);
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        // Checks the button's role rather than its caption, so the test does not depend on the
        // language.
        QCOMPARE(question->findChild<QDialogButtonBox*>()->buttonRole(focused), QDialogButtonBox::RejectRole);
        QTest::keyClick(focused, Qt::Key_Return);
        // The dialog may be deleted when it closes, which turns the QPointer null; that counts as
        // closed just like a hidden dialog.
        QTRY_VERIFY(!question || !question->isVisible());
        // Lets the event loop run briefly, so that a request started late by the key press would
        // show in the count below.
        QTest::qWait(20);
        QCOMPARE(fx->http->requestCount(), 1);
        QVERIFY(page->editable());
        QCOMPARE(field("a:M1:Morada2")->text(), QStringLiteral("x"));
    }

    // stale tells whether the answer leaves the page locked until it is refreshed. Of these rows
    // only code 4 does not, since the user can correct the fields and send again.
    void failureCodesShowTheirTextAndKeepTheTypedTexts_data()
    {
        QTest::addColumn<FakeHttpClient::Answer>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stale");
        QTest::newRow("2") << FakeHttpClient::ok(errorReply("2")) << "Estes dados estão disponíveis apenas para consulta." << true;
        QTest::newRow("3") << FakeHttpClient::ok(errorReply("3")) << "Os dados foram alterados. Atualize a página antes de enviar." << true;
        QTest::newRow("4") << FakeHttpClient::ok(errorReply("4")) << "Verifique os campos preenchidos." << false;
        QTest::newRow("5") << FakeHttpClient::ok(errorReply("5")) << "Dados partilhados: contacte a empresa para pedir a alteração." << true;
        const QString saveError = QStringLiteral("Não foi possível confirmar o envio. Atualize os dados antes de tentar novamente.");
        QTest::newRow("6") << FakeHttpClient::ok(errorReply("6")) << saveError << true;
        // The body says "0", accepted, but the HTTP status takes precedence, so this counts as a
        // failed save.
        QTest::newRow("status 500") << FakeHttpClient::ok(errorReply("0"), 500) << saveError << true;
        QTest::newRow("time-out") << FakeHttpClient::timeout() << saveError << true;
        QTest::newRow("not XML") << FakeHttpClient::ok("<<") << saveError << true;
    }
    void failureCodesShowTheirTextAndKeepTheTypedTexts()
    {
        QFETCH(FakeHttpClient::Answer, answer);
        QFETCH(QString, text);
        QFETCH(bool, stale);
        openLoaded();
        type("a:M1:Localidade", "Vila Franca de Xira");
        fx->http->answers.append(answer);
        sendConfirmed();
        QCOMPARE(shown("entity-profile-message"), text);
        QCOMPARE(page->stale(), stale);
        QCOMPARE(field("a:M1:Localidade")->text(), QStringLiteral("Vila Franca de Xira"));
        QCOMPARE(sendButton()->isEnabled(), !stale);
        QCOMPARE(field("a:M1:Localidade")->edit()->isReadOnly(), stale);
        // Three requests by the end of this branch: the read, the refused save and the accepted
        // one. It returns early because nothing is locked and no refresh is needed.
        if (!stale) { // after "invalid" the user corrects and sends again
            type("a:M1:Localidade", "Alverca do Ribatejo");
            fx->http->answers.append(FakeHttpClient::ok(errorReply("0")));
            sendConfirmed();
            QCOMPARE(fx->http->requestCount(), 3);
            QVERIFY(page->profile()->pending);
            return;
        }
        // Locked until the refresh button loads the data again.
        fx->http->answers.append(FakeHttpClient::ok(readReply()));
        QTest::mouseClick(page->findChild<QToolButton*>("entity-profile-refresh"), Qt::LeftButton);
        QTRY_VERIFY(!page->busy());
        QVERIFY(page->editable());
        QCOMPARE(shown("entity-profile-message"), QString());
    }

    void pendingAnswerReloadsAtOnce()
    {
        openLoaded();
        type("n:C1:Movel:value", "+351 934 000 000");
        // Answers are used in order: this one goes to the save, the next to the read that the page
        // then starts by itself. The page stays busy across both, so the wait in sendConfirmed()
        // covers the reload too.
        fx->http->answers.append(FakeHttpClient::ok(errorReply("7")));
        fx->http->answers.append(
            FakeHttpClient::ok(readReply(QString(editableProfile).replace("<Pending>0</Pending>", "<Pending>1</Pending>"))));
        sendConfirmed();
        QCOMPARE(fx->http->requestCount(), 3);
        QVERIFY(fx->http->requests.last().text().contains("Trans.Profile.Read"));
        QCOMPARE(shown("entity-profile-pending"), QStringLiteral("Existe um pedido pendente de aprovação."));
        // The save was refused, but the reload has already brought current data, so the page is
        // not left waiting for a manual refresh.
        QVERIFY(!page->stale());
        QVERIFY(!sendButton()->isVisibleTo(page.get()));
    }

    void failedLoadKeepsEarlierDataReadOnly()
    {
        openLoaded();
        // Fails the refresh and not the first load, so there is earlier data for the page to keep.
        fx->http->answers.append(FakeHttpClient::transport());
        QTest::mouseClick(page->findChild<QToolButton*>("entity-profile-refresh"), Qt::LeftButton);
        QTRY_VERIFY(!page->busy());
        QCOMPARE(shown("entity-profile-message"), QStringLiteral("Não foi possível carregar os dados."));
        QCOMPARE(field("a:M1:Morada1")->text(), QStringLiteral("Rua da Estação"));
        QVERIFY(field("a:M1:Morada1")->edit()->isReadOnly());
        QVERIFY(!page->editable());
    }

    void sendPressedTwiceSendsOnce()
    {
        openLoaded();
        type("a:M1:Morada2", "Armazém D");
        fx->http->answers.append(FakeHttpClient::ok(errorReply("0")).held());
        // Two confirmations are queued so that a second send, if it got through, would be
        // confirmed and show up as a third request instead of stopping at an unanswered question.
        Modal::setNextAnswer(true);
        Modal::setNextAnswer(true);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_COMPARE(fx->http->requestCount(), 2);
        QVERIFY(!sendButton()->isVisible()); // a small progress indicator stands in its place
        page->send();                         // Enter in a field while the first waits
        QTest::keyClick(field("a:M1:Morada2")->edit(), Qt::Key_Return);
        QCOMPARE(fx->http->requestCount(), 2);
        fx->http->release();
        QTRY_VERIFY(!page->busy());
        QCOMPARE(fx->http->requestCount(), 2);
        QVERIFY(page->profile()->pending);
    }

    void repliesAfterThePageClosedChangeNothing()
    {
        // A read that arrives after the page closed.
        fx->http->answers.append(FakeHttpClient::ok(readReply()).held());
        page = std::make_unique<EntityProfilePage>(session);
        // The request is already out when the constructor returns; the page does not have to be
        // shown first.
        QCOMPARE(fx->http->heldCount(), 1);
        page.reset();
        fx->http->release();
        // Gives the released reply time to be delivered while no page exists any more.
        QTest::qWait(20);

        // A save that arrives after the page closed.
        openLoaded();
        type("a:M1:Morada2", "x");
        fx->http->answers.append(FakeHttpClient::ok(errorReply("7")).held());
        Modal::setNextAnswer(true);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_COMPARE(fx->http->heldCount(), 1);
        page.reset();
        fx->http->release();
        QTest::qWait(20);
        // The dropped read, the read of openLoaded() and the save. With the page still open, code
        // 7 would have caused a fourth request, as in pendingAnswerReloadsAtOnce.
        QCOMPARE(fx->http->requestCount(), 3); // no reload after the "pending" answer
    }

    // Leaving the company details after typing asks first: Keep editing keeps the typed
    // text, Discard closes the page. Nothing asks when nothing changed, while the profile
    // is still on its way (it then arrives to a page that is gone), or once the change
    // was sent.
    void leavingAfterTypingAsksFirst_data()
    {
        // before is the state of the form on leaving and way is how the user leaves. discard is
        // the expected outcome: where no question is asked, true simply means that the page
        // closes.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("discard");
        QTest::newRow("typed, back arrow, keep editing") << "typed" << "back arrow" << true << false;
        QTest::newRow("typed, back arrow, discard") << "typed" << "back arrow" << true << true;
        QTest::newRow("typed, Escape, keep editing") << "typed" << "Escape" << true << false;
        QTest::newRow("typed, Escape, discard") << "typed" << "Escape" << true << true;
        QTest::newRow("unchanged, back arrow") << "unchanged" << "back arrow" << false << true;
        QTest::newRow("still loading, Escape") << "loading" << "Escape" << false << true;
        QTest::newRow("sent, back arrow") << "sent" << "back arrow" << false << true;
    }
    void leavingAfterTypingAsksFirst()
    {
        QFETCH(QString, before);
        QFETCH(QString, way);
        QFETCH(bool, asks);
        QFETCH(bool, discard);
        // Local to the test, so the stack and the pages in it are gone before cleanup() takes the
        // fixture away.
        PageStack stack;
        stack.setRoot(new QWidget);
        stack.resize(700, 900);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        FakeHttpClient::Answer read = FakeHttpClient::ok(readReply());
        fx->http->answers.append(before == "loading" ? read.held() : read);
        // The page can be deleted while the test still runs, once it is closed; the QPointer turns
        // null then.
        QPointer<EntityProfilePage> profile = new EntityProfilePage(session);
        bool closed = false;
        stack.push(profile, [&] { closed = true; });
        if (before != "loading")
            QTRY_VERIFY(profile->profile().has_value() && !profile->busy());
        auto street = [&] { return profile->findChild<TextField*>(QStringLiteral("a:M1:Morada2")); };
        if (before == "typed" || before == "sent") {
            // Real key events at the end of the loaded text, giving "Armazém B!". The other tests
            // replace the text with setText instead.
            QTest::keyClicks(street()->edit(), "!");
            QVERIFY(profile->hasUnsavedEdits());
        }
        if (before == "sent") {
            fx->http->answers.append(FakeHttpClient::ok(errorReply("0")));
            Modal::setNextAnswer(true);
            QTest::mouseClick(profile->findChild<QPushButton*>(QStringLiteral("entity-profile-send")), Qt::LeftButton);
            QTRY_VERIFY(!profile->busy());
        }
        // In the "sent" row the send has already asked its own question. Clearing here makes the
        // count checked below cover only the attempt to leave.
        Modal::clearAnswers();
        if (asks)
            Modal::setNextAnswer(discard ? QVariant(true) : QVariant());

        if (way == "back arrow") {
            QTest::mouseClick(profile->findChild<TitleBar*>()->leadingButton(), Qt::LeftButton);
        } else {
            QTest::keyClick(profile, Qt::Key_Escape);
        }
        QCOMPARE(Modal::askedCount(), asks ? 1 : 0);
        QCOMPARE(closed, discard);
        if (!discard)
            QCOMPARE(street()->text(), QStringLiteral("Armazém B!"));
        // The page is closed but its read is still open. Releasing the reply now shows that it
        // does no harm, and the wait then confirms that the page really gets deleted.
        if (before == "loading") {
            fx->http->release();
            QTRY_VERIFY(profile.isNull());
        }
    }

    void settingsOpensThePageInTheChosenLanguage()
    {
        PageStack stack;
        stack.resize(700, 900);
        Session s = session;
        auto* settings = new Settings(QStringLiteral("PT"), s, {});
        stack.setRoot(settings);
        stack.show();
        // The button is looked up before the language changes and clicked afterwards, so
        // changeLanguage has to update the existing widgets and not rebuild them.
        auto* entry = settings->findChild<QPushButton*>("settings-profile");
        QVERIFY(entry);
        QCOMPARE(settings->findChild<QLabel*>("settings-profile-title")->text(), QStringLiteral("Pedir alteração dos meus dados"));
        settings->changeLanguage(QStringLiteral("de-DE"));
        QCOMPARE(settings->findChild<QLabel*>("settings-profile-title")->text(), QStringLiteral("Änderung meiner Daten anfordern"));
        fx->http->answers.append(FakeHttpClient::ok(readReply()));
        QTest::mouseClick(entry, Qt::LeftButton);
        // The root page is not counted, so 1 means that exactly one page was pushed on top of the
        // settings.
        QCOMPARE(stack.depth(), 1);
        auto* profilePage = qobject_cast<EntityProfilePage*>(stack.top());
        QVERIFY(profilePage);
        QTRY_VERIFY(profilePage->profile().has_value());
        // German although the original session says "PT", so the page took the language chosen in
        // the settings.
        QCOMPARE(profilePage->findChild<QPushButton*>("entity-profile-send")->text(), QStringLiteral("Anfrage senden"));
        // The session handed over is a copy with the chosen language; the rest unchanged.
        QVERIFY(fx->http->requests.first().text().contains(session.value("Sessao")));

        // Without a session there is no profile to ask for, so the entry is not created at all.
        Settings without(QStringLiteral("PT"), std::nullopt, {});
        QVERIFY(!without.findChild<QPushButton*>("settings-profile"));
    }
};

QTEST_MAIN(TestEntityProfilePage)
#include "tst_entity_profile_page.moc"
