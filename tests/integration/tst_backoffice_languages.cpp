// The demo back office answers in the language of the request: option lists, freight
// status descriptions and the statement's descriptions in PT, GB, ES, FR, DE and FI,
// English for every other language; and a screen that changes language shows the new
// language's texts, nothing kept from the old one.
#include "client_config.h"

#include "base/program_config.h"
#include "partner/partner_pages.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "support/run_task.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_page.h"
#include "ui/page_stack.h"

#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using test_support::run;

QString described(const Rows& rows, const QString& code)
{
    for (const Row& r : rows)
        if (r.value("Codigo") == code)
            return r.value("Descricao");
    return {};
}

QStringList values(const Rows& rows, const char* key)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.value(QLatin1String(key)).trimmed();
    return out;
}

} // namespace

class BackofficeLanguagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    BackofficeProcess m_server;

    std::unique_ptr<PartnerBackend> silva(const QString& language)
    {
        return std::make_unique<PartnerBackend>(run(PartnerBackend::login("silva", "demo7", language)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig::setForTests(clientConfigFor(m_server));
        ApiEndpoint::set(m_server.endpoint);
    }

    // Each language's words, as one sample of each kind: a country and a cargo type of
    // the option lists, a status, the statement's opening balance and an invoice.
    void answersInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected"); // Spain, refrigerated, completed, opening balance, invoice
        QTest::newRow("PT") << "PT" << QStringList{"Espanha", "Carga refrigerada", "Finalizado", "Saldo inicial", "Fatura"};
        QTest::newRow("GB") << "GB" << QStringList{"Spain", "Refrigerated cargo", "Completed", "Opening balance", "Invoice"};
        QTest::newRow("ES") << "ES" << QStringList{"España", "Carga refrigerada", "Finalizado", "Saldo inicial", "Factura"};
        QTest::newRow("FR") << "FR" << QStringList{"Espagne", "Marchandises réfrigérées", "Terminé", "Solde initial", "Facture"};
        QTest::newRow("DE") << "DE" << QStringList{"Spanien", "Kühlgut", "Abgeschlossen", "Anfangssaldo", "Rechnung"};
        QTest::newRow("FI") << "FI" << QStringList{"Espanja", "Kylmärahti", "Valmis", "Alkusaldo", "Lasku"};
        // Languages without texts of their own read English; US is English, BR Portuguese.
        QTest::newRow("IT falls back") << "IT" << QStringList{"Spain", "Refrigerated cargo", "Completed", "Opening balance", "Invoice"};
        QTest::newRow("NB falls back") << "NB" << QStringList{"Spain", "Refrigerated cargo", "Completed", "Opening balance", "Invoice"};
        QTest::newRow("US") << "US" << QStringList{"Spain", "Refrigerated cargo", "Completed", "Opening balance", "Invoice"};
        QTest::newRow("BR") << "BR" << QStringList{"Espanha", "Carga refrigerada", "Finalizado", "Saldo inicial", "Fatura"};
    }
    void answersInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        const auto backend = silva(language);
        const QDate today = QDate::currentDate();

        QCOMPARE(described(run(backend->combos("pais")), "ES"), expected[0]);
        QCOMPARE(described(run(backend->combos("carga")), "FRG"), expected[1]);

        const Rows freight = run(backend->history(today.addYears(-2), today, "F"));
        QVERIFY(freight.size() > 20);
        const QStringList statuses = values(freight, "Estado_Descricao");
        QVERIFY2(statuses.contains(expected[2]), qPrintable(statuses.join(", ")));
        QVERIFY(values(freight, "Tipo_Carga_Descricao").contains(expected[1]));

        const Params period{{"Data_Inicio", today.addYears(-2).toString(Qt::ISODate)},
                            {"Data_Fim", today.toString(Qt::ISODate)},
                            {"Morada", "%"}};
        const Rows statement = CustomerSoap::rows(run(backend->call("Finance.Statement", period)), "Empresa");
        QVERIFY(statement.size() > 3);
        QCOMPARE(statement.first().value("Descricao"), expected[3]);
        const QStringList documents = values(statement, "Descricao");
        QVERIFY2(std::any_of(documents.begin(), documents.end(),
                             [&](const QString& d) { return d.startsWith(expected[4] + QLatin1String(" FT ")); }),
                 qPrintable(documents.join(", ")));
    }

    // The history after a change from German to Finnish shows the Finnish texts the
    // back office now answers, none of the German ones.
    void historyFollowsALanguageChange()
    {
        const Session german = run(PartnerBackend::login("silva", "demo7", "DE"));
        PageStack stack;
        auto* shell = new PartnerShell(german, [] {}, {});
        stack.setRoot(shell);
        stack.resize(1280, 760);
        stack.show();
        shell->open(5);
        auto* page = shell->content()->findChild<TransportHistoryPage*>();
        QVERIFY(page);
        auto* table = page->findChild<QTableView*>("history-table");
        const auto* model = qobject_cast<const TransportHistoryModel*>(table->model());
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, 20000);
        auto cargo = [&] {
            QStringList out;
            for (int i = 0; i < model->rowCount(); ++i)
                out << model->index(i, TransportHistoryModel::CargoColumn).data().toString();
            return out;
        };
        QVERIFY2(cargo().contains("Kühlgut"), qPrintable(cargo().join(", ")));

        shell->setSession(german.with("Lingua", "FI"));
        QTRY_VERIFY_WITH_TIMEOUT(cargo().contains("Kylmärahti"), 20000);
        QVERIFY2(!cargo().contains("Kühlgut"), qPrintable(cargo().join(", ")));
    }
};

QTEST_MAIN(BackofficeLanguagesTest)
#include "tst_backoffice_languages.moc"
