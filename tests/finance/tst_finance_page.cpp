/*
 * Drives the finance page and its grid as a user would, with replies, clock, dialog answers and
 * link opener supplied by the test, and checks what is shown, sent and spoken. A page test queues
 * its replies first, since opening the page starts loading at once: the rows first, then the
 * address list. It then waits for the page to settle and reads grid, labels and recorded requests.
 * Replies marked as held wait until released, which lets a test look at the state in between. The
 * last tests fill a grid directly, to check widths, scrolling and formatting without a page.
 */
#include "base/clock.h"
#include "finance/finance_grid.h"
#include "finance/finance_page.h"
#include "support/alerts.h"
#include "support/contrast.h"
#include "support/ui_fixture.h"
#include "ui/accessibility.h"
#include "ui/modal.h"
#include "ui/snackbar.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

using Fields = QList<std::pair<QString, QString>>;

// One record of a Statement or Debt reply; Empresa opens it.
QByteArray record(const Fields& fields)
{
    // Values are escaped, so a description containing an ampersand stays text; names are written
    // as they are and have to be valid tag names. Spaces in a value survive, which the flag " TRUE
    // " of the statement depends on.
    QByteArray out = "<Empresa>NV</Empresa>";
    for (const auto& [name, value] : fields)
        out += "<" + name.toUtf8() + ">" + value.toHtmlEscaped().toUtf8() + "</" + name.toUtf8() + ">";
    return out;
}

// Joins the records with no element around each one. Rows may leave fields out, as document 104
// does with Sistema, so the Empresa at the head of each record is what tells where the next row
// starts. The Error of 0 comes once, after the last record.
QByteArray reply(const QList<Fields>& rows)
{
    QByteArray inner;
    for (const Fields& r : rows)
        inner += record(r);
    return soapReply(inner + "<Error>0</Error>");
}

// A statement of an opening balance, four movements (one cancelled, one whose system flag
// is not an exact true flag) and a closing balance, in several amount spellings.
QByteArray statementReply()
{
    // Tests address these rows by position: 0 and 5 are the balances, 2 is the cancelled document,
    // 3 has the flag that does not count. A row added in between shifts those indexes, the count
    // of 4 in the caption and the running balance. Points and spaces group thousands in "1.234,56"
    // and "1 234,5", while the point in "125.0000" is the decimal mark.
    return reply({
        {{"Documento", "-1"}, {"Descricao", "Saldo anterior"}, {"Sistema", "1"}, {"Data_Movimento", "2024-02-29"},
         {"Valor_Debito", "1.234,56"}, {"Valor_Credito", ""}},
        {{"Documento", "101"}, {"Descricao", "Fatura FT 2024/1"}, {"Sistema", "0"}, {"Anulado", "0"},
         {"Data_Movimento", "2024-03-05T00:00:00"}, {"Valor_Debito", "125.0000"}, {"Valor_Credito", ""}},
        {{"Documento", "102"}, {"Descricao", "Fatura FT 2024/2"}, {"Sistema", "0"}, {"Anulado", "1"},
         {"Data_Movimento", "2024-03-09 10:00"}, {"Valor_Debito", ""}, {"Valor_Credito", ""}},
        {{"Documento", "103"}, {"Descricao", "Acerto"}, {"Sistema", " TRUE "}, {"Data_Movimento", "2024-04-01"},
         {"Valor_Debito", ""}, {"Valor_Credito", "30,5"}},
        {{"Documento", "104"}, {"Descricao", "Recibo RE 2024/7"}, {"Data_Movimento", "2024-04-02"},
         {"Valor_Debito", "+7"}, {"Valor_Credito", "1 234,5"}},
        {{"Documento", "0"}, {"Descricao", "Saldo posterior"}, {"Sistema", "true"}, {"Data_Movimento", "2024-05-31"},
         {"Valor_Debito", ""}, {"Valor_Credito", ""}},
    });
}

// Outstanding documents: opening balance, three documents (two rows of document 202, a
// total that is not an amount) and the closing balance.
QByteArray debtReply()
{
    // The running balance here comes from Valor_Divida, while Valor_Total is only displayed; that
    // is why "12.34567" can stand in this reply without failing the load. Both rows of document
    // 202 differ in due date, so they are separate rows that share one document number, which the
    // copy tests need.
    return reply({
        {{"Documento", "-1"}, {"Descricao", "x"}, {"Sistema", "1"}, {"Data_Documento", "2022-05-31"},
         {"Valor_Total", ""}, {"Valor_Divida", "100"}},
        {{"Documento", "201"}, {"Descricao", "Fatura FT 2023/5"}, {"Sistema", "0"}, {"Data_Documento", "2023-01-10"},
         {"Data_Vencimento", "2023-03-10T00:00:00"}, {"Valor_Total", "12.34567"}, {"Valor_Divida", "50"}},
        {{"Documento", "202"}, {"Descricao", "Fatura FT 2023/6"}, {"Data_Documento", "2023-02-10"},
         {"Data_Vencimento", "2023-04-10"}, {"Valor_Total", "-0,05"}, {"Valor_Divida", "0,004"}},
        {{"Documento", "202"}, {"Descricao", "Fatura FT 2023/6 (2.ª prestação)"}, {"Data_Documento", "2023-02-10"},
         {"Data_Vencimento", "2023-05-10"}, {"Valor_Total", "1.000,00"}, {"Valor_Divida", "0"}},
        {{"Documento", "0"}, {"Descricao", "y"}, {"Sistema", "1"}, {"Data_Documento", "2024-05-31"},
         {"Valor_Total", ""}, {"Valor_Divida", "150"}},
    });
}

QByteArray addressesReply()
{
    // Two addresses, so the box holds three entries once the page has put its own "Todas" first.
    // Entry 2 is therefore the address with code 2.
    return soapReply("<Codigo_Morada>1</Codigo_Morada><Morada>Sede</Morada>"
                     "<Codigo_Morada>2</Codigo_Morada><Morada>Armazém</Morada><Error>0</Error>");
}

// Level 7 is the one the page lets in, and the default language gives the Portuguese texts most
// expectations are written in. A test that passes another value for either has to expect the
// refusal, or other labels and captions.
Session session(const QString& level = QStringLiteral("7"), const QString& lingua = QStringLiteral("PT"))
{
    return {{"Sessao", "0b7e1c2a-8f3d-4c55-9a61-2d4e8f10b3c7"}, {"Entity", "42"}, {"Level", level},
            {"Lingua", lingua}, {"Partner", "1"}};
}

// Reads the display text, formatted for the session's language, not the value as sent: the debit
// "125.0000" comes back as "125,00". An index outside the model gives an empty string, the same as
// a blank cell.
QString cell(const FinanceGrid* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

FinanceGridModel::Action action(const FinanceGrid* grid, int row)
{
    return grid->model()->action(row);
}

// Looks at column 0 alone and takes it for the whole row. A row for which the model supplies no
// font reads as the application's default font, so it counts as not bold.
bool bold(const FinanceGrid* grid, int row)
{
    return grid->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
}

} // namespace

// Test slots share the fixture and the page, and both are made anew for each test and for each row
// of a _data slot. Nothing queued, recorded or opened by one row can therefore be seen by the
// next, and request numbers start from 0 each time.
class FinancePageTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    // Becomes null by itself when the page is deleted, so a test may delete the page early and
    // cleanup can still run its delete, which does nothing on null.
    QPointer<FinancePage> page;

    // The page of a section in a window of `width`, started on 31 May 2024.
    FinancePage* open(bool debt, const Session& s = session(), int width = 1100)
    {
        // The page has no parent, so the test owns it and cleanup deletes it. Call this once per
        // test, with the replies already queued: a second call would replace the pointer and leave
        // the first page alive. The default width of 1100 leaves room for the columns of both
        // sections, which need 826 and 946.
        page = new FinancePage(s, debt);
        page->resize(width, 720);
        page->show();
        return page;
    }
    // Waits for the page to settle: no load in progress.
    bool settled() const
    {
        // Runs the event loop for up to 2 seconds and gives false on a timeout or when the page is
        // gone. It follows the load of the rows; the address list may still be on its way, so
        // checks on that list after a failure wait separately.
        return QTest::qWaitFor([this] { return page && !page->loading(); }, 2000);
    }
    // Finds a child by type and object name, at any depth. The result is null when nothing matches
    // and callers use it directly, so the object names in the page and the names used here have to
    // change together.
    template <typename T>
    T* find(const char* name) const
    {
        return page->findChild<T*>(QLatin1String(name));
    }
    // Tells which view of the results is up: 0 while a load waits, 1 for a message with the retry
    // button, 3 for the rows.
    int shownResults() const { return find<QStackedWidget>("finance-pane")->currentIndex(); }
    // Requests are numbered from 0 in the order sent: 0 is the first load of the rows, 1 the
    // address list, so the first thing a user triggers afterwards is request 2.
    QString requestText(int i) const { return fx->http->requests.at(i).text(); }

private slots:
    // Runs once, before the first page exists, so every page is built under the theme whose
    // colours and sizes the pixel tests measure. The cast relies on QTEST_MAIN creating a
    // QApplication, as it does in a widgets build.
    void initTestCase() { applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance())); }
    void init()
    {
        // The clock has to be set before a test opens the page, because the default period is
        // counted from today. 31 May is chosen well for this: three months back there is no 31
        // February, so the start has to be moved to the last day of the month.
        fx.emplace();
        Clock::setNowForTests(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
    }
    void cleanup()
    {
        // The page goes first, while the HTTP client and opener it works with still exist. This
        // also runs after a failed check has left the test function early.
        delete page;
        fx.reset();
    }

    void statementLoadsTheDefaultPeriodWithRunningBalance()
    {
        // Replies are handed out in the order the requests are sent, so the list has to follow the
        // page's own order: rows, then addresses.
        fx->http->answers = {FakeHttpClient::ok(statementReply()), FakeHttpClient::ok(addressesReply())};
        open(false);
        // Three months before 31 May 2024 would be 31 February, so the start falls back to the
        // 29th, the last day of that month in a leap year.
        QCOMPARE(find<QWidget>("finance-start")->findChild<QLineEdit*>()->text(), QStringLiteral("2024-02-29"));
        QCOMPARE(find<QWidget>("finance-end")->findChild<QLineEdit*>()->text(), QStringLiteral("2024-05-31"));
        // Checked before the event loop has run: opening the page is enough to start a load,
        // without a press on the search button.
        QVERIFY(page->loading());
        QVERIFY(settled());
        QCOMPARE(fx->http->requestCount(), 2);
        QVERIFY(requestText(0).contains("Trans.Partner.Finance.Statement"));
        // With no address chosen the request carries a percent sign as Morada, which goes with the
        // entry "Todas" checked at the end.
        QVERIFY(requestText(0).contains("<Data_Inicio>2024-02-29</Data_Inicio><Data_Fim>2024-05-31</Data_Fim>"
                                        "<Morada>%</Morada>"));

        FinanceGrid* grid = page->grid();
        QCOMPARE(grid->model()->actionColumn(), 5); // then the action
        QStringList headers;
        // The action column is left out of the loop; it comes at index 5, after the five data
        // columns.
        for (int c = 0; c < 5; ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"Data", "Descrição", "Débito", "Crédito", "Saldo"}));
        // Dates lose their time; amounts show two decimals and no-break-space groups in
        // pt_PT; zero is blank.
        QCOMPARE(cell(grid, 1, 0), QStringLiteral("2024-03-05"));
        QCOMPARE(cell(grid, 2, 0), QStringLiteral("2024-03-09"));
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("1\u00A0234,56"));
        QCOMPARE(cell(grid, 1, 2), QStringLiteral("125,00"));
        QCOMPARE(cell(grid, 2, 2), QString());
        QCOMPARE(cell(grid, 4, 3), QStringLiteral("1\u00A0234,50"));
        // A cancelled document, its amounts blank, is marked with the cancelled status
        // label; the others are not.
        QCOMPARE(cell(grid, 2, 1), QStringLiteral("Fatura FT 2024/2 · Anulado"));
        QCOMPARE(cell(grid, 1, 1), QStringLiteral("Fatura FT 2024/1"));
        // Running balance: 1234,56 + 125 - 30,5 + 7 - 1234,5 = 101,56, carried to the closing row.
        QCOMPARE(cell(grid, 3, 4), QStringLiteral("1\u00A0329,06"));
        QCOMPARE(cell(grid, 5, 4), QStringLiteral("101,56"));
        // Four documents counted; the balance rows are not.
        QCOMPARE(find<QLabel>("finance-caption")->text(), QStringLiteral("EUR · 4 movimentos"));
        // Two addresses were sent and the page adds "Todas" in front of them, which makes three.
        QCOMPARE(find<QComboBox>("finance-address")->count(), 3);
        QCOMPARE(find<QComboBox>("finance-address")->itemText(0), QStringLiteral("Todas"));
    }

    // The current row is found at a glance: its mark stands at 3:1 or more against the
    // row's own tint and against the rows around it (WCAG 2.1 non-text contrast), on a
    // banded row and on a plain one; and the text on it keeps its contrast.
    void currentRowStandsOut_data()
    {
        // Bands go by row number, with rows 0 and 2 tinted and row 1 plain. Each case therefore
        // has neighbours of the other kind above and below it.
        QTest::addColumn<int>("row");
        QTest::newRow("banded row") << 2;
        QTest::newRow("plain row") << 1;
    }
    void currentRowStandsOut()
    {
        QFETCH(int, row);
        fx->http->answers = {FakeHttpClient::ok(statementReply()), FakeHttpClient::ok(addressesReply())};
        open(false);
        QVERIFY(settled());
        QTableView* table = page->grid()->table();
        // Focus and selection are set before the picture is taken, so that it shows the row as a
        // keyboard user sees it.
        table->setFocus();
        table->selectRow(row);
        const QImage shot = table->viewport()->grab().toImage();
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        // Samples are taken down the middle of the description cell. The top pixel line is the
        // mark itself, 4 pixels below it is the row's own tint above the text, and 2 pixels
        // outside the cell lie the rows above and below. A change to the thickness of the mark or
        // the row height may need other offsets.
        const int x = cell.center().x();
        const QColor mark = shot.pixelColor(x, cell.top());
        QVERIFY(contrastRatio(Brand::text, shot.pixelColor(x, cell.top() + 4)) >= 4.5);
        // In the message the arguments go to the lowest free number first, so the ratio fills %3
        // and the y position fills %4, although %4 stands earlier in the text.
        for (const QPoint& beside : {QPoint(x, cell.top() + 4), QPoint(x, cell.top() - 2), QPoint(x, cell.bottom() + 2)})
            QVERIFY2(contrastRatio(mark, shot.pixelColor(beside)) >= 3.0,
                     qPrintable(QStringLiteral("%1 beside %2 at y %4: %3")
                                    .arg(mark.name(), shot.pixelColor(beside).name())
                                    .arg(contrastRatio(mark, shot.pixelColor(beside)))
                                    .arg(beside.y())));
    }

    void alignmentBoldAndBands_data()
    {
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<bool>>("right");
        QTest::newRow("statement") << false << QStringList{"Data", "Descrição", "Débito", "Crédito", "Saldo"}
                                   << QList<bool>{false, false, true, true, true};
        QTest::newRow("outstanding") << true
                                     << QStringList{"Vencimento", "Data", "Documento", "Valor", "Em dívida",
                                                    "Saldo acumulado"}
                                     << QList<bool>{false, false, false, true, true, true};
    }
    void alignmentBoldAndBands()
    {
        QFETCH(bool, debt);
        QFETCH(QStringList, headers);
        QFETCH(QList<bool>, right);
        fx->http->answers = {FakeHttpClient::ok(debt ? debtReply() : statementReply()),
                             FakeHttpClient::ok(addressesReply())};
        open(debt);
        QVERIFY(settled());
        FinanceGrid* grid = page->grid();
        // The action column follows directly after the data columns, so its index equals their
        // number: 5 for the statement, 6 for outstanding documents.
        QCOMPARE(grid->model()->actionColumn(), headers.size());
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
            const auto align = Qt::Alignment(grid->model()->index(0, c).data(Qt::TextAlignmentRole).toInt());
            // Masking with AlignRight ignores the vertical part of the alignment, so only left or
            // right is compared. The header has to agree with the cells below it.
            QCOMPARE(bool(align & Qt::AlignRight), right[c]);
            const auto headerAlign =
                Qt::Alignment(grid->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            QCOMPARE(bool(headerAlign & Qt::AlignRight), right[c]);
        }
        // Bold only for the exact flags "1" and "true"; " TRUE " is not a balance row.
        const int rows = grid->model()->rowCount();
        // The statement's opening row has the flag "1" and its closing row "true", so that section
        // covers both accepted spellings. In between are rows with "0", with no flag at all and,
        // in the statement, with " TRUE ".
        QVERIFY(bold(grid, 0));
        QVERIFY(bold(grid, rows - 1));
        for (int r = 1; r < rows - 1; ++r)
            QVERIFY2(!bold(grid, r), qPrintable(QString::number(r)));
        // Even rows carry a background and odd rows give none, counted by position alone: the
        // cancelled document at row 2 is tinted because of its index, not its state.
        QVERIFY(grid->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!grid->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(grid->model()->index(2, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(grid->table()->horizontalHeader()->height(), FinanceGridRules::headerHeight);
        QCOMPARE(grid->table()->rowHeight(1), FinanceGridRules::rowHeight);
    }

    void outstandingDocumentsCaptionLabelsAndShownOnlyAmounts()
    {
        fx->http->answers = {FakeHttpClient::ok(debtReply()), FakeHttpClient::ok(addressesReply())};
        open(true);
        // This section starts two years back, where the statement starts three months back.
        QCOMPARE(find<QWidget>("finance-start")->findChild<QLineEdit*>()->text(), QStringLiteral("2022-05-31"));
        QVERIFY(settled());
        QVERIFY(requestText(0).contains("Trans.Partner.Finance.Debt"));
        FinanceGrid* grid = page->grid();
        // Rows are counted, not distinct numbers: document 202 has two rows and counts twice,
        // while the two balance rows are left out.
        QCOMPARE(find<QLabel>("finance-caption")->text(), QStringLiteral("EUR · 3 documentos"));
        // The reply sends "x" and "y" as descriptions of the balance rows. The page puts its own
        // labels there, so the back office text of those rows is not shown.
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("Saldo anterior"));
        QCOMPARE(cell(grid, 4, 2), QStringLiteral("Saldo posterior"));
        QCOMPARE(cell(grid, 1, 0), QStringLiteral("2023-03-10"));
        // A total that is not an amount is only shown: the load stands, the cell shows
        // the text as sent.
        QCOMPARE(cell(grid, 1, 3), QStringLiteral("12.34567"));
        // -0,05 rounds away from zero; 0,004 is below half a cent and blank.
        QCOMPARE(cell(grid, 2, 3), QStringLiteral("-0,05"));
        QCOMPARE(cell(grid, 2, 4), QString());
        // Running balance: 100, 150, 150, 150, and the closing row adds nothing.
        QStringList running;
        for (int r = 0; r < 5; ++r)
            running << cell(grid, r, 5);
        QCOMPARE(running, (QStringList{"100,00", "150,00", "150,00", "150,00", "150,00"}));
    }

    void summedAmountThatIsNotAnAmountShowsTheErrorAndRetryLoads()
    {
        // Here the comma groups and the point marks decimals, the reverse of "1.234,56". The debit
        // is part of the running balance, so one such value fails the whole load instead of being
        // shown as sent.
        const QByteArray bad = reply({{{"Documento", "1"}, {"Valor_Debito", "1,234.56"}}});
        // The third reply is for the retry, which asks for the rows again and not for the address
        // list that has already arrived.
        fx->http->answers = {FakeHttpClient::ok(bad), FakeHttpClient::ok(addressesReply()),
                             FakeHttpClient::ok(statementReply())};
        open(false);
        QVERIFY(settled());
        QCOMPARE(shownResults(), 1);
        QCOMPARE(find<QLabel>("finance-error")->text(), QStringLiteral("Não foi possível consultar os dados."));
        // No part of the bad reply is kept: a load either delivers its rows complete or leaves
        // none behind.
        QVERIFY(page->state().rows.isEmpty());
        QTest::mouseClick(find<QPushButton>("finance-retry"), Qt::LeftButton);
        QVERIFY(page->loading());
        QVERIFY(settled());
        QCOMPARE(shownResults(), 3);
        QCOMPARE(page->grid()->model()->rowCount(), 6);
    }

    // A keyboard user who retries a failed load stays in the results: while the retry
    // waits the focus is held there, not sent along the Tab chain to another part of the
    // page, and then it lands on the rows, or on the retry again after another failure,
    // which is spoken each time.
    void retryByKeyboardKeepsTheFocusInTheResults()
    {
        // Created before the page, so that the alert of the very first failure is recorded too.
        const AlertRecorder spoken;
        fx->http->answers = {FakeHttpClient::transport(), FakeHttpClient::ok(addressesReply())};
        open(false);
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // focus checks below would have nothing to read without this.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        QVERIFY(settled());
        auto* pane = find<QWidget>("finance-pane");
        auto* retry = find<QPushButton>("finance-retry");
        const auto inPane = [pane] { return QApplication::focusWidget() && pane->isAncestorOf(QApplication::focusWidget()); };
        retry->setFocus(Qt::TabFocusReason);
        QCOMPARE(spoken.alerts().size(), 1); // the first failure

        // The reply is held so that the moment between pressing retry and the answer can be looked
        // at. In that moment the button with the focus is out of sight, and the focus may rest on
        // the pane itself or on something inside it.
        fx->http->answers = {FakeHttpClient::transport().held()};
        QTest::keyClick(retry, Qt::Key_Space);
        QCOMPARE(shownResults(), 0);
        QVERIFY(QApplication::focusWidget() == pane || inPane());
        fx->http->release();
        QVERIFY(settled());
        QCOMPARE(shownResults(), 1);
        QCOMPARE(QApplication::focusWidget(), retry);
        // Both failures have the same text, yet two alerts are expected: an unchanged message
        // still has to be announced again.
        QCOMPARE(spoken.alerts(), QStringList(2, QStringLiteral("Não foi possível consultar os dados.")));

        fx->http->answers = {FakeHttpClient::ok(statementReply()).held()};
        QTest::keyClick(retry, Qt::Key_Space);
        fx->http->release();
        QVERIFY(settled());
        QCOMPARE(shownResults(), 3);
        QCOMPARE(QApplication::focusWidget(), page->grid()->table());
    }

    void transportFailureShowsTheErrorView()
    {
        // The replies fail in two different ways, a transport error for the rows and a timeout for
        // the addresses. The two retry buttons are independent, and pressing the one for the
        // addresses below does not touch the error view of the rows.
        fx->http->answers = {FakeHttpClient::transport(), FakeHttpClient::timeout()};
        open(true);
        QVERIFY(settled());
        QCOMPARE(shownResults(), 1);
        QVERIFY(find<QPushButton>("finance-retry")->isVisible());
        // The address list failed too: its own retry line.
        QTRY_VERIFY(find<QPushButton>("finance-address-retry")->isVisible());
        QCOMPARE(find<QPushButton>("finance-address-retry")->text(), QStringLiteral("Morada · Tentar novamente"));
        fx->http->answers = {FakeHttpClient::ok(addressesReply())};
        QTest::mouseClick(find<QPushButton>("finance-address-retry"), Qt::LeftButton);
        QTRY_VERIFY(!find<QPushButton>("finance-address-retry")->isVisible());
        QCOMPARE(find<QComboBox>("finance-address")->count(), 3);
    }

    void refusedSessionsSeeTheRefusalAndSendNothing_data()
    {
        QTest::addColumn<QString>("level");
        // The level is compared as text. Read as a number, "07" and "7 " would pass as 7; here
        // they are refused just like 6.
        QTest::newRow("07") << "07";
        QTest::newRow("7 and a space") << "7 ";
        QTest::newRow("6") << "6";
    }
    void refusedSessionsSeeTheRefusalAndSendNothing()
    {
        QFETCH(QString, level);
        open(false, session(level));
        // Gives a request that is sent late a chance to show up before the count is taken. Without
        // the wait the test would also pass for a page that sends from the event loop.
        QTest::qWait(20);
        QCOMPARE(fx->http->requestCount(), 0);
        QVERIFY(find<QLabel>("finance-denied")->isVisible());
        QCOMPARE(find<QLabel>("finance-denied")->text(),
                 QStringLiteral("Esta opção está disponível apenas para clientes de nível 7."));
        QVERIFY(!find<QWidget>("finance-filter")->isVisible());
    }

    void invalidPeriodSendsNothing()
    {
        fx->http->answers = {FakeHttpClient::ok(statementReply()), FakeHttpClient::ok(addressesReply())};
        open(false);
        QVERIFY(settled());
        // The answer has to be set before the date field opens its dialog. 30 June lies after the
        // period's end of 31 May, which makes the period run backwards.
        Modal::setNextAnswer(QDate(2024, 6, 30));
        page->pick(FinancePage::Field::start);
        QTRY_COMPARE(page->state().start, QStringLiteral("2024-06-30"));
        // The counter is remembered because an invalid period must not begin a load at all, not
        // even one that gives up before sending.
        const quint64 counter = page->requestCounter();
        QTest::mouseClick(find<QPushButton>("finance-search"), Qt::LeftButton);
        QCOMPARE(fx->http->requestCount(), 2);
        QCOMPARE(page->requestCounter(), counter);
        QCOMPARE(shownResults(), 1);
        QCOMPARE(find<QLabel>("finance-error")->text(), QStringLiteral("Indique um intervalo de datas válido."));
        // A single day is a valid period.
        Modal::setNextAnswer(QDate(2024, 5, 31));
        page->pick(FinancePage::Field::start);
        QTRY_COMPARE(page->state().start, QStringLiteral("2024-05-31"));
        fx->http->answers = {FakeHttpClient::ok(statementReply())};
        // The message about the period uses the same view as a failed load, so its retry button
        // works as a second search button and reads the corrected dates. The new request is number
        // 2.
        QTest::mouseClick(find<QPushButton>("finance-retry"), Qt::LeftButton);
        QCOMPARE(fx->http->requestCount(), 3);
        QVERIFY(requestText(2).contains("<Data_Inicio>2024-05-31</Data_Inicio><Data_Fim>2024-05-31</Data_Fim>"));
    }

    // A reply overtaken by a newer load is dropped whole: no rows, no error, and the
    // loading state stays until the newest reply arrives.
    void staleRepliesAreDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("period") << "period";
        QTest::newRow("address") << "address";
        QTest::newRow("language") << "language";
    }
    void staleRepliesAreDropped()
    {
        QFETCH(QString, change);
        fx->http->answers = {FakeHttpClient::ok(statementReply()), FakeHttpClient::ok(addressesReply())};
        open(false);
        QVERIFY(settled());
        QCOMPARE(page->grid()->model()->rowCount(), 6);

        // The numbers of rows differ on purpose: 6 from the first load, 1 in the older reply, 2 in
        // the newer one. The row count alone then tells which reply the grid holds.
        const QByteArray older = reply({{{"Documento", "1"}, {"Descricao", "antigo"}, {"Valor_Debito", "1"}}});
        const QByteArray newer = reply({{{"Documento", "2"}, {"Descricao", "novo"}, {"Valor_Debito", "2"}},
                                        {{"Documento", "3"}, {"Descricao", "novo"}, {"Valor_Debito", "3"}}});
        fx->http->answers = {FakeHttpClient::ok(older).held()};
        QTest::mouseClick(find<QPushButton>("finance-search"), Qt::LeftButton);
        QVERIFY(page->loading());
        // The search button and the fields do not react while loading.
        QVERIFY(!find<QPushButton>("finance-search")->isEnabled());
        QVERIFY(!find<QComboBox>("finance-address")->isEnabled());

        if (change == QLatin1String("language")) {
            fx->http->answers = {FakeHttpClient::ok(newer).held(), FakeHttpClient::ok(addressesReply())};
            // A change of language needs no call to load: it sends both requests again, rows and
            // addresses. The address reply is not held, so the number of held replies is 2 in this
            // case as well.
            page->setSession(session(QStringLiteral("7"), QStringLiteral("GB")));
        } else {
            // The filter changes and a second load starts while the first still waits.
            fx->http->answers = {FakeHttpClient::ok(newer).held()};
            if (change == QLatin1String("period")) {
                Modal::setNextAnswer(QDate(2024, 1, 1));
                page->pick(FinancePage::Field::start);
                QTRY_COMPARE(page->state().start, QStringLiteral("2024-01-01"));
            } else {
                // The box is disabled during a load, so a click would do nothing, and setting its
                // index from code does not emit activated. The signal is therefore emitted by
                // hand, with entry 2, the address with code 2.
                Q_EMIT find<QComboBox>("finance-address")->activated(2);
                QCOMPARE(page->state().address, QStringLiteral("2"));
            }
            // Called directly because the search button is disabled while the first load waits.
            page->load();
        }
        QCOMPARE(fx->http->heldCount(), 2);
        fx->http->release(0); // the older reply arrives first
        // Time for the older reply to do damage. Afterwards the page still has to be loading, with
        // the loading view up and the 6 rows of the first load untouched in the model.
        QTest::qWait(30);
        QVERIFY(page->loading());
        QCOMPARE(shownResults(), 0);
        QCOMPARE(page->grid()->model()->rowCount(), 6);
        // The older reply has left the list of held ones, so index 0 now means the newer one.
        fx->http->release(0);
        QVERIFY(settled());
        if (change == QLatin1String("period"))
            QVERIFY(requestText(3).contains("<Data_Inicio>2024-01-01</Data_Inicio>"));
        if (change == QLatin1String("address"))
            QVERIFY(requestText(3).contains("<Morada>2</Morada>"));
        QCOMPARE(page->grid()->model()->rowCount(), 2);
        QCOMPARE(cell(page->grid(), 0, 1), QStringLiteral("novo"));
        if (change == QLatin1String("language"))
            QCOMPARE(find<QLabel>("finance-caption")->text(), QStringLiteral("EUR · 2 movements"));
    }

    void copyButtonsOnlyOnPrintableRowsAndOneCopyAtATime()
    {
        fx->http->answers = {FakeHttpClient::ok(debtReply()), FakeHttpClient::ok(addressesReply())};
        open(true);
        QVERIFY(settled());
        FinanceGrid* grid = page->grid();
        using A = FinanceGridModel::Action;
        QCOMPARE(action(grid, 0), A::None); // opening balance
        QCOMPARE(action(grid, 1), A::Copy);
        QCOMPARE(action(grid, 2), A::Copy);
        QCOMPARE(action(grid, 3), A::Copy);
        QCOMPARE(action(grid, 4), A::None); // closing balance
        QCOMPARE(grid->model()->index(1, grid->model()->actionColumn()).data(Qt::ToolTipRole).toString(), QStringLiteral("Ver segunda via"));

        const QByteArray print = soapReply(
            "<Servidor>https://print.norvela.example/print</Servidor><Relatorio>Documento_FT</Relatorio>"
            "<Empresa>NV</Empresa><Documento>202</Documento><Tipo_Documento>FT</Tipo_Documento><Pais>PT</Pais>"
            "<Sessao>s1</Sessao><Error>0</Error>");
        fx->http->answers = {FakeHttpClient::ok(print).held()};
        // Pressing row 2 sends one request for document 202. The progress state goes by document
        // number, so row 3 shows it too, although it was not pressed.
        grid->pressCopy(2);
        QCOMPARE(fx->http->requestCount(), 3);
        QVERIFY(requestText(2).contains("Trans.Partner.Finance.Print"));
        QVERIFY(requestText(2).contains("<Documento>202</Documento>"));
        // Both rows of document 202 turn, the other button is disabled and does nothing.
        QCOMPARE(action(grid, 1), A::CopyDisabled);
        QCOMPARE(action(grid, 2), A::Progress);
        QCOMPARE(action(grid, 3), A::Progress);
        grid->pressCopy(1);
        // The same attempt a second time, past the grid: the page itself has to refuse another
        // copy while one runs, not just the button.
        page->printRow(grid->model()->row(1));
        QCOMPARE(fx->http->requestCount(), 3);

        fx->http->release();
        QTRY_COMPARE(fx->opener->opened.size(), 1);
        QCOMPARE(fx->opener->opened.first().host(), QStringLiteral("print.norvela.example"));
        QCOMPARE(QUrlQuery(fx->opener->opened.first()).queryItemValue("d"), QStringLiteral("202"));
        // The buttons come back after the link has been opened, so this waits instead of comparing
        // at once. Row 1 has to be released together with the rows of document 202.
        QTRY_COMPARE(action(grid, 2), A::Copy);
        QCOMPARE(action(grid, 1), A::Copy);
        QCOMPARE(Snackbar::current(page), QString());
    }

    void failedCopyShowsTheTransientMessage_data()
    {
        QTest::addColumn<QByteArray>("print");
        QTest::addColumn<bool>("openerRefuses");
        const QByteArray complete = "<Servidor>https://print.norvela.example/print</Servidor><Relatorio>R</Relatorio>"
                                    "<Empresa>NV</Empresa><Documento>201</Documento><Tipo_Documento>FT</Tipo_Documento>"
                                    "<Pais>PT</Pais><Sessao>s1</Sessao><Error>0</Error>";
        QTest::newRow("opener refuses") << soapReply(complete) << true;
        QTest::newRow("incomplete reply") << soapReply("<Servidor>https://print.norvela.example/print</Servidor>"
                                                       "<Error>0</Error>")
                                          << false;
        // The reply is complete and differs from the first case in the scheme alone, so a failure
        // here can come only from that. The copy is needed because replace changes the array it is
        // called on.
        QTest::newRow("plain http server")
            << soapReply(QByteArray(complete).replace("https://", "http://")) << false;
    }
    void failedCopyShowsTheTransientMessage()
    {
        QFETCH(QByteArray, print);
        QFETCH(bool, openerRefuses);
        fx->http->answers = {FakeHttpClient::ok(debtReply()), FakeHttpClient::ok(addressesReply())};
        open(true);
        QVERIFY(settled());
        fx->opener->succeed = !openerRefuses;
        fx->http->answers = {FakeHttpClient::ok(print)};
        page->grid()->pressCopy(1);
        QTRY_COMPARE(Snackbar::current(page), QStringLiteral("Não foi possível consultar os dados."));
        // The opener notes the address even when it refuses, so that case counts 1. In the other
        // two the reply is rejected before the opener is asked, and the count stays 0.
        QCOMPARE(fx->opener->opened.size(), openerRefuses ? 1 : 0);
        // After a failure the button is ready for another attempt and the rows stay in place: a
        // failed copy does not count as a failed load.
        QCOMPARE(page->grid()->model()->action(1), FinanceGridModel::Action::Copy);
        QCOMPARE(page->grid()->model()->rowCount(), 5);
    }

    // By keyboard: Space on a date field opens the picker, Enter on a row's action cell
    // opens that row's copy.
    void keyboard()
    {
        fx->http->answers = {FakeHttpClient::ok(debtReply()), FakeHttpClient::ok(addressesReply())};
        open(true);
        QVERIFY(settled());
        QLineEdit* start = find<QWidget>("finance-start")->findChild<QLineEdit*>();
        Modal::setNextAnswer(QDate(2023, 1, 2));
        QTest::keyClick(start, Qt::Key_Space);
        QTRY_COMPARE(start->text(), QStringLiteral("2023-01-02"));
        QCOMPARE(fx->http->requestCount(), 2); // choosing a date does not load

        QTableView* table = page->grid()->table();
        const int action = page->grid()->model()->actionColumn();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(2, action));
        // A reply without a server or document fails the copy, which does not matter here: the
        // test looks at the request that Enter sends.
        fx->http->answers = {FakeHttpClient::ok(soapReply("<Error>0</Error>"))};
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(fx->http->requestCount(), 3);
        QVERIFY(requestText(2).contains("<Documento>202</Documento>"));
        // The opening balance row has no button: Enter there sends nothing.
        QTRY_COMPARE(page->grid()->model()->action(1), FinanceGridModel::Action::Copy);
        table->setCurrentIndex(table->model()->index(0, action));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(fx->http->requestCount(), 3);
    }

    // A row's action is the last cell of its row, for the keyboard and for a screen
    // reader: read as the button's name under the header "Ações", in sight with its row;
    // the picture of the column beside the rows is not read again. Arrows reach it, and
    // Enter there opens that row's copy, however late the reply.
    void theRowHoldsItsAction()
    {
        // Comes before the page is made, so that the accessible objects for its tables are the
        // ones the test means to read.
        installAccessibility();
        fx->http->answers = {FakeHttpClient::ok(debtReply()), FakeHttpClient::ok(addressesReply())};
        open(true);
        QVERIFY(settled());
        FinanceGrid* grid = page->grid();
        QTableView* table = grid->table();
        const int action = grid->model()->actionColumn();

        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
        QVERIFY(view && view->tableInterface());
        QAccessibleTableInterface* cells = view->tableInterface();
        // The table reports the action column as one of its own, 7 columns for this section, even
        // though its buttons are drawn by a separate view beside the rows.
        QCOMPARE(cells->columnCount(), action + 1);
        QAccessibleInterface* copy = cells->cellAt(1, action);
        QVERIFY(copy && copy->tableCellInterface());
        QCOMPARE(copy->text(QAccessible::Name), QStringLiteral("Ver segunda via"));
        const QList<QAccessibleInterface*> header = copy->tableCellInterface()->columnHeaderCells();
        QVERIFY(!header.isEmpty() && header.first());
        // The name is copied out first, because the loop below deletes the object it is read from.
        const QString headerName = header.first()->text(QAccessible::Name);
        // Qt makes the header cells anew for each call and leaves them to the caller.
        for (QAccessibleInterface* cell : header)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
        QCOMPARE(headerName, QStringLiteral("Ações"));
        QVERIFY(!copy->state().invisible);
        QCOMPARE(cells->cellAt(0, action)->text(QAccessible::Name), QString()); // a balance: no copy
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(grid->actions());
        QCOMPARE(picture->childCount(), 0);
        QCOMPARE(grid->actions()->focusPolicy(), Qt::NoFocus);

        const QByteArray print = soapReply(
            "<Servidor>https://print.norvela.example/print</Servidor><Relatorio>Documento_FT</Relatorio>"
            "<Empresa>NV</Empresa><Documento>202</Documento><Tipo_Documento>FT</Tipo_Documento><Pais>PT</Pais>"
            "<Sessao>s1</Sessao><Error>0</Error>");
        fx->http->answers = {FakeHttpClient::ok(print).held()};
        table->setFocus(Qt::TabFocusReason);
        // With no cell chosen yet, a Tab into the table starts at the first cell. From there two
        // steps down and six to the right reach the action of row 2.
        QCOMPARE(table->currentIndex(), grid->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        for (int i = 0; i < action; ++i)
            QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->currentIndex(), grid->model()->index(2, action));
        QVERIFY(table->selectionModel()->isRowSelected(2, {})); // the row's frame stays
        // Moving onto the action cell sends nothing; it takes Enter to ask for the copy.
        QCOMPARE(fx->http->requestCount(), 2);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(fx->http->requestCount(), 3);
        QVERIFY(requestText(2).contains("<Documento>202</Documento>"));
        QCOMPARE(grid->model()->action(2), FinanceGridModel::Action::Progress);
        QTest::keyClick(table, Qt::Key_Space); // one copy at a time
        QCOMPARE(fx->http->requestCount(), 3);
        fx->http->release();
        QTRY_COMPARE(fx->opener->opened.size(), 1);
        QCOMPARE(QUrlQuery(fx->opener->opened.first()).queryItemValue("d"), QStringLiteral("202"));
        QTRY_COMPARE(grid->model()->action(2), FinanceGridModel::Action::Copy);
        // The reply and the redrawn button leave the current cell where it was, so the user can go
        // on from the same row.
        QCOMPARE(table->currentIndex(), grid->model()->index(2, action));
    }

    void leavingThePageWhileWaitingChangesNothing()
    {
        fx->http->answers = {FakeHttpClient::ok(debtReply()).held(), FakeHttpClient::ok(addressesReply()).held()};
        open(true);
        QCOMPARE(fx->http->heldCount(), 2);
        // Both replies are still held, so each has a receiver that no longer exists when it is
        // released. The short wait lets them be delivered; a callback that still used the page
        // would show itself there.
        delete page;
        fx->http->releaseAll();
        QTest::qWait(30);
        QVERIFY(!page);
    }

    // At 560 px the table scrolls sideways, and wherever it stands no amount is cut at the
    // edge of the rows in sight: it shows whole in the part of its cell in sight, or not
    // at all. Seen in the pixels: no ink of an amount column touches either edge.
    void amountsNeverCutAt560_data()
    {
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("lingua");
        QTest::newRow("statement PT") << false << "PT";
        QTest::newRow("statement GB") << false << "GB";
        QTest::newRow("outstanding FI") << true << "FI";
    }
    void amountsNeverCutAt560()
    {
        QFETCH(bool, debt);
        QFETCH(QString, lingua);
        fx->http->answers << FakeHttpClient::ok(debt ? debtReply() : statementReply());
        fx->http->answers << FakeHttpClient::ok(addressesReply());
        open(debt, session("7", lingua), 560);
        QVERIFY(settled());
        QTableView* table = page->grid()->table();
        QTRY_VERIFY(table->isVisible() && table->horizontalScrollBar()->isVisible());
        QScrollBar* sideways = table->horizontalScrollBar();
        // Makes sure there is enough to scroll for the walk below to bring several column edges
        // past the sides of the view.
        QVERIFY(sideways->maximum() > 100);
        int cutsAvoided = 0;
        // The strip examined at each side is 5 pixels wide and the step is 3, so neighbouring
        // stops overlap and no position of a digit at the edge is skipped.
        for (int at = 0; at <= sideways->maximum(); at += 3) {
            sideways->setValue(at);
            const QImage shown = table->viewport()->grab().toImage();
            const int w = shown.width();
            const int last = table->rowAt(shown.height() - 1);
            // rowAt gives -1 when the last pixel line lies below the last row; then all rows are
            // in sight and all are checked.
            const int rows = last < 0 ? table->model()->rowCount() : last + 1;
            for (const int x : {0, 1, 2, 3, 4, w - 5, w - 4, w - 3, w - 2, w - 1}) {
                const int column = table->columnAt(x);
                // The key that says whether a column holds amounts is read from row 0 and stands
                // for the whole column. Edges that fall on text columns or beside the columns are
                // skipped, since text may be cut.
                if (column < 0 || !FinanceGridRules::numeric(FinanceColumn(
                                      table->model()->index(0, column).data(FinanceGridModel::KeyRole).toInt())))
                    continue;
                for (int r = 0; r < rows; ++r) {
                    const QRect cellRect = table->visualRect(table->model()->index(r, column));
                    // The range is clipped to the picture, as the last row may reach beyond it.
                    // Ink is anything with a grey value of 150 or less, so row tints and lines
                    // have to stay lighter than that at the edges.
                    for (int y = std::max(0, cellRect.top()); y <= std::min(shown.height() - 1, cellRect.bottom()); ++y)
                        QVERIFY2(qGray(shown.pixel(x, y)) > 150,
                                 qPrintable(QStringLiteral("ink at x %1 of row %2 scrolled to %3: %4")
                                                .arg(x).arg(r).arg(at).arg(table->model()->index(r, column).data().toString())));
                }
                ++cutsAvoided;
            }
        }
        QVERIFY(cutsAvoided > 0); // the edges did cross amount columns
    }

    // The text column takes the free width, or gives up at most 50 and the table
    // scrolls sideways for the rest.
    void descriptionColumnShrinks_data()
    {
        QTest::addColumn<bool>("debt");
        QTest::addColumn<int>("short_");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("sideways");
        // Statement: 698 of columns, 4 gaps of 12, 80 of margins and action area = 826.
        QTest::newRow("statement fits") << false << -100 << 350 << false;
        QTest::newRow("statement short by 30") << false << 30 << 220 << false;
        QTest::newRow("statement short by 80") << false << 80 << 200 << true;
        // Outstanding: 806 + 60 + 80 = 946.
        QTest::newRow("outstanding short by 30") << true << 30 << 200 << false;
        QTest::newRow("outstanding short by 80") << true << 80 << 180 << true;
    }
    void descriptionColumnShrinks()
    {
        QFETCH(bool, debt);
        QFETCH(int, short_);
        QFETCH(int, expected);
        QFETCH(bool, sideways);
        const int needed = debt ? 946 : 826;
        const int textColumn = debt ? 2 : 1;
        // Checks the arithmetic by itself first, so that a wrong width further down can be told
        // apart from a view that does not apply it.
        QCOMPARE(FinanceGridRules::widths(debt, needed - short_).at(textColumn), expected);

        FinanceGrid grid;
        Rows rows;
        // Forty rows are more than fit in a height of 400, so there is something to scroll when
        // the two views are compared at the end.
        for (int i = 0; i < 40; ++i)
            rows << Row{{"Documento", QString::number(i + 1)}, {"Descricao", "Fatura"}, {"Valor_Debito", "1"}};
        grid.setRows(rows, debt, FinanceTexts(QStringLiteral("PT")));
        grid.resize(needed - short_, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
        QTableView* table = grid.table();
        // The column in the view is wider than the rule says, because the gap to its neighbour is
        // part of it.
        QCOMPARE(table->columnWidth(textColumn), expected + FinanceGridRules::gap);
        QTRY_COMPARE(table->horizontalScrollBar()->isVisible(), sideways);
        // The action column stays outside the sideways scrolling, at the right edge.
        QCOMPARE(grid.actions()->width(), FinanceGridRules::actionWidth);
        QVERIFY(grid.actions()->geometry().left() > table->geometry().right());
        // Both views scroll together.
        grid.scrollBar()->setValue(grid.scrollBar()->maximum());
        QVERIFY(grid.scrollBar()->maximum() > 0);
        QCOMPARE(grid.actions()->verticalScrollBar()->value(), table->verticalScrollBar()->value());
        // Equal scroll values would not be enough if the two viewports had different heights.
        // Comparing the row at the bottom pixel makes sure the buttons still stand beside their
        // own rows at the very end.
        QCOMPARE(grid.actions()->rowAt(grid.actions()->viewport()->height() - 1),
                 table->rowAt(table->viewport()->height() - 1));
    }

    // A click on a copy button opens the document of the row clicked, also after the rows
    // were scrolled with the wheel while the table had no keyboard focus: taking the
    // focus scrolls nothing, and leaves it on the action cell clicked. A Tab into the
    // table starts at the first row in sight, and End there reaches its action without
    // scrolling. Both sections use the same column.
    void clickAfterAWheelScrollOpensTheRowClicked_data()
    {
        QTest::addColumn<bool>("debt");
        QTest::newRow("statement") << false;
        QTest::newRow("outstanding documents") << true;
    }
    void clickAfterAWheelScrollOpensTheRowClicked()
    {
        QFETCH(bool, debt);
        Rows rows;
        // The rows have amounts for both sections, so one list serves both cases. Numbering from
        // 1000 lets a row be told from its document: row 7 opens "1007".
        for (int i = 0; i < 60; ++i)
            rows << Row{{"Empresa", "NV"}, {"Documento", QString::number(1000 + i)}, {"Descricao", "Fatura"},
                        {"Valor_Debito", "1,00"}, {"Valor_Divida", "1,00"}, {"Subtotal", "1.0000"}};
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Something else in the window has to hold the focus, so that the table is scrolled while
        // it has none.
        auto* elsewhere = new QLineEdit(&window);
        auto* grid = new FinanceGrid(&window);
        layout->addWidget(elsewhere);
        layout->addWidget(grid, 1);
        QStringList opened;
        grid->setOpener([&opened](const Row& row) { opened << row.value("Documento"); });
        grid->setRows(rows, debt, FinanceTexts(QStringLiteral("PT")));
        window.resize(900, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus();

        QWidget* viewport = grid->table()->viewport();
        const QPointF over = viewport->rect().center();
        // Four notches of 120 towards the user, sent straight to the table's viewport, which
        // scrolls down without giving it the focus.
        QWheelEvent wheel(over, viewport->mapToGlobal(over), QPoint(), QPoint(0, -120 * 4), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        const int scrolled = grid->scrollBar()->value();
        QVERIFY(scrolled > 0);
        QTableView* actions = grid->actions();
        QTableView* table = grid->table();
        QCOMPARE(actions->verticalScrollBar()->value(), scrolled);
        QVERIFY(!table->hasFocus());

        const int row = actions->indexAt(actions->viewport()->rect().center()).row();
        // Rules out the first few rows, so that opening a row counted from the top of the list
        // instead of the one under the pointer would be noticed.
        QVERIFY(row > 3);
        const QPoint button = actions->visualRect(grid->model()->index(row, grid->model()->actionColumn())).center();
        QTest::mouseClick(actions->viewport(), Qt::LeftButton, {}, button);
        QVERIFY(table->hasFocus());
        QCOMPARE(table->currentIndex(), grid->model()->index(row, grid->model()->actionColumn()));
        QCOMPARE(opened, QStringList{QString::number(1000 + row)});
        // Taking the focus must not bring another row into view: the rows would move between press
        // and release, and the release would fall on a different button.
        QCOMPARE(grid->scrollBar()->value(), scrolled);

        // A press on one row and a release on another press nothing.
        const QPoint next = actions->visualRect(grid->model()->index(row + 1, grid->model()->actionColumn())).center();
        QTest::mousePress(actions->viewport(), Qt::LeftButton, {}, button);
        QTest::mouseRelease(actions->viewport(), Qt::LeftButton, {}, next);
        QCOMPARE(opened.size(), 1);

        // By keyboard: the focus goes elsewhere and comes back with Tab to a fresh column.
        grid->setRows(rows, debt, FinanceTexts(QStringLiteral("PT")));
        QApplication::sendEvent(viewport, &wheel);
        const int again = grid->scrollBar()->value();
        QVERIFY(again > 0);
        elsewhere->setFocus();
        table->setFocus(Qt::TabFocusReason);
        QCOMPARE(grid->scrollBar()->value(), again);
        const int current = table->currentIndex().row();
        // The row under the top pixel counts only if it is whole. If row 5 begins 10 pixels above
        // the edge, its position is -10 and the focus goes to row 6, since going to row 5 would
        // have to scroll.
        QCOMPARE(current, table->rowAt(0) + (table->rowViewportPosition(table->rowAt(0)) < 0 ? 1 : 0));
        const int sideways = table->horizontalScrollBar()->value();
        QTest::keyClick(table, Qt::Key_End);
        QCOMPARE(table->currentIndex().column(), grid->model()->actionColumn());
        QCOMPARE(grid->scrollBar()->value(), again);
        QCOMPARE(table->horizontalScrollBar()->value(), sideways);
        QTest::keyClick(table, Qt::Key_Return);
        // The last document opened belongs to the row the Tab arrived at, which shows that End
        // moved along that row and did not jump to the end of the table.
        QCOMPARE(opened.last(), QString::number(1000 + current));
    }

    // Each cell is formatted once per load: repainting formats nothing again. An amount
    // of more digits than any currency has is shown cut, as the back office sent it.
    void cellsAreFormattedOncePerLoad()
    {
        Rows rows;
        for (int i = 0; i < 200; ++i)
            rows << Row{{"Documento", QString::number(i + 1)}, {"Descricao", "Fatura"}, {"Valor_Total", "1.234,56"},
                        {"Valor_Divida", "1,00"}, {"Subtotal", QString::number(i + 1) + ".0000"}};
        rows[0].set(QStringLiteral("Valor_Total"), QString(200000, u'9'));
        FinanceGrid grid;
        grid.resize(1000, 600);
        grid.setRows(rows, true, FinanceTexts(QStringLiteral("PT")));
        grid.show();
        grid.grab();
        const qint64 made = grid.model()->cellsMade();
        // The table has 200 rows of 6 cells, 1200 in all. Fewer made means that cells out of sight
        // were not formatted; more than none means that the picture really went through the
        // counter.
        QVERIFY(made > 0 && made < 200 * 6);
        grid.grab();
        grid.table()->viewport()->repaint();
        QCOMPARE(grid.model()->cellsMade(), made);
        // Row 0 was in the picture, so reading its cell again makes nothing new and the count
        // stays right for the comparison below. The 200000 digits come back as 31 characters and
        // an ellipsis.
        const QString cut = cell(&grid, 0, 3);
        QCOMPARE(cut.size(), 32);
        QVERIFY(cut.startsWith(QStringLiteral("9999")) && cut.endsWith(QChar(0x2026)));

        grid.setRows(rows, true, FinanceTexts(QStringLiteral("FI")));
        grid.grab();
        // The counter keeps running across loads. New rows in another language must be formatted
        // afresh, and the same cells are in sight as before, so the total is exactly twice the
        // first.
        QCOMPARE(grid.model()->cellsMade(), 2 * made);
    }

    void hundredThousandRowsOpenAtOnce()
    {
        Rows rows;
        rows.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            rows << Row{{"Documento", QString::number(i + 1)}, {"Descricao", "Fatura"}, {"Valor_Debito", "1.234,56"},
                        {"Subtotal", QString::number(i) + ".0000"}};
        FinanceGrid grid;
        grid.resize(1000, 600);
        // Shown before the rows arrive, so that a visible grid has to take in the whole list,
        // which is the expensive case for a view that does work for each row.
        grid.show();
        QElapsedTimer clock;
        clock.start();
        grid.setRows(rows, false, FinanceTexts(QStringLiteral("FI")));
        QApplication::processEvents();
        grid.scrollBar()->setValue(grid.scrollBar()->maximum());
        QApplication::processEvents();
        // Not a timing test: only a view that makes nothing per row gets here at all in
        // the test's time limit. The last row is reachable and formatted.
        QCOMPARE(grid.model()->rowCount(), 100000);
        // The bottom pixel line belongs to row 99999, the last one, so the end of the scroll range
        // really reaches the end of the list.
        QCOMPARE(grid.table()->rowAt(grid.table()->viewport()->height() - 1), 99999);
        QCOMPARE(cell(&grid, 99999, 2), QStringLiteral("1\u00A0234,56"));
    }
};

QTEST_MAIN(FinancePageTest)
#include "tst_finance_page.moc"
