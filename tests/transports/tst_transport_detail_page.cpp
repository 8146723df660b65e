// The transport detail page on the offscreen platform: what it shows of a freight, the
// shortcuts and when they apply, opening the invoice and the attachments through the
// address opener (checked, nothing launched), and replies that come late.
#include "transports/transport_detail_page.h"

#include "base/errors.h"
#include "support/gate.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "ui/keyboard.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/theme.h"
#include "ui/title_bar.h"
#include "ui/elided_text.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

namespace {

// goodUrl() builds its addresses on this host, and the tests expect the page to accept them; the
// rows with another host are expected to be refused.
const QString attachmentHost = QStringLiteral("files.norvela.pt");

// The defaults suit the common case: level "7" lets the invoice shortcut appear and PT picks the
// texts most tests compare with. A test about levels or languages passes its own.
Session session(const QString& level = QStringLiteral("7"), const QString& language = QStringLiteral("PT"))
{
    return Session{{"Sessao", "s-1"}, {"Level", level}, {"Lingua", language}};
}

// The gaps and odd forms are deliberate. " pt " carries blanks, the quantities use a decimal
// comma, the destination has neither address nor phones, and fields such as the arrival weight are
// missing so that the page shows a dash. Documento_Entidade is above zero, so together with level
// 7 the invoice shortcut is allowed. The lists in showsTheFreight depend on these values.
Row freight()
{
    return Row{{"Agenda", "4711"},
               {"Estado", "F"},
               {"Estado_Descricao", "Finalizado"},
               {"Tipo_Carga_Descricao", "Paletes"},
               {"Nome_Origem", "Armazém Norte"},
               {"Pais_Origem", " pt "},
               {"Cidade_Origem", "Porto"},
               {"Morada_Origem", "Rua A, 1"},
               {"Data_Origem", "2026-03-02"},
               {"Telefone_Origem", "220000000"},
               {"Telemovel_Origem", "910000000"},
               {"Nome_Destino", "Cais Sul"},
               {"Pais_Destino", "ES"},
               {"Cidade_Destino", "Vigo"},
               {"Quantidade", "12,5"},
               {"Quantidade_Origem", "12381,1"},
               {"Chave", "AA-00-BB"},
               {"Reboque", "L-1"},
               {"Documento_Entidade", "700123"}};
}

// Name and address are what the tests vary; the Ficheiro value is the same for all rows, so
// nothing here can tell two files apart by it. An empty name makes the page fall back to a name of
// its own.
Row file(const QString& name, const QString& url)
{
    return Row{{"Ficheiro", "1"}, {"Nome_Ficheiro", name}, {"URL", url}};
}

// The number goes into the end of the path, so goodUrl(2) ends in "_2.pdf" and a test can tell
// from the opened address which file was chosen.
QString goodUrl(int n = 1)
{
    return QStringLiteral("https://%1/File/9f1c-77AB_%2.pdf").arg(attachmentHost).arg(n);
}

// Loaders and openers that answer when the test says, like a reply from the network.
struct Script {
    test_support::Gate gate;
    // Read once, when a load or an opening starts. Set before open() it holds the load; set after
    // loaded() it holds only what starts later, such as the invoice.
    bool hold = false;
    // Read after the wait, so a reply that is already held can still be turned into a failure
    // before the gate is released.
    bool fail = false;
    TransportDetail detail{freight(), {}};
    QUrl invoice = QUrl(QStringLiteral("https://print.example/print?d=700123"));
    int loads = 0;
    int invoices = 0;
    QStringList languages; // the Lingua of the session each load and opening was given
};

// Both parameters are taken by value because a coroutine keeps its own copies of them while
// suspended. With references, a reply that resumes after the page or the calling lambda's
// arguments are gone would read dead objects.
QCoro::Task<TransportDetail> scriptedLoad(std::shared_ptr<Script> s, Session session)
{
    // Counted before the first wait, so newLanguageReloads can compare the count directly after
    // setSession(), without running the event loop.
    ++s->loads;
    s->languages << session.value(QStringLiteral("Lingua"));
    // A reply that is not held still waits once, so the page can be seen loading directly after
    // open(), which showsTheFreight checks.
    if (s->hold)
        co_await s->gate.wait();
    else
        co_await test_support::later{0};
    // The load fails with a FormatError and the invoice with a TransportError; the tests expect
    // the same read error text for both.
    if (s->fail)
        throw FormatError(QStringLiteral("Freight not found"));
    TransportDetail copy = s->detail; // QCoro moves from an lvalue given to co_return
    co_return copy;
}

QCoro::Task<QUrl> scriptedInvoice(std::shared_ptr<Script> s, Session session)
{
    ++s->invoices;
    s->languages << session.value(QStringLiteral("Lingua"));
    if (s->hold)
        co_await s->gate.wait();
    else
        co_await test_support::later{0};
    if (s->fail)
        throw TransportError(QStringLiteral("no reply"));
    // The copy leaves the script's own address intact, because invoiceOpensOnceWhenPressedTwice
    // compares it afterwards with what was opened.
    const QUrl copy = s->invoice;
    co_return copy;
}

// One page on a shown stack together with the script that answers it. A test sets up the script,
// calls open(), waits with loaded() and then looks at widgets by object name.
struct Shown {
    std::shared_ptr<Script> script = std::make_shared<Script>();
    PageStack stack;
    // The stack may delete the page while a test runs; the guarded pointer then turns null, which
    // is how the closing tests notice that the page is gone.
    QPointer<TransportDetailPage> page;

    // Script fields that shape the first load, such as hold and the attachments, have to be set
    // before this call, since the page gets its loader here.
    void open(const Session& s = session(), bool withInvoice = true, QSize size = {900, 700})
    {
        // The page needs something beneath it to be closed from. The root does not count in
        // depth(), which is expected to be 0 once the page has left.
        stack.setRoot(new QWidget);
        // The lambdas capture this shared pointer and not the Shown object, so the script outlives
        // a test's locals for as long as a loader or opener still holds it.
        auto sc = script;
        TransportDetailPage::InvoiceOpener opener;
        // Without an invoice the opener stays default constructed, which tells the page that it
        // has none.
        if (withInvoice)
            opener = [sc](Session current) { return scriptedInvoice(sc, current); };
        page = new TransportDetailPage(s, QStringLiteral("4711"), [sc](Session current) { return scriptedLoad(sc, current); },
                                       QStringLiteral("Documento_Entidade"), opener);
        stack.push(page);
        stack.resize(size);
        // isVisible() is true only when the parents are shown too, so the visibility checks need
        // the stack on the screen.
        stack.show();
    }
    // True means that loading has ended, whether in success or failure; the failure tests wait
    // with it as well. It gives false when the time limit of qWaitFor runs out or the page is
    // gone.
    bool loaded()
    {
        return QTest::qWaitFor([&] { return page && !page->isLoading(); });
    }
    // Gives null when no child has that name and type, and the tests use that to prove a widget is
    // absent. The page must still exist.
    template <typename T>
    T* find(const QString& name) const
    {
        return page->findChild<T*>(name);
    }
    // The card must exist, since its pointer is used unchecked. The texts come in the order
    // findChildren returns them, and the expected lists rely on that order.
    QStringList values(const QString& card) const
    {
        QStringList out;
        for (auto* v : find<QWidget>(card)->findChildren<QLabel*>(QStringLiteral("field-value")))
            out << v->text();
        return out;
    }
    QStringList labels(const QString& card) const
    {
        QStringList out;
        for (auto* v : find<QWidget>(card)->findChildren<QLabel*>(QStringLiteral("field-label")))
            out << v->text();
        return out;
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so every
// row gets a new fixture and the list of opened addresses is expected to start empty. Each test's
// Shown is a local, so its widgets are destroyed before cleanup() drops the fixture.
class TransportDetailPageTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private slots:
    // Runs once before the first test, as theme and keyboard rules belong to the application. The
    // cast holds because QTEST_MAIN creates a QApplication in a program that uses widgets.
    void initTestCase()
    {
        applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance()));
        installKeyboardRules();
    }
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void invoiceShortcutRule_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("shown");
        QTest::newRow("level 7, document 1") << "7" << "1" << true;
        QTest::newRow("level 7, document 700123") << "7" << "700123" << true;
        // A null string stands for a field that is not there, and the test leaves it out of the
        // row. The next case, "", is empty but not null, so the field is present without a value.
        QTest::newRow("absent") << "7" << QString() << false;
        QTest::newRow("empty") << "7" << "" << false;
        QTest::newRow("zero") << "7" << "0" << false;
        QTest::newRow("negative") << "7" << "-4" << false;
        QTest::newRow("not a number") << "7" << "FT 12" << false;
        // The level is expected to match as text: "07" and " 7 " would both be seven as numbers,
        // yet neither shows the shortcut.
        QTest::newRow("level 07") << "07" << "1" << false;
        QTest::newRow("level 7 with blanks") << " 7 " << "1" << false;
        QTest::newRow("level 5") << "5" << "1" << false;
    }
    void invoiceShortcutRule()
    {
        QFETCH(QString, level);
        QFETCH(QString, document);
        QFETCH(bool, shown);
        Row row = freight();
        // freight() already has a document number, so it has to go first or the "absent" case
        // would still find 700123.
        row.remove(QStringLiteral("Documento_Entidade"));
        if (!document.isNull())
            row.set(QStringLiteral("Documento_Entidade"), document);
        // The rule is checked twice, first as a plain function and then through the button of a
        // loaded page, so a page that stops following its own rule fails here.
        QCOMPARE(TransportDetailPage::invoiceAllowed(session(level), row, QStringLiteral("Documento_Entidade")), shown);

        Shown s;
        s.script->detail = {row, {}};
        s.open(session(level));
        QVERIFY(s.loaded());
        QCOMPARE(s.find<QPushButton>("transport-detail-invoice") != nullptr, shown);
    }

    void showsTheFreight()
    {
        Shown s;
        // Level 5 leaves the invoice button out, and GB makes the changed number symbols visible:
        // "12,5" becomes "12.5" and "12381,1" becomes "12,381.1" with the unit.
        s.open(session("5", "GB"));
        // These two checks must come before loaded(), because the reply arrives as soon as the
        // event loop runs.
        QVERIFY(s.page->isLoading());
        QVERIFY(s.find<QWidget>("transport-detail-busy")->isVisible());
        QVERIFY(s.loaded());
        QCOMPARE(s.find<TitleBar>("transport-detail-title-bar")->title(), QStringLiteral("Transport #4711"));
        // The state is shown in the session's language, "Completed" instead of the row's
        // "Finalizado", while the load type appears as the row gives it.
        QCOMPARE(s.values("transport-detail-summary"), (QStringList{"4711", "Completed", "Paletes"}));
        QCOMPARE(s.labels("transport-detail-summary").first(), QStringLiteral("OS"));
        // The quantity in the language's symbols, a weight in kilograms; absent and empty
        // values show a dash.
        QCOMPARE(s.values("transport-detail-loads"),
                 (QStringList{"12.5", "12,381.1\u00A0kg", "—", "AA-00-BB", "L-1", "—", "—", "—"}));
        QCOMPARE(s.labels("transport-detail-loads"),
                 (QStringList{"Quantity", "Origin weight", "Arrival weight", "Registration", "Trailers 1",
                              "Trailers 2", "CMR", "Transport document"}));
        // Origin: both phones, each labelled "phone"; destination: none.
        const QString phone = RequestTexts("GB")[RequestText::phone];
        QCOMPARE(s.labels("transport-detail-origem"), (QStringList{phone, phone}));
        QCOMPARE(s.values("transport-detail-origem"), (QStringList{"220000000", "910000000"}));
        QVERIFY(s.labels("transport-detail-destino").isEmpty());
        QVERIFY(s.find<QWidget>("transport-detail-origem")->findChild<QLabel*>("place-address"));
        QVERIFY(!s.find<QWidget>("transport-detail-destino")->findChild<QLabel*>("place-address"));
        // Level 5 and no attachments: a shortcut row without buttons.
        QVERIFY(!s.find<QPushButton>("transport-detail-invoice"));
        QVERIFY(!s.find<QPushButton>("transport-detail-attachments"));
        QVERIFY(!s.find<QProgressBar>("transport-detail-opening")->isVisible());
    }

    // At 600 by 400 px most of the freight is below the window: the body is a Tab stop
    // right after the back arrow, and the keyboard scrolls it down to the end and back
    // (arrows, page keys, Home and End).
    void scrollsByKeyboard()
    {
        Shown s;
        s.open(session(), true, {600, 400});
        QVERIFY(s.loaded());
        // Focus and the Tab key work only in an active window, so this wait comes before the first
        // key.
        QVERIFY(QTest::qWaitForWindowActive(&s.stack));
        auto* scroll = s.find<QScrollArea>("transport-detail-scroll");
        QScrollBar* bar = scroll->verticalScrollBar();
        // The scroll range is known only after the layout has run. A maximum of 0 would make the
        // later comparisons pass without any scrolling.
        QTRY_VERIFY(bar->maximum() > 0);
        s.find<TitleBar>("transport-detail-title-bar")->leadingButton()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), scroll);
        // The limit of 40 presses ends the loop when the keys do not scroll; the comparison after
        // it then fails instead of the test hanging.
        for (int i = 0; i < 40 && bar->value() < bar->maximum(); ++i)
            QTest::keyClick(scroll, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(scroll, Qt::Key_Up);
        QVERIFY(bar->value() < bar->maximum());
        for (int i = 0; i < 40 && bar->value() > 0; ++i)
            QTest::keyClick(scroll, Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
    }

    void shortcutsNeedAnInvoiceOpener()
    {
        Shown s;
        // The second file has no name, so its label must come from the fallback, expected to be
        // "CMR".
        s.script->detail.attachments = {file("a.pdf", goodUrl(1)), file("", goodUrl(2)), file("c.pdf", goodUrl(3))};
        s.open(session(), false);
        QVERIFY(s.loaded());
        // Without an opener the whole row is missing, although there are three attachments; the
        // second page, with an opener, shows them with their count.
        QVERIFY(!s.find<QWidget>("transport-detail-shortcuts"));

        Shown t;
        t.script->detail.attachments = s.script->detail.attachments;
        t.open(session());
        QVERIFY(t.loaded());
        QCOMPARE(t.find<QPushButton>("transport-detail-attachments")->text(),
                 ClientTexts("PT")[ClientText::attachments] + " (3)");
        QCOMPARE(TransportDetailPage::attachmentName(t.script->detail.attachments[1]), QStringLiteral("CMR"));
        QCOMPARE(TransportDetailPage::attachmentName(t.script->detail.attachments[0]), QStringLiteral("a.pdf"));
    }

    void failedLoadShowsOnlyTheReadError()
    {
        Shown s;
        s.script->fail = true;
        s.open();
        QVERIFY(s.loaded());
        auto* error = s.find<QLabel>("transport-detail-error");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), RequestTexts("PT")[RequestText::loadError]);
        QVERIFY(!s.find<QWidget>("transport-detail-summary"));
        // The title still shows the number after a failed load, as the page was given 4711 when it
        // was created.
        QCOMPARE(s.find<TitleBar>("transport-detail-title-bar")->title(), QStringLiteral("Frete #4711"));
    }

    // Every failure of the page names the data, not the agreed prices of the request
    // form: the freight that does not load, an attachment the check rejects, an invoice
    // that does not come.
    void failuresSayTheDataDidNotLoad_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // The texts are written out here and not taken from RequestTexts, so a change to the wrong
        // wording in the table is noticed.
        const QString pt = QStringLiteral("Não foi possível obter os dados. Tente novamente.");
        const QString fi = QStringLiteral("Tietoja ei voitu hakea. Yritä uudelleen.");
        // Three kinds of failure in two languages give six rows.
        for (const char* what : {"detail", "attachment", "invoice"}) {
            QTest::addRow("%s PT", what) << what << "PT" << pt;
            QTest::addRow("%s FI", what) << what << "FI" << fi;
        }
    }
    void failuresSayTheDataDidNotLoad()
    {
        QFETCH(QString, what);
        QFETCH(QString, language);
        QFETCH(QString, text);
        Shown s;
        // Only the "detail" case may fail while loading. The other two need a loaded page before
        // their own failure can happen.
        s.script->fail = what == QLatin1String("detail");
        s.script->detail.attachments = {file("Guia.pdf", QStringLiteral("https://evil.example/File/a_1.pdf"))};
        s.open(session("7", language));
        QVERIFY(s.loaded());
        if (what == QLatin1String("detail")) {
            QCOMPARE(s.find<QLabel>("transport-detail-error")->text(), text);
            return;
        }
        // This makes the invoice fail. The attachment does not go through the script; it is
        // refused because its address names another host.
        s.script->fail = true;
        if (what == QLatin1String("attachment"))
            s.page->openAttachment(0);
        else
            s.page->openInvoice();
        QTRY_COMPARE(Snackbar::current(s.page), text);
    }

    void placesSideBySideFrom650()
    {
        Shown s;
        // 650 px is the narrowest width with the places side by side, and 649 px further down is
        // the widest with them stacked, so the two sizes pin both sides of the limit.
        s.open(session(), true, {650, 700});
        QVERIFY(s.loaded());
        QTRY_VERIFY(s.page->width() == 650);
        auto* origin = s.find<QWidget>("transport-detail-origem");
        auto* destination = s.find<QWidget>("transport-detail-destino");
        // The geometry follows the resize only when the layout has run, hence the retrying checks
        // here and after the second resize.
        QTRY_VERIFY(origin->geometry().top() == destination->geometry().top());
        QVERIFY(destination->geometry().left() > origin->geometry().right());
        s.stack.resize(649, 700);
        QTRY_VERIFY(destination->geometry().top() > origin->geometry().bottom());
        QVERIFY(!s.page->placesSideBySide());
    }

    void opensAnAttachmentThroughTheCheck_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("attachment server") << goodUrl() << true;
        // Differs from the accepted address in the scheme alone, as the query row differs in its
        // ending alone, so each of them shows a single reason for refusal.
        QTest::newRow("plain http") << QString(goodUrl()).replace("https:", "http:") << false;
        QTest::newRow("other host") << QStringLiteral("https://evil.example/File/9f1c-77AB_1.pdf") << false;
        QTest::newRow("with a query") << goodUrl() + "?x=1" << false;
        QTest::newRow("empty") << QString() << false;
    }
    void opensAnAttachmentThroughTheCheck()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        Shown s;
        s.script->detail.attachments = {file("Guia.pdf", url)};
        s.open();
        QVERIFY(s.loaded());
        // The answer must be queued before the click, since the sheet takes it in place of a
        // user's choice.
        Modal::setNextAnswer(0); // the first file of the sheet
        QTest::mouseClick(s.find<QPushButton>("transport-detail-attachments"), Qt::LeftButton);
        QTRY_COMPARE(Modal::askedCount(), 1);
        // Waits until the queued answer has been used, so the checks below look at the outcome of
        // the choice and not at a sheet still waiting.
        QTRY_VERIFY(!Modal::hasQueuedAnswer());
        if (opens) {
            QTRY_COMPARE(fx->opener->opened, QList<QUrl>{QUrl(url)});
            QVERIFY(Snackbar::current(s.page).isEmpty());
        } else {
            QTRY_COMPARE(Snackbar::current(s.page), RequestTexts("PT")[RequestText::loadError]);
            QVERIFY(fx->opener->opened.isEmpty());
        }
        // Accepted or refused, the page must end up ready for another opening; a busy state left
        // behind would keep the button disabled.
        QVERIFY(!s.page->isBusy());
        QVERIFY(s.find<QPushButton>("transport-detail-attachments")->isEnabled());
    }

    // A row of the attachments sheet opens its file on one click or on Enter, once: a
    // double click, or a second click or Enter while the sheet's answer is still on its
    // way, opens nothing more; a second press of the attachments button meanwhile opens
    // no second sheet.
    void attachmentRowOpensOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("double click") << "double";
        QTest::newRow("click twice") << "click twice";
        QTest::newRow("Enter twice") << "enter twice";
    }
    void attachmentRowOpensOnce()
    {
        QFETCH(QString, how);
        Shown s;
        s.script->detail.attachments = {file("Guia.pdf", goodUrl(1)), file("foto.jpg", goodUrl(2)),
                                        file("", goodUrl(3))};
        s.open();
        QVERIFY(s.loaded());
        QVERIFY(QTest::qWaitForWindowActive(&s.stack));
        QTest::mouseClick(s.find<QPushButton>("transport-detail-attachments"), Qt::LeftButton);
        // A direct call stands for the second press of the button. askedCount() at the end must
        // still be 1.
        s.page->showAttachments();
        // The sheet may be deleted once it has been answered, so it is watched through a guarded
        // pointer that the wait below can test for null.
        QPointer<QDialog> sheet = openDialog(QStringLiteral("transport-attachments-sheet"));
        QVERIFY(sheet);
        auto* list = sheet->findChild<QListView*>(QStringLiteral("transport-attachments-list"));
        const QModelIndex second = list->model()->index(1, 0);
        const QPoint at = list->visualRect(second).center();
        // "click twice" and "enter twice" run the loop two times; "double" runs it once, because
        // that single pass already sends the whole double click sequence.
        const int presses = how.endsWith(QLatin1String("twice")) ? 2 : 1;
        for (int i = 0; i < presses; ++i) {
            if (how.startsWith(QLatin1String("click"))) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            } else if (how == QLatin1String("double")) {
                // What a double click delivers: press, release, press, double click, release.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            } else {
                // Enter acts on the current row, so the second row is made current first. Both
                // ways of choosing then lead to goodUrl(2).
                list->setCurrentIndex(second);
                QTest::keyClick(list, Qt::Key_Return);
            }
        }
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QTRY_COMPARE(fx->opener->opened, QList<QUrl>{QUrl(goodUrl(2))});
        // A second opening would come a little later, so the event loop runs for a moment before
        // the count is checked. Without the wait the test could pass too early.
        QTest::qWait(30);
        QCOMPARE(fx->opener->opened.size(), 1);
        QCOMPARE(Modal::askedCount(), 1);
        QVERIFY(!s.page->isBusy());
    }

    // Each row of the sheet shows the icon of its kind of file, told by the name's ending
    // or, without one, the address's.
    void attachmentRowsShowTheirKind()
    {
        Shown s;
        // All the addresses end in .pdf, so the names decide: "Guia.PDF" shows that case does not
        // matter, "notas.txt" is Other despite its address, and the last two have no ending in the
        // name and become Pdf through the address.
        s.script->detail.attachments = {file("Guia.PDF", goodUrl(1)), file("foto.jpeg", goodUrl(2)),
                                        file("scan.png", goodUrl(3)), file("notas.txt", goodUrl(4)),
                                        file("", goodUrl(5)), file("Sem extensao", goodUrl(6))};
        s.open();
        QVERIFY(s.loaded());
        QTest::mouseClick(s.find<QPushButton>("transport-detail-attachments"), Qt::LeftButton);
        QPointer<QDialog> sheet = openDialog(QStringLiteral("transport-attachments-sheet"));
        QVERIFY(sheet);
        const QAbstractItemModel* model =
            sheet->findChild<QListView*>(QStringLiteral("transport-attachments-list"))->model();
        using K = Icons::FileKind;
        const QList<K> kinds{K::Pdf, K::Image, K::Image, K::Other, K::Pdf, K::Pdf};
        QCOMPARE(model->rowCount(), kinds.size());
        // QIcon has no comparison of its own, so both icons are drawn at the same size and
        // compared as images.
        const auto picture = [](const QIcon& icon) { return icon.pixmap(QSize(24, 24)).toImage(); };
        for (int r = 0; r < kinds.size(); ++r) {
            const QIcon shown = model->index(r, 0).data(Qt::DecorationRole).value<QIcon>();
            QVERIFY2(picture(shown) == picture(Icons::fileIcon(kinds[r], Brand::primary)),
                     qPrintable(model->index(r, 0).data().toString()));
        }
        // The three kinds look different.
        QVERIFY(picture(Icons::fileIcon(K::Pdf)) != picture(Icons::fileIcon(K::Image)));
        // If two kinds shared a picture, the loop above could not tell a wrong kind from the right
        // one.
        QVERIFY(picture(Icons::fileIcon(K::Pdf)) != picture(Icons::fileIcon(K::Other)));
        QVERIFY(picture(Icons::fileIcon(K::Image)) != picture(Icons::fileIcon(K::Other)));
        // Closes the sheet without choosing a file, so it is not left open when the page is
        // destroyed.
        sheet->reject();
    }

    void systemThatCannotOpenGivesTheReadError()
    {
        Shown s;
        s.script->detail.attachments = {file("Guia.pdf", goodUrl())};
        s.open();
        QVERIFY(s.loaded());
        // The opener still records the address but reports failure, so one entry in the list
        // together with the error text shows that the address passed the check and the system
        // refused it.
        fx->opener->succeed = false;
        s.page->openAttachment(0);
        QCOMPARE(fx->opener->opened.size(), 1);
        QTRY_COMPARE(Snackbar::current(s.page), RequestTexts("PT")[RequestText::loadError]);
        QVERIFY(!s.page->isBusy());
    }

    void invoiceOpensOnceWhenPressedTwice()
    {
        Shown s;
        s.open();
        QVERIFY(s.loaded());
        // Set after the load has finished, so the invoice reply alone is held and the busy state
        // can be examined at leisure.
        s.script->hold = true;
        auto* button = s.find<QPushButton>("transport-detail-invoice");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(s.page->isBusy());
        QVERIFY(!button->isEnabled());
        QVERIFY(s.find<QProgressBar>("transport-detail-opening")->isVisible());
        s.page->openInvoice(); // the key press a disabled button cannot make
        // While the invoice is on its way an attachment must not open either. If it did, the list
        // of opened addresses below would hold more than the invoice.
        s.page->openAttachment(0);
        QCOMPARE(s.script->invoices, 1);
        // Lets the held reply go on; the comparison then retries, since the address is opened once
        // the coroutine has resumed.
        s.script->gate.releaseAll();
        QTRY_COMPARE(fx->opener->opened, QList<QUrl>{s.script->invoice});
        QVERIFY(!s.page->isBusy());
        QVERIFY(button->isEnabled());
        QVERIFY(Snackbar::current(s.page).isEmpty());
    }

    void failingInvoiceOpenerGivesTheReadError()
    {
        Shown s;
        s.open();
        QVERIFY(s.loaded());
        // Set after loading, so the page has its content and only the invoice fails.
        s.script->fail = true;
        s.page->openInvoice();
        QTRY_COMPARE(Snackbar::current(s.page), RequestTexts("PT")[RequestText::loadError]);
        QVERIFY(fx->opener->opened.isEmpty());
        QVERIFY(!s.page->isBusy());
        QVERIFY(s.find<QWidget>("transport-detail-summary")->isVisible()); // the page stays
    }

    void repliesAfterThePageClosedChangeNothing()
    {
        Shown s;
        s.script->hold = true;
        s.open();
        QVERIFY(s.page->isLoading());
        s.stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.stack));
        // The key goes to whatever has the focus, as it would for a user, so the stack has to be
        // active first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(s.page.isNull());
        QCOMPARE(s.stack.depth(), 0);
        // The held load resumes when its page no longer exists. The short wait gives it time to
        // finish, and a reply that still touched the page would show up here.
        s.script->gate.releaseAll();
        QTest::qWait(20);

        // The mouse's back button leaves a loaded page too.
        Shown m;
        m.open();
        QVERIFY(m.loaded());
        // The press lands on a label inside a card, so the back button has to work over the page's
        // children and not just on its empty area.
        QTest::mousePress(m.find<QLabel>("field-value"), Qt::BackButton);
        QTRY_VERIFY(m.page.isNull());
        QTest::qWait(20);

        // An invoice whose address arrives after the page left is not opened.
        Shown t;
        t.open();
        QVERIFY(t.loaded());
        t.script->hold = true;
        t.page->openInvoice();
        // The page is closed while its invoice is still held, and the gate is released only after
        // the page is gone; the other order would test an ordinary opening.
        t.stack.close(t.page);
        QTRY_VERIFY(t.page.isNull());
        t.script->gate.releaseAll();
        QTest::qWait(20);
        QVERIFY(fx->opener->opened.isEmpty());
    }

    // A new language reloads; the loader and the invoice opener are given the session
    // as it is when they run.
    void newLanguageReloads()
    {
        Shown s;
        s.open();
        QVERIFY(s.loaded());
        // A change to another field of the session, here Name, must not reload, so the count stays
        // at 1 until the language changes.
        s.page->setSession(session().with("Name", "X"));
        QCOMPARE(s.script->loads, 1);
        s.page->setSession(session("7", "GB"));
        QCOMPARE(s.script->loads, 2);
        QVERIFY(s.loaded());
        s.page->openInvoice();
        QTRY_COMPARE(fx->opener->opened.size(), 1);
        // PT comes from the first load, the first GB from the reload and the second GB from the
        // invoice. An opener that kept the session the page was created with would put PT last.
        QCOMPARE(s.script->languages, (QStringList{"PT", "GB", "GB"}));
        QCOMPARE(s.find<TitleBar>("transport-detail-title-bar")->title(), QStringLiteral("Transport #4711"));
        QCOMPARE(s.labels("transport-detail-summary").at(1), QStringLiteral("Status"));
    }
};

// Supplies main() and runs the private slots as tests. The include after it is needed because a
// class with Q_OBJECT is defined in a source file, so its generated code has to be compiled here.
QTEST_MAIN(TransportDetailPageTest)
#include "tst_transport_detail_page.moc"
