#include "partner/partner_search_pages.h"
#include "base/clock.h"
#include "support/export_files.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "transports/customer_requests.h"
#include "ui/keyboard.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"
#include "ui/title_bar.h"

#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using Fields = QList<std::pair<const char*, const char*>>;

QByteArray record(const Fields& fields)
{
    QByteArray out;
    for (const auto& [key, value] : fields)
        out += QByteArray("<") + key + ">" + value + "</" + key + ">";
    return out;
}

QByteArray requestsReply(const QList<Fields>& records)
{
    QByteArray inner;
    for (const Fields& f : records)
        inner += record(f);
    return soapReply(inner + "<Error>0</Error>");
}

// Requests in every state, with the flags written the ways the service writes them.
const QList<Fields>& sample()
{
    static const QList<Fields> rows = {
        {{"Pedido", "501"}, {"Nome_Origem", "Lisboa"}, {"Nome_Destino", "Porto"}, {"Pais_Origem", "pt"},
         {"Pais_Destino", "PT"}, {"Tipo_Carga_Codigo", "PAL"}, {"Tipo_Carga_Descricao", "Pallets"},
         {"Quantidade", "1234,5"}, {"Quantidade_Fretes", "2"}, {"Data_Origem", "2026-12-21"},
         {"Guia_Transporte", ""}, {"Marcado", "0"}, {"Validado", "0"}, {"Rejeitado", "0"}, {"Agenda", ""}},
        {{"Pedido", "502"}, {"Nome_Origem", "Braga"}, {"Nome_Destino", "Madrid"}, {"Pais_Origem", "PT"},
         {"Pais_Destino", "ES"}, {"Tipo_Carga_Codigo", "GRN"}, {"Tipo_Carga_Descricao", "Grain"},
         {"Guia_Transporte", "GT-502"}, {"Marcado", "1"}, {"Validado", "0"}, {"Rejeitado", "0"}, {"Agenda", "0"}},
        {{"Pedido", "503"}, {"Nome_Origem", "Faro"}, {"Nome_Destino", "Lyon"}, {"Tipo_Carga_Codigo", "FRG"},
         {"Tipo_Carga_Descricao", "Chilled"}, {"Guia_Transporte", "Cmr-AB12"}, {"Marcado", "True"},
         {"Validado", "0"}, {"Rejeitado", "1"}, {"Agenda", "25"}},
        {{"Pedido", "504"}, {"Nome_Origem", "Evora"}, {"Nome_Destino", "Sevilla"}, {"Tipo_Carga_Codigo", "CNT"},
         {"Tipo_Carga_Descricao", "Container"}, {"Validado", " TRUE "}, {"Agenda", ""}},
        {{"Pedido", "505"}, {"Nome_Origem", "Aveiro"}, {"Nome_Destino", "Vigo"}, {"Tipo_Carga_Codigo", "MAD"},
         {"Tipo_Carga_Descricao", "Timber"}, {"Agenda", "451230"}},
        {{"Pedido", "506"}, {"Nome_Origem", "Leiria"}, {"Nome_Destino", "Bilbao"}, {"Agenda", "-3"}},
        {{"Pedido", "507"}, {"Nome_Origem", "Viseu"}, {"Nome_Destino", "Porto"}, {"Tipo_Carga", "Bulk"},
         {"Marcado", "false"}, {"Anulado", "0"}, {"Cancelado", "false"}},
        // Cancelled or voided: in neither list, whatever else they carry.
        {{"Pedido", "508"}, {"Nome_Origem", "Tomar"}, {"Nome_Destino", "Sines"}, {"Marcado", "1"}, {"Cancelado", "1"}},
        {{"Pedido", "509"}, {"Nome_Origem", "Tomar"}, {"Nome_Destino", "Sines"}, {"Anulado", " TRUE "}},
        {{"Pedido", "510"}, {"Nome_Origem", "Tomar"}, {"Nome_Destino", "Sines"}, {"Validado", "1"},
         {"Agenda", "77"}, {"Anulado", "1"}},
    };
    return rows;
}

Session session(const QString& lingua = QStringLiteral("GB"))
{
    return Session{{"Sessao", "s-1"}, {"Entity", "42"}, {"Partner", "1"}, {"Lingua", lingua}};
}

int sent(const FakeHttpClient& http, const QString& operation)
{
    int n = 0;
    for (const auto& r : http.requests)
        n += r.text().contains(QStringLiteral("<Action>Trans.Partner.%1</Action>").arg(operation));
    return n;
}

// A request page opened from the list, as the test records it.
struct Opened {
    QString title;
    Row request;
    QPointer<QWidget> page;
};

} // namespace

class CustomerRequestsTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    PartnerRequestsPage::RequestPageMaker formPage;
    std::unique_ptr<PageStack> stack;
    PartnerRequestsPage* page = nullptr;
    QList<Opened> opened;

    FakeHttpClient& http() { return *fx->http; }

    void show(bool drafts, int width = 1100, const QString& lingua = QStringLiteral("GB"))
    {
        stack = std::make_unique<PageStack>();
        page = new PartnerRequestsPage(session(lingua), drafts);
        stack->setRoot(page);
        stack->resize(width, 700);
        stack->show();
    }
    CustomerRequestsPage* list() const { return page->requests(); }
    template <typename T>
    T* find(const char* name) const
    {
        return list()->findChild<T*>(QString::fromLatin1(name));
    }
    // The text standing in the list area: the failure or the empty text.
    QString message() const
    {
        return find<QLabel>(area() == find<QWidget>("requests-failure") ? "requests-error" : "requests-empty")->text();
    }
    QWidget* area() const { return find<QStackedWidget>("requests-pane")->currentWidget(); }
    QAbstractItemView* view() const
    {
        return list()->isWide() ? static_cast<QAbstractItemView*>(find<QTableView>("requests-table"))
                                : find<QListView>("requests-cards");
    }
    // The numbers of the listed requests with their status labels.
    QStringList shown() const
    {
        QStringList out;
        const auto* m = list()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + QLatin1Char('=')
                    + m->index(r, 0).data(CustomerRequestsModel::StatusRole).toString();
        return out;
    }
    void loaded()
    {
        QTRY_VERIFY(!http().requests.isEmpty() && area() != find<QWidget>("requests-busy")->parentWidget());
    }
    // Selects the listed request at `row` and presses `key` in the list.
    void press(int row, Qt::Key key)
    {
        QAbstractItemView* v = view();
        v->setFocus();
        v->setCurrentIndex(list()->model()->index(row, 0));
        QTest::keyClick(v, key);
    }
    void typeInto(const char* name, const QString& text)
    {
        auto* field = find<TextField>(name);
        field->edit()->clear();
        QTest::keyClicks(field->edit(), text);
    }

private slots:
    void initTestCase() { installKeyboardRules(); }
    void init()
    {
        fx.emplace();
        formPage = PartnerRequestsPage::requestPage;
        opened.clear();
        PartnerRequestsPage::requestPage = [this](const QString& title, Session, Row request) {
            auto* w = new QWidget;
            opened.append({title, request, w});
            return w;
        };
    }
    void cleanup()
    {
        stack.reset();
        page = nullptr;
        PartnerRequestsPage::requestPage = formPage;
        fx.reset();
    }

    // Each request is listed in the mode of its state, with the state's label; the first
    // state that applies wins (rejected over registered, registered over requested). A
    // cancelled or voided request is listed in neither mode.
    void statesAndLabels_data()
    {
        QTest::addColumn<bool>("drafts");
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("drafts") << true << "GB" << QStringList{"#501=Draft", "#507=Draft"};
        QTest::newRow("sent") << false << "GB"
                              << QStringList{"#502=Requested", "#503=Rejected", "#504=Registered", "#505=Registered"};
        QTest::newRow("sent in Portuguese")
            << false << "PT" << QStringList{"#502=Requerido", "#503=Rejeitado", "#504=Registado", "#505=Registado"};
    }
    void statesAndLabels()
    {
        QFETCH(bool, drafts);
        QFETCH(QString, lingua);
        QFETCH(QStringList, rows);
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(drafts, 1100, lingua);
        loaded();
        QCOMPARE(shown(), rows);
        QCOMPARE(area(), view());
        QVERIFY(http().requests.first().text().contains(QStringLiteral("<Language>%1</Language>").arg(lingua)));
    }

    // The spreadsheet file holds the listed requests (a search applied) in the table's
    // columns without the actions, each value as the table shows it: a sent request's
    // places with their country codes, a draft's without, the quantity a plain number.
    void exportsShownRowsAsCsv()
    {
        Clock::setNowForTests(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        test_support::SaveAnswers saved;
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(false);
        loaded();
        QVERIFY(find<ExportButton>("requests-export")->isVisible());
        QCOMPARE(list()->exportButton(), find<ExportButton>("requests-export"));
        typeInto("requests-search", QStringLiteral("ma"));
        QCOMPARE(shown(), (QStringList{"#502=Requested", "#505=Registered"}));

        auto path = test_support::run(list()->exportButton()->exportAs(ExportFormat::csv));
        QVERIFY(path);
        QCOMPARE(saved.proposed, QStringList{"Confirmed requests 2026-12-14.csv"});
        QCOMPARE(test_support::parseCsv(test_support::readAll(*path), u','),
                 (QList<QStringList>{
                     {"#", "Origin", "Destination", "Cargo type", "Quantity", "Transport document", "Status"},
                     {"#502", "PT Braga", "ES Madrid", "Grain", "", "GT-502", "Requested"},
                     {"#505", "Aveiro", "Vigo", "Timber", "", "", "Registered"},
                 }));

        page->setDrafts(true);
        typeInto("requests-search", QString());
        path = test_support::run(list()->exportButton()->exportAs(ExportFormat::csv));
        QVERIFY(path);
        QCOMPARE(saved.proposed.last(), "Search drafts 2026-12-14.csv"); // the section as the menu names it
        const QList<QStringList> drafts = test_support::parseCsv(test_support::readAll(*path), u',');
        QCOMPARE(drafts.size(), 3);
        QCOMPARE(drafts.at(1), (QStringList{"#501", "Lisboa", "Porto", "Pallets", "1234.5", "", "Draft"}));
    }

    // Nothing is exported while the requests load or with nothing listed; pressed while
    // a reload waits, no file is written. Standing alone, the button sits in the title bar.
    void exportOnlyWhatIsListed()
    {
        test_support::SaveAnswers saved;
        http().answers << FakeHttpClient::ok(requestsReply(sample())).held();
        show(false);
        QTRY_COMPARE(http().heldCount(), 1);
        auto* button = list()->exportButton();
        QVERIFY(!button->isEnabled());
        http().release();
        loaded();
        QVERIFY(button->isEnabled());
        typeInto("requests-search", QStringLiteral("nowhere"));
        QVERIFY(!button->isEnabled());
        typeInto("requests-search", QString());
        QVERIFY(button->isEnabled());

        http().answers << FakeHttpClient::ok(requestsReply(sample())).held();
        list()->reload();
        QVERIFY(!button->isEnabled());
        QVERIFY(!test_support::run(button->exportAs(ExportFormat::csv)));
        QVERIFY(saved.files().isEmpty());
        http().release();
        QTRY_VERIFY(button->isEnabled());

        list()->setMode(false, false);
        QCOMPARE(list()->exportButton(), find<ExportButton>("requests-export-title"));
        QVERIFY(list()->exportButton()->isVisible());
        QVERIFY(!find<ExportButton>("requests-export")->isVisible());
        QVERIFY(list()->exportButton()->isEnabled());
    }

    // Cargo falls back to Tipo_Carga; a row with neither shows an empty cargo; quantities
    // in the language's symbols. Sent mode
    // shows the places with their countries, drafts mode the names alone.
    void cellsOfARow()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(true);
        loaded();
        const auto* m = list()->model();
        QCOMPARE(m->index(1, CustomerRequestsModel::Cargo).data().toString(), QStringLiteral("Bulk"));
        QCOMPARE(m->index(0, CustomerRequestsModel::Cargo).data().toString(), QStringLiteral("Pallets"));
        // The quantity in the language's number symbols, not as the back office wrote it.
        QCOMPARE(m->index(0, CustomerRequestsModel::Quantity).data().toString(), QStringLiteral("1,234.5"));
        QCOMPARE(m->index(0, CustomerRequestsModel::Origin).data(CustomerRequestsModel::CountryRole).toString(),
                 QString());
        page->setDrafts(false);
        QCOMPARE(m->index(0, CustomerRequestsModel::Origin).data().toString(), QStringLiteral("Braga"));
        QCOMPARE(m->index(0, CustomerRequestsModel::Destination).data(CustomerRequestsModel::CountryRole).toString(),
                 QStringLiteral("ES"));
    }

    // In a 1280 px window (beside the menu) every heading and value shows whole, long
    // ones on a second line, and the actions stay in sight without scrolling sideways.
    void nothingCutWithRoom_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::newRow("DE") << "DE";
        QTest::newRow("FI") << "FI";
    }
    void nothingCutWithRoom()
    {
        QFETCH(QString, lingua);
        QList<Fields> rows = sample();
        for (auto& [key, value] : rows[1])
            if (qstrcmp(key, "Nome_Origem") == 0)
                value = "Armazéns Frigoríficos do Tejo e Sado, S.A.";
        http().answers << FakeHttpClient::ok(requestsReply(rows));
        show(false, 1280 - 220, lingua);
        loaded();
        auto* table = find<QTableView>("requests-table");
        QCOMPARE(view(), table);
        QHeaderView* header = table->horizontalHeader();
        const auto fits = [](const QFont& font, const QString& text, int width, bool twoLines) {
            const QFontMetrics fm(font);
            if (fm.horizontalAdvance(text) <= width)
                return true;
            for (qsizetype i = text.indexOf(u' '); twoLines && i >= 0; i = text.indexOf(u' ', i + 1))
                if (fm.horizontalAdvance(text.left(i)) <= width && fm.horizontalAdvance(text.mid(i + 1)) <= width)
                    return true;
            return false;
        };
        const auto* m = list()->model();
        for (int c = 0; c < CustomerRequestsModel::Actions; ++c) {
            const int w = header->sectionSize(c);
            const QString heading = m->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(fits(header->font(), heading, w - 16, true), qPrintable(heading));
            if (c == CustomerRequestsModel::Status)
                continue; // chips
            const bool place = c == CustomerRequestsModel::Origin || c == CustomerRequestsModel::Destination;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString text = m->index(r, c).data().toString();
                // 8 each side, and a flag (20 + 7) before a place.
                QVERIFY2(fits(table->font(), text, w - 16 - (place ? 27 : 0), place), qPrintable(text));
            }
        }
        QVERIFY(header->sectionViewportPosition(CustomerRequestsModel::Actions)
                    + header->sectionSize(CustomerRequestsModel::Actions)
                <= table->viewport()->width());
    }

    // Every value of a row is searched, codes included, in any case; clearing the filters
    // lists everything again.
    void search()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(false);
        loaded();
        typeInto("requests-search", QStringLiteral("  grn "));
        QCOMPARE(shown(), QStringList{"#502=Requested"});
        typeInto("requests-search", QStringLiteral("SEVILLA"));
        QTest::keyClick(find<TextField>("requests-search")->edit(), Qt::Key_Return);
        QCOMPARE(shown(), QStringList{"#504=Registered"});
        typeInto("requests-search", QStringLiteral("nowhere"));
        QCOMPARE(area(), find<QLabel>("requests-empty"));
        QCOMPARE(message(), QStringLiteral("No data"));
        typeInto("requests-number", QStringLiteral("5"));
        QTest::mouseClick(find<QPushButton>("requests-clear"), Qt::LeftButton);
        QCOMPARE(find<TextField>("requests-search")->text(), QString());
        QCOMPARE(find<TextField>("requests-number")->text(), QString());
        QCOMPARE(shown().size(), 4);
    }

    // The transport number ignores a leading "#" and spaces; the document ignores case.
    void identifierFilters_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("number") << "451230" << "" << QStringList{"#505=Registered"};
        QTest::newRow("number with hash") << "#  4512" << "" << QStringList{"#505=Registered"};
        QTest::newRow("document any case") << "" << "ab1" << QStringList{"#503=Rejected"};
        QTest::newRow("both") << "25" << "gt-" << QStringList{};
    }
    void identifierFilters()
    {
        QFETCH(QString, number);
        QFETCH(QString, guide);
        QFETCH(QStringList, rows);
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(false);
        loaded();
        QVERIFY(find<TextField>("requests-number")->isVisible());
        typeInto("requests-number", number);
        typeInto("requests-guide", guide);
        QCOMPARE(shown(), rows);
        page->setDrafts(true); // drafts mode has no identifier fields and ignores them
        QVERIFY(!find<TextField>("requests-number")->isVisible());
        QCOMPARE(shown().size(), 2);
    }

    // Confirmed: the number goes to Cancel, "Draft cancelled." shows and the list reloads.
    // Refused: nothing is sent.
    void cancelDraft_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("refused") << false;
    }
    void cancelDraft()
    {
        QFETCH(bool, confirm);
        QList<Fields> after = sample();
        after.removeAt(0);
        http().answers << FakeHttpClient::ok(requestsReply(sample()))
                       << FakeHttpClient::ok(soapReply("<Pedido> 501 </Pedido><Error>0</Error>"))
                       << FakeHttpClient::ok(requestsReply(after));
        show(true);
        loaded();
        Modal::setNextAnswer(confirm ? QVariant(true) : QVariant());
        press(0, Qt::Key_Delete);
        QCOMPARE(Modal::askedCount(), 1);
        if (!confirm) {
            QTest::qWait(20);
            QCOMPARE(http().requestCount(), 1);
            QCOMPARE(shown(), (QStringList{"#501=Draft", "#507=Draft"}));
            return;
        }
        QTRY_COMPARE(http().requestCount(), 3);
        QVERIFY(http().requests.at(1).text().contains(QStringLiteral("<Pedido>501</Pedido>")));
        QCOMPARE(Snackbar::current(list()), QStringLiteral("Draft cancelled."));
        QTRY_COMPARE(shown(), QStringList{"#507=Draft"});
        QVERIFY(!list()->isBusy());
    }

    // A failed cancellation says so and keeps the list; a second press while the first
    // runs sends nothing; the buttons come back afterwards.
    void cancelFailsAndRunsOnce()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()))
                       << FakeHttpClient::ok(soapReply("<Pedido>999</Pedido>")).held();
        show(true, 600); // cards: the buttons are clicked by mouse
        loaded();
        QVERIFY(!list()->isWide());
        auto* cards = find<QListView>("requests-cards");
        const QRect card = cards->visualRect(list()->model()->index(0, 0));
        // The delete button is the rightmost action at the bottom of the card.
        const QPoint bin(card.right() - 14 - 16, card.bottom() - 8 - 14 - 16);
        Modal::setNextAnswer(true);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, bin);
        QTRY_COMPARE(sent(http(), "Cancel"), 1);
        QVERIFY(list()->isBusy());
        Modal::setNextAnswer(true);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, bin);
        press(0, Qt::Key_Delete);
        press(0, Qt::Key_Return); // no continuation either while cancelling
        QCOMPARE(Modal::askedCount(), 1);
        QCOMPARE(opened.size(), 0);
        http().release();
        QTRY_VERIFY(!list()->isBusy());
        QCOMPARE(Snackbar::current(list()), QStringLiteral("Unable to save the request. Please try again."));
        QCOMPARE(http().requestCount(), 2); // not reloaded
        QCOMPARE(shown().size(), 2);
    }

    // The cancel question opens with the focus on its safe answer: Enter keeps the draft.
    void enterInTheCancelQuestionKeepsTheDraft()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(true);
        loaded();
        press(0, Qt::Key_Delete);
        QPointer<QDialog> question = openDialog(QStringLiteral("requests-cancel-dialog"));
        QVERIFY(question);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("requests-cancel-no"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!question || !question->isVisible());
        QTest::qWait(20);
        QCOMPARE(sent(http(), "Cancel"), 0);
        QCOMPARE(shown(), (QStringList{"#501=Draft", "#507=Draft"}));
        QVERIFY(!list()->isBusy());
    }

    // The list is one Tab stop in both modes and both layouts: the arrows move the
    // current request, Tab and Shift+Tab leave the list.
    void listIsOneTabStop_data()
    {
        QTest::addColumn<bool>("drafts");
        QTest::addColumn<int>("width");
        QTest::newRow("drafts, table") << true << 1100;
        QTest::newRow("confirmed requests, table") << false << 1100;
        QTest::newRow("drafts, cards") << true << 600;
    }
    void listIsOneTabStop()
    {
        QFETCH(bool, drafts);
        QFETCH(int, width);
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(drafts, width);
        loaded();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        QAbstractItemView* v = view();
        v->setFocus();
        v->setCurrentIndex(list()->model()->index(0, 0));
        QTest::keyClick(v, Qt::Key_Down);
        QCOMPARE(v->currentIndex().row(), 1);
        QCOMPARE(tabsToLeave(v), 1);
        QCOMPARE(tabsToLeave(v, true), 1);
    }

    // Continue opens the draft's page titled with the continue text; the list reloads
    // when that page closes. Viewing a sent request opens "#N" and reloads nothing.
    void continueAndView()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample())) << FakeHttpClient::ok(requestsReply(sample()));
        show(true);
        loaded();
        press(1, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].title, QStringLiteral("Continue #507"));
        QCOMPARE(opened[0].request.value("Tipo_Carga_Descricao"), QStringLiteral("Bulk"));
        QCOMPARE(stack->top(), opened[0].page.data());
        press(1, Qt::Key_Return); // the page is open: nothing more
        QCOMPARE(opened.size(), 1);
        stack->close(opened[0].page);
        QTRY_COMPARE(sent(http(), "Requests"), 2);

        page->setDrafts(false);
        loaded();
        press(0, Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1].title, QStringLiteral("#502"));
        stack->close(opened[1].page);
        QTest::qWait(20);
        QCOMPARE(sent(http(), "Requests"), 2);
    }

    // The table's action buttons are hit by mouse as well: the pencil continues.
    void tableButtons()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(true);
        loaded();
        auto* table = find<QTableView>("requests-table");
        const QRect cell = table->visualRect(list()->model()->index(0, CustomerRequestsModel::Actions));
        const QPoint pencil(cell.right() - 8 - 32 - 4 - 16, cell.center().y());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pencil);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].title, QStringLiteral("Continue #501"));
    }

    // A failed load (a refused partner session among them) shows the read error; the
    // refresh button tries again and keeps the filters.
    void failedLoadAndRetry_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("partner session refused") << soapFault("Erro: Sessao_Parceiro_Invalida") << 500;
        QTest::newRow("error element") << soapReply("<Error>12</Error>") << 200;
        QTest::newRow("not xml") << QByteArray("<html") << 200;
    }
    void failedLoadAndRetry()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        http().answers << FakeHttpClient::ok(body, status) << FakeHttpClient::ok(requestsReply(sample())).held();
        show(true);
        loaded();
        QCOMPARE(area(), find<QWidget>("requests-failure"));
        QCOMPARE(message(), QStringLiteral("Unable to load the data. Please try again."));
        typeInto("requests-search", QStringLiteral("viseu"));
        auto* refresh = find<QToolButton>("requests-refresh"); // in the button row, under the shell's title
        QVERIFY(refresh->isVisible());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(http().heldCount(), 1);
        QCOMPARE(area(), find<QWidget>("requests-busy")->parentWidget());
        http().release();
        QTRY_COMPARE(shown(), QStringList{"#507=Draft"});
    }

    // The lists, the cancel question and the back arrow name what they are about, not
    // the agreed prices of the request form.
    void neutralTexts_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char*, QString>> failed = {
            {"PT", QStringLiteral("Não foi possível obter os dados. Tente novamente.")},
            {"FI", QStringLiteral("Tietoja ei voitu hakea. Yritä uudelleen.")}};
        const QList<std::pair<const char*, QString>> back = {{"PT", QStringLiteral("Voltar")},
                                                             {"FI", QStringLiteral("Takaisin")}};
        for (const auto& [language, text] : failed) {
            QTest::addRow("confirmed requests fail %s", language) << "confirmed" << language << text;
            QTest::addRow("drafts fail %s", language) << "drafts" << language << text;
        }
        for (const auto& [language, text] : back) {
            QTest::addRow("no-button of cancel draft %s", language) << "cancel" << language << text;
            QTest::addRow("back arrow %s", language) << "arrow" << language << text;
        }
    }
    void neutralTexts()
    {
        QFETCH(QString, what);
        QFETCH(QString, language);
        QFETCH(QString, text);
        const bool fails = what == QLatin1String("confirmed") || what == QLatin1String("drafts");
        http().answers << (fails ? FakeHttpClient::ok(soapReply("<Error>12</Error>"))
                                 : FakeHttpClient::ok(requestsReply(sample())));
        show(what != QLatin1String("confirmed"), 1100, language);
        loaded();
        if (fails) {
            QCOMPARE(area(), find<QWidget>("requests-failure"));
            QCOMPARE(message(), text);
        } else if (what == QLatin1String("arrow")) {
            QToolButton* arrow = find<TitleBar>("requests-title")->leadingButton();
            QCOMPARE(arrow->toolTip(), text);
            QCOMPARE(arrow->accessibleName(), text);
        } else {
            press(0, Qt::Key_Delete);
            QPointer<QDialog> question = openDialog(QStringLiteral("requests-cancel-dialog"));
            QVERIFY(question);
            auto* no = question->findChild<QPushButton*>(QStringLiteral("requests-cancel-no"));
            QCOMPARE(no->text(), text);
            QTest::keyClick(no, Qt::Key_Escape);
            QTRY_VERIFY(!question || !question->isVisible());
        }
    }

    // Replies that arrive late: after the page closed nothing happens; after a mode
    // change they fill the list in the new mode; an overtaken load is dropped.
    void lateReplies()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample())).held();
        show(true);
        QTRY_COMPARE(http().heldCount(), 1);
        stack.reset();
        page = nullptr;
        http().release();
        QTest::qWait(20);

        QList<Fields> older = sample();
        older.removeAt(1);
        http().answers << FakeHttpClient::ok(requestsReply(older)).held()
                       << FakeHttpClient::ok(requestsReply(sample())).held();
        show(true);
        QTRY_COMPARE(http().heldCount(), 1);
        page->setDrafts(false);
        QCOMPARE(http().requestCount(), 2); // a mode change does not load again
        QTest::mouseClick(find<QToolButton>("requests-refresh"), Qt::LeftButton);
        QTRY_COMPARE(http().heldCount(), 2);
        http().release(1); // the newer load first
        QTRY_COMPARE(shown().size(), 4);
        http().release();  // the overtaken one: dropped
        QTest::qWait(20);
        QCOMPARE(shown().first(), QStringLiteral("#502=Requested"));
    }

    // A cancellation that ends after the page closed shows nothing and loads nothing.
    void cancelEndsAfterThePageClosed()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()))
                       << FakeHttpClient::ok(soapReply("<Pedido>501</Pedido>")).held();
        show(true);
        loaded();
        Modal::setNextAnswer(true);
        press(0, Qt::Key_Delete);
        QTRY_COMPARE(http().heldCount(), 1);
        stack.reset();
        page = nullptr;
        http().release();
        QTest::qWait(20);
        QCOMPARE(http().requestCount(), 2);
    }

    // A new language reloads in that language; the filters stay.
    void languageChangeReloads()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample())) << FakeHttpClient::ok(requestsReply(sample()));
        show(true);
        loaded();
        typeInto("requests-search", QStringLiteral("viseu"));
        page->setSession(session(QStringLiteral("PT")));
        QTRY_COMPARE(http().requestCount(), 2);
        QVERIFY(http().requests.at(1).text().contains(QStringLiteral("<Language>PT</Language>")));
        QTRY_COMPARE(shown(), QStringList{"#507=Rascunho"});
        page->setSession(session(QStringLiteral("PT")));
        QTest::qWait(20);
        QCOMPARE(http().requestCount(), 2);
    }

    // The table from 700 pixels of list area on, cards below; re-evaluated on resize.
    void layoutThreshold()
    {
        http().answers << FakeHttpClient::ok(requestsReply(sample()));
        show(false);
        loaded();
        auto* areaWidget = find<QStackedWidget>("requests-pane");
        const int extra = stack->width() - areaWidget->width();
        stack->resize(700 + extra, 700);
        QTRY_COMPARE(areaWidget->width(), 700);
        QVERIFY(list()->isWide());
        QCOMPARE(area(), find<QTableView>("requests-table"));
        stack->resize(699 + extra, 700);
        QTRY_COMPARE(areaWidget->width(), 699);
        QVERIFY(!list()->isWide());
        QCOMPARE(area(), find<QListView>("requests-cards"));
        // Sent mode is embedded: no title bar, the refresh button in the button row.
        QVERIFY(!find<TitleBar>("requests-title")->isVisible());
        QVERIFY(find<QToolButton>("requests-refresh")->isVisible());
    }
};

QTEST_MAIN(CustomerRequestsTest)
#include "tst_customer_requests.moc"
