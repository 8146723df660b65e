// The transport history page on the offscreen platform, fed through the partner backend
// by the suspending HTTP fake.
#include "base/clock.h"
#include "service/partner_backend.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_page.h"
#include "ui/export_button.h"
#include "support/export_files.h"
#include "support/run_task.h"
#include "ui/keyboard.h"
#include "ui/text_field.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using test_support::icsValues;
using test_support::parseCsv;
using test_support::readAll;

const Session ptSession{{"Sessao", "s-1"}, {"Entity", "42"}, {"Partner", "1"}, {"Lingua", "PT"}};

using Fields = QList<std::pair<const char*, const char*>>;

QByteArray agendaXml(const QList<Fields>& rows)
{
    QByteArray inner;
    for (const Fields& row : rows)
        for (const auto& [key, value] : row)
            inner += QByteArray("<") + key + ">" + value + "</" + key + ">";
    return soapReply(inner + "<Error>0</Error>");
}

// A month of freights: two on 10 March, statuses in several spellings, a document, no
// trailer on one, an unknown country code.
const QList<Fields> march = {
    {{"Agenda", "123"}, {"Estado", "A"}, {"Estado_Descricao", "Em curso"}, {"Guia_Transporte", "CMR-A1"},
     {"Pais_Origem", " pt "}, {"Cidade_Origem", "Lisboa"}, {"Data_Origem", "2026-03-10"}, {"Chave", "12-AB-34"}},
    {{"Agenda", "412"}, {"Estado", "C"}, {"Estado_Descricao", "CONFIRMADO"}, {"Guia_Transporte", "cmr-b2"},
     {"Pais_Origem", "ZZ"}, {"Cidade_Origem", "Porto"}, {"Data_Origem", "2026-03-10"}},
    {{"Agenda", "77"}, {"Estado", "A"}, {"Estado_Descricao", "Em curso"}, {"Cidade_Origem", "Braga"},
     {"Data_Origem", "2026-03-21"}, {"Tipo_Carga_Descricao", "Paletes"}},
    {{"Agenda", "9"}, {"Estado", "X"}, {"Estado_Descricao", "Aguarda cais"}, {"Data_Origem", "21/03/2026"}},
};

QCoro::Task<Rows> fetchAgenda(Session session, QString start, QString end)
{
    const auto backend = PartnerBackend::make(session);
    co_return co_await backend->agenda(QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate),
                                       QStringLiteral("pedidos"));
}


// Freights to export: a place name with the PT separator in it, a quoted cargo, a
// grouped decimal quantity, trailers, one freight without a loading date.
const QList<Fields> loads = {
    {{"Agenda", "123"}, {"Estado", "A"}, {"Estado_Descricao", "Em curso"}, {"Guia_Transporte", "CMR-A1"},
     {"Pais_Origem", " pt "}, {"Cidade_Origem", "Lisboa"}, {"Nome_Origem", "Cais 2; Sul"},
     {"Data_Origem", "2026-03-10"}, {"Pais_Destino", "ES"}, {"Cidade_Destino", "Madrid"},
     {"Data_Destino", "2026-03-11"}, {"Tipo_Carga_Descricao", "Paletes \"EUR\""}, {"Quantidade", "1.234,5"},
     {"Chave", "12-AB-34"}, {"Reboque", "R-1"}, {"Reboque2", "R-2"}},
    {{"Agenda", "412"}, {"Estado", "C"}, {"Estado_Descricao", "CONFIRMADO"}, {"Cidade_Origem", "Porto"},
     {"Data_Origem", "2026-03-10"}, {"Cidade_Destino", "Vigo"}, {"Tipo_Carga_Descricao", "Granel"},
     {"Quantidade", "20"}},
    {{"Agenda", "77"}, {"Estado", "A"}, {"Estado_Descricao", "Em curso"}, {"Cidade_Origem", "Braga"},
     {"Data_Origem", "2026-03-21"}, {"Pais_Destino", "FR"}, {"Tipo_Carga_Descricao", "Paletes"},
     {"Quantidade", "7"}},
    {{"Agenda", "9"}, {"Estado", "X"}, {"Estado_Descricao", "Aguarda cais"}, {"Data_Origem", "21/03/2026"},
     {"Tipo_Carga_Descricao", "Paletes"}},
};

struct Page {
    std::unique_ptr<TransportHistoryPage> page;
    QStringList periods; // "start..end" of every fetch
    QList<QString> opened;

    explicit Page(TransportHistoryOptions options, QSize size = {1000, 700}, Session session = ptSession)
    {
        auto loader = [this](Session current, QString start, QString end) {
            periods << start + QStringLiteral("..") + end;
            return fetchAgenda(current, start, end);
        };
        page = std::make_unique<TransportHistoryPage>(session, loader,
                                                      [this](const Row& row) { opened << row.value("Agenda"); },
                                                      std::move(options));
        page->resize(size);
        page->show();
    }
    template <typename T>
    T* find(const char* name) const
    {
        auto* w = page->findChild<T*>(QLatin1String(name));
        if (!w)
            qWarning("no widget %s", name);
        return w;
    }
    QWidget* shown() const { return qobject_cast<QStackedWidget*>(find<QTableView>("history-table")->parentWidget())->currentWidget(); }
    const TransportHistoryModel* model() const
    {
        return qobject_cast<const TransportHistoryModel*>(find<QTableView>("history-table")->model());
    }
    // The Agenda of every listed row, in order.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < model()->rowCount(); ++i)
            out << model()->rowAt(i).value("Agenda");
        return out;
    }
    void type(const char* field, const QString& text) const { find<TextField>(field)->setText(text); }
    QStringList statusEntries() const
    {
        QStringList out;
        auto* choice = find<QComboBox>("history-status");
        for (int i = 0; i < choice->count(); ++i)
            out << choice->itemData(i).toString() + QLatin1Char('=') + choice->itemText(i);
        return out;
    }
};

} // namespace

class TransportHistoryTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

    void answer(const QList<Fields>& rows, bool held = false)
    {
        const auto a = FakeHttpClient::ok(agendaXml(rows));
        fx->http->answers.append(held ? a.held() : a);
    }
    // Waits for every reply that is not held.
    static void settle() { QTest::qWait(20); }

    // The save dialog answers in a temporary folder (the test's files).
    std::optional<test_support::SaveAnswers> saved;
    void chooseFiles() { saved.emplace(); }
    std::optional<QString> exportNow(const Page& p, ExportFormat format)
    {
        return test_support::run(p.page->exportButton()->exportAs(format));
    }

    void defaultPeriod_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("31 May") << false << QDate(2026, 5, 31) << QDate(2026, 3, 3) << QDate(2026, 6, 1);
        QTest::newRow("31 May, leap year") << false << QDate(2024, 5, 31) << QDate(2024, 3, 2) << QDate(2024, 6, 1);
        QTest::newRow("January goes back a year") << false << QDate(2026, 1, 15) << QDate(2025, 10, 15)
                                                  << QDate(2026, 1, 16);
        QTest::newRow("31 December") << false << QDate(2025, 12, 31) << QDate(2025, 10, 1) << QDate(2026, 1, 1);
        QTest::newRow("calendar, leap February") << true << QDate(2024, 2, 10) << QDate(2024, 2, 1)
                                                 << QDate(2024, 2, 29);
        QTest::newRow("calendar, December") << true << QDate(2025, 12, 31) << QDate(2025, 12, 1)
                                            << QDate(2025, 12, 31);
    }
    void defaultPeriod()
    {
        QFETCH(bool, calendar);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const auto period = TransportHistoryPage::defaultPeriod(calendar, today);
        QCOMPARE(period.first, start);
        QCOMPARE(period.second, end);
    }

private Q_SLOTS:
    void initTestCase() { installKeyboardRules(); }
    void init()
    {
        fx.emplace();
        Clock::setNowForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    void cleanup()
    {
        saved.reset();
        fx.reset();
    }

    // The spreadsheet file holds the listed rows (a search applied) in the table's
    // columns, each value as the table shows it, the document, status and dates in
    // columns of their own and the quantity a plain number; after a change of language
    // the titles and number symbols are the new language's.
    void exportsListedRowsAsCsv()
    {
        chooseFiles();
        answer(loads);
        TransportHistoryOptions options;
        options.title = [](const QString& language) { return language == "PT" ? "Atribuídos" : "Assigned"; };
        Page p(options);
        settle();
        p.type("history-search", "paletes");
        QCOMPARE(p.listed(), (QStringList{"123", "77", "9"}));
        const QString label123 = p.model()->statusLabelAt(0);

        auto path = exportNow(p, ExportFormat::csv);
        QVERIFY(path);
        QCOMPARE(saved->proposed, QStringList{"Atribuídos 2025-12-15 2026-03-16.csv"});
        QList<QStringList> csv = parseCsv(readAll(*path), u';');
        QCOMPARE(csv.size(), 4);
        QStringList headings;
        for (int c = 0; c < TransportHistoryModel::ViewColumn; ++c)
            headings << p.model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(csv.at(0), (QStringList{headings[0], "Estado", "Guia de transporte", headings[1], "Data de carga",
                                         headings[2], "Data de descarga", headings[3], headings[4], headings[5]}));
        QCOMPARE(csv.at(1), (QStringList{"#123", label123, "CMR-A1", "PT Lisboa\nCais 2; Sul", "2026-03-10",
                                         "ES Madrid", "2026-03-11", "Paletes \"EUR\"", "1234,5",
                                         "12-AB-34\nR-1 · R-2"}));
        QCOMPARE(csv.at(2).mid(0, 9), (QStringList{"#77", label123, "", "Braga", "2026-03-21", "FR", "", "Paletes", "7"}));
        // A date the back office wrote in another form is kept as it was shown.
        QCOMPARE(csv.at(3).at(4), "21/03/2026");

        answer(loads);
        p.page->setSession(ptSession.with("Lingua", "US")); // read as GB everywhere
        settle();
        path = exportNow(p, ExportFormat::csv);
        QVERIFY(path);
        QCOMPARE(saved->proposed.last(), "Assigned 2025-12-15 2026-03-16.csv");
        csv = parseCsv(readAll(*path), u',');
        QCOMPARE(csv.size(), 4);
        QCOMPARE(csv.at(0).mid(1, 2), (QStringList{"Status", "Transport document"}));
        QCOMPARE(csv.at(0).at(6), "Delivery date");
        QCOMPARE(csv.at(1).at(8), "1234.5");
    }

    // The schedule's calendar file: one event per freight of the month that has a loading
    // date, even while a day narrows the list; a second export after the rows came back
    // in another order gives the same identifiers.
    void exportsScheduleAsIcs()
    {
        chooseFiles();
        answer(loads);
        TransportHistoryOptions options;
        options.calendar = true;
        options.title = [](const QString&) { return QStringLiteral("Agenda"); };
        Page p(options);
        settle();
        QCOMPARE(p.page->exportButton()->formats(), (QList<ExportFormat>{ExportFormat::csv, ExportFormat::ics}));
        p.find<QCalendarWidget>("history-calendar")->clicked(QDate(2026, 3, 21));
        QCOMPARE(p.listed(), QStringList{"77"});

        const auto first = exportNow(p, ExportFormat::ics);
        QVERIFY(first);
        QCOMPARE(saved->proposed, QStringList{"Agenda 2026-03.ics"});
        const QByteArray bytes = readAll(*first);
        const QStringList uids = icsValues(bytes, "UID");
        QCOMPARE(uids, (QStringList{"123-42@fretora.norvela", "412-42@fretora.norvela", "77-42@fretora.norvela"}));
        QCOMPARE(icsValues(bytes, "DTSTART;VALUE=DATE"), (QStringList{"20260310", "20260310", "20260321"}));
        QCOMPARE(icsValues(bytes, "SUMMARY").at(0), "#123 Lisboa → Madrid");
        QCOMPARE(icsValues(bytes, "SUMMARY").at(2), "#77 Braga → FR");

        QList<Fields> reversed = loads;
        std::reverse(reversed.begin(), reversed.end());
        answer(reversed);
        p.page->reload();
        settle();
        const auto second = exportNow(p, ExportFormat::ics);
        QVERIFY(second);
        QStringList again = icsValues(readAll(*second), "UID");
        std::sort(again.begin(), again.end());
        QStringList sorted = uids;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(again, sorted);
    }

    // The event's description: number, route, cargo, quantity, vehicle and status on
    // lines of their own, in the page's language.
    void eventDescription()
    {
        answer(loads);
        TransportHistoryOptions options;
        options.calendar = true;
        Page p(options);
        settle();
        const auto document = p.page->exportDocument(ExportFormat::ics);
        QVERIFY(document);
        const auto& calendar = std::get<ExportCalendar>(*document);
        QCOMPARE(calendar.events.size(), 3);
        const QStringList lines = calendar.events.at(0).description.split(u'\n');
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines.at(0).endsWith(": #123"));
        QVERIFY(lines.at(1).endsWith(": PT Lisboa, Cais 2; Sul, 2026-03-10"));
        QVERIFY(lines.at(2).endsWith(": ES Madrid, 2026-03-11"));
        QVERIFY(lines.at(3).endsWith(": Paletes \"EUR\""));
        QVERIFY2(lines.at(4).endsWith(": 1\u00A0234,5"), qPrintable(lines.at(4)));
        QVERIFY(lines.at(5).endsWith(": 12-AB-34, R-1 · R-2"));
        QVERIFY(lines.at(6).endsWith(": " + p.model()->statusLabelOf(0)));
    }

    // Nothing is exported while the rows are loading, after a failure or with nothing
    // listed: the button is disabled, and an export asked for anyway writes nothing.
    void exportOnlyWhatIsListed()
    {
        chooseFiles();
        answer(loads, true);
        Page p({});
        auto* button = p.page->exportButton();
        QVERIFY(!button->isEnabled());
        QVERIFY(!exportNow(p, ExportFormat::csv));
        fx->http->release();
        settle();
        QVERIFY(button->isEnabled());

        p.type("history-search", "no such freight");
        QVERIFY(!button->isEnabled());
        p.type("history-search", "");
        QVERIFY(button->isEnabled());

        // Pressed while a reload waits: the rows on screen are about to be replaced.
        answer(loads, true);
        p.page->reload();
        QVERIFY(!button->isEnabled());
        QVERIFY(!exportNow(p, ExportFormat::csv));
        QVERIFY(saved->files().isEmpty());
        fx->http->release();
        settle();
        QVERIFY(button->isEnabled());

        fx->http->answers.append(FakeHttpClient::transport());
        p.page->reload();
        settle();
        QVERIFY(!button->isEnabled());
    }

    // The page closed while its file is written: the file is whole, nothing breaks.
    void pageLeftWhileWriting()
    {
        chooseFiles();
        QList<QByteArray> numbers; // the texts the fields point at
        for (int i = 0; i < 3000; ++i)
            numbers << QByteArray::number(i + 1);
        QList<Fields> many;
        for (const QByteArray& number : std::as_const(numbers))
            many.append(Fields{{"Agenda", number.constData()}, {"Data_Origem", "2026-03-10"}});
        answer(many);
        auto p = std::make_unique<Page>(TransportHistoryOptions{});
        settle();
        QCOMPARE(p->model()->rowCount(), 3000);
        auto task = p->page->exportButton()->exportAs(ExportFormat::csv);
        p.reset();
        test_support::settle(std::move(task));
        const QStringList files = saved->files();
        for (const QString& name : files)
            QCOMPARE(parseCsv(readAll(saved->dir.filePath(name)), u';').size(), 3001);
    }

    // The Export button is a Tab stop in reading order: after the search field in list
    // mode (left in the buttons' row), after "All" in calendar mode (right in the header).
    void exportInTabOrder_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("list") << false << "history-search" << "history-clear";
        QTest::newRow("calendar") << true << "history-all" << "history-cards"; // cards beside the calendar
    }
    void exportInTabOrder()
    {
        QFETCH(bool, calendar);
        QFETCH(QString, before);
        QFETCH(QString, after);
        answer(loads);
        TransportHistoryOptions options;
        options.calendar = calendar;
        Page p(options);
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        settle();
        if (calendar) // "All" takes the focus once a day is chosen
            p.find<QCalendarWidget>("history-calendar")->clicked(QDate(2026, 3, 10));
        QWidget* first = p.page->findChild<QWidget*>(before);
        if (auto* field = qobject_cast<TextField*>(first))
            first = field->edit();
        first->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.page->exportButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), after);
    }

    // The first fetch asks for the default period of the clock's today, and the page
    // shows progress until the reply arrives.
    void firstFetchOn31May()
    {
        Clock::setNowForTests(QDateTime(QDate(2024, 5, 31), QTime(23, 30)));
        answer(march, true);
        Page p({});
        QCOMPARE(p.periods, QStringList{"2024-03-02..2024-06-01"});
        QVERIFY(fx->http->requests.at(0).text().contains("<Data_Inicio>2024-03-02</Data_Inicio>"));
        QVERIFY(p.shown()->findChild<QWidget*>("history-busy"));
        fx->http->release();
        settle();
        QCOMPARE(p.listed(), (QStringList{"123", "412", "77", "9"}));
        QCOMPARE(p.shown()->objectName(), "history-table");
    }

    // The list is one Tab stop, as a table and as cards: the arrows move the current
    // freight, Tab and Shift+Tab leave the list.
    void listIsOneTabStop_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("view");
        QTest::newRow("table") << 1000 << "history-table";
        QTest::newRow("cards") << 600 << "history-cards";
    }
    void listIsOneTabStop()
    {
        QFETCH(int, width);
        QFETCH(QString, view);
        answer(march);
        Page p({}, {width, 700});
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        QTRY_COMPARE(p.shown()->objectName(), view);
        auto* v = qobject_cast<QAbstractItemView*>(p.shown());
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, 0));
        QTest::keyClick(v, Qt::Key_Down);
        QCOMPARE(v->currentIndex().row(), 1);
        QCOMPARE(tabsToLeave(v), 1);
        QCOMPARE(tabsToLeave(v, true), 1);
        QVERIFY(p.opened.isEmpty());
    }

    // The focus marks the whole current row, from its first column to its last, and
    // follows the row the arrows move to.
    void focusMarksTheWholeRow()
    {
        answer(march);
        Page p({}, {1200, 700});
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        QTRY_COMPARE(p.shown()->objectName(), "history-table");
        auto* table = p.find<QTableView>("history-table");
        table->setFocus();
        table->setCurrentIndex(table->model()->index(1, 0));
        const int columns = table->model()->columnCount();
        QVERIFY(table->viewport()->rect().contains(table->visualRect(table->model()->index(1, columns - 1))));
        const auto marked = [table](int row) {
            const QImage shot = table->viewport()->grab().toImage();
            QList<bool> out;
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                const QRect cell = table->visualRect(table->model()->index(row, column));
                out << (shot.pixelColor(cell.center().x(), cell.top()) == Brand::secondary
                        && shot.pixelColor(cell.center().x(), cell.bottom()) == Brand::secondary);
            }
            return out;
        };
        QCOMPARE(marked(1), QList<bool>(columns, true));
        QCOMPARE(marked(0), QList<bool>(columns, false));
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(marked(2), QList<bool>(columns, true));
        QCOMPARE(marked(1), QList<bool>(columns, false));
    }

    void endBeforeStartTakesStart()
    {
        answer(march);
        answer(march);
        Page p({});
        settle();
        Modal::setNextAnswer(QDate(2025, 1, 1)); // before the start, 2025-12-15
        QTest::mouseClick(p.find<QPushButton>("history-end"), Qt::LeftButton);
        settle();
        QCOMPARE(p.page->end(), p.page->start());
        QCOMPARE(p.periods.last(), "2025-12-15..2025-12-15");
        QVERIFY(p.find<QPushButton>("history-end")->text().endsWith("2025-12-15"));
        // Cancelling the picker changes nothing and fetches nothing.
        Modal::setNextAnswer(QVariant());
        QTest::mouseClick(p.find<QPushButton>("history-start"), Qt::LeftButton);
        settle();
        QCOMPARE(p.periods.size(), 2);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("# and spaces") << "#  123" << "" << "" << QStringList{"123"};
        QTest::newRow("number is a substring") << "12" << "" << "" << QStringList{"123", "412"};
        QTest::newRow("number trimmed") << " 7 " << "" << "" << QStringList{"77"};
        QTest::newRow("document any case") << "" << "CMR-B" << "" << QStringList{"412"};
        QTest::newRow("number and document") << "12" << "cmr-a" << "" << QStringList{"123"};
        QTest::newRow("search any value, any case") << "" << "" << "  PALETES " << QStringList{"77"};
        QTest::newRow("search across values") << "" << "" << "porto 2026-03-10" << QStringList{"412"};
        QTest::newRow("nothing passes") << "999" << "" << "" << QStringList{};
    }
    void filters()
    {
        QFETCH(QString, number);
        QFETCH(QString, guide);
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        answer(march);
        Page p({}, {700 + 32, 800});
        settle();
        p.type("history-number", number);
        p.type("history-guide", guide);
        p.type("history-search", search);
        QCOMPARE(p.listed(), listed);
        QCOMPARE(p.shown()->objectName(), listed.isEmpty() ? "history-empty" : "history-table");
        if (listed.isEmpty())
            QCOMPARE(p.find<QLabel>("history-empty")->text(), "Sem dados");
        QCOMPARE(fx->http->requestCount(), 1); // filters never fetch
    }

    // The preset "F" is offered even when no row has it; the list is empty until the
    // user picks "Todas". Clearing resets the status and keeps the period.
    void presetCompletedAndClear()
    {
        answer(march);
        TransportHistoryOptions options;
        options.initialStatus = QStringLiteral("F");
        options.start = QDate(2026, 3, 1);
        options.end = QDate(2026, 3, 31);
        Page p(options);
        settle();
        QCOMPARE(p.statusEntries(),
                 (QStringList{"=Todas", "A=Em curso", "C=Confirmado", "X=Aguarda cais", "F=Finalizado"}));
        QCOMPARE(p.find<QComboBox>("history-status")->currentText(), "Finalizado");
        QCOMPARE(p.listed(), QStringList{});
        QCOMPARE(p.shown()->objectName(), "history-empty");

        auto* choice = p.find<QComboBox>("history-status");
        choice->setCurrentIndex(1);
        Q_EMIT choice->activated(1);
        QCOMPARE(p.listed(), (QStringList{"123", "77"}));

        p.type("history-number", "7");
        QCOMPARE(p.listed(), QStringList{"77"});
        QTest::mouseClick(p.find<QPushButton>("history-clear"), Qt::LeftButton);
        QCOMPARE(p.find<TextField>("history-number")->text(), QString());
        QCOMPARE(p.page->statusFilter(), QString());
        QCOMPARE(choice->currentText(), "Todas");
        QCOMPARE(p.listed().size(), 4);
        QCOMPARE(p.page->start(), QDate(2026, 3, 1));
        QCOMPARE(p.page->end(), QDate(2026, 3, 31));
        QCOMPARE(fx->http->requestCount(), 1);
    }

    // A status that the new period's rows lack falls back to all; the preset "F" stays.
    void statusFallsBackOnReload()
    {
        answer(march);
        answer({{{"Agenda", "5"}, {"Estado", "C"}, {"Estado_Descricao", "Confirmado"}}});
        Page p({});
        settle();
        auto* choice = p.find<QComboBox>("history-status");
        choice->setCurrentIndex(choice->findData("A"));
        Q_EMIT choice->activated(choice->currentIndex());
        QCOMPARE(p.page->statusFilter(), "A");
        p.type("history-guide", "cmr");
        p.page->reload();
        settle();
        QCOMPARE(p.page->statusFilter(), QString());
        QCOMPARE(choice->currentText(), "Todas");
        QCOMPARE(p.find<TextField>("history-guide")->text(), "cmr"); // other filters stay
    }

    // Choosing a day narrows the list to its loading date; "Todas" lists the month
    // again; neither fetches. Moving the calendar a month fetches that month.
    void calendarDayAndAll()
    {
        answer(march);
        answer({});
        TransportHistoryOptions options;
        options.calendar = true;
        Page p(options);
        settle();
        QCOMPARE(p.periods, QStringList{"2026-03-01..2026-03-31"});
        auto* calendar = p.find<QCalendarWidget>("history-calendar");
        Q_EMIT calendar->clicked(QDate(2026, 3, 10));
        QCOMPARE(p.listed(), (QStringList{"123", "412"}));
        QCOMPARE(p.find<QLabel>("history-period")->text(), "2026-03-10");
        Q_EMIT calendar->clicked(QDate(2026, 3, 21)); // "21/03/2026" is not a date: not that day
        QCOMPARE(p.listed(), QStringList{"77"});
        QTest::mouseClick(p.find<QPushButton>("history-all"), Qt::LeftButton);
        QCOMPARE(p.listed().size(), 4);
        QCOMPARE(p.find<QLabel>("history-period")->text(), "2026-03-01 — 2026-03-31");
        QCOMPARE(fx->http->requestCount(), 1);

        calendar->showNextMonth();
        QCOMPARE(p.periods.last(), "2026-04-01..2026-04-30");
        settle();
        QCOMPARE(p.shown()->objectName(), "history-empty");
    }

    // Beside the list (320 px: one-letter weekdays) a screen reader still hears the
    // weekdays' full names and each day's full date; the month arrows are Tab stops named
    // in the language, and renamed with it.
    void calendarReadInFull()
    {
        answer(march);
        answer(march);
        TransportHistoryOptions options;
        options.calendar = true;
        Page p(options, {1200, 700});
        settle();
        auto* calendar = p.find<QCalendarWidget>("history-calendar");
        QCOMPARE(calendar->horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);
        auto* grid = calendar->findChild<QTableView*>("qt_calendar_calendarview");
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        const QLocale pt(QStringLiteral("pt_PT"));
        QStringList weekdays;
        for (int column = 0; column < 7; ++column)
            weekdays << table->tableInterface()->cellAt(0, column)->text(QAccessible::Name);
        QCOMPARE(weekdays.first(), pt.dayName(calendar->firstDayOfWeek(), QLocale::LongFormat));
        QCOMPARE(weekdays.size(), 7);
        QSet<QString> days;
        for (int row = 1; row < table->tableInterface()->rowCount(); ++row)
            for (int column = 0; column < 7; ++column)
                days << table->tableInterface()->cellAt(row, column)->text(QAccessible::Name);
        QVERIFY(days.contains(pt.toString(QDate(2026, 3, 10), QLocale::LongFormat)));
        QVERIFY(days.contains(pt.toString(QDate(2026, 3, 31), QLocale::LongFormat)));

        QList<QToolButton*> arrows;
        for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
            arrows << calendar->findChild<QToolButton*>(QLatin1String(name));
        for (QToolButton* arrow : arrows)
            QVERIFY(arrow && (arrow->focusPolicy() & Qt::TabFocus));
        const auto arrowNames = [&] {
            QStringList names;
            for (QToolButton* arrow : arrows)
                names << (arrow->toolTip() == arrow->accessibleName() ? arrow->accessibleName() : QString());
            return names;
        };
        const QStringList portuguese = arrowNames();
        QVERIFY(!portuguese.contains(QString()));
        p.page->setSession(ptSession.with("Lingua", "GB"));
        settle();
        const QStringList english = arrowNames();
        QVERIFY(!english.contains(QString()));
        QVERIFY(english != portuguese);
    }

    // The compact period button: a date picks the day and fetches its month.
    void compactPickerChoosesDayAndMonth()
    {
        answer(march);
        answer(march);
        TransportHistoryOptions options;
        options.calendar = true;
        Page p(options, {600, 500});
        settle();
        auto* button = p.find<QToolButton>("history-period-button");
        QVERIFY(button->isVisible());
        Modal::setNextAnswer(QDate(2026, 2, 14));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QCOMPARE(p.periods.last(), "2026-02-01..2026-02-28");
        QCOMPARE(p.page->selectedDay(), QDate(2026, 2, 14));
    }

    void calendarPlacement_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("placement");
        QTest::newRow("780 wide") << QSize(780, 400) << "left";
        QTest::newRow("779 wide, 520 high") << QSize(779, 520) << "above";
        QTest::newRow("779 wide, 519 high") << QSize(779, 519) << "button";
        QTest::newRow("1200 wide, 300 high") << QSize(1200, 300) << "left";
    }
    void calendarPlacement()
    {
        QFETCH(QSize, size);
        QFETCH(QString, placement);
        answer(march);
        TransportHistoryOptions options;
        options.calendar = true;
        Page p(options, size);
        settle();
        auto* panel = p.find<QWidget>("history-calendar-panel");
        auto* list = p.find<QWidget>("history-list-area");
        auto* button = p.find<QToolButton>("history-period-button");
        const QPoint panelAt = panel->mapTo(p.page.get(), QPoint());
        const QPoint listAt = list->mapTo(p.page.get(), QPoint());
        QString seen;
        if (button->isVisible() && !panel->isVisible())
            seen = "button";
        else if (panel->isVisible() && !button->isVisible() && panelAt.x() + panel->width() <= listAt.x()
                 && panel->width() == 320)
            seen = "left";
        else if (panel->isVisible() && !button->isVisible() && panelAt.y() + panel->height() <= listAt.y()
                 && panel->height() == 400)
            seen = "above";
        QCOMPARE(seen, placement);
    }

    // The table from 700 px of list width, the cards below; re-evaluated on resize.
    void tableOrCards()
    {
        answer(march);
        Page p({}, {700 + 32, 800}); // 16 px margins either side
        settle();
        QCOMPARE(p.find<QWidget>("history-list-area")->width(), 700);
        QCOMPARE(p.shown()->objectName(), "history-table");
        auto* table = p.find<QTableView>("history-table");
        QCOMPARE(table->rowHeight(0), 100);
        QCOMPARE(p.model()->data(p.model()->index(0, TransportHistoryModel::ViewColumn), Qt::ToolTipRole).toString(),
                 "Ver");
        p.page->resize(699 + 32, 800);
        QCoreApplication::processEvents();
        QCOMPARE(p.shown()->objectName(), "history-cards");
        // Read alone, a card tells its route and dates, not only its number and state.
        const QModelIndex first = p.model()->index(0, TransportHistoryModel::TransportColumn);
        QCOMPARE(first.data(Qt::AccessibleTextRole).toString(),
                 first.data().toString().replace(QLatin1Char('\n'), QStringLiteral(", ")) + QStringLiteral(", Lisboa, 2026-03-10"));
        // A card opens its transport, by mouse and by keyboard.
        auto* cards = p.find<QListView>("history-cards");
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cards->visualRect(cards->model()->index(1, 0)).center());
        cards->setCurrentIndex(cards->model()->index(2, 0));
        QTest::keyClick(cards, Qt::Key_Return);
        QCOMPARE(p.opened, (QStringList{"412", "77"}));
        QCOMPARE(fx->http->requestCount(), 1); // opening does not reload
    }

    // Replies that were overtaken by a newer fetch, or that arrive after the page
    // closed, change nothing.
    void staleReplies()
    {
        answer(march, true);
        answer({{{"Agenda", "500"}}}, true);
        Page p({});
        p.page->setRole(QStringLiteral("C"));
        QCOMPARE(fx->http->heldCount(), 2);
        fx->http->release(1); // the newer reply first
        settle();
        QCOMPARE(p.listed(), QStringList{"500"});
        fx->http->release(0);
        settle();
        QCOMPARE(p.listed(), QStringList{"500"});
        p.page->setRole(QStringLiteral("C")); // same role: no fetch
        QCOMPARE(fx->http->requestCount(), 2);

        // Period changed while a reply is held.
        answer(march, true);
        answer({{{"Agenda", "600"}}});
        Modal::setNextAnswer(QDate(2026, 1, 1));
        p.page->reload();
        QTest::mouseClick(p.find<QPushButton>("history-start"), Qt::LeftButton);
        settle();
        QCOMPARE(p.listed(), QStringList{"600"});
        fx->http->release();
        settle();
        QCOMPARE(p.listed(), QStringList{"600"});

        // Page closed while a reply is held.
        answer(march, true);
        p.page->reload();
        p.page.reset();
        fx->http->release();
        settle();
    }

    // A failure says that the data did not load and shows the retry button; retry
    // fetches the same period.
    void failureAndRetry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("PT") << "PT" << "Não foi possível obter os dados. Tente novamente.";
        QTest::newRow("FI") << "FI" << "Tietoja ei voitu hakea. Yritä uudelleen.";
    }
    void failureAndRetry()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        fx->http->answers.append(FakeHttpClient::transport());
        answer(march);
        Page p({}, {1000, 700}, ptSession.with("Lingua", language));
        settle();
        QCOMPARE(p.shown()->objectName(), "history-failure");
        QCOMPARE(p.find<QLabel>("history-error")->text(), text);
        QTest::mouseClick(p.find<QPushButton>("history-retry"), Qt::LeftButton);
        settle();
        QCOMPARE(p.periods.size(), 2);
        QCOMPARE(p.periods.at(0), p.periods.at(1));
        QCOMPARE(p.listed().size(), 4);
    }

    // A new language reloads, in that language, and relabels; the same language does
    // nothing.
    void languageReloads()
    {
        answer(march);
        answer(march);
        Page p({});
        settle();
        p.page->setSession(ptSession.with("Sessao", "s-2"));
        QCOMPARE(fx->http->requestCount(), 1);
        p.page->setSession(ptSession.with("Lingua", "GB"));
        settle();
        QCOMPARE(fx->http->requestCount(), 2);
        QVERIFY(fx->http->requests.at(1).text().contains("<Language>GB</Language>"));
        QCOMPARE(p.find<QPushButton>("history-clear")->text(), "Clear filters");
        QCOMPARE(p.model()->headerData(0, Qt::Horizontal).toString(), "Transport");
        QCOMPARE(p.model()->statusLabelAt(0), "In progress");
    }

    // Quantities in the language's number symbols, whatever mark the back office wrote;
    // a status that comes as the code "F" alone reads as the completed label, in the
    // rows and in the status choice.
    void numbersAndStatusInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QString>("completed");
        QTest::newRow("GB") << "GB" << QStringList{"12.5", "12,381.1", "n/a"} << "Completed";
        QTest::newRow("DE") << "DE" << QStringList{"12,5", "12.381,1", "n/a"} << "Abgeschlossen";
        QTest::newRow("FI") << "FI" << QStringList{"12,5", "12\u00A0381,1", "n/a"} << "Valmis";
    }
    void numbersAndStatusInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, quantities);
        QFETCH(QString, completed);
        answer({{{"Agenda", "1"}, {"Estado", "F"}, {"Quantidade", "12,5"}},
                {{"Agenda", "2"}, {"Estado", "F"}, {"Estado_Descricao", ""}, {"Quantidade", "12381.1"}},
                {{"Agenda", "3"}, {"Estado", "T"}, {"Estado_Descricao", "Em curso"}, {"Quantidade", "n/a"}}});
        Page p({}, {1000, 700}, ptSession.with("Lingua", language));
        settle();
        const auto* m = p.model();
        QCOMPARE(m->rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString& expected = quantities.at(i);
            QCOMPARE(m->data(m->index(i, TransportHistoryModel::QuantityColumn)).toString(), expected);
            QCOMPARE(m->quantityAt(i), expected);
        }
        QCOMPARE(m->statusLabelAt(0), completed);
        QCOMPARE(m->statusLabelAt(1), completed);
        QVERIFY(p.statusEntries().contains("F=" + completed));
        // The cards show the same texts (drawn from the model).
        p.page->resize(600, 700);
        QCoreApplication::processEvents();
        p.find<QListView>("history-cards")->viewport()->repaint();
    }

    // In a 1600 px window (the list beside the menu) every heading and value shows whole:
    // columns as wide as their texts, a long heading or cargo type on a second line.
    void nothingCutWithRoom_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("DE") << "DE";
        QTest::newRow("FI") << "FI";
        QTest::newRow("GB") << "GB";
    }
    void nothingCutWithRoom()
    {
        QFETCH(QString, language);
        // The program's type size (applyTransportTheme: at least 10 points).
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont programFont = before;
        programFont.setPointSizeF(std::max(10.0, before.pointSizeF()));
        QApplication::setFont(programFont);
        answer({{{"Agenda", "11642"}, {"Estado_Descricao", "Em curso"}, {"Guia_Transporte", "GT2026/642"},
                 {"Pais_Origem", "PT"}, {"Cidade_Origem", "Vila Nova de Gaia"}, {"Nome_Origem", "Conservas &lt;Mar&gt; &amp; Sol"},
                 {"Data_Origem", "2026-03-10"}, {"Pais_Destino", "DE"}, {"Cidade_Destino", "Mönchengladbach"},
                 {"Nome_Destino", "Entrepôts Lyonnais Logistique Internationale"}, {"Data_Destino", "2026-03-12"},
                 {"Tipo_Carga_Descricao", "Mercadorias perigosas (ADR) em cisterna"}, {"Quantidade", "12381,1"},
                 {"Chave", "92-VL-50"}, {"Reboque", "L-176767"}, {"Reboque2", "L-368109"}},
                {{"Agenda", "9"}, {"Estado", "F"}, {"Tipo_Carga_Descricao", "Paletes"}}});
        Page p({}, {1600 - 220, 800}, ptSession.with("Lingua", language));
        settle();
        auto* table = p.find<QTableView>("history-table");
        QCOMPARE(p.shown(), table);
        QHeaderView* header = table->horizontalHeader();
        const QFont base = table->font();
        QFont bold = base;
        bold.setWeight(QFont::Bold);
        QFont small = base;
        small.setPointSizeF(base.pointSizeF() * 0.86);
        const int padding = 2 * 10;
        // Whole on one line, or (`twoLines`) broken at one space into two lines.
        const auto fits = [](const QFont& font, const QString& text, int width, bool twoLines = false) {
            const QFontMetrics fm(font);
            if (fm.horizontalAdvance(text) <= width)
                return true;
            for (qsizetype i = text.indexOf(u' '); twoLines && i >= 0; i = text.indexOf(u' ', i + 1))
                if (fm.horizontalAdvance(text.left(i)) <= width && fm.horizontalAdvance(text.mid(i + 1)) <= width)
                    return true;
            return false;
        };
        const auto* m = p.model();
        int used = 0;
        for (int c = 0; c < TransportHistoryModel::ColumnCount; ++c) {
            const int w = header->sectionSize(c);
            used += w;
            const QString heading = m->headerData(c, Qt::Horizontal).toString();
            if (c != TransportHistoryModel::ViewColumn)
                QVERIFY2(fits(header->font(), heading, w - 16, true), qPrintable(heading));
            for (int r = 0; r < m->rowCount(); ++r) {
                const Row& row = m->rowAt(r);
                const auto v = [&](const char* key) { return row.value(QLatin1String(key)); };
                QList<std::pair<QFont, QString>> lines;
                bool twoLines = false;
                switch (c) {
                case TransportHistoryModel::TransportColumn:
                    lines = {{bold, "#" + v("Agenda")}, {base, m->statusLabelAt(r)}, {small, v("Guia_Transporte")}};
                    break;
                case TransportHistoryModel::OriginColumn:
                case TransportHistoryModel::DestinationColumn: {
                    const char* side = c == TransportHistoryModel::OriginColumn ? "_Origem" : "_Destino";
                    const auto at = [&](const char* what) { return row.value(QLatin1String(what) + QLatin1String(side)); };
                    // The city follows the flag (20 + 7).
                    lines = {{bold, at("Cidade") + QString(4, QChar(0x2007))}, {small, at("Nome")}, {small, at("Data")}};
                    break;
                }
                case TransportHistoryModel::CargoColumn:
                    lines = {{base, v("Tipo_Carga_Descricao")}};
                    twoLines = true;
                    break;
                case TransportHistoryModel::QuantityColumn: lines = {{base, m->quantityAt(r)}}; break;
                case TransportHistoryModel::VehicleColumn:
                    lines = {{bold, v("Chave")}, {base, v("Reboque") + " · " + v("Reboque2")}};
                    break;
                default: break;
                }
                for (const auto& [font, text] : lines)
                    QVERIFY2(fits(font, text, w - padding, twoLines), qPrintable(QString::number(c) + ": " + text));
            }
        }
        // The columns fill the table's width (less a scroll bar's room): the room left over
        // went to the places.
        QVERIFY(used <= table->viewport()->width());
        QVERIFY(used >= table->viewport()->width() - table->verticalScrollBar()->sizeHint().width());
        QVERIFY(header->height() >= 2 * QFontMetrics(header->font()).lineSpacing());
    }

    // Missing keys show as empty text; a row without Agenda as "#—"; an unknown status
    // text as received; an unknown country as its code.
    void badInput()
    {
        answer({{{"Agenda", ""}, {"Estado_Descricao", "Sem estado conhecido"}},
                {{"Agenda", "8"}, {"Pais_Origem", "qq"}, {"Cidade_Origem", "Vigo"}}});
        Page p({});
        settle();
        const auto* m = p.model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->data(m->index(0, TransportHistoryModel::TransportColumn)).toString(), "#\nSem estado conhecido\n");
        QCOMPARE(m->data(m->index(0, TransportHistoryModel::CargoColumn)).toString(), QString());
        QCOMPARE(m->data(m->index(1, TransportHistoryModel::OriginColumn)).toString(), "QQ Vigo\n\n");
        QCOMPARE(p.statusEntries(), QStringList{"=Todas"});
        p.find<QTableView>("history-table")->viewport()->repaint(); // draws without a flag
    }
};

QTEST_MAIN(TransportHistoryTest)
#include "tst_transport_history.moc"
