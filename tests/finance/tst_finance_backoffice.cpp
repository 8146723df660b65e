// The finance service against the demo back office over real HTTP: running balances
// that agree with the back office's own figures, balance labels, and a printable copy
// that the document server serves.
#include "integration/backoffice_process.h"

#include "base/program_config.h"
#include "finance/current_account_rows.h"
#include "finance/finance_service.h"
#include "finance/finance_texts.h"
#include "finance/money.h"
#include "service/api_endpoint.h"
#include "service/client_service.h"
#include "service/partner_backend.h"
#include "service/test_session.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <QtTest>

using test_support::run;

// Starts one back office process for the whole class, points the program's configuration and
// endpoint at it, and then lets each test sign in afresh. A sign-in yields a FinanceService tied
// to that user and language, and the tests read rows from it and compare them with each other or
// with figures in the same reply. Nearly all dates are counted from the current day, so the tests
// expect the demo data to cover recent periods. The tests share the server but no session, so none
// relies on another having run.
class TestFinanceBackoffice : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    // Declared after the state directory, so it is destroyed first and the folder outlives the
    // process using it.
    BackofficeProcess m_server;

    FinanceService signIn(const QString& user, const QString& password, const QString& language)
    {
        return FinanceService(run(PartnerBackend::login(user, password, language)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        // A failed check here makes Qt Test skip the remaining tests; the server's output is then
        // the failure message.
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig config = ProgramConfig::defaults();
        config.productionEndpoint = m_server.endpoint;
        config.testEndpoint = m_server.testEndpoint;
        config.caCertificates = m_server.caFile;
        ProgramConfig::setForTests(config);
        TestMode::set(false);
        // The endpoint has to be set before the first sign-in, because the port and address are
        // known only once the server has started.
        ApiEndpoint::set(m_server.endpoint);
        HttpClient::setContextFactory({});
    }

    // Two consecutive periods: the second one's opening balance is where the first one's
    // running balance ended, though the back office sums its own way.
    void statementBalancesMeet()
    {
        FinanceService finance = signIn(QStringLiteral("silva"), QStringLiteral("demo7"), QStringLiteral("PT"));
        QVERIFY(finance.allowed());
        const QDate today = QDate::currentDate();
        const QDate middle = today.addMonths(-9);
        // read takes the later date first. With today 2024-05-31, this period runs from 2022-05-31
        // to 2023-08-31 and the next starts on 2023-09-01, so no day is counted twice.
        const Rows first = run(finance.read("%", false, isoDate(middle), isoDate(today.addYears(-2))));
        const Rows second = run(finance.read("%", false, isoDate(today), isoDate(middle.addDays(1))));
        QVERIFY(first.size() > 3 && second.size() > 3);
        // Debit minus credit gives a signed balance: an opening credit of 50 becomes -50. It is
        // formatted by subtotalText before comparing, since Subtotal is held as text.
        const Money opening = financialMoney(second.first().value(QStringLiteral("Valor_Debito"))) -
                              financialMoney(second.first().value(QStringLiteral("Valor_Credito")));
        QCOMPARE(subtotalText(opening), first.last().value(QStringLiteral("Subtotal")));
        for (const Row& r : first + second)
            QVERIFY(!r.value(QStringLiteral("Subtotal")).isEmpty());
    }

    // The closing row of the outstanding documents carries the back office's total, which
    // the running balance reaches.
    void outstandingTotalAgrees()
    {
        FinanceService finance = signIn(QStringLiteral("silva"), QStringLiteral("demo7"), QStringLiteral("FI"));
        const QDate today = QDate::currentDate();
        const Rows debt = run(finance.read("%", true, isoDate(today), isoDate(financeStart(today, true))));
        // Also guards the first and last calls below against an empty list.
        QVERIFY(debt.size() >= 3);
        const Row& closing = debt.last();
        QCOMPARE(closing.value(QStringLiteral("Documento")), QStringLiteral("0"));
        QCOMPARE(closing.value(QStringLiteral("Subtotal")), subtotalText(financialMoney(closing.value(QStringLiteral("Valor_Divida")))));
        const FinanceTexts fi(QStringLiteral("FI"));
        QCOMPARE(debt.first().value(QStringLiteral("Descricao")), fi.balance(true));
        QCOMPARE(closing.value(QStringLiteral("Descricao")), fi.balance(false));
    }

    void addressesFilterTheStatement()
    {
        FinanceService finance = signIn(QStringLiteral("silva"), QStringLiteral("demo7"), QStringLiteral("GB"));
        const Rows addresses = run(finance.addresses());
        QVERIFY(addresses.size() >= 2);
        const QDate today = QDate::currentDate();
        const Rows all = run(finance.read("%", false, isoDate(today), isoDate(today.addYears(-2))));
        const Rows one = run(finance.read(addresses.first().value(QStringLiteral("Codigo_Morada")), false, isoDate(today),
                                          isoDate(today.addYears(-2))));
        // Strictly fewer rows, which holds only if other addresses have movements too; hence the
        // check for at least two addresses.
        QVERIFY(one.size() < all.size());
    }

    void printableCopyIsServed()
    {
        FinanceService finance = signIn(QStringLiteral("silva"), QStringLiteral("demo7"), QStringLiteral("DE"));
        const QDate today = QDate::currentDate();
        const Rows rows = run(finance.read("%", false, isoDate(today), isoDate(today.addYears(-2))));
        const auto printable = std::find_if(rows.begin(), rows.end(), financeDocumentCanPrint);
        QVERIFY(printable != rows.end());
        // Requiring a positive number rules out balance rows such as document 0, so the row found
        // is a real document that still may not be printed.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const Row& r) {
            return documentNumberSign(r.value(QStringLiteral("Documento"))) == 1 && !financeDocumentCanPrint(r);
        })); // a cancelled document
        const QUrl url = run(finance.printDocument(*printable));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // The session language DE must reach the document server as a full culture name.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("c")), QStringLiteral("de-DE"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("d")), printable->value(QStringLiteral("Documento")));
        const RawReply pdf = m_server.get(url);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF-"));
    }

    void lowerLevelIsRefusedWithoutAsking()
    {
        FinanceService finance = signIn(QStringLiteral("norte"), QStringLiteral("demo5"), QStringLiteral("PT"));
        QVERIFY(!finance.allowed());
        // The sign-in itself succeeds; only the finance call throws.
        QVERIFY_THROWS_EXCEPTION(StateError, run(finance.addresses()));
    }
};

// Runs on a QCoreApplication, so no display is needed and no widgets can be used here.
QTEST_GUILESS_MAIN(TestFinanceBackoffice)
#include "tst_finance_backoffice.moc"
