/*
 * Fills in the partner's request form as a user would, saves it over HTTP to a back office process
 * and checks both what the form reports and what the service then returns. Before each test the
 * server is reset and a new session is opened, so no test sees another's requests. The helpers
 * build a form, wait for its lists and enter values; the outcome comes back through the form's
 * state and a callback that records each successful save. Faults are injected, and the client's
 * time limit shortened, after the form is filled, so that they meet the save and not the loading
 * before it.
 */
#include "backoffice_process.h"

#include "base/program_config.h"
#include "partner/partner_request_form.h"
#include "service/api_endpoint.h"
#include "service/client_service.h"
#include "service/http_client.h"
#include "service/partner_backend.h"
#include "service/test_session.h"
#include "support/run_task.h"
#include "ui/modal.h"
#include "ui/text_field.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using test_support::run;

class RequestFormBackofficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stateDir;
    // Outlives no file it uses: the state directory is declared first and therefore destroyed
    // last.
    BackofficeProcess m_server;
    Session m_session;
    // Gets one entry per successful save, across all forms of a test, and stays empty when a save
    // fails.
    QList<bool> m_saved;

    // Without a row the form starts a new request; with one it continues that request. The caller
    // deletes the form.
    PartnerRequestForm* makeForm(std::optional<Row> request = {})
    {
        auto* form = new PartnerRequestForm(m_session, std::move(request), [] {}, [this](bool s) { m_saved << s; });
        form->resize(900, 1200);
        form->show();
        return form;
    }
    // Takes the field's name without its common prefix: "origin-name" finds the child
    // "request-origin-name".
    static void type(PartnerRequestForm* form, const char* name, const QString& text)
    {
        form->findChild<TextField*>(QStringLiteral("request-") + QLatin1String(name))->setText(text);
    }
    // Chooses the place through the form's cascade, with the first district and town of
    // the country that the back office offers.
    static void choosePlace(PartnerRequestForm* form, PlaceKind kind, const QString& country)
    {
        form->changeCountry(kind, country);
        // Each choice fetches the list for the next level, so the list has to arrive before its
        // first entry can be taken.
        QTRY_VERIFY(!form->state().place(kind).states.isEmpty());
        form->changeState(kind, form->state().place(kind).states.first().value("Codigo"));
        QTRY_VERIFY(!form->state().place(kind).cities.isEmpty());
        form->chooseCity(kind, form->state().place(kind).cities.first().value("Codigo"));
    }
    void fill(PartnerRequestForm* form, const QString& notes)
    {
        // The cargo types used below come with the initial load, so nothing is entered until it
        // has ended without a message.
        QTRY_VERIFY_WITH_TIMEOUT(!form->state().loading, 15000);
        QVERIFY2(form->state().message.isEmpty(), qPrintable(form->state().message));
        choosePlace(form, PlaceKind::Origin, "PT");
        choosePlace(form, PlaceKind::Destination, "FR");
        form->chooseCargoType(form->state().cargoTypes.first().value("Codigo"));
        // The names carry markup characters and, below, the sequence that ends a CDATA section,
        // either of which would break an envelope that was not escaped properly.
        type(form, "origin-name", "Armazéns <Tejo> & Filhos");
        type(form, "origin-phone", "+351 210 000 000");
        type(form, "destination-name", "Entrepôts ]]> Lyon");
        type(form, "destination-phone", "+33 4 00 00 00 00");
        // Typed with a decimal comma; the service is expected to return the amounts with a point,
        // 12.5 and 850.75.
        type(form, "quantity", "12,5");
        type(form, "offer", "850,75");
        form->findChild<QPlainTextEdit*>("request-notes")->setPlainText(notes);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig config = ProgramConfig::defaults();
        config.productionEndpoint = m_server.endpoint;
        config.testEndpoint = m_server.testEndpoint;
        ProgramConfig::setForTests(config);
    }
    void init()
    {
        // The test mode, endpoint, client factory and modal answers belong to the process, not to
        // a form, so each is put back before every test. The reset comes before the login, so the
        // session belongs to the fresh state.
        TestMode::set(false);
        ApiEndpoint::set(m_server.endpoint);
        HttpClient::setContextFactory({});
        QVERIFY(m_server.controlPost(QStringLiteral("reset")));
        m_session = run(PartnerBackend::login("silva", "demo7", "PT"));
        m_saved.clear();
        Modal::clearAnswers();
    }
    // Runs after a failed test too, so a shortened time limit never reaches the next one.
    void cleanup() { HttpClient::setContextFactory({}); }

    void notesAndNamesRoundTripExactly()
    {
        // Markup, a CDATA end, tabs and control characters, accents, 4,000 characters.
        QString notes = QString::fromUtf8("Cais 2 & <portão> \"azul\" ]]> 'x'\tfim\x01\x1f\nlinha 2 ");
        while (notes.size() < 4000)
            notes += QString::fromUtf8("çé€ ");
        // Cut to 3,999 characters, then closed with a mark of its own: the length is exactly
        // 4,000, and a lost last character would show.
        notes.truncate(3999);
        notes += QLatin1Char('!');
        QPointer<PartnerRequestForm> form = makeForm();
        fill(form, notes);
        // Checked before saving, so a character lost in the editor is told apart from one lost on
        // the way to the service.
        QCOMPARE(form->state().notes, notes);
        form->save(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_saved, QList<bool>({false}), 15000);
        // Takes what follows the first "#" up to the next space: "Pedido #57 requerido." gives
        // "57". Without a number the text converts to 0 and the next check fails.
        const QString number = form->state().message.section('#', 1).section(' ', 0, 0);
        QVERIFY(number.toInt() > 0);
        delete form;

        const Rows requests = run(PartnerBackend(m_session).requests());
        Rows mine;
        for (const Row& r : requests)
            if (r.value("Pedido") == number)
                mine << r;
        QCOMPARE(mine.size(), 1);
        const Row row = mine.first();
        QVERIFY(isDraft(row));
        // Every character comes back but the C0 controls, which an XML 1.0 reply cannot
        // carry even as references (the envelope sent them as references: the back office
        // parsed them into the text it stores); the rest is exact.
        QString readable = notes;
        // Tab and line feed stay, since XML 1.0 allows them. Two characters go, so 3,998 of the
        // 4,000 are compared.
        readable.remove(QChar(0x01)).remove(QChar(0x1f));
        QCOMPARE(row.value("Observacoes"), readable);
        QCOMPARE(row.value("Nome_Origem"), QStringLiteral("Armazéns <Tejo> & Filhos"));
        QCOMPARE(row.value("Nome_Destino"), QStringLiteral("Entrepôts ]]> Lyon"));
        QCOMPARE(row.value("Quantidade"), QStringLiteral("12.5"));
        QCOMPARE(row.value("Valor_Proposto"), QStringLiteral("850.75"));
        QCOMPARE(row.value("Pais_Destino"), QStringLiteral("FR"));

        // Continued and sent: the same request, no longer a draft.
        form = makeForm(row);
        QTRY_VERIFY_WITH_TIMEOUT(!form->state().loading, 15000);
        QVERIFY(!form->readonly());
        QCOMPARE(form->findChild<QComboBox*>("request-destination-city")->currentText(), row.value("Cidade_Destino"));
        QCOMPARE(form->findChild<QPlainTextEdit*>("request-notes")->toPlainText(), readable);
        // The answer has to be waiting before the save starts, as nobody is there to reply to a
        // dialog.
        Modal::setNextAnswer(true);
        form->save(true);
        // The draft's entry is still in the list, so the second save makes two.
        QTRY_COMPARE_WITH_TIMEOUT(m_saved.size(), 2, 15000);
        QCOMPARE(form->state().message, QStringLiteral("Pedido #%1 requerido. Aguarda registo pelo transportador.").arg(number));
        delete form;
        int count = 0;
        for (const Row& r : run(PartnerBackend(m_session).requests()))
            if (r.value("Pedido") == number) {
                ++count;
                QVERIFY(!isDraft(r));
            }
        // Still one request under this number: sending changed the draft instead of adding a
        // second record.
        QCOMPARE(count, 1);
    }

    void slowSaveTimesOut()
    {
        QPointer<PartnerRequestForm> form = makeForm();
        fill(form, QStringLiteral("slow"));
        QVERIFY(m_server.inject("Trans.Partner.Save=delay:5000"));
        // The server waits 5,000 ms and the client gives up after 1,000 ms. Set after filling,
        // because the form's own fetches would otherwise run under the short limit as well.
        HttpClient::setContextFactory([] { return std::make_shared<NetworkHttpClient>(std::chrono::milliseconds(1000)); });
        form->save(false);
        QTRY_COMPARE_WITH_TIMEOUT(form->findChild<QLabel*>("request-message")->text(),
                                  QStringLiteral("A resposta demorou demasiado. Confirme nos pedidos se foi guardado antes de repetir."),
                                  10000);
        QVERIFY(form->state().failed);
        // After a time-out the client cannot know whether the request was stored, so the save is
        // not reported as done and the message asks the user to check first.
        QVERIFY(m_saved.isEmpty());
        delete form;
    }

    void refusedValuesAreFailures()
    {
        QPointer<PartnerRequestForm> form = makeForm();
        fill(form, QString());
        QVERIFY(m_server.inject("Trans.Partner.Save=error:12"));
        form->save(false);
        // The server did answer here, so the text invites another try, unlike the one after a
        // time-out.
        QTRY_COMPARE_WITH_TIMEOUT(form->findChild<QLabel*>("request-message")->text(),
                                  QStringLiteral("Não foi possível guardar o pedido. Tente novamente."), 10000);
        delete form;
    }
};

QTEST_MAIN(RequestFormBackofficeTest)
#include "tst_request_form_backoffice.moc"
