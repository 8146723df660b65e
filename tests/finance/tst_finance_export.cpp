#include "base/clock.h"
#include "finance/finance_export.h"
#include "finance/finance_grid.h"
#include "finance/finance_page.h"
#include "support/export_files.h"
#include "support/gate.h"
#include "support/ui_fixture.h"
#include "ui/export_button.h"
#include "ui/snackbar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

using test_support::Gate;

namespace {

using Fields = QList<std::pair<QString, QString>>;

QByteArray reply(const QList<Fields>& rows)
{
    QByteArray inner;
    for (const Fields& r : rows) {
        inner += "<Empresa>NV</Empresa>";
        for (const auto& [name, value] : r)
            inner += "<" + name.toUtf8() + ">" + value.toHtmlEscaped().toUtf8() + "</" + name.toUtf8() + ">";
    }
    return soapReply(inner + "<Error>0</Error>");
}

// A statement whose cells try the export: amounts that round half away from zero, a
// thousand to group on screen and not in the file, a cancelled document, a description
// with the separators, a quote and a formula, balance rows.
QByteArray statementReply()
{
    return reply({
        {{"Documento", "-1"}, {"Descricao", "Saldo anterior"}, {"Sistema", "1"}, {"Data_Movimento", "2024-02-29"},
         {"Valor_Debito", "1.234,565"}, {"Valor_Credito", ""}},
        {{"Documento", "101"}, {"Descricao", "=SUM(A1) \"FT\"; 1,2"}, {"Sistema", "0"}, {"Anulado", "0"},
         {"Data_Movimento", "2024-03-05T00:00:00"}, {"Valor_Debito", "0,105"}, {"Valor_Credito", ""}},
        {{"Documento", "102"}, {"Descricao", "Fatura FT 2024/2"}, {"Anulado", "1"},
         {"Data_Movimento", "2024-03-09 10:00"}, {"Valor_Debito", ""}, {"Valor_Credito", ""}},
        {{"Documento", "104"}, {"Descricao", "Recibo RE 2024/7"}, {"Data_Movimento", "2024-04-02"},
         {"Valor_Debito", "0,2"}, {"Valor_Credito", "2.000,004"}},
        {{"Documento", "0"}, {"Descricao", "Saldo posterior"}, {"Sistema", "true"}, {"Data_Movimento", "2024-05-31"},
         {"Valor_Debito", ""}, {"Valor_Credito", ""}},
    });
}

QByteArray debtReply()
{
    return reply({
        {{"Documento", "-1"}, {"Descricao", "x"}, {"Sistema", "1"}, {"Data_Documento", "2022-05-31"},
         {"Valor_Total", ""}, {"Valor_Divida", "100"}},
        {{"Documento", "201"}, {"Descricao", "Fatura FT 2023/5"}, {"Data_Documento", "2023-01-10"},
         {"Data_Vencimento", "2023-03-10T00:00:00"}, {"Valor_Total", "0,1"}, {"Valor_Divida", "0,1"}},
        {{"Documento", "202"}, {"Descricao", "Fatura FT 2023/6"}, {"Data_Documento", "2023-02-10"},
         {"Data_Vencimento", "2023-04-10"}, {"Valor_Total", "0,2"}, {"Valor_Divida", "-0,005"}},
        {{"Documento", "0"}, {"Descricao", "y"}, {"Sistema", "1"}, {"Data_Documento", "2024-05-31"},
         {"Valor_Total", ""}, {"Valor_Divida", "100,095"}},
    });
}

QByteArray addressesReply()
{
    return soapReply("<Codigo_Morada>1</Codigo_Morada><Morada>Sede</Morada>"
                     "<Codigo_Morada>2</Codigo_Morada><Morada>Armazém</Morada><Error>0</Error>");
}

Session session(const QString& lingua = QStringLiteral("PT"), const QString& level = QStringLiteral("7"))
{
    return {{"Sessao", "0b7e1c2a-8f3d-4c55-9a61-2d4e8f10b3c7"}, {"Entity", "42"}, {"Level", level},
            {"Lingua", lingua}, {"Partner", "1"}, {"Name", "Transportes Norte, Lda"}};
}

// A screen amount as a plain number of the language: its group separators gone.
QString ungrouped(QString shown, QChar decimal)
{
    QString out;
    for (QChar c : shown)
        if (c == QChar(0x2212)) // the minus sign of some languages
            out += u'-';
        else if (c.isDigit() || c == u'-' || c == decimal)
            out += c;
    return out;
}

} // namespace

class FinanceExportTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    std::optional<QTemporaryDir> dir;
    QPointer<FinancePage> page;
    QStringList proposed;
    Gate gate;

    FinancePage* open(bool debt, const Session& s = session(), QByteArray rows = {})
    {
        if (rows.isEmpty())
            rows = debt ? debtReply() : statementReply();
        fx->http->answers = {FakeHttpClient::ok(rows), FakeHttpClient::ok(addressesReply())};
        page = new FinancePage(s, debt);
        page->resize(1100, 720);
        page->show();
        return page;
    }
    bool settled() const
    {
        return QTest::qWaitFor([this] { return page && !page->loading(); }, 2000);
    }
    // Exports through the page's button to `name` in the test's folder; the path once written.
    std::optional<QString> exportTo(ExportFormat format, const QString& name)
    {
        ExportButton::setPathChooser([this, name](QWidget*, QString suggested, ExportFormat) -> QCoro::Task<std::optional<QString>> {
            proposed << QFileInfo(suggested).fileName();
            co_return dir->filePath(name);
        });
        bool done = false;
        std::optional<QString> path;
        [](ExportButton* b, ExportFormat f, bool* done, std::optional<QString>* out) -> QCoro::Task<void> {
            *out = co_await b->exportAs(f);
            *done = true;
        }(page->exportButton(), format, &done, &path);
        if (!QTest::qWaitFor([&] { return done; }, 5000))
            return std::nullopt;
        return path;
    }
    QByteArray contents(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance())); }
    void init()
    {
        fx.emplace();
        dir.emplace();
        proposed.clear();
        Clock::setNowForTests(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
    }
    void cleanup()
    {
        gate.abandonAll();
        ExportButton::setPathChooser({});
        ExportButton::setWriter({});
        delete page;
        QApplication::processEvents();
        dir.reset();
        fx.reset();
    }

    // The spreadsheet file holds what the grid shows, cell by cell, under the grid's
    // titles: dates as the grid shows them, amounts as plain numbers in the language's
    // decimal mark (grouping gone, rounded as shown), texts as shown (the cancelled mark
    // included), a formula kept from running; the name proposed is the section and period.
    void csvEqualsTheGrid_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("separator");
        QTest::newRow("PT statement") << "PT" << false << ";";
        QTest::newRow("GB statement") << "GB" << false << ",";
        QTest::newRow("FI outstanding") << "FI" << true << ";";
    }
    void csvEqualsTheGrid()
    {
        QFETCH(QString, lingua);
        QFETCH(bool, debt);
        QFETCH(QString, separator);
        open(debt, session(lingua));
        QVERIFY(settled());
        QVERIFY(page->exportButton()->isEnabled());
        const auto path = exportTo(ExportFormat::csv, QStringLiteral("out.csv"));
        QVERIFY(path);
        QCOMPARE(proposed.size(), 1);
        QVERIFY2(proposed.first().endsWith(QStringLiteral(" 2024-02-29 2024-05-31.csv"))
                     || proposed.first().endsWith(QStringLiteral(" 2022-05-31 2024-05-31.csv")),
                 qPrintable(proposed.first()));

        const QList<QStringList> lines = test_support::parseCsv(contents(*path), separator.front());
        FinanceGridModel* grid = page->grid()->model();
        const int columns = grid->actionColumn();
        QCOMPARE(lines.size(), grid->rowCount() + 1);
        for (int c = 0; c < columns; ++c)
            QCOMPARE(lines[0].value(c), grid->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        const QChar decimal = separator == QStringLiteral(";") ? u',' : u'.';
        for (int r = 0; r < grid->rowCount(); ++r) {
            QCOMPARE(lines[r + 1].size(), columns);
            for (int c = 0; c < columns; ++c) {
                const QString shown = grid->index(r, c).data().toString();
                QString expected = shown;
                if (FinanceGridRules::numeric(FinanceColumn(grid->index(r, c).data(FinanceGridModel::KeyRole).toInt())))
                    expected = ungrouped(shown, decimal);
                else if (shown.startsWith(u'='))
                    expected = QLatin1Char('\'') + shown;
                QCOMPARE(lines[r + 1][c], expected);
            }
        }
        if (!debt) {
            // The rounding and the marks the grid shows, spelled out once.
            QCOMPARE(lines[1][2], decimal == u',' ? QStringLiteral("1234,57") : QStringLiteral("1234.57"));
            QCOMPARE(lines[2][1], QStringLiteral("'=SUM(A1) \"FT\"; 1,2"));
            QVERIFY(lines[3][1].startsWith(QStringLiteral("Fatura FT 2024/2 · ")));
            QCOMPARE(lines[2][0], QStringLiteral("2024-03-05"));
        }
    }

    // The PDF is written; its document carries the company, the period in the
    // language's short dates, the address the rows were read for, the balance rows in bold
    // and totals summed exactly (no floating point: 0,1 + 0,2 is 0.30).
    void pdfAndItsDocument()
    {
        open(true);
        QVERIFY(settled());
        const auto path = exportTo(ExportFormat::pdf, QStringLiteral("out.pdf"));
        QVERIFY(path);
        QVERIFY(proposed.first().endsWith(QStringLiteral(".pdf")));

        FinanceExportContext context{QStringLiteral("Transportes Norte, Lda"), QDate(2022, 5, 31), QDate(2024, 5, 31),
                                     QStringLiteral("Armazém")};
        const ExportTable table = financeExportTable(page->state().rows, true, FinanceTexts(QStringLiteral("PT")), context);
        QCOMPARE(table.title, FinanceTexts(QStringLiteral("PT"))[FinanceText::debt]);
        QCOMPARE(table.details.value(0), QStringLiteral("Transportes Norte, Lda"));
        QCOMPARE(table.details.value(1), QStringLiteral("2022-05-31 a 2024-05-31"));
        QVERIFY(table.details.value(2).endsWith(QStringLiteral(": Armazém")));
        QCOMPARE(table.rowCount, 4);
        QCOMPARE(table.emphasis(0), true);
        QCOMPARE(table.emphasis(1), false);
        QCOMPARE(table.emphasis(3), true);
        // Documents only: 0,1 + 0,2 = 0.30; outstanding 0,1 - 0,005 = 0.0950 -> 0.10;
        // running balance 100 + 0,1 - 0,005 = 100.095 -> 100.10 (half away from zero).
        QCOMPARE(table.totals, (QStringList{"Total", "", "", "0.30", "0.10", "100.10"}));
        // A negative half cent rounds away from zero.
        QCOMPARE(table.row(2).value(4), QStringLiteral("-0.01"));

        // The statement: debits and credits of every row, and the final balance.
        const Rows statement = {Row{{"Valor_Debito", "0,1"}, {"Valor_Credito", ""}, {"Subtotal", "0.1000"}},
                                Row{{"Valor_Debito", "0,2"}, {"Valor_Credito", "1.000,005"}, {"Subtotal", "-999.7050"}}};
        QCOMPARE(financeTotals(statement, false, QStringLiteral("Total")),
                 (QStringList{"Total", "", "0.30", "1000.01", "-999.71"}));
        // A sum over a text that is not an amount is left empty, not guessed.
        const Rows odd = {Row{{"Valor_Total", "n/a"}, {"Valor_Divida", "1"}, {"Subtotal", "1"}}};
        QCOMPARE(financeTotals(odd, true, QStringLiteral("Total")), (QStringList{"Total", "", "", "", "1.00", "1.00"}));

        QVERIFY(contents(*path).startsWith("%PDF"));
    }

    // The address the rows were read with is the one named, even when the filter has been
    // changed since without a search.
    void detailsFollowTheRowsShown()
    {
        open(false);
        QVERIFY(settled());
        auto* address = page->findChild<QComboBox*>(QStringLiteral("finance-address"));
        QTRY_COMPARE(address->count(), 3);
        address->setCurrentIndex(2);
        emit address->activated(2);
        fx->http->answers = {FakeHttpClient::ok(statementReply())};
        page->load();
        QVERIFY(settled());
        address->setCurrentIndex(1);
        emit address->activated(1);
        ExportTable table;
        ExportButton::setWriter([&table](ExportFormat, ExportDocument doc, QString, std::shared_ptr<ExportProgress>)
                                    -> QCoro::Task<ExportOutcome> {
            table = std::get<ExportTable>(doc);
            co_return ExportOutcome{true, false, {}};
        });
        QVERIFY(exportTo(ExportFormat::pdf, QStringLiteral("x.pdf")));
        QVERIFY2(table.details.value(2).endsWith(QStringLiteral(": Armazém")), qPrintable(table.details.join('|')));
        QCOMPARE(table.details.value(0), QStringLiteral("Transportes Norte, Lda"));
    }

    // Nothing to export while a load runs, after a failure, with no rows, or without the
    // right to see finance: the button is disabled then; asked all the same (a load began
    // while the save dialog was open), it says there is nothing and writes nothing.
    void nothingToExport_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("loading") << "loading";
        QTest::newRow("failed") << "failed";
        QTest::newRow("empty") << "empty";
        QTest::newRow("denied") << "denied";
    }
    void nothingToExport()
    {
        QFETCH(QString, state);
        if (state == QStringLiteral("denied")) {
            open(false, session(QStringLiteral("PT"), QStringLiteral("8")));
        } else {
            open(false);
            QVERIFY(settled());
            QVERIFY(page->exportButton()->isEnabled());
            if (state == QStringLiteral("loading"))
                fx->http->answers = {FakeHttpClient::ok(statementReply()).held()};
            else if (state == QStringLiteral("failed"))
                fx->http->answers = {FakeHttpClient::transport()};
            else
                fx->http->answers = {FakeHttpClient::ok(reply({}))};
            page->load();
            if (state != QStringLiteral("loading"))
                QVERIFY(settled());
        }
        QVERIFY(!page->exportButton()->isEnabled());
        QVERIFY(!exportTo(ExportFormat::csv, QStringLiteral("none.csv")));
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("none.csv"))));
        if (state != QStringLiteral("denied"))
            QCOMPARE(Snackbar::current(page), QStringLiteral("Não há nada para exportar."));
        if (state == QStringLiteral("loading")) {
            fx->http->release();
            QVERIFY(settled());
            QVERIFY(page->exportButton()->isEnabled());
        }
    }

    // Another language: the button, its tooltip and its menu follow.
    void languageChangeRetranslates()
    {
        open(false);
        QVERIFY(settled());
        QCOMPARE(page->exportButton()->text(), QStringLiteral("Exportar"));
        fx->http->answers = {FakeHttpClient::ok(statementReply()), FakeHttpClient::ok(addressesReply())};
        page->setSession(session(QStringLiteral("FI")));
        QCOMPARE(page->exportButton()->text(), QStringLiteral("Vie"));
        QCOMPARE(page->exportButton()->toolTip(), QStringLiteral("Tallenna näkyvät tiedot tiedostoon"));
        auto* menu = page->exportButton()->findChild<QMenu*>();
        QCOMPARE(menu->actions().value(1)->text(), QStringLiteral("PDF-asiakirja"));
        QVERIFY(settled());
    }

    // Tab goes from the search to Export, then on to the rows.
    void tabReachesExportAfterTheSearch()
    {
        open(false);
        QVERIFY(settled());
        QVERIFY(QTest::qWaitForWindowActive(page));
        auto* search = page->findChild<QWidget*>(QStringLiteral("finance-search"));
        search->setFocus(Qt::TabFocusReason);
        QTest::keyClick(search, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->exportButton());
        QTest::keyClick(page->exportButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->grid()->table());
    }

    // The page left while its file is written: no crash, and the file is written.
    void pageLeftWhileWriting()
    {
        open(false);
        QVERIFY(settled());
        ExportButton::setWriter([this](ExportFormat f, ExportDocument doc, QString path, std::shared_ptr<ExportProgress> p)
                                    -> QCoro::Task<ExportOutcome> {
            co_await gate.wait();
            co_return co_await writeExport(f, std::move(doc), std::move(path), std::move(p));
        });
        ExportButton::setPathChooser([this](QWidget*, QString, ExportFormat) -> QCoro::Task<std::optional<QString>> {
            co_return dir->filePath(QStringLiteral("left.csv"));
        });
        page->exportButton()->exportAs(ExportFormat::csv);
        QTRY_COMPARE(gate.count(), 1);
        delete page;
        gate.release();
        QTRY_VERIFY(QFile::exists(dir->filePath(QStringLiteral("left.csv"))));
        QVERIFY(contents(dir->filePath(QStringLiteral("left.csv"))).contains("Recibo RE 2024/7"));
    }
};

QTEST_MAIN(FinanceExportTest)
#include "tst_finance_export.moc"
