// Export from the partner's freight lists against the demo back office over real HTTP
// on loopback: the schedule's month to a calendar file, the history to a spreadsheet file.
#include "client_config.h"
#include "base/program_config.h"
#include "partner/partner_confirmed_history.h"
#include "partner/partner_list.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "support/export_files.h"
#include "support/run_task.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_page.h"
#include "ui/text_field.h"

#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reaches the model through the table's object name, so it serves any page that contains that
// view. The table has to exist already, and the result is null if its model is of another class.
const TransportHistoryModel* modelOf(const QWidget& page)
{
    return qobject_cast<const TransportHistoryModel*>(page.findChild<QTableView*>("history-table")->model());
}

// The table's parent is the stack that switches between the views, and the name of the stack's
// current page tells whether loading is over. An empty list and a failed fetch count as loaded
// too, so callers that need rows check the row count as well.
bool loaded(const QWidget& page)
{
    const auto* views = page.findChild<QTableView*>("history-table")->parentWidget();
    const QString shown = qobject_cast<const QStackedWidget*>(views)->currentWidget()->objectName();
    return shown == "history-table" || shown == "history-cards" || shown == "history-empty"
        || shown == "history-failure";
}

// Runs the export task to its end before returning, so the file can be read straight away through
// the returned path.
std::optional<QString> exportNow(TransportHistoryPage* page, ExportFormat format)
{
    return test_support::run(page->exportButton()->exportAs(format));
}

} // namespace

class ListsExportBackofficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    // Declared after the state directory and so destroyed before it: the directory outlives the
    // process object that was given its path.
    BackofficeProcess m_server;
    Session m_session;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        // The login below takes no address, so the configuration and the endpoint have to point at
        // the started server before it runs.
        ProgramConfig::setForTests(clientConfigFor(m_server));
        ApiEndpoint::set(m_server.endpoint);
        m_session = test_support::run(PartnerBackend::login("silva", "demo7", "PT"));
    }

    // The month's freights as calendar events, one per freight with a loading date, with
    // identifiers that a second export repeats.
    void scheduleToCalendar()
    {
        // Has to be in place before the first export. It gathers the file name that each export
        // proposes.
        test_support::SaveAnswers saved;
        PartnerList list(m_session, "agendados", {});
        list.resize(1100, 800);
        list.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list) && modelOf(list)->rowCount() > 0, 20000);
        const auto* model = modelOf(list);
        int dated = 0;
        // The bool adds 0 or 1: a row counts when its loading date parses and its number is not
        // blank. This is the number of events the file must hold.
        for (const Row& row : model->allRows())
            dated += QDate::fromString(row.value("Data_Origem"), Qt::ISODate).isValid() && !row.value("Agenda").isEmpty();
        QVERIFY(dated > 8);

        const auto first = exportNow(list.page(), ExportFormat::ics);
        QVERIFY(first);
        const QDate today = QDate::currentDate();
        // Exactly one name was proposed so far; in March 2025 it would be "Agenda 2025-03.ics".
        QCOMPARE(saved.proposed, QStringList{"Agenda " + today.toString("yyyy-MM") + ".ics"});
        const QByteArray bytes = test_support::readAll(*first);
        const QStringList uids = test_support::icsValues(bytes, "UID");
        QCOMPARE(uids.size(), dated);
        // A set drops duplicates, so an equal size proves that no two events share an identifier.
        QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), dated);
        for (const QString& uid : uids)
            QVERIFY2(uid.endsWith("@fretora.norvela"), qPrintable(uid));
        for (const QString& day : test_support::icsValues(bytes, "DTSTART;VALUE=DATE"))
            QCOMPARE(QDate::fromString(day, "yyyyMMdd").month(), today.month());

        list.page()->reload();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list) && model->rowCount() > 0, 20000);
        const auto second = exportNow(list.page(), ExportFormat::ics);
        QVERIFY(second);
        // Compares whole lists, so the order of the events has to repeat as well as the
        // identifiers.
        QCOMPARE(test_support::icsValues(test_support::readAll(*second), "UID"), uids);
    }

    // The history as supplier, a search applied, to a spreadsheet file: the listed rows,
    // each with its number and status as listed; the file is named by the perspective.
    void historyToSpreadsheet()
    {
        test_support::SaveAnswers saved;
        PartnerConfirmedHistoryPage page(m_session);
        page.resize(1100, 800);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 20000);
        const auto* model = modelOf(page);
        QVERIFY(model->rowCount() > 0);
        // Narrowed to the freights of the first one's loading city.
        page.findChild<TextField*>("history-search")->setText(model->rowAt(0).value("Cidade_Origem"));
        // Read right after the text is set, so the filter has to act at once, without a turn of
        // the event loop. The row that supplied the city matches itself, so the list cannot become
        // empty.
        QVERIFY(model->rowCount() > 0);

        const auto path = exportNow(page.history(), ExportFormat::csv);
        QVERIFY(path);
        QVERIFY2(saved.proposed.value(0).startsWith("Histórico - "), qPrintable(saved.proposed.value(0)));
        const QList<QStringList> csv = test_support::parseCsv(test_support::readAll(*path), u';');
        // One record more than the listed rows, for the heading line: 3 rows give 4 records. Row i
        // of the model is therefore record i + 1 below.
        QCOMPARE(csv.size(), model->rowCount() + 1);
        for (int i = 0; i < model->rowCount(); ++i) {
            QCOMPARE(csv.at(i + 1).at(0), "#" + model->rowAt(i).value("Agenda"));
            QCOMPARE(csv.at(i + 1).at(1), model->statusLabelAt(i));
        }

        // The search is cleared first, so that a city left over from the supplier's list cannot
        // hide the rows of the other perspective.
        page.findChild<TextField*>("history-search")->setText(QString());
        page.choosePerspective("C");
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 20000);
        QVERIFY(model->rowCount() > 0);
        QVERIFY(exportNow(page.history(), ExportFormat::csv));
        // The names gather over both exports: the first belongs to the supplier's file, the last
        // to the one just made.
        QVERIFY2(saved.proposed.last() != saved.proposed.first(), qPrintable(saved.proposed.last()));
    }
};

QTEST_MAIN(ListsExportBackofficeTest)
#include "tst_lists_export_backoffice.moc"
