// The finance page against the demo back office over real HTTP: the statement and the
// outstanding documents of a level-7 partner, and a printable copy handed to the
// address opener (a recording fake: nothing is launched).
#include "client_config.h"
#include "base/program_config.h"
#include "finance/finance_grid.h"
#include "finance/finance_page.h"
#include "platform/platform.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "service/test_session.h"
#include "support/fake_platform.h"
#include "support/run_task.h"
#include "ui/export_button.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Ten-thousandths of an amount text, by the service's amount grammar, written here
// apart from the client's parser so that each checks the other.
std::optional<qint64> tenThousandths(QString text)
{
    // Without Unicode properties \s matches ASCII white space only, so a no-break space left in
    // the amount would fail the form below.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // A blank amount is zero and not a failure, so a row with nothing in a column adds nothing to
    // a sum.
    if (text.isEmpty())
        return 0;
    // A comma makes the dots grouping marks: "1.234,56" becomes "1234.56". With no comma a dot is
    // the decimal point, so "1.234" is read as 1.234 and gives 12340.
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // At most four decimals are accepted, because a fifth could not be held in ten-thousandths.
    // Such text, or a dot with no digits after it, gives nullopt.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d{1,4}))?$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The fraction is padded on the right to keep its place value: "12.5" gives 12 * 10000 + 5000
    // = 125000. The sign is applied after the sum, since the whole part of "-0.5" alone would lose
    // it.
    const qint64 v = m.captured(2).toLongLong() * 10000 + m.captured(3).leftJustified(4, QLatin1Char('0')).toLongLong();
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

// A value of ten-thousandths as the Portuguese grid shows it: cents rounded half away
// from zero, no-break-space groups, a decimal comma; blank for zero cents.
QString portuguese(qint64 value)
{
    // Rounding works on the absolute value so that both signs behave alike: 12350 gives (12350 +
    // 50) / 100 = 124 cents, and -12350 also gives 124, signed later.
    const qint64 cents = (std::abs(value) + 50) / 100;
    // The check comes after rounding, so -49 is blank too and never "-0,00".
    if (cents == 0)
        return {};
    QString whole = QString::number(cents / 100);
    // Working from the right keeps the remaining positions valid after an insertion: "1234567" is
    // split at 4, then at 1. Stopping at 0 keeps "123" free of a leading separator.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QChar(0x00A0));
    return (value < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
        + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// One server process and one login serve all the tests, while each test builds its own page. The
// opener is held here as well as by Platform, so a test can read what the page asked to open.
class FinancePageBackofficeTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_stateDir;
    BackofficeProcess m_server;
    Session m_session;
    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();

    // Runs the event loop until loading ends, for 20 seconds at most. It says nothing of success,
    // which is why the error is checked separately.
    bool loaded(FinancePage* page)
    {
        return QTest::qWaitFor([page] { return !page->loading(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        // The server has to be running first: the configuration and the endpoint are taken from
        // it, and the login below goes out through that endpoint.
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig::setForTests(clientConfigFor(m_server));
        TestMode::set(false);
        ApiEndpoint::set(m_server.endpoint);
        Platform::setUrlOpener(m_opener);
        m_session = test_support::run(PartnerBackend::login(QStringLiteral("silva"), QStringLiteral("demo7"),
                                                            QStringLiteral("PT")));
        QCOMPARE(m_session.value(QStringLiteral("Level")), QStringLiteral("7"));
    }
    void cleanupTestCase() { Platform::resetForTests(); }

    void statementAndOutstandingDocuments_data()
    {
        QTest::addColumn<bool>("debt");
        QTest::newRow("statement") << false;
        QTest::newRow("outstanding documents") << true;
    }
    void statementAndOutstandingDocuments()
    {
        QFETCH(bool, debt);
        FinancePage page(m_session, debt);
        page.resize(1100, 700);
        page.show();
        QVERIFY(loaded(&page));
        QVERIFY2(!page.state().error, qPrintable(page.state().error.value_or(QString())));
        const Rows& rows = page.state().rows;
        QVERIFY(rows.size() >= 3);
        QCOMPARE(rows.first().value(QStringLiteral("Documento")), QStringLiteral("-1"));
        QCOMPARE(rows.last().value(QStringLiteral("Documento")), QStringLiteral("0"));
        // The address rows get a wait of their own, as the end of loading is not taken to mean
        // that they have arrived.
        QTRY_VERIFY(page.state().addressRows.size() >= 2);

        // The running balance as this test works it out, against what the grid shows.
        FinanceGrid* grid = page.grid();
        const int runningColumn = debt ? 5 : 4;
        // The total stays in ten-thousandths and is rounded only for display. Three amounts of
        // 0.0050 add up to 150 and show 0,02; rounding each one first would give 0,03.
        qint64 total = 0;
        int documents = 0;
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const bool closing = row.value(QStringLiteral("Documento")) == QLatin1String("0");
            if (debt) {
                // The closing row repeats the sum, so adding it would double the total: debts of
                // 100 and 50 with a closing 150 would end at 300.
                if (!closing)
                    total += *tenThousandths(row.value(QStringLiteral("Valor_Divida")));
            } else {
                // In the statement every row counts, the opening and closing ones included.
                total += *tenThousandths(row.value(QStringLiteral("Valor_Debito")))
                    - *tenThousandths(row.value(QStringLiteral("Valor_Credito")));
            }
            // The opening row has number -1 and the closing row 0, so only real documents reach
            // the count in the caption.
            if (row.value(QStringLiteral("Documento")).toLongLong() > 0)
                ++documents;
            QCOMPARE(grid->model()->index(r, runningColumn).data().toString(), portuguese(total));
        }
        if (debt) {
            QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("Saldo anterior"));
            QCOMPARE(grid->model()->index(int(rows.size()) - 1, 2).data().toString(), QStringLiteral("Saldo posterior"));
            // The closing row names the total it closes.
            QCOMPARE(*tenThousandths(rows.last().value(QStringLiteral("Valor_Divida"))), total);
        }
        const QString noun = debt ? QStringLiteral("documentos") : QStringLiteral("movimentos");
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("finance-caption"))->text(),
                 QStringLiteral("EUR · %1 %2").arg(documents).arg(noun));
    }

    void copyOpensThePrintServerDocument()
    {
        FinancePage page(m_session, false);
        page.resize(1100, 700);
        page.show();
        QVERIFY(loaded(&page));
        FinanceGrid* grid = page.grid();
        int printable = -1;
        // The search stops at the first row that offers a copy. Its index is then used on both the
        // grid and the page's rows, which relies on the two having the same order.
        for (int r = 0; r < grid->model()->rowCount() && printable < 0; ++r)
            if (grid->model()->action(r) == FinanceGridModel::Action::Copy)
                printable = r;
        QVERIFY(printable >= 0);
        const QString document = page.state().rows.at(printable).value(QStringLiteral("Documento"));
        // The opener is shared by the tests, so it is emptied before its entries are counted.
        m_opener->opened.clear();
        grid->pressCopy(printable);
        // This is compared before the event loop runs again, so pressCopy itself has to set the
        // progress state. After a wait the row might already be back to Copy.
        QCOMPARE(grid->model()->action(printable), FinanceGridModel::Action::Progress);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 20000);
        QTRY_COMPARE(grid->model()->action(printable), FinanceGridModel::Action::Copy);
        const QUrl url = m_opener->opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), m_server.files.host());
        QCOMPARE(url.port(), m_server.files.port());
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("d")), document);
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("c")), QStringLiteral("pt-PT"));
        // The test fetches the recorded address itself, which shows that it leads to a real PDF
        // and is not merely well formed.
        const RawReply pdf = m_server.get(url);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF-"));
    }

    // The statement exported as the user does it: a spreadsheet file of every row shown
    // and a PDF whose totals (as worked out here) and page numbers pdftotext reads.
    void statementExports()
    {
        FinancePage page(m_session, false);
        page.resize(1100, 700);
        page.show();
        QVERIFY(loaded(&page));
        const Rows rows = page.state().rows;
        QVERIFY(rows.size() >= 3);
        QTemporaryDir out;
        // Takes the place of the file dialog. The proposed name is kept and only the folder
        // changes, so the name can still be checked below.
        ExportButton::setPathChooser([&out](QWidget*, QString proposed, ExportFormat) -> QCoro::Task<std::optional<QString>> {
            co_return out.filePath(QFileInfo(proposed).fileName());
        });
        // The chooser refers to the local folder, so it must be removed on every way out, a failed
        // check included. Being declared after the folder, the guard runs before the folder is
        // destroyed.
        const auto unhook = qScopeGuard([] { ExportButton::setPathChooser({}); });
        const auto exportAs = [&page](ExportFormat format) {
            std::optional<QString> path;
            bool done = false;
            // The coroutine gets its data as parameters because these are copied into its frame,
            // whereas captures would vanish with the temporary lambda. The task starts at once and
            // carries on after the returned object is dropped, so a flag reports its end.
            [](ExportButton* b, ExportFormat f, std::optional<QString>* p, bool* d) -> QCoro::Task<void> {
                *p = co_await b->exportAs(f);
                *d = true;
            }(page.exportButton(), format, &path, &done);
            // An empty result means either that the time ran out or that the export gave no path.
            return QTest::qWaitFor([&done] { return done; }, 20000) ? path : std::nullopt;
        };

        const auto csv = exportAs(ExportFormat::csv);
        QVERIFY(csv);
        QVERIFY2(QFileInfo(*csv).fileName().startsWith(QStringLiteral("Conta corrente ")), qPrintable(*csv));
        QFile csvFile(*csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = csvFile.readAll();
        // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of accented
        // text.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // There is one line end more than there are rows.
        QCOMPARE(bytes.count("\r\n"), rows.size() + 1);

        qint64 debits = 0, credits = 0;
        for (const Row& row : rows) {
            debits += *tenThousandths(row.value(QStringLiteral("Valor_Debito")));
            credits += *tenThousandths(row.value(QStringLiteral("Valor_Credito")));
        }
        const auto pdf = exportAs(ExportFormat::pdf);
        QVERIFY(pdf);
        QFile pdfFile(*pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QProcess text;
        // The final "-" sends the text to standard output instead of a file. If the program is not
        // installed the wait fails, hence the message.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), *pdf, QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(20000) && text.exitCode() == 0, "pdftotext (poppler-utils) is needed");
        // Spaces of every kind go: the grouping of the amounts is the PDF writer's choice.
        QString shown = QString::fromUtf8(text.readAllStandardOutput());
        // The two no-break spaces are named because \s does not cover them here.
        shown.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
        for (const qint64 value : {debits, credits, debits - credits}) {
            QString expected = portuguese(value);
            // The expected text loses its grouping as well, so 1234,50 matches however the PDF
            // groups it.
            expected.remove(QChar(0x00A0));
            QVERIFY2(shown.contains(expected), qPrintable(expected));
        }
        QVERIFY(shown.contains(QStringLiteral("Total")));
        QVERIFY(shown.contains(QStringLiteral("Página1de")));
    }
};

// The macro creates the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(FinancePageBackofficeTest)
#include "tst_finance_page_backoffice.moc"
