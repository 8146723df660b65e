// The partner dashboard on the offscreen platform with the suspending HTTP fake: the
// counts of each group, the default period, freshness lines after success and failure,
// refreshes overtaken by newer ones, the period picker, the width rule of the request
// tiles and the pages it opens.
#include "partner/dashboard_counts.h"
#include "partner/partner_dashboard.h"

#include "base/clock.h"
#include "support/alerts.h"
#include "support/ui_fixture.h"
#include "texts/request_texts.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Lingua PT makes the expected labels Portuguese, and Name is the text expected in dashboard-name.
// newLanguageForgetsAndReloads derives a GB session from this one and leaves it unchanged.
const Session ptSession{{"Sessao", "s-1"}, {"Entity", "42"}, {"Name", "Transportes Lda"}, {"Partner", "1"},
                        {"Lingua", "PT"}, {"Level", "7"}};

using Fields = QList<std::pair<QString, QString>>;

// Builds a row straight from its fields, for the tests that count rows or open one without a reply
// in between.
Row row(const Fields& fields)
{
    Row r;
    for (const auto& [k, v] : fields)
        r.append(k, v);
    return r;
}

// The fields of all rows follow one another with no element around a row, so the reader has to
// split them by key. Only values are escaped. One row of Agenda 1 and Estado C becomes
// <Agenda>1</Agenda><Estado>C</Estado><Error>0</Error>, and an empty list leaves just the Error
// field, a successful reply without rows.
QByteArray reply(const QList<Fields>& rows)
{
    QByteArray inner;
    for (const Fields& r : rows)
        for (const auto& [key, value] : r)
            inner += "<" + key.toUtf8() + ">" + value.toHtmlEscaped().toUtf8() + "</" + key.toUtf8() + ">";
    return soapReply(inner + "<Error>0</Error>");
}

// Two outstanding, one completed, one cancelled, one unidentified.
const QList<Fields> supplierRows = {
    {{"Agenda", "1"}, {"Estado", "C"}, {"Estado_Descricao", "Confirmado"}},
    {{"Agenda", "2"}, {"Estado", "A"}, {"Estado_Descricao", "Em curso"}},
    {{"Agenda", "3"}, {"Estado", "F"}, {"Estado_Descricao", "Finalizado"}},
    {{"Agenda", "4"}, {"Estado", "C"}, {"Estado_Descricao", "Confirmado"}, {"Anulado", "1"}},
    {{"Agenda", "5"}, {"Estado", "Z"}, {"Estado_Descricao", "Aguarda cais"}},
};
// One completed freight gives the tiles 0 and 1, unlike the 2 and 1 of supplierRows, so figures
// put in the wrong group show up. Its Agenda 8 is also the freight opened in
// historyAndDetailOfAPerspective.
const QList<Fields> customerRows = {
    {{"Agenda", "8"}, {"Estado", "F"}, {"Estado_Descricao", "Finalizado"}},
};
// One waiting, one registered, one rejected, and a draft that does not count.
const QList<Fields> requestRows = {
    {{"Pedido", "10"}, {"Agenda", ""}, {"Marcado", "1"}},
    {{"Pedido", "11"}, {"Agenda", "77"}},
    {{"Pedido", "12"}, {"Agenda", ""}, {"Rejeitado", "1"}},
    {{"Pedido", "13"}, {"Agenda", "0"}},
};

// Returns an answer to queue; a test can still chain held() to keep back this one reply whatever
// the client's timing.
FakeHttpClient::Answer ok(const QList<Fields>& rows)
{
    return FakeHttpClient::ok(reply(rows));
}

// A dashboard as the root of a visible page stack. The dashboard starts loading without a further
// call, so a test must queue its answers before it creates one of these.
struct Shown {
    PageStack stack;
    // Does not own the page, and turns null if the page is destroyed.
    QPointer<PartnerDashboard> dashboard;
    int confirmedOpened = 0;

    // The default width of 900 is well above the 500 from which the request tiles share a row. The
    // stack has to be shown because isVisible() is false for children of a hidden window.
    explicit Shown(QSize size = {900, 900})
    {
        // The callback captures this, so the object must stay at its address for as long as the
        // dashboard lives.
        dashboard = new PartnerDashboard(ptSession, [this] { ++confirmedOpened; });
        stack.setRoot(dashboard);
        stack.resize(size);
        stack.show();
    }
    // Null when no descendant has both the name and the type T. The tests use the result directly,
    // so an object renamed in the dashboard must be renamed here too.
    template <typename T = QLabel>
    T* find(const QString& name) const
    {
        return dashboard->findChild<T*>(name);
    }
    // The number's label has the same object name in each tile, so the search has to start from
    // the tile and not from the dashboard.
    QString tile(const QString& name) const
    {
        return find<QWidget>(name)->findChild<QLabel*>(QStringLiteral("tile-number"))->text();
    }
    // Gives the numbers in a fixed order: waiting, registered, rejected for "requests", and
    // pending, completed for another group. "supplier" thus reads dashboard-supplier-pending, then
    // dashboard-supplier-completed. Cancelled and unidentified freights have text lines instead of
    // tiles and are checked by label.
    QStringList tiles(const QString& group) const
    {
        QStringList keys = group == "requests" ? QStringList{"waiting", "registered", "rejected"}
                                               : QStringList{"pending", "completed"};
        QStringList out;
        for (const QString& k : keys)
            out << tile("dashboard-" + group + "-" + k);
        return out;
    }
    // Runs the event loop until the dashboard stops loading, or returns false on qWaitFor's
    // timeout. It returns at once when nothing is loading, so a refresh must have begun before the
    // call.
    bool idle() const
    {
        return QTest::qWaitFor([&] { return !dashboard->isLoading(); });
    }
};

// The index runs over the whole test in sending order: 0 supplier, 1 customer, 2 requests, and
// from 3 on whatever a later refresh or an opened page sends. Wait until the request is out before
// asking for it.
QString sent(const FakeHttpClient& http, int i)
{
    return http.requests.at(i).text();
}

} // namespace

// init and cleanup build and destroy the fixture around each test function and each data row, so
// queued answers and recorded requests start afresh every time.
class PartnerDashboardTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private slots:
    // The theme belongs to the application, so once for the whole run is enough. The cast holds
    // because QTEST_MAIN creates a QApplication for a widget test.
    void initTestCase() { applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance())); }
    // The fixed time must be in place before a Shown is created: the expected default period,
    // 2027-01-31 to 2027-03-01, and the 10:15 of the freshness lines both come from it.
    void init()
    {
        fx.emplace();
        Clock::setNowForTests(QDateTime(QDate(2027, 3, 1), QTime(10, 15)));
    }
    void cleanup() { fx.reset(); }

    void freightCounts_data()
    {
        QTest::addColumn<QList<Fields>>("rows");
        QTest::addColumn<QList<int>>("counts"); // outstanding, completed, cancelled, unidentified
        QTest::newRow("em execução, any case and accents")
            << QList<Fields>{{{"Agenda", "1"}, {"Estado_Descricao", "EM EXECUÇÃO"}},
                             {{"Agenda", "2"}, {"Estado_Descricao", "em execucao"}}}
            << QList<int>{2, 0, 0, 0};
        // Estado F alone would count as completed, so this result shows that the cancelled flag is
        // looked at before the status. "true" works here as "1" does in supplierRows.
        QTest::newRow("Anulado whatever the status")
            << QList<Fields>{{{"Agenda", "1"}, {"Estado", "F"}, {"Estado_Descricao", "Finalizado"}, {"Anulado", "true"}}}
            << QList<int>{0, 0, 1, 0};
        QTest::newRow("cancelled by its label")
            << QList<Fields>{{{"Agenda", "1"}, {"Estado_Descricao", "Anulado"}}} << QList<int>{0, 0, 1, 0};
        // The code decides when the description is not recognised. Agenda 5 of supplierRows is the
        // opposite case: neither Z nor its description is known, so it is unidentified.
        QTest::newRow("Estado F with an unknown description")
            << QList<Fields>{{{"Agenda", "1"}, {"Estado", "F"}, {"Estado_Descricao", "Fechado no cais"}}}
            << QList<int>{0, 1, 0, 0};
        QTest::newRow("a request state is unidentified")
            << QList<Fields>{{{"Agenda", "1"}, {"Estado_Descricao", "rascunho"}}} << QList<int>{0, 0, 0, 1};
        // The second row would be completed. Counting both would give 1, 1 and letting the last
        // row win would give 0, 1; only the first row counts, hence 1, 0.
        QTest::newRow("same Agenda counts once, at its first row")
            << QList<Fields>{{{"Agenda", "7"}, {"Estado_Descricao", "Pendente"}},
                             {{"Agenda", "7"}, {"Estado", "F"}, {"Estado_Descricao", "Finalizado"}}}
            << QList<int>{1, 0, 0, 0};
        // A missing and an empty Agenda are treated alike, and such rows do not even reach the
        // unidentified count.
        QTest::newRow("no Agenda does not count")
            << QList<Fields>{{{"Estado_Descricao", "Pendente"}}, {{"Agenda", ""}, {"Estado_Descricao", "Pendente"}}}
            << QList<int>{0, 0, 0, 0};
    }
    void freightCounts()
    {
        QFETCH(QList<Fields>, rows);
        QFETCH(QList<int>, counts);
        Rows in;
        for (const Fields& f : rows)
            in << row(f);
        const PartnerFreightCounts c(in);
        // The inner parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into extra macro arguments. The order must match the counts column.
        QCOMPARE((QList<int>{c.outstanding, c.completed, c.cancelled, c.unidentified}), counts);
    }

    void requestCounts_data()
    {
        QTest::addColumn<QList<Fields>>("rows");
        QTest::addColumn<QList<int>>("counts"); // waiting, registered, rejected
        // Agenda 5 would make this request registered; the cancellation takes it out of all three
        // counts.
        QTest::newRow("Cancelado is not counted")
            << QList<Fields>{{{"Pedido", "1"}, {"Agenda", "5"}, {"Cancelado", "1"}}} << QList<int>{0, 0, 0};
        // Validado would make it registered, but Anulado wins, and its value is accepted with a
        // capital letter.
        QTest::newRow("Anulado is not counted")
            << QList<Fields>{{{"Pedido", "1"}, {"Validado", "1"}, {"Anulado", "True"}}} << QList<int>{0, 0, 0};
        // An Agenda of 0 means no number yet, so without flags the request is still a draft.
        QTest::newRow("a draft is not counted") << QList<Fields>{{{"Pedido", "1"}, {"Agenda", "0"}}} << QList<int>{0, 0, 0};
        // This row and the next show that either sign is enough: the Validado flag without a
        // number, or a number such as 1534 without the flag.
        QTest::newRow("Validado with an empty Agenda is registered")
            << QList<Fields>{{{"Pedido", "1"}, {"Validado", "1"}, {"Agenda", ""}}} << QList<int>{0, 1, 0};
        QTest::newRow("no flags and an Agenda number is registered")
            << QList<Fields>{{{"Pedido", "1"}, {"Agenda", "1534"}}} << QList<int>{0, 1, 0};
        QTest::newRow("only Marcado and no Agenda is waiting")
            << QList<Fields>{{{"Pedido", "1"}, {"Marcado", "1"}, {"Agenda", ""}}} << QList<int>{1, 0, 0};
        // Rejection outranks the Agenda number 9, which alone would mean registered.
        QTest::newRow("Rejeitado") << QList<Fields>{{{"Pedido", "1"}, {"Rejeitado", "1"}, {"Agenda", "9"}}}
                                   << QList<int>{0, 0, 1};
        // The first row of Pedido 1 is waiting, so its later rejection is ignored; the third row
        // has no Pedido and is skipped. That leaves 1, 0, 0.
        QTest::newRow("same Pedido once, no Pedido never")
            << QList<Fields>{{{"Pedido", "1"}, {"Marcado", "1"}},
                             {{"Pedido", "1"}, {"Rejeitado", "1"}},
                             {{"Marcado", "1"}}}
            << QList<int>{1, 0, 0};
    }
    void requestCounts()
    {
        QFETCH(QList<Fields>, rows);
        QFETCH(QList<int>, counts);
        Rows in;
        for (const Fields& f : rows)
            in << row(f);
        const PartnerRequestCounts c(in);
        QCOMPARE((QList<int>{c.waiting, c.registered, c.rejected}), counts);
    }

    // The period starts 29 days before its end, which makes 30 days with both ends included. From
    // 1 March that is 31 January in 2027, but 1 February in 2028, because February then has 29
    // days. Going back one calendar month would give 1 February in both years.
    void defaultPeriodOnFirstMarch()
    {
        QCOMPARE(PartnerDashboard::defaultPeriod(QDate(2027, 3, 1)),
                 std::make_pair(QDate(2027, 1, 31), QDate(2027, 3, 1)));
        QCOMPARE(PartnerDashboard::defaultPeriod(QDate(2028, 3, 1)),
                 std::make_pair(QDate(2028, 2, 1), QDate(2028, 3, 1)));
    }

    void loadsTheThreeGroupsTogether()
    {
        // Holding the replies keeps the dashboard in its loading state, so the dashes, the
        // disabled button and the progress bar can be checked.
        fx->http->timing = FakeHttpClient::When::Held;
        // Answers are handed out in the order of the requests, so this list must follow supplier,
        // customer, requests.
        fx->http->answers = {ok(supplierRows), ok(customerRows), ok(requestRows)};
        Shown s;
        // All three requests are out before any reply arrives.
        QTRY_COMPARE(fx->http->heldCount(), 3);
        QVERIFY(sent(*fx->http, 0).contains("Trans.Partner.History"));
        QVERIFY(sent(*fx->http, 0).contains("<Data_Inicio>2027-01-31</Data_Inicio>"));
        QVERIFY(sent(*fx->http, 0).contains("<Data_Fim>2027-03-01</Data_Fim>"));
        QVERIFY(sent(*fx->http, 0).contains("<Tipo_Entidade>F</Tipo_Entidade>"));
        QVERIFY(sent(*fx->http, 1).contains("<Tipo_Entidade>C</Tipo_Entidade>"));
        QVERIFY(sent(*fx->http, 2).contains("Trans.Partner.Requests"));
        QCOMPARE(s.find<QPushButton>("dashboard-period")->text(), QStringLiteral("2027-01-31 — 2027-03-01"));
        QVERIFY(!s.find<QToolButton>("dashboard-refresh")->isEnabled());
        QVERIFY(s.find<QProgressBar>("dashboard-progress")->isVisible());
        // A dash means that no figures are known yet, which is not the same as a count of 0.
        QCOMPARE(s.tiles("supplier"), (QStringList{"—", "—"}));
        QCOMPARE(s.tiles("requests"), (QStringList{"—", "—", "—"}));

        // Created just before the release, so it records what the arriving replies cause to be
        // spoken and nothing from the start of the load.
        const AlertRecorder spoken;
        fx->http->releaseAll();
        QVERIFY(s.idle());
        // Each group's freshness is spoken as it arrives.
        QVERIFY2(spoken.alerts().count(QStringLiteral("Atualizado: 2027-03-01 10:15")) == 3,
                 qPrintable(spoken.alerts().join(" | ")));
        // Agenda 1 and 2 are outstanding and 3 is completed. The cancelled 4 and the unidentified
        // 5 are in neither tile and appear in the two lines checked below.
        QCOMPARE(s.tiles("supplier"), (QStringList{"2", "1"}));
        QCOMPARE(s.tiles("customer"), (QStringList{"0", "1"}));
        // Pedido 10 is waiting, 11 is registered through Agenda 77 and 12 is rejected; 13 is a
        // draft and is missing from all three.
        QCOMPARE(s.tiles("requests"), (QStringList{"1", "1", "1"}));
        QCOMPARE(s.find("dashboard-supplier-cancelled")->text(), QStringLiteral("Anulados: 1"));
        QCOMPARE(s.find("dashboard-supplier-unknown")->text(), QStringLiteral("Estado por identificar: 1"));
        QVERIFY(s.find("dashboard-supplier-cancelled")->isVisible());
        // Lines of a count of 0 are absent.
        QVERIFY(!s.find("dashboard-customer-cancelled")->isVisible());
        QVERIFY(!s.find("dashboard-customer-unknown")->isVisible());
        QCOMPARE(s.find("dashboard-supplier-updated")->text(), QStringLiteral("Atualizado: 2027-03-01 10:15"));
        QVERIFY(!s.find("dashboard-supplier-failure")->isVisible());
        QVERIFY(s.find<QToolButton>("dashboard-refresh")->isEnabled());
        QVERIFY(!s.find<QProgressBar>("dashboard-progress")->isVisible());
        QCOMPARE(s.find("dashboard-name")->text(), QStringLiteral("Transportes Lda"));

        QTest::mouseClick(s.find<QPushButton>("dashboard-confirmed"), Qt::LeftButton);
        QCOMPARE(s.confirmedOpened, 1);
    }

    // Three loads in a row: one with failures before any figures exist, one that succeeds, and one
    // where a group fails while it has figures to keep. The groups fail independently of one
    // another.
    void failuresKeepTheLastGoodFigures()
    {
        // First load: the supplier group fails on the wire, the requests get a proxy's
        // page instead of a reply (no figures, not "Updated"), the customer group succeeds.
        fx->http->answers = {FakeHttpClient::transport(), ok(customerRows),
                             FakeHttpClient::ok("<html><body>Maintenance</body></html>")};
        Shown s;
        QVERIFY(s.idle());
        QVERIFY(s.find("dashboard-requests-failure")->isVisible());
        QVERIFY(!s.find("dashboard-requests-updated")->isVisible());
        QCOMPARE(s.tiles("supplier"), (QStringList{"—", "—"}));
        // Without earlier figures the message is this sentence alone. Once there are some, a
        // second sentence says that the last completed query is still shown.
        QCOMPARE(s.find("dashboard-supplier-failure")->text(), QStringLiteral("Não foi possível atualizar estes dados."));
        QVERIFY(s.find("dashboard-supplier-failure")->isVisible());
        QVERIFY(!s.find("dashboard-supplier-updated")->isVisible());
        QCOMPARE(s.tiles("customer"), (QStringList{"0", "1"}));

        // A success, then (an hour later) a refresh where the customer group fails.
        fx->http->answers = {ok(supplierRows), ok(customerRows), ok(requestRows)};
        s.dashboard->reload();
        QVERIFY(s.idle());
        QVERIFY(!s.find("dashboard-supplier-failure")->isVisible());
        // Moving the clock between the two loads lets the freshness lines tell them apart: 11:20
        // for a group that was renewed, 10:15 for one that kept its old figures.
        Clock::setNowForTests(QDateTime(QDate(2027, 3, 1), QTime(11, 20)));
        fx->http->answers = {ok(supplierRows).held(), FakeHttpClient::ok(soapFault("boom")).held(),
                             ok(requestRows).held()};
        QTest::mouseClick(s.find<QToolButton>("dashboard-refresh"), Qt::LeftButton);
        QTRY_COMPARE(fx->http->heldCount(), 3);
        // While it runs the old figures stay and the button is disabled.
        QCOMPARE(s.tiles("customer"), (QStringList{"0", "1"}));
        QVERIFY(!s.find<QToolButton>("dashboard-refresh")->isEnabled());
        fx->http->releaseAll();
        QVERIFY(s.idle());
        // The tiles were the same before the failure, so the fault neither cleared them nor turned
        // them into zeros.
        QCOMPARE(s.tiles("customer"), (QStringList{"0", "1"}));
        QCOMPARE(s.find("dashboard-customer-failure")->text(),
                 QStringLiteral("Não foi possível atualizar estes dados. A mostrar a última consulta concluída."));
        QCOMPARE(s.find("dashboard-customer-updated")->text(), QStringLiteral("Atualizado: 2027-03-01 10:15"));
        QCOMPARE(s.find("dashboard-supplier-updated")->text(), QStringLiteral("Atualizado: 2027-03-01 11:20"));
        QVERIFY(!s.find("dashboard-requests-failure")->isVisible());
    }

    void olderRefreshIsDropped()
    {
        fx->http->timing = FakeHttpClient::When::Held;
        const QList<Fields> one = {{{"Agenda", "1"}, {"Estado", "F"}}};
        // The first three answers go to the first refresh and the last three to the reload. The
        // newer figures, 0 and 1, differ from the older 2 and 1, so a late overwrite would be
        // seen.
        fx->http->answers = {ok(supplierRows), ok(supplierRows), ok(requestRows), ok(one), ok(one), ok({})};
        Shown s;
        QTRY_COMPARE(fx->http->heldCount(), 3);
        s.dashboard->reload(); // a newer refresh while the first waits
        QTRY_COMPARE(fx->http->heldCount(), 6);
        // The newer one ends first; the older one's replies come afterwards.
        fx->http->release(3);
        // The index counts the replies still held: once number 3 is released, the next one moves
        // into its place. Three releases at 3 therefore deliver the newer refresh and leave the
        // older replies at 0 to 2.
        fx->http->release(3);
        fx->http->release(3);
        QVERIFY(s.idle());
        QCOMPARE(s.tiles("supplier"), (QStringList{"0", "1"}));
        // The newer reply has no rows, and a successful empty reply gives zeros, not dashes.
        QCOMPARE(s.tiles("requests"), (QStringList{"0", "0", "0"}));
        fx->http->releaseAll();
        // Gives the late replies time to be processed; without the wait the comparisons below
        // could pass before the older figures had a chance to be applied.
        QTest::qWait(30);
        QCOMPARE(s.tiles("supplier"), (QStringList{"0", "1"}));
        QCOMPARE(s.tiles("requests"), (QStringList{"0", "0", "0"}));
        QVERIFY(!s.dashboard->isLoading());
    }

    void periodChangeWhileLoading()
    {
        fx->http->timing = FakeHttpClient::When::Held;
        // The second refresh gets customerRows for the supplier group on purpose: 0 and 1 in its
        // tiles can only come from the new period, since the first one would give 2 and 1.
        fx->http->answers = {ok(supplierRows), ok(supplierRows), ok(requestRows), ok(customerRows), ok(customerRows),
                             ok(requestRows)};
        Shown s;
        QTRY_COMPARE(fx->http->heldCount(), 3);
        // Must be set before the click, because the picker opened by the click takes this answer:
        // the start and end of the new period.
        Modal::setNextAnswer(QVariantList{QDate(2026, 12, 1), QDate(2026, 12, 31)});
        QTest::mouseClick(s.find<QPushButton>("dashboard-period"), Qt::LeftButton);
        QTRY_COMPARE(fx->http->heldCount(), 6);
        QCOMPARE(s.dashboard->start(), QDate(2026, 12, 1));
        QCOMPARE(s.find<QPushButton>("dashboard-period")->text(), QStringLiteral("2026-12-01 — 2026-12-31"));
        QVERIFY(sent(*fx->http, 3).contains("<Data_Inicio>2026-12-01</Data_Inicio>"));
        QVERIFY(sent(*fx->http, 3).contains("<Data_Fim>2026-12-31</Data_Fim>"));
        fx->http->releaseAll(); // the first refresh's replies arrive first and are dropped
        QVERIFY(s.idle());
        QCOMPARE(s.tiles("supplier"), (QStringList{"0", "1"}));

        // A cancelled picker changes nothing.
        const int before = fx->http->requestCount();
        // An empty variant is what the picker returns when it is cancelled.
        Modal::setNextAnswer(QVariant());
        QTest::mouseClick(s.find<QPushButton>("dashboard-period"), Qt::LeftButton);
        // Leaves time for a request to go out, so that the unchanged count below means something.
        QTest::qWait(20);
        QCOMPARE(fx->http->requestCount(), before);
        QCOMPARE(s.dashboard->start(), QDate(2026, 12, 1));
    }

    void repliesAfterLeavingChangeNothing()
    {
        fx->http->timing = FakeHttpClient::When::Held;
        fx->http->answers = {ok(supplierRows), ok(customerRows), ok(requestRows)};
        // Created on the heap so that the test can destroy the stack and its page while three
        // requests are pending. The release has to come after the delete: the replies then reach a
        // load whose page is gone.
        auto* s = new Shown;
        QTRY_COMPARE(fx->http->heldCount(), 3);
        delete s;
        fx->http->releaseAll();
        QTest::qWait(30); // no crash, nothing touched
    }

    void requestTilesInOneRowFrom500()
    {
        fx->http->answers = {ok(supplierRows), ok(customerRows), ok(requestRows)};
        // Tests the limit from both sides: at 500 the three tiles share a row, at 499 they do not.
        Shown s({500, 900});
        QVERIFY(s.idle());
        auto* waiting = s.find<QWidget>("dashboard-requests-waiting");
        auto* rejected = s.find<QWidget>("dashboard-requests-rejected");
        QTRY_COMPARE(waiting->geometry().top(), rejected->geometry().top());
        QVERIFY(s.dashboard->tilesInRow());
        s.stack.resize(499, 900);
        // The rejected tile must lie wholly below the waiting one, not merely be shifted. The
        // check is retried because the layout follows the resize through events.
        QTRY_VERIFY(rejected->geometry().top() > waiting->geometry().bottom());
        QVERIFY(!s.dashboard->tilesInRow());
    }

    void newLanguageForgetsAndReloads()
    {
        fx->http->answers = {ok(supplierRows), ok(customerRows), ok(requestRows)};
        Shown s;
        QVERIFY(s.idle());
        // The replies are held so that the state between the two languages can be seen. A plain
        // refresh keeps the old figures; a change of language has to drop them.
        fx->http->answers = {ok(supplierRows).held(), ok(customerRows).held(), ok(requestRows).held()};
        s.dashboard->setSession(ptSession.with("Lingua", "GB"));
        QTRY_COMPARE(fx->http->heldCount(), 3);
        QCOMPARE(s.tiles("supplier"), (QStringList{"—", "—"}));
        QCOMPARE(s.find("dashboard-title")->text(), QStringLiteral("Activity overview"));
        fx->http->releaseAll();
        QVERIFY(s.idle());
        QCOMPARE(s.tiles("supplier"), (QStringList{"2", "1"}));
    }

    void historyAndDetailOfAPerspective()
    {
        fx->http->answers = {ok(supplierRows), ok(customerRows), ok(requestRows)};
        Shown s;
        QVERIFY(s.idle());
        // The history as customer: the dashboard's period and the perspective, no status preset.
        fx->http->answers = {ok(customerRows)};
        QTest::mouseClick(s.find<QPushButton>("dashboard-view-customer"), Qt::LeftButton);
        // The root page is not counted, so the history page alone makes a depth of 1 and the
        // detail above it a depth of 2.
        QCOMPARE(s.stack.depth(), 1);
        auto* history = s.stack.top()->findChild<TransportHistoryPage*>();
        QVERIFY(history);
        QCOMPARE(s.stack.top()->findChild<TitleBar*>()->title(), QStringLiteral("Como cliente"));
        // Three requests from the dashboard and one from the history page; the latter is therefore
        // at index 3.
        QTRY_COMPARE(fx->http->requestCount(), 4);
        QVERIFY(sent(*fx->http, 3).contains("<Data_Inicio>2027-01-31</Data_Inicio>"));
        QVERIFY(sent(*fx->http, 3).contains("<Tipo_Entidade>C</Tipo_Entidade>"));
        QCOMPARE(history->statusFilter(), QString());
        QVERIFY2(history->exportStem().startsWith(QStringLiteral("Histórico - Como cliente ")),
                 qPrintable(history->exportStem()));

        // A freight whose lookup finds two rows: the detail shows its read error.
        fx->http->answers = {ok({customerRows[0], customerRows[0]})};
        // Called directly with a row, so the test does not depend on how the history list is drawn
        // or clicked.
        history->detail(row(customerRows[0]));
        QCOMPARE(s.stack.depth(), 2);
        auto* detail = qobject_cast<TransportDetailPage*>(s.stack.top());
        QVERIFY(detail);
        QTRY_VERIFY(!detail->isLoading());
        QVERIFY(sent(*fx->http, 4).contains("<Agenda>8</Agenda>"));
        // The lookup repeats the period of the history page it was opened from and adds the
        // freight's Agenda.
        QVERIFY(sent(*fx->http, 4).contains("<Data_Fim>2027-03-01</Data_Fim>"));
        QCOMPARE(detail->findChild<QLabel*>("transport-detail-error")->text(),
                 RequestTexts("PT")[RequestText::loadError]);
        // Three for the dashboard, one for the history and one for the lookup; asking for
        // Documents would have made it six.
        QCOMPARE(fx->http->requestCount(), 5); // no Documents after a failed lookup
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(PartnerDashboardTest)
#include "tst_partner_dashboard.moc"
