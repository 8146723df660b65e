// The requests pages of the partner shell against the demo back office over loopback:
// a draft continued in the request form and sent shows up among the confirmed requests
// as requested; a cancelled draft leaves the list; the confirmed requests agree with the
// counts of the home page (a cancelled or voided request is in neither).

#include "backoffice_process.h"

#include "base/program_config.h"
#include "partner/dashboard_counts.h"
#include "partner/partner_pages.h"
#include "partner/partner_request_form.h"
#include "partner/partner_search_pages.h"
#include "service/api_endpoint.h"
#include "service/client_service.h"
#include "service/http_client.h"
#include "service/partner_backend.h"
#include "support/run_task.h"
#include "transports/customer_requests.h"
#include "ui/modal.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/title_bar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDateTime>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

class RequestsPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    BackofficeProcess m_server;

    // A draft as the request form saves it (Marcar 0), with a fresh request key.
    QString saveDraft(PartnerBackend& backend, const QString& guide)
    {
        const QDate day = QDate::currentDate().addDays(9);
        const Params fields{{"Pedido_Id", "ui-" + QString::number(QDateTime::currentMSecsSinceEpoch()) + guide},
                            {"Tipo_Carga", "PAL"}, {"Quantidade", "7"}, {"Quantidade_Fretes", "1"}, {"Preco", "300"},
                            {"Data_Origem", isoDate(day)}, {"Data_Destino", isoDate(day.addDays(2))},
                            {"Guia_Transporte", guide}, {"Observacoes", ""}, {"Marcar", "0"},
                            {"Pais_Origem", "PT"}, {"Estado_Origem", "11"}, {"Origem", "1106"}, {"Nome_Origem", "Ana"},
                            {"Telefone_Origem", "210000000"}, {"Morada_Origem", "Rua A"},
                            {"Pais_Destino", "ES"}, {"Estado_Destino", "MD"}, {"Destino", "28079"},
                            {"Nome_Destino", "Luis"}, {"Telefone_Destino", "910000000"}, {"Morada_Destino", "Calle B"}};
        return test_support::run(backend.save(fields));
    }

    static int rowOf(const CustomerRequestsPage* page, const QString& number)
    {
        const auto* m = page->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QStringLiteral("#") + number)
                return r;
        return -1;
    }
    static QString statusOf(const CustomerRequestsPage* page, const QString& number)
    {
        const int r = rowOf(page, number);
        return r < 0 ? QString() : page->model()->index(r, 0).data(CustomerRequestsModel::StatusRole).toString();
    }
    static void press(CustomerRequestsPage* page, int row, Qt::Key key)
    {
        auto* view = page->findChild<QAbstractItemView*>(QStringLiteral("requests-table"));
        view->setFocus();
        view->setCurrentIndex(page->model()->index(row, 0));
        QTest::keyClick(view, key);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig config = ProgramConfig::defaults();
        config.productionEndpoint = m_server.endpoint;
        config.testEndpoint = m_server.testEndpoint;
        config.caCertificates = m_server.caFile;
        ProgramConfig::setForTests(config);
        ApiEndpoint::set(m_server.endpoint);
        Modal::clearAnswers();
    }

    // The sample partner has requests cancelled and voided in every state: none of them is
    // listed, and the list shows as many requested, registered and rejected requests as
    // the home page counts.
    void confirmedRequestsAgreeWithTheHomeCounts()
    {
        const Session session = test_support::run(PartnerBackend::login("silva", "demo7", "GB"));
        PartnerBackend backend(session);
        const Rows rows = test_support::run(backend.requests());
        QStringList cancelled;
        for (const Row& r : rows)
            if (isCancelledRequest(r))
                cancelled << r.value("Pedido");
        QVERIFY(cancelled.size() >= 2);

        PageStack stack;
        auto* shell = new PartnerShell(session, [] {}, {});
        stack.setRoot(shell);
        stack.resize(1280, 760);
        stack.show();
        shell->open(10);
        auto* page = shell->content()->findChild<CustomerRequestsPage*>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->model()->rowCount() > 0, 10000);
        QMap<QString, int> shown;
        for (int r = 0; r < page->model()->rowCount(); ++r)
            ++shown[page->model()->index(r, 0).data(CustomerRequestsModel::StatusRole).toString()];
        for (const QString& number : std::as_const(cancelled))
            QVERIFY2(rowOf(page, number) < 0, qPrintable(number));
        const PartnerRequestCounts counts(rows);
        QCOMPARE(shown.value("Requested"), counts.waiting);
        QCOMPARE(shown.value("Registered"), counts.registered);
        QCOMPARE(shown.value("Rejected"), counts.rejected);
    }

    void draftContinuedSentAndCancelled()
    {
        const Session session = test_support::run(PartnerBackend::login("silva", "demo7", "GB"));
        PartnerBackend backend(session);
        const QString sent = saveDraft(backend, QStringLiteral("GT-UI-1"));
        const QString dropped = saveDraft(backend, QStringLiteral("GT-UI-2"));

        PageStack stack;
        auto* shell = new PartnerShell(session, [] {}, {});
        stack.setRoot(shell);
        stack.resize(1280, 760);
        stack.show();
        shell->open(3);
        auto* drafts = shell->content()->findChild<CustomerRequestsPage*>();
        QVERIFY(drafts);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(drafts, sent) >= 0, 10000);
        QCOMPARE(statusOf(drafts, sent), QStringLiteral("Draft"));

        // Continue: the form opens above the shell with the draft; sending it closes the
        // page and the drafts reload without it.
        press(drafts, rowOf(drafts, sent), Qt::Key_Return);
        QWidget* form = stack.top();
        QVERIFY(form != shell);
        QCOMPARE(form->findChild<TitleBar*>()->title(), QStringLiteral("Continue #") + sent);
        QVERIFY(!form->findChild<PartnerRequestForm*>()->readonly());
        auto* confirm = form->findChild<QAbstractButton*>(QStringLiteral("request-confirm"));
        QVERIFY(confirm);
        QTRY_VERIFY_WITH_TIMEOUT(confirm->isVisible() && confirm->isEnabled(), 10000);
        Modal::setNextAnswer(true);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(stack.top(), static_cast<QWidget*>(shell), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(drafts, dropped) >= 0 && rowOf(drafts, sent) < 0, 10000);

        // Confirmed requests: the same page, now listing it as requested.
        shell->open(10);
        QCOMPARE(shell->content()->findChild<CustomerRequestsPage*>(), drafts);
        QCOMPARE(statusOf(drafts, sent), QStringLiteral("Requested"));
        press(drafts, rowOf(drafts, sent), Qt::Key_Return); // opened read-only
        QWidget* view = stack.top();
        QVERIFY(view != shell);
        QCOMPARE(view->findChild<TitleBar*>()->title(), QStringLiteral("#") + sent);
        QVERIFY(view->findChild<PartnerRequestForm*>()->readonly());
        stack.close(view);
        QCOMPARE(stack.top(), static_cast<QWidget*>(shell));

        // A draft cancelled leaves the list, and the service no longer has it.
        shell->open(3);
        Modal::setNextAnswer(true);
        press(drafts, rowOf(drafts, dropped), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(Snackbar::current(drafts), QStringLiteral("Draft cancelled."), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!drafts->isBusy() && rowOf(drafts, dropped) < 0, 10000);
        const Rows after = test_support::run(backend.requests());
        QVERIFY(std::none_of(after.begin(), after.end(), [&](const Row& r) { return r.value("Pedido") == dropped; }));
    }
};

QTEST_MAIN(RequestsPagesTest)
#include "tst_requests_pages.moc"
