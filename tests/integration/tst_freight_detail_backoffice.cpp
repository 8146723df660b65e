// The dashboard, the freight detail and the confirmed history against the demo back
// office over real HTTP on loopback. Addresses are opened through a recording opener:
// they are checked and fetched from the back office's document server, never launched.
#include "client_config.h"
#include "base/program_config.h"
#include "partner/dashboard_counts.h"
#include "partner/freight_detail.h"
#include "partner/partner_confirmed_history.h"
#include "partner/partner_dashboard.h"
#include "platform/platform.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "support/fake_platform.h"
#include "support/run_task.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Reads the number as displayed. The inner label has the same object name in each tile, so the
// tile is looked up first and the label within it. The name must belong to a tile that is present.
QString tile(const QWidget& dashboard, const QString& name)
{
    return dashboard.findChild<QWidget*>(name)->findChild<QLabel*>(QStringLiteral("tile-number"))->text();
}

} // namespace

// The server, the session and the opener last for the whole run, while each test builds its own
// page stack. Rows fetched straight from the back office serve as the reference or as the input
// for what the pages show.
class FreightDetailBackofficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    BackofficeProcess m_server;
    Session m_session;
    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();

    // Asks the back office directly, without a page, and returns once the reply is in.
    Rows history(QDate start, QDate end, const QString& role)
    {
        return test_support::run(PartnerBackend::make(m_session)->history(start, end, role));
    }

    // Opens the freight as the history does and takes the page from the top of the stack. Returns
    // null if the top is not a detail page or if loading takes over 20 seconds; a load that ends
    // in an error still returns the page.
    TransportDetailPage* openDetail(PageStack& stack, const Row& row, QDate start, QDate end)
    {
        openHistoryFreight(&stack, m_session, start, end, QStringLiteral("F"), row);
        auto* page = qobject_cast<TransportDetailPage*>(stack.top());
        if (page && !QTest::qWaitFor([page] { return !page->isLoading(); }, 20000))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        // The server starts first because the configuration, the endpoint and then the login all
        // depend on it.
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig::setForTests(clientConfigFor(m_server));
        ApiEndpoint::set(m_server.endpoint);
        Platform::setUrlOpener(m_opener);
        m_session = test_support::run(PartnerBackend::login("silva", "demo7", "PT"));
    }
    // Runs before each test, so the counts of opened addresses start from zero.
    void init() { m_opener->opened.clear(); }

    // The three groups of the default period, counted as the counters count the rows
    // the back office gives for the same period.
    void dashboard()
    {
        PageStack stack;
        auto* dashboard = new PartnerDashboard(m_session, {});
        stack.setRoot(dashboard);
        stack.resize(900, 900);
        stack.show();
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->isLoading(), 20000);
        // The end of loading does not tell success from failure, so each group must also be free
        // of failure and have an update time.
        for (auto g : {PartnerDashboard::Supplier, PartnerDashboard::Customer, PartnerDashboard::Requests}) {
            QVERIFY(!dashboard->group(g).failed);
            QVERIFY(dashboard->group(g).updated.has_value());
        }
        // The period is read from the dashboard, so both sides count the same days and the test
        // holds on any date.
        const PartnerFreightCounts supplier(history(dashboard->start(), dashboard->end(), "F"));
        QCOMPARE(tile(*dashboard, "dashboard-supplier-pending"), QString::number(supplier.outstanding));
        QCOMPARE(tile(*dashboard, "dashboard-supplier-completed"), QString::number(supplier.completed));
        // Without this, an empty back office would pass, with zeros matching zeros.
        QVERIFY(supplier.outstanding + supplier.completed > 0);
        const PartnerRequestCounts requests(test_support::run(PartnerBackend::make(m_session)->requests()));
        QCOMPARE(tile(*dashboard, "dashboard-requests-waiting"), QString::number(requests.waiting));
        QCOMPARE(tile(*dashboard, "dashboard-requests-registered"), QString::number(requests.registered));
        QCOMPARE(tile(*dashboard, "dashboard-requests-rejected"), QString::number(requests.rejected));
        QVERIFY(requests.waiting + requests.registered + requests.rejected > 0);
    }

    // A completed freight: its detail with the invoice and the attachments; both open
    // on the back office's HTTPS document server and serve PDF files.
    void detailOpensAttachmentAndInvoice()
    {
        const QDate today = QDate::currentDate();
        // Looks back two years and takes the first row in state "F", so the test does not depend
        // on a particular freight number.
        const Rows rows = history(today.addDays(-730), today, "F");
        const auto completed = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.value("Estado") == "F"; });
        QVERIFY(completed != rows.end());

        PageStack stack;
        // A plain widget lies at the bottom, so if no detail is opened the cast in openDetail
        // gives null instead of finding some other page.
        stack.setRoot(new QWidget);
        stack.resize(900, 800);
        stack.show();
        TransportDetailPage* page = openDetail(stack, *completed, today.addDays(-730), today);
        QVERIFY(page);
        QVERIFY(page->findChild<QWidget*>("transport-detail-summary"));
        // Shows that the detail belongs to the row chosen, not just that some detail was loaded.
        QCOMPARE(page->detail().detail.value("Agenda"), completed->value("Agenda"));
        // The number is needed again below, where the invoice address has to carry it.
        QVERIFY(page->detail().detail.value("Documento_Entidade").toLongLong() > 0);
        QVERIFY(page->findChild<QPushButton*>("transport-detail-invoice"));
        const qsizetype files = page->detail().attachments.size();
        // Two files are needed because the second one, index 1, is opened below.
        QVERIFY(files >= 2);
        // The button states how many files there are: with three its text ends in " (3)".
        QVERIFY(page->findChild<QPushButton*>("transport-detail-attachments")->text().endsWith(
            QStringLiteral(" (%1)").arg(files)));
        QCOMPARE(TransportDetailPage::attachmentName(page->detail().attachments.first()), QStringLiteral("CMR"));

        page->openAttachment(1);
        // There is no wait here: openAttachment must reach the opener before it returns. The
        // invoice below is waited for instead.
        QCOMPARE(m_opener->opened.size(), 1);
        const QUrl file = m_opener->opened.first();
        QCOMPARE(file.scheme(), QStringLiteral("https"));
        QCOMPARE(file.host(), QStringLiteral("localhost"));
        QVERIFY(file.path().startsWith("/File/"));
        RawReply pdf = m_server.get(file);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF"));

        page->openInvoice();
        // The attachment's address is still recorded, so the invoice makes two and is the last
        // entry.
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 2, 20000);
        const QUrl invoice = m_opener->opened.last();
        QCOMPARE(invoice.scheme(), QStringLiteral("https"));
        const QUrlQuery query(invoice);
        QCOMPARE(query.queryItemValue("d"), page->detail().detail.value("Documento_Entidade"));
        QCOMPARE(query.queryItemValue("c"), QStringLiteral("pt-PT"));
        pdf = m_server.get(invoice);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF"));
        // The address may be recorded before the page has finished its work, so the end of the
        // busy state is polled for.
        QTRY_VERIFY(!page->isBusy());
    }

    // A freight whose Documents reply has no files and no invoice: no shortcuts; a
    // lookup that finds nothing leaves the read error.
    void detailWithoutFilesAndNotFound()
    {
        const QDate today = QDate::currentDate();
        // The period also reaches 60 days ahead, so freights dated in the future can be found.
        const Rows rows = history(today.addDays(-60), today.addDays(60), "F");
        const auto open = std::find_if(rows.begin(), rows.end(), [](const Row& r) {
            // Both "F" and "A" are passed over; the first row in any other state is used.
            return r.value("Estado") != "F" && r.value("Estado") != "A";
        });
        QVERIFY(open != rows.end());
        PageStack stack;
        stack.setRoot(new QWidget);
        stack.resize(900, 800);
        stack.show();
        TransportDetailPage* page = openDetail(stack, *open, today.addDays(-60), today.addDays(60));
        QVERIFY(page);
        QVERIFY(page->findChild<QWidget*>("transport-detail-summary"));
        QVERIFY(page->detail().attachments.isEmpty());
        QVERIFY(!page->findChild<QPushButton*>("transport-detail-attachments"));
        QVERIFY(!page->findChild<QPushButton*>("transport-detail-invoice"));

        Row missing;
        // The row carries nothing but a number that is expected to match no freight.
        missing.set("Agenda", "999999999");
        // The second detail opens on the same stack, and openDetail reads the top, so the variable
        // now refers to the new page. It is not null, as the failure is shown inside the page.
        page = openDetail(stack, missing, today.addDays(-60), today);
        QVERIFY(page);
        // A widget counts as visible only when its parents are shown too, so this relies on the
        // stack being shown and on the new page being the current one.
        QVERIFY(page->findChild<QLabel*>("transport-detail-error")->isVisible());
    }

    // Section 5: supplier first with the finished preset, then customer.
    void confirmedHistory()
    {
        PageStack stack;
        auto* page = new PartnerConfirmedHistoryPage(m_session);
        stack.setRoot(page);
        stack.resize(1100, 800);
        stack.show();
        auto* table = page->findChild<QTableView*>("history-table");
        auto* model = qobject_cast<TransportHistoryModel*>(table->model());
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, 20000);
        // The wait above ensures at least one row, so this loop cannot pass by checking nothing.
        for (int i = 0; i < model->rowCount(); ++i)
            QCOMPARE(model->rowAt(i).value("Estado"), QStringLiteral("F"));
        // Kept as a marker to tell the customer rows from the supplier rows still in the table
        // just after the switch.
        const QString supplierFirst = model->rowAt(0).value("Agenda");
        page->choosePerspective("C");
        // The row count is tested first, so that row 0 is not read while the model is empty. A
        // count alone would not do, since the old rows could satisfy it; the first number has to
        // change as well.
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0 && model->rowAt(0).value("Agenda") != supplierFirst, 20000);

        // A customer freight opens its detail for "C" and today.
        page->history()->detail(model->rowAt(0));
        // The page is taken from the stack without a wait, so detail() must have opened it by the
        // time it returns. Only its loading is waited for.
        auto* detail = qobject_cast<TransportDetailPage*>(stack.top());
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(!detail->isLoading(), 20000);
    }
};

QTEST_MAIN(FreightDetailBackofficeTest)
#include "tst_freight_detail_backoffice.moc"
