// The confirmed history section with the suspending HTTP fake: the perspective choice,
// the finished-status preset, a switch while a reply is outstanding, and the detail of
// a freight for the perspective current when it was opened.
#include "partner/confirmed_history_page.h"
#include "partner/partner_confirmed_history.h"

#include "base/clock.h"
#include "support/ui_fixture.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace {

// The language is PT because the tests look up choices by their Portuguese labels.
const Session ptSession{{"Sessao", "s-1"}, {"Entity", "42"}, {"Partner", "1"}, {"Lingua", "PT"}, {"Level", "7"}};

// Writes the rows one after the other with no element around each, so a row starts at its Agenda.
// Every row has status F, which agrees with the finished preset; an empty list gives a reply with
// only the error code.
QByteArray historyReply(const QStringList& agendas)
{
    QByteArray inner;
    for (const QString& a : agendas)
        inner += "<Agenda>" + a.toUtf8() + "</Agenda><Estado>F</Estado><Estado_Descricao>Finalizado</Estado_Descricao>";
    return soapReply(inner + "<Error>0</Error>");
}

// Shows the section in a page stack of its own. The answers must be queued before this is
// constructed, because the first load starts without further action from the test. `page` is a
// plain pointer taken once from the frame, so it relies on the frame keeping the same content,
// even across setSession().
struct Shown {
    PageStack stack;
    QPointer<ConfirmedHistoryPage> frame;
    PartnerConfirmedHistoryPage* page = nullptr;

    Shown()
    {
        frame = new ConfirmedHistoryPage([] { return new PartnerConfirmedHistoryPage(ptSession); });
        page = qobject_cast<PartnerConfirmedHistoryPage*>(frame->content());
        stack.setRoot(frame);
        stack.resize(1000, 700);
        stack.show();
    }
    QComboBox* choice() const { return page->findChild<QComboBox*>("confirmed-history-role"); }
    // Reads the rows from the model in their order. The cast needs the table to use
    // TransportHistoryModel directly; a proxy model in between would make it null.
    QStringList listed() const
    {
        auto* table = page->findChild<QTableView*>("history-table");
        auto* model = qobject_cast<TransportHistoryModel*>(table->model());
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->rowAt(i).value("Agenda");
        return out;
    }
    void pick(const QString& label)
    {
        const int index = choice()->findText(label);
        choice()->setCurrentIndex(index);
        // QComboBox sends activated() only for a choice made by the user, not for
        // setCurrentIndex(), so it is emitted by hand to act as a real choice.
        emit choice()->activated(index);
    }
};

} // namespace

// Each test queues its answers in the order in which the requests will go out, then reads the
// requests back by position to see what was asked. Fixture and clock are set anew for each test.
class ConfirmedHistoryTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private slots:
    void initTestCase() { applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance())); }
    void init()
    {
        fx.emplace();
        // A fixed day, so that the detail lookup can be checked against literal dates.
        Clock::setNowForTests(QDateTime(QDate(2027, 5, 31), QTime(9, 0)));
    }
    void cleanup() { fx.reset(); }

    void opensAsSupplierWithTheFinishedPreset()
    {
        fx->http->answers = {FakeHttpClient::ok(historyReply({"31", "32"}))};
        Shown s;
        QCOMPARE(s.frame->objectName(), QStringLiteral("partner-history"));
        QCOMPARE(s.page->findChild<QLabel*>("confirmed-history-role-label")->text(), QStringLiteral("Perspetiva"));
        QCOMPARE(s.choice()->currentText(), QStringLiteral("Como fornecedor"));
        QCOMPARE(s.choice()->itemText(0), QStringLiteral("Como cliente"));
        QTRY_COMPARE(s.listed(), (QStringList{"31", "32"}));
        const QString sent = fx->http->requests.at(0).text();
        QVERIFY(sent.contains("<Tipo_Entidade>F</Tipo_Entidade>"));
        QCOMPARE(s.page->history()->statusFilter(), QStringLiteral("F"));
    }

    void switchWhileLoadingDropsTheOlderReply()
    {
        // Both replies are held, so the test decides the order in which they arrive.
        fx->http->answers = {FakeHttpClient::ok(historyReply({"31"})).held(),
                             FakeHttpClient::ok(historyReply({"77"})).held()};
        Shown s;
        // The supplier request must be outstanding before the switch, or the two loads would not
        // overlap.
        QTRY_COMPARE(fx->http->heldCount(), 1);
        s.pick(QStringLiteral("Como cliente"));
        QCOMPARE(s.page->perspective(), QStringLiteral("C"));
        QTRY_COMPARE(fx->http->heldCount(), 2);
        QVERIFY(fx->http->requests.at(1).text().contains("<Tipo_Entidade>C</Tipo_Entidade>"));
        // Positions count the replies still held: releasing the newer one first leaves the older
        // at 0.
        fx->http->release(1); // the customer reply first
        QTRY_COMPARE(s.listed(), QStringList{"77"});
        fx->http->release(0); // then the supplier reply, which is dropped
        // A polling check would pass at once, as the list already shows 77; the fixed wait gives
        // the older reply time to do harm.
        QTest::qWait(30);
        QCOMPARE(s.listed(), QStringList{"77"});

        // Choosing the perspective shown changes nothing.
        s.pick(QStringLiteral("Como cliente"));
        // The count stays at two, one request for each perspective.
        QTest::qWait(20);
        QCOMPARE(fx->http->requestCount(), 2);
    }

    // A language change reloads the list in the new language, and every later load and
    // detail goes in it too.
    void languageChangeReloadsInTheNewLanguage()
    {
        // One answer each for the first load, the reload after the language change and the load
        // after the switch to customer.
        fx->http->answers = {FakeHttpClient::ok(historyReply({"31"})), FakeHttpClient::ok(historyReply({"31"})),
                             FakeHttpClient::ok(historyReply({"77"}))};
        Shown s;
        QTRY_COMPARE(s.listed(), QStringList{"31"});
        QVERIFY(fx->http->requests.at(0).text().contains("<Language>PT</Language>"));
        s.frame->setSession(ptSession.with("Lingua", "FI"));
        // Both supplier replies list 31, so the reload can be told from the request count but not
        // from the rows.
        QTRY_COMPARE(fx->http->requestCount(), 2);
        QVERIFY(fx->http->requests.at(1).text().contains("<Language>FI</Language>"));
        // Position 1 is the supplier choice, so the perspective survives the change. Comparing
        // with the item's own text avoids fixing the translated wording here; the next check shows
        // that it is no longer Portuguese.
        QCOMPARE(s.choice()->currentText(), s.choice()->itemText(1));
        QVERIFY(s.choice()->currentText() != QStringLiteral("Como fornecedor"));
        QTRY_COMPARE(s.listed(), QStringList{"31"});
        s.pick(s.choice()->itemText(0));
        QTRY_COMPARE(s.listed(), QStringList{"77"});
        QVERIFY(fx->http->requests.at(2).text().contains("<Language>FI</Language>"));
        QVERIFY(fx->http->requests.at(2).text().contains("<Tipo_Entidade>C</Tipo_Entidade>"));
    }

    void detailForThePerspectiveOfTheMoment()
    {
        fx->http->answers = {FakeHttpClient::ok(historyReply({"31"})), FakeHttpClient::ok(historyReply({"77"}))};
        Shown s;
        QTRY_COMPARE(s.listed(), QStringList{"31"});
        s.pick(QStringLiteral("Como cliente"));
        QTRY_COMPARE(s.listed(), QStringList{"77"});
        // History by id for today, then Documents.
        fx->http->answers = {FakeHttpClient::ok(historyReply({"77"})),
                             FakeHttpClient::ok(soapReply("<Documento_Entidade>700077</Documento_Entidade>"
                                                          "<Ficheiro>1</Ficheiro><Nome_Ficheiro></Nome_Ficheiro>"
                                                          "<URL>https://files.norvela.pt/File/ab-1_1.pdf</URL>"
                                                          "<Error>0</Error>"))};
        // Two loads have gone out by now, so the lookup is request 2 and the documents request is
        // 3. Counting from here keeps the checks independent of the earlier loads.
        const int before = fx->http->requestCount();
        // The detail page is on the stack as soon as this returns, which is why top() is read
        // without waiting; only its data arrives later.
        s.page->history()->detail(s.page->history()->findChild<TransportHistoryModel*>()->rowAt(0));
        auto* detail = qobject_cast<TransportDetailPage*>(s.stack.top());
        QVERIFY(detail);
        QTRY_VERIFY(!detail->isLoading());
        const QString lookup = fx->http->requests.at(before).text();
        // Start and end are both the clock's day: the freight is looked up by its number over a
        // single day, not over the period of the list.
        QVERIFY(lookup.contains("<Data_Inicio>2027-05-31</Data_Inicio>"));
        QVERIFY(lookup.contains("<Data_Fim>2027-05-31</Data_Fim>"));
        QVERIFY(lookup.contains("<Tipo_Entidade>C</Tipo_Entidade>"));
        QVERIFY(lookup.contains("<Agenda>77</Agenda>"));
        QVERIFY(fx->http->requests.at(before + 1).text().contains("Trans.Partner.Documents"));
        // The document number comes only from the second reply, so this shows that the two were
        // merged. The attachment counts although its file name is empty.
        QCOMPARE(detail->detail().detail.value("Documento_Entidade"), QStringLiteral("700077"));
        QCOMPARE(detail->detail().attachments.size(), 1);
        QVERIFY(detail->findChild<QWidget*>("transport-detail-invoice"));
    }
};

QTEST_MAIN(ConfirmedHistoryTest)
#include "tst_confirmed_history.moc"
