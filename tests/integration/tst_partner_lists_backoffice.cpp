// The partner's freight lists (assigned freight and schedule) against the demo back
// office over real HTTP on loopback.
#include "client_config.h"
#include "base/program_config.h"
#include "partner/partner_list.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "support/run_task.h"
#include "transports/transport_history_model.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Needs a list whose table is already built; the model is looked up afresh on each call, so it is
// the one the table shows at that moment.
const TransportHistoryModel* modelOf(const PartnerList& list)
{
    return qobject_cast<const TransportHistoryModel*>(list.findChild<QTableView*>("history-table")->model());
}

// True once the stack around the table shows a final view, whichever it is: table, cards, the
// empty notice or the failure notice. Tests must therefore check the rows separately, or a failed
// fetch would pass for a finished one.
bool loaded(const PartnerList& list)
{
    const auto* views = list.findChild<QTableView*>("history-table")->parentWidget();
    const QString shown = qobject_cast<const QStackedWidget*>(views)->currentWidget()->objectName();
    return shown == "history-table" || shown == "history-cards" || shown == "history-empty"
        || shown == "history-failure";
}

} // namespace

class PartnerListsBackofficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    // Members are destroyed in reverse order, so this goes before the directory that holds its
    // state.
    BackofficeProcess m_server;
    Session m_session;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        // Process-wide settings, made before the login because that call is given no address of
        // its own.
        ProgramConfig::setForTests(clientConfigFor(m_server));
        ApiEndpoint::set(m_server.endpoint);
        m_session = test_support::run(PartnerBackend::login("silva", "demo7", "PT"));
    }

    // Section 1: the open assigned freight from 30 days back to 90 ahead, every row
    // prepared (fallback fields filled, no customer invoice reference).
    void assignedFreight()
    {
        // Declared before the list, whose callback holds a reference to it, so that it is still
        // alive whenever the callback runs.
        QList<Row> opened;
        PartnerList list(m_session, "pedidos", [&](const Row& row) { opened << row; });
        list.resize(1100, 800);
        list.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list), 20000);
        const auto [start, end] = PartnerList::initialWindow(QDateTime::currentDateTime());
        QCOMPARE(list.page()->start(), start);
        QCOMPARE(list.page()->end(), end);
        const auto* model = modelOf(list);
        QVERIFY2(model->rowCount() >= 10, qPrintable(QString::number(model->rowCount())));
        QSet<QString> statuses;
        bool fellBack = false;
        for (const Row& row : model->allRows()) {
            // The key itself must be gone; a blank value would not pass.
            QVERIFY(!row.contains("Documento_Cliente"));
            QVERIFY(!row.value("Cidade_Origem").isEmpty());
            QVERIFY(!row.value("Chave").isEmpty());
            QVERIFY(!row.value("Tipo_Carga_Descricao").isEmpty());
            // One row with this field is enough; the flag stays set for the rest of the loop.
            fellBack = fellBack || row.contains("Matricula");
            statuses << row.value("Estado");
            const QDate loading = QDate::fromString(row.value("Data_Origem"), Qt::ISODate);
            // Both ends of the window belong to it. A date that does not parse is invalid, sorts
            // before every valid date and so fails here too.
            QVERIFY(loading >= start && loading <= end);
        }
        QVERIFY(fellBack); // some rows come with the older field names
        QVERIFY(statuses.size() >= 3);
        auto* table = list.findChild<QTableView*>("history-table");
        // The page can show cards in place of the table, and a click on a hidden table would prove
        // nothing. The width of 1100 set above has to be enough for the table view.
        QVERIFY(table->isVisible());
        // A table view takes mouse events on its viewport, and visualRect() gives the cell in the
        // viewport's coordinates.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model->index(0, 1)).center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().value("Agenda"), model->rowAt(0).value("Agenda"));
        QVERIFY(!opened.first().contains("Documento_Cliente"));
    }

    // Section 4: the current month on the calendar; the 12th is a busy day.
    void schedule()
    {
        PartnerList list(m_session, "agendados", {});
        list.resize(1100, 800);
        list.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list), 20000);
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        QCOMPARE(list.page()->start(), first);
        // The last day is included: in a month of 30 days, the 1st plus 29 days is the 30th.
        QCOMPARE(list.page()->end(), first.addDays(first.daysInMonth() - 1));
        const auto* model = modelOf(list);
        // Kept as a number because the model's row count follows the chosen day; the full month is
        // compared with it again further down.
        const int month = model->rowCount();
        QVERIFY(month > 8);
        // Sends the calendar's own signal instead of aiming a click at a day cell. Adding 11 days
        // to the 1st gives the 12th, and the rows have to be narrowed by the time the signal
        // returns.
        Q_EMIT list.findChild<QCalendarWidget*>("history-calendar")->clicked(first.addDays(11));
        QVERIFY(model->rowCount() >= 7);
        QVERIFY(model->rowCount() < month);
        QSet<QString> countries, statuses;
        bool noTrailer = false, twoTrailers = false;
        for (int i = 0; i < model->rowCount(); ++i) {
            const Row& row = model->rowAt(i);
            QCOMPARE(row.value("Data_Origem"), first.addDays(11).toString(Qt::ISODate));
            countries << row.value("Pais_Origem");
            // Gathers the labels as shown, not the raw codes, so two codes with the same label
            // count once.
            statuses << model->statusLabelAt(i);
            // A freight with exactly one trailer sets neither flag; the day needs at least one
            // freight with both fields blank and one with both filled.
            noTrailer = noTrailer || (row.value("Reboque").isEmpty() && row.value("Reboque2").isEmpty());
            twoTrailers = twoTrailers || (!row.value("Reboque").isEmpty() && !row.value("Reboque2").isEmpty());
        }
        QVERIFY(countries.contains("QZ"));
        QVERIFY(noTrailer && twoTrailers);
        QVERIFY2(statuses.size() >= 6, qPrintable(QStringList(statuses.values()).join(", ")));
        QTest::mouseClick(list.findChild<QPushButton*>("history-all"), Qt::LeftButton);
        // Compared without waiting, so the whole month has to return from the rows already held.
        QCOMPARE(model->rowCount(), month);

        // Opening a freight shows its prepared row on the detail page above, with no
        // invoice shortcut even for a level-7 user, and without calling the service.
        QCOMPARE(m_session.value("Level"), "7");
        // Opening a freight puts a page on top of the list, so this second list sits in a stack,
        // unlike the first one.
        PageStack stack;
        auto* shown = new PartnerList(m_session, "agendados");
        stack.setRoot(shown);
        stack.resize(1100, 800);
        stack.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*shown) && modelOf(*shown)->rowCount() == month, 20000);
        // A copy, so the comparison below does not depend on what the model holds later.
        const Row freight = modelOf(*shown)->rowAt(0);
        shown->open(freight);
        // The root is not counted: one page opened above it makes the depth 1.
        QCOMPARE(stack.depth(), 1);
        auto* detail = qobject_cast<TransportDetailPage*>(stack.top());
        QVERIFY(detail);
        QTRY_VERIFY(!detail->isLoading());
        QCOMPARE(detail->detail().detail.value("Agenda"), freight.value("Agenda"));
        QVERIFY(!detail->detail().detail.contains("Documento_Cliente"));
        QVERIFY(detail->detail().attachments.isEmpty());
        QVERIFY(!detail->findChild<QWidget*>("transport-detail-invoice"));

        // A new language fetches again, with English labels.
        list.setSession(m_session.with("Lingua", "GB"));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(list) && model->rowCount() == month, 20000);
        // The session was opened in PT, so this text shows that the new language reached the
        // widgets as well as the request.
        QCOMPARE(list.findChild<QPushButton*>("history-all")->text(), "All");
    }
};

QTEST_MAIN(PartnerListsBackofficeTest)
#include "tst_partner_lists_backoffice.moc"
