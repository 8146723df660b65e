/*
 * Drives the partner request form through a scripted HTTP client and checks what it shows, what it
 * sends and when it lets the user leave. A test queues answers in the order the form will ask,
 * acts on widgets found by object name, then compares the recorded requests, the form's state and
 * its labels. Answers marked held wait until they are released, so a test can look at the form in
 * the middle of a load or a save. Questions to the user are answered in advance through the modal
 * queue, or left unanswered when the dialog itself is under test. The clock is fixed before each
 * test, and the page stack is destroyed before the fixture after it.
 */
#include "base/clock.h"
#include "partner/partner_pages.h"
#include "partner/partner_request_form.h"
#include "support/alerts.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "support/wheel.h"
#include "ui/title_bar.h"
#include "ui/input_rules.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

using Answer = FakeHttpClient::Answer;

// Builds the signed-in session the form and the shell are given. The language code is the one part
// that varies: it ends up in the Language element of the requests, and passing a session with
// another code to setSession switches a living form's language.
Session session(const QString& lingua = QStringLiteral("PT"))
{
    return Session{{"Sessao", "0b7e1c2a-8f3d-4c55-9a61-2d4e8f10b3c7"}, {"Entity", "42"}, {"Level", "5"},
                   {"Partner", "1"}, {"Lingua", lingua}};
}

// A Combos reply with these (code, text) rows.
Answer options(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    // The rows follow each other flat, without an element around each pair: {"PT", "Portugal"}
    // becomes a Codigo element followed by a Descricao element. An empty list leaves the Error
    // element alone, which is how the tests script a list without results. The texts go in
    // unescaped, so a row must not hold markup characters.
    QByteArray inner = "<Error>0</Error>";
    for (const auto& [code, text] : rows)
        inner += QByteArray("<Codigo>") + code + "</Codigo><Descricao>" + text + "</Descricao>";
    return FakeHttpClient::ok(soapReply(inner));
}
// The order matters: the wheel test steps from PT to the next entry and expects ES, and the
// language test reads the second entry to see Spain's name change.
Answer countries() { return options({{"PT", "Portugal"}, {"ES", "Espanha"}}); }
Answer cargo() { return options({{"PAL", "Paletes"}, {"CNT", "Contentor"}}); }
// The number is a string so that the failure tests can also reply with "0" or with "x", which is
// no number.
Answer saved(const char* number) { return FakeHttpClient::ok(soapReply(QByteArray("<Error>0</Error><Pedido>") + number + "</Pedido>")); }

// The action and the parameters of a recorded SX request, as "Name=value" in order
// (the Language element left out).
QString actionOf(const FakeHttpClient::Request& rq)
{
    // A request whose action does not match gives an empty string, because a failed match captures
    // nothing. The helper that filters by operation therefore skips it.
    static const QRegularExpression action(QStringLiteral("<Action>Trans\\.Partner\\.(\\w+)</Action>"));
    return action.match(rq.text()).captured(1);
}
// Returns the parameters in the order they were sent, so a test can compare the whole list and
// catch a missing, extra or moved element. Values are unescaped first, which lets expectations be
// written as plain text.
QStringList paramsOf(const FakeHttpClient::Request& rq)
{
    const QString t = rq.text();
    // 11 is the length of the closing Language tag, so the text examined starts right behind it
    // and runs to the end of that line.
    const qsizetype a = t.indexOf(QLatin1String("</Language>")) + 11;
    const QString line = t.mid(a, t.indexOf(QLatin1Char('\n'), a) - a);
    // The back-reference makes the closing tag match the opening one. The second alternative takes
    // self-closing elements, whose name then lands in the third group instead of the first.
    static const QRegularExpression element(QStringLiteral("<(\\w+)>([^<]*)</\\1>|<(\\w+)/>"));
    QStringList out;
    for (auto it = element.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        QString value = m.captured(2);
        static const QRegularExpression numeric(QStringLiteral("&#x([0-9A-Fa-f]+);"));
        // Each replacement shortens the value and shifts what follows, so the search starts again
        // from the front every time. For example &#x1; is read as hexadecimal 1 and becomes the
        // single character with code 1.
        for (auto m2 = numeric.match(value); m2.hasMatch(); m2 = numeric.match(value))
            value.replace(m2.capturedStart(), m2.capturedLength(), QChar(m2.captured(1).toInt(nullptr, 16)));
        // The ampersand has to come last. The escaped text &amp;lt; stands for the literal &lt;,
        // and undoing &amp; first would let the next step turn it into a bare less-than sign.
        value.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        // An empty first group means a self-closing element, so an empty parameter reads as
        // "Name=" whichever way it was written.
        out << (m.captured(1).isEmpty() ? m.captured(3) + "=" : m.captured(1) + "=" + value);
    }
    return out;
}
// Gives the language a request was made in, or an empty string when the request has no such
// element.
QString languageOf(const FakeHttpClient::Request& rq)
{
    static const QRegularExpression lang(QStringLiteral("<Language>(\\w*)</Language>"));
    return lang.match(rq.text()).captured(1);
}

// The requests of one operation.
QList<FakeHttpClient::Request> sent(const FakeHttpClient& http, const QString& op)
{
    // The matches are copied and keep the sending order, so the first entry is the earliest
    // request and the size tells whether something was sent twice.
    QList<FakeHttpClient::Request> out;
    for (const auto& rq : http.requests)
        if (actionOf(rq) == op)
            out << rq;
    return out;
}

} // namespace

// Qt Test runs init before and cleanup after each test, and a slot ending in _data supplies the
// rows for the slot it is named after. By default QVERIFY and QCOMPARE only return from the
// function they stand in: a check that fails inside a helper such as fillNewForm marks the test
// failed, but the calling test goes on.
class PartnerRequestFormTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    // Holds the page with the form that make() builds. Resetting it destroys the form, which one
    // test uses to leave the page while replies are pending.
    std::unique_ptr<PageStack> stack;
    // Turns null by itself when the form is destroyed, so a test can ask whether the form is still
    // there. Tests with their own page stack point it at their form too, because the find helpers
    // below search from here.
    QPointer<PartnerRequestForm> form;
    // Counts calls of the form's completion callback. With onSaved supplied it stays at 0 after a
    // save; without it a save raises it to 1.
    int done = 0;
    // Records the argument of each onSaved call: false for a saved draft, true for a request that
    // was sent.
    QList<bool> savedCalls;

    // A form in a page stack; `withSaved` gives it onSaved as the shell does.
    PartnerRequestForm* make(std::optional<Row> request = {}, bool withSaved = true, int width = 900,
                             const QString& lingua = "PT")
    {
        // Replacing the stack destroys the form of an earlier call, so a test may build a second
        // form without cleaning up first.
        stack = std::make_unique<PageStack>();
        // Stays empty when withSaved is false, and the form then reports a save through the
        // completion callback instead.
        std::function<void(bool)> onSaved;
        if (withSaved)
            onSaved = [this](bool s) { savedCalls << s; };
        // The form asks for its lists as part of being set up: two requests are recorded by the
        // time make() returns. The answers for them must therefore be queued before make() is
        // called.
        form = new PartnerRequestForm(session(lingua), std::move(request), [this] { ++done; }, onSaved);
        stack->setRoot(form);
        stack->resize(width, 1400);
        stack->show();
        return form;
    }
    // Searches below the form and gives null when no child has both the name and the type, so it
    // can also test what kind of widget a name belongs to.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        return form->findChild<T*>(name);
    }
    // Null for a name that belongs to a text field, which the accessibility test uses to tell the
    // two kinds apart.
    QComboBox* combo(const QString& name) const { return find<QComboBox>("request-" + name); }
    // The object name sits on the surrounding text field, not on the line edit inside it, so the
    // lookup goes through the field.
    QLineEdit* edit(const QString& name) const
    {
        auto* f = find<TextField>("request-" + name);
        return f ? f->edit() : nullptr;
    }
    // Works for text fields alone and dereferences the result directly. The error of a drop-down
    // list is read through the form's fieldMessage instead.
    QString message(const QString& name) const { return find<TextField>("request-" + name)->message(); }
    // The user picks the entry with `code`.
    static void choose(QComboBox* box, const QString& code)
    {
        // Fails the test when the code is not in the list, so a choice made before its options
        // arrived does not pass unnoticed as index -1.
        const int at = box->findData(code);
        QVERIFY2(at >= 0, qPrintable(code));
        box->setCurrentIndex(at);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // signal is raised by hand to make the change count as the user's.
        emit box->activated(at);
    }

    // A new form with its options, every required field filled: PT/11/1106 -> ES/MD/28079.
    void fillNewForm()
    {
        // The form asks for countries first and cargo types second, and answers are dealt in that
        // order.
        fx->http->answers << countries() << cargo();
        make();
        QTRY_VERIFY(!form->state().loading);
        // Four answers for four choices: each country asks for its districts and each district for
        // its towns. Choosing a town or the cargo type asks for nothing, so none is queued for
        // them.
        fx->http->answers << options({{"11", "Lisboa"}}) << options({{"1106", "Lisboa"}})
                          << options({{"MD", "Madrid"}}) << options({{"28079", "Madrid"}});
        choose(combo("origin-country"), "PT");
        // The next choice has to wait for its list. Without the wait the code would not be found
        // yet.
        QTRY_COMPARE(combo("origin-state")->count(), 1);
        choose(combo("origin-state"), "11");
        QTRY_COMPARE(combo("origin-city")->count(), 1);
        choose(combo("origin-city"), "1106");
        choose(combo("destination-country"), "ES");
        QTRY_COMPARE(combo("destination-state")->count(), 1);
        choose(combo("destination-state"), "MD");
        QTRY_COMPARE(combo("destination-city")->count(), 1);
        choose(combo("destination-city"), "28079");
        choose(combo("cargo"), "PAL");
        QTest::keyClicks(edit("origin-name"), "Ana");
        QTest::keyClicks(edit("origin-phone"), "210 000 000");
        QTest::keyClicks(edit("destination-name"), "Luis");
        QTest::keyClicks(edit("destination-phone"), "910");
        // Typed with a decimal comma on purpose: the save test expects 1.5 and 850.50 in the
        // request.
        QTest::keyClicks(edit("quantity"), "1,5");
        QTest::keyClicks(edit("offer"), "850,50");
    }
    // A draft row as the requests page hands it over.
    static Row draftRow()
    {
        // With Marcado 0 and with Rejeitado and Agenda empty the form opens for editing. The
        // read-only tests change one of these at a time, so the rest of the row must stay neutral.
        return Row{{"Pedido", "88"},          {"Pedido_Id", "x"},          {"Pais_Origem", "PT"},
                   {"Estado_Origem", "11"},   {"Origem_Codigo", "1106"},   {"Nome_Origem", "Ana"},
                   {"Telefone_Origem", "210"}, {"Pais_Destino", "ES"},      {"Estado_Destino", "MD"},
                   {"Destino_Codigo", "28079"}, {"Nome_Destino", "Luis"},   {"Telefone_Destino", "910"},
                   {"Tipo_Carga_Codigo", "PAL"}, {"Quantidade", "3"},       {"Quantidade_Fretes", "2"},
                   {"Valor_Proposto", "120"},  {"Data_Origem", "2026-03-10"}, {"Data_Destino", "2026-03-12"},
                   {"Marcado", "0"},           {"Validado", "false"},       {"Rejeitado", ""}, {"Agenda", ""}};
    }
    void scriptDraftLoad()
    {
        // Six answers in the order a stored request loads: both general lists, then districts and
        // towns of the origin, then those of the destination. A different order would put Spanish
        // entries into the Portuguese lists.
        fx->http->answers << countries() << cargo() << options({{"11", "Lisboa"}}) << options({{"1106", "Lisboa"}})
                          << options({{"MD", "Madrid"}}) << options({{"28079", "Madrid"}});
    }

private slots:
    void initTestCase() { installInputRules(); }
    void init()
    {
        // A new fixture brings an HTTP client without recorded requests or leftover answers, which
        // the tests that count requests or index into them rely on.
        fx.emplace();
        // The default dates depend on today, so the clock is fixed. With this day the new form
        // proposes 2026-03-09.
        Clock::setNowForTests(QDateTime(QDate(2026, 3, 6), QTime(10, 0))); // a Friday
        done = 0;
        savedCalls.clear();
    }
    void cleanup()
    {
        // The stack goes first so that the form is gone before the fixture it was working with.
        stack.reset();
        fx.reset();
    }

    void newFormStartsEmptyAndAsksForBothListsAtOnce()
    {
        // Holding both answers keeps the form in its loading state, so the busy indicator and the
        // number of requests can be checked without a race.
        fx->http->answers << countries().held() << cargo().held();
        make();
        QVERIFY(find<QWidget>("request-busy")->isVisible());
        QCOMPARE(fx->http->requestCount(), 2); // both asked before either answered
        QCOMPARE(paramsOf(fx->http->requests[0]), QStringList({"Tipo=pais"}));
        QCOMPARE(paramsOf(fx->http->requests[1]), QStringList({"Tipo=carga"}));
        fx->http->releaseAll();
        QTRY_VERIFY(!form->state().loading);
        QVERIFY(!find<QWidget>("request-busy")->isVisible());
        QCOMPARE(combo("origin-country")->count(), 2);
        // Index -1 means that nothing is chosen in advance. The user has to pick a country even
        // though the list is filled.
        QCOMPARE(combo("origin-country")->currentIndex(), -1);
        QCOMPARE(combo("cargo")->itemText(1), QStringLiteral("Contentor"));
        // The number of freights starts at 1 while the quantity starts empty, so quantity is among
        // the fields reported when a new form is saved untouched.
        QCOMPARE(edit("freights")->text(), QStringLiteral("1"));
        QCOMPARE(edit("quantity")->text(), QString());
        // Created on a Friday: both dates are the Monday.
        QCOMPARE(find<QPushButton>("request-origin-date")->text(), QStringLiteral("Data de carga: 2026-03-09"));
        QCOMPARE(find<QPushButton>("request-destination-date")->text(), QStringLiteral("Data de descarga: 2026-03-09"));
        QVERIFY(find<QPushButton>("request-draft")->isEnabled());
        QVERIFY(!find<QLabel>("request-rejection")->isVisible());
    }

    void optionsMissing_data()
    {
        QTest::addColumn<int>("kind"); // 0 empty countries, 1 empty cargo, 2 failure, 3 slow then failure
        QTest::addColumn<QString>("text");
        QTest::newRow("no countries") << 0 << "Sem resultados para esta pesquisa.";
        QTest::newRow("no cargo types") << 1 << "Sem resultados para esta pesquisa.";
        QTest::newRow("Combos fails") << 2 << QString::fromUtf8("Não foi possível consultar os preços combinados. Tente novamente.");
        QTest::newRow("Combos times out") << 3 << QString::fromUtf8("Não foi possível consultar os preços combinados. Tente novamente.");
    }
    void optionsMissing()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // In each row one list arrives complete and the other is empty or fails, which shows that
        // one usable list is not enough to open the form.
        if (kind == 0)
            fx->http->answers << options({}) << cargo();
        else if (kind == 1)
            fx->http->answers << countries() << options({});
        else if (kind == 2)
            fx->http->answers << countries() << FakeHttpClient::ok(soapFault("Erro interno"), 500);
        else
            fx->http->answers << FakeHttpClient::timeout().after(50) << cargo();
        make();
        // The error is awaited after loading ends. In the slow row the cargo list is there at once
        // and the failure follows about 50 ms later, so the outcome depends on both replies.
        QTRY_VERIFY(!form->state().loading);
        QTRY_VERIFY(find<QLabel>("request-error")->isVisible());
        QCOMPARE(find<QLabel>("request-error")->text(), text);
        QVERIFY(!combo("origin-country")->isVisible());

        // Try again: no busy indicator, the form once both lists come.
        fx->http->answers << countries().held() << cargo().held();
        // The retry has its own pair of held answers, so the state between the click and the
        // replies can be examined.
        QTest::mouseClick(find<QPushButton>("request-retry"), Qt::LeftButton);
        QVERIFY(!find<QWidget>("request-busy")->isVisible());
        QVERIFY(!find<QPushButton>("request-retry")->isEnabled()); // no second load by a double click
        fx->http->releaseAll();
        QTRY_VERIFY(combo("origin-country")->isVisible());
        QCOMPARE(form->state().message, QString());
    }

    void countryChangeClearsAndDropsTheEarlierReply()
    {
        fx->http->answers << countries() << cargo();
        make();
        QTRY_VERIFY(!form->state().loading);
        // Requests 0 and 1 were the general lists, so the districts of PT are request 2 and those
        // of ES request 3. Portugal's reply has two rows and Spain's one, which makes the count
        // alone show whose list is in place.
        fx->http->answers << options({{"11", "Lisboa"}, {"13", "Porto"}}).held() << options({{"MD", "Madrid"}}).held();
        choose(combo("origin-country"), "PT");
        choose(combo("origin-country"), "ES");
        QCOMPARE(fx->http->heldCount(), 2);
        QCOMPARE(paramsOf(fx->http->requests[3]), QStringList({"Tipo=estado", "Pais=ES"}));
        // The index counts the replies still held. Releasing the second leaves Portugal's as
        // number 0 for the next call.
        fx->http->release(1); // Spain's districts first
        QTRY_COMPARE(combo("origin-state")->count(), 1);
        fx->http->release(0); // then Portugal's, late
        // The right outcome is that nothing happens, so there is no condition to wait for. The
        // short wait gives a wrongly accepted reply the time to do its damage before the count is
        // checked.
        QTest::qWait(20);
        QCOMPARE(combo("origin-state")->count(), 1);
        QCOMPARE(combo("origin-state")->itemText(0), QStringLiteral("Madrid"));

        // The same for towns: the reply for an earlier district is dropped.
        fx->http->answers << options({{"28079", "Madrid"}}).held();
        // The towns of MD stay held while the country is changed back to PT, so their reply comes
        // when the district that asked for it is no longer chosen.
        choose(combo("origin-state"), "MD");
        fx->http->answers << options({{"11", "Lisboa"}});
        choose(combo("origin-country"), "PT"); // clears district, town and their lists
        QCOMPARE(combo("origin-state")->count(), 0);
        QCOMPARE(combo("origin-city")->count(), 0);
        QTRY_COMPARE(combo("origin-state")->count(), 1);
        fx->http->releaseAll();
        QTest::qWait(20);
        QCOMPARE(combo("origin-city")->count(), 0);
        // The cleared district must stay unset in the state as well, and the dropped reply must
        // leave no error behind.
        QVERIFY(!form->state().origin.state);
        QCOMPARE(form->state().message, QString());

        // A failed list: the read error in the message line, the form stays.
        fx->http->answers << FakeHttpClient::transport();
        choose(combo("destination-country"), "ES");
        QTRY_COMPARE(find<QLabel>("request-message")->text(),
                     QString::fromUtf8("Não foi possível consultar os preços combinados. Tente novamente."));
        QVERIFY(combo("destination-country")->isVisible());
        QCOMPARE(combo("destination-state")->count(), 0);
    }

    // Scrolling the form with the wheel over a drop-down list leaves its choice alone and
    // moves the page; once the list has the focus (a click, Tab) the wheel steps it.
    void wheelScrollsTheFormUnlessTheListHasTheFocus()
    {
        fx->http->answers << countries() << cargo();
        make();
        // A height of 420 is less than the form needs, which gives the scroll bar a range. At the
        // usual 1400 there might be nothing to scroll.
        stack->resize(900, 420);
        QTRY_VERIFY(!form->state().loading);
        auto* bar = find<QScrollArea>("request-scroll")->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QComboBox* country = combo("origin-country");
        choose(country, "PT");
        QTRY_VERIFY(!form->state().loading);
        // Moves the focus away from the list, since the first half of the test needs a list
        // without it.
        find<QPushButton>("request-draft")->setFocus();

        turnWheel(country, -1);
        QCOMPARE(country->currentData().toString(), QStringLiteral("PT"));
        QVERIFY(!country->hasFocus());
        QVERIFY(bar->value() > 0);

        // Back to the top, so the last check can show that a focused list takes the wheel for
        // itself and the page does not move as well.
        bar->setValue(0);
        country->setFocus();
        turnWheel(country, -1);
        QCOMPARE(country->currentData().toString(), QStringLiteral("ES"));
        QCOMPARE(bar->value(), 0);
    }

    void freightsFieldTakesOneOrTwoDigits()
    {
        fx->http->answers << countries() << cargo();
        make();
        QTRY_VERIFY(!form->state().loading);
        QLineEdit* freights = edit("freights");
        freights->selectAll();
        // The third digit is refused and the first two stay, so 123 becomes 12.
        QTest::keyClicks(freights, "123");
        QCOMPARE(freights->text(), QStringLiteral("12"));
        QTest::keyClicks(freights, "a");
        QCOMPARE(freights->text(), QStringLiteral("12"));
        freights->selectAll();
        // The field is emptied to provoke its own message: an empty number of freights asks for a
        // whole number, while the other empty required fields say "Selecionar".
        QTest::keyClick(freights, Qt::Key_Backspace);
        QCOMPARE(freights->text(), QString());
        // Has to exist before the click, because the messages are announced while the save is
        // being refused.
        const AlertRecorder spoken;
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        QCOMPARE(message("freights"), QString::fromUtf8("Indique um número inteiro."));
        // Spoken as they appear, and read with their field.
        QVERIFY2(spoken.alerts().contains(QString::fromUtf8("Indique um número inteiro.")),
                 qPrintable(spoken.alerts().join(" | ")));
        QVERIFY(spoken.alerts().contains(QStringLiteral("Selecionar")));
        QVERIFY2(!spoken.alerts().join(" ").contains("read as role"), qPrintable(spoken.alerts().join(" | ")));
        QCOMPARE(QAccessible::queryAccessibleInterface(freights)->text(QAccessible::Description),
                 QString::fromUtf8("Indique um número inteiro."));
        // Every failing field at once, nothing sent.
        QCOMPARE(message("origin-name"), QStringLiteral("Selecionar"));
        QCOMPARE(message("quantity"), QStringLiteral("Selecionar"));
        // A drop-down list has no text field to read its message from, so the form is asked
        // directly.
        QCOMPARE(form->fieldMessage(FormField::DestinationCity), QStringLiteral("Selecionar"));
        QCOMPARE(QApplication::focusWidget(), combo("origin-country")); // the first failing field
        // A refused save does not use up the form: nothing was sent and the button stays enabled,
        // so the user can correct the fields and press again.
        QCOMPARE(sent(*fx->http, "Save").size(), 0);
        QVERIFY(find<QPushButton>("request-draft")->isEnabled());
    }

    void draftIsSavedWithoutDialogWithEveryField()
    {
        fillNewForm();
        // Covers trimming and escaping in one value: the spaces at both ends must go, while the
        // ampersand, the angle brackets, the CDATA end mark and a control character must arrive
        // unchanged.
        form->findChild<QPlainTextEdit*>("request-notes")->setPlainText("  Cais 2 & <portão> ]]>\x01 ");
        fx->http->answers << saved("41").held();
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        QCOMPARE(Modal::askedCount(), 0);
        QVERIFY(form->state().saving);
        QVERIFY(!find<QPushButton>("request-draft")->isEnabled());
        // While saving, the choices are disabled and the text fields become read-only, so the form
        // cannot drift away from what is being sent.
        QVERIFY(!combo("origin-country")->isEnabled());
        QVERIFY(edit("origin-name")->isReadOnly());
        // Pressed again (or by keyboard) while saving: nothing more is sent.
        form->save(false);
        form->save(true);
        QCOMPARE(sent(*fx->http, "Save").size(), 1);
        const QStringList params = paramsOf(sent(*fx->http, "Save").first());
        // The key is taken from the form's state because the test has no fixed value for it. The
        // request must carry the same one.
        const QString key = form->state().requestKey;
        // The whole list is compared, order included. Numbers are sent with a decimal point, empty
        // optional fields are sent as empty elements rather than left out, and Marcar=0 marks a
        // draft.
        QCOMPARE(params, QStringList({"Pedido_Id=" + key, "Tipo_Carga=PAL", "Quantidade=1.5", "Quantidade_Fretes=1",
                                      "Preco=850.50", "Data_Origem=2026-03-09", "Data_Destino=2026-03-09",
                                      "Guia_Transporte=", QString::fromUtf8("Observacoes=Cais 2 & <portão> ]]>\x01"),
                                      "Marcar=0", "Pais_Origem=PT", "Estado_Origem=11", "Origem=1106",
                                      "Nome_Origem=Ana", "Telefone_Origem=210 000 000", "Morada_Origem=",
                                      "Pais_Destino=ES", "Estado_Destino=MD", "Destino=28079", "Nome_Destino=Luis",
                                      "Telefone_Destino=910", "Morada_Destino="}));
        fx->http->release();
        QTRY_COMPARE(savedCalls, QList<bool>({false}));
        // A form that was given onSaved reports through it alone and leaves the next step to the
        // owner.
        QCOMPARE(done, 0);
        QCOMPARE(find<QLabel>("request-message")->text(), QStringLiteral("Rascunho #41 guardado."));
        QCOMPARE(Snackbar::current(form), QStringLiteral("Rascunho #41 guardado."));
        QVERIFY(!find<QPushButton>("request-draft")->isEnabled());
        QVERIFY(!find<QPushButton>("request-confirm")->isEnabled());
        // A saved form is finished: both buttons stay disabled, and a direct call sends nothing
        // either, so the same new request cannot be stored twice.
        form->save(false);
        QCOMPARE(sent(*fx->http, "Save").size(), 1);
    }

    void sendingAsksFirst()
    {
        fillNewForm();
        // An empty answer stands for closing the question without agreeing.
        Modal::setNextAnswer(QVariant()); // cancelled
        QTest::mouseClick(find<QPushButton>("request-confirm"), Qt::LeftButton);
        // Gives a save that was started by mistake time to show up among the requests.
        QTest::qWait(10);
        QCOMPARE(Modal::askedCount(), 1);
        QCOMPARE(sent(*fx->http, "Save").size(), 0);
        QVERIFY(find<QPushButton>("request-confirm")->isEnabled());

        Modal::setNextAnswer(true);
        fx->http->answers << saved("41");
        QTest::mouseClick(find<QPushButton>("request-confirm"), Qt::LeftButton);
        QTRY_COMPARE(savedCalls, QList<bool>({true}));
        // Marcar=1 is what sets a sent request apart from a draft, which carries 0.
        QVERIFY(paramsOf(sent(*fx->http, "Save").first()).contains("Marcar=1"));
        QCOMPARE(find<QLabel>("request-message")->text(),
                 QStringLiteral("Pedido #41 requerido. Aguarda registo pelo transportador."));
    }

    // The send question opens with the focus on its safe answer: Enter sends nothing.
    void enterInTheSendQuestionSendsNothing()
    {
        fillNewForm();
        // The focus checks and key presses below need an active window; without one there may be
        // no focus widget.
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        // No answer is queued here, so the real dialog opens and can be examined.
        QTest::mouseClick(find<QPushButton>("request-confirm"), Qt::LeftButton);
        QPointer<QDialog> question = openDialog(QStringLiteral("request-confirmation"));
        QVERIFY(question);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("request-confirmation-cancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog may be hidden or already deleted at this point, and the guarded pointer
        // covers both.
        QTRY_VERIFY(!question || !question->isVisible());
        QTest::qWait(20);
        QCOMPARE(sent(*fx->http, "Save").size(), 0);
        QVERIFY(find<QPushButton>("request-confirm")->isEnabled());
    }

    // The kind is an index into the array of answers in the test, so rows and array must stay in
    // step.
    void saveFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QString error = QString::fromUtf8("Não foi possível guardar o pedido. Tente novamente.");
        QTest::newRow("Pedido 0") << 0 << error;
        QTest::newRow("Pedido not a number") << 1 << error;
        QTest::newRow("fault") << 2 << error;
        // A time-out gets a text of its own: the request may have been stored although no reply
        // came. The user is told to look among the requests before repeating it.
        QTest::newRow("time-out") << 3
                                  << QString::fromUtf8("A resposta demorou demasiado. Confirme nos pedidos se foi guardado antes de repetir.");
    }
    void saveFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        fillNewForm();
        const Answer answers[] = {saved("0"), saved("x"), FakeHttpClient::ok(soapFault("Sessao_Parceiro_Invalida"), 500),
                                  FakeHttpClient::timeout()};
        fx->http->answers << answers[kind];
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        QTRY_COMPARE(find<QLabel>("request-message")->text(), text);
        QVERIFY(form->state().failed);
        QVERIFY(!form->state().saving);
        // Unlike a refused check of the fields, a failed save leaves the button disabled, because
        // the first attempt may have reached the server.
        QVERIFY(!find<QPushButton>("request-draft")->isEnabled());
        QVERIFY(savedCalls.isEmpty() && done == 0);
        form->save(false); // a second save needs a new form
        QCOMPARE(sent(*fx->http, "Save").size(), 1);
    }

    void datesFollowTheirRule()
    {
        fillNewForm();
        // Both dates start at 2026-03-09. Moving the loading date to the 20th would leave the
        // delivery before it, so the delivery follows to the 20th.
        Modal::setNextAnswer(QDate(2026, 3, 20));
        QTest::mouseClick(find<QPushButton>("request-origin-date"), Qt::LeftButton);
        QTRY_COMPARE(form->state().loadingDate, QDate(2026, 3, 20));
        QCOMPARE(form->state().deliveryDate, QDate(2026, 3, 20)); // moved along
        Modal::setNextAnswer(QVariant()); // cancelled: nothing changes
        QTest::mouseClick(find<QPushButton>("request-destination-date"), Qt::LeftButton);
        QTest::qWait(10);
        QCOMPARE(form->state().deliveryDate, QDate(2026, 3, 20));
        Modal::setNextAnswer(QDate(2026, 3, 18));
        QTest::mouseClick(find<QPushButton>("request-destination-date"), Qt::LeftButton);
        QTRY_COMPARE(form->state().deliveryDate, QDate(2026, 3, 18)); // allowed before loading
        QCOMPARE(find<QPushButton>("request-destination-date")->text(), QStringLiteral("Data de descarga: 2026-03-18"));
        // The rule is applied when saving and not when picking: a delivery on the 18th can be
        // chosen with loading on the 20th, but the save is refused with a message and the form
        // stays usable.
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        QCOMPARE(find<QLabel>("request-message")->text(), QStringLiteral("Indique uma data válida."));
        QCOMPARE(sent(*fx->http, "Save").size(), 0);
        QVERIFY(find<QPushButton>("request-draft")->isEnabled());
        // The same day for both is accepted.
        Modal::setNextAnswer(QDate(2026, 3, 18));
        QTest::mouseClick(find<QPushButton>("request-origin-date"), Qt::LeftButton);
        QTRY_COMPARE(form->state().loadingDate, QDate(2026, 3, 18));
        fx->http->answers << saved("5");
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        QTRY_COMPARE(savedCalls.size(), 1);
    }

    void continuedDraftSendsItsNumber()
    {
        scriptDraftLoad();
        // The row carries two values that typing could not produce, to show how stored data passes
        // through fields with limits. The number of freights stays as it is and is refused on
        // saving, while the name is cut.
        Row row = draftRow();
        row.set("Quantidade_Fretes", "150");
        row.set("Nome_Origem", QString(60, QLatin1Char('a'))); // longer than the field takes
        make(row, /*withSaved=*/false);
        QTRY_VERIFY(!form->state().loading);
        // Two general lists plus districts and towns for each end make six requests. The last one
        // must ask for the towns of MD in ES.
        QCOMPARE(fx->http->requestCount(), 6);
        QCOMPARE(paramsOf(fx->http->requests[5]), QStringList({"Tipo=cidade", "Pais=ES", "Estado=MD"}));
        QVERIFY(!form->readonly());
        QCOMPARE(combo("origin-city")->currentText(), QStringLiteral("Lisboa"));
        QCOMPARE(find<QPushButton>("request-origin-date")->text(), QStringLiteral("Data de carga: 2026-03-10"));
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        QCOMPARE(edit("freights")->text(), QStringLiteral("150")); // shown as stored
        QCOMPARE(message("freights"), QString::fromUtf8("Número de fretes: 1–99"));
        QCOMPARE(sent(*fx->http, "Save").size(), 0);

        // Sets the text and announces it through the field's own signal, in place of typing.
        edit("freights")->setText("2");
        emit find<TextField>("request-freights")->textChanged("2");
        fx->http->answers << saved("88");
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        // This form was made without onSaved, so the save is reported through the completion
        // callback.
        QTRY_COMPARE(done, 1);
        const QStringList params = paramsOf(sent(*fx->http, "Save").first());
        // A continued draft sends its number right after the key, a parameter that a new form
        // leaves out. This is what ties the save to request 88.
        QCOMPARE(params.mid(1, 2), QStringList({"Pedido=88", "Tipo_Carga=PAL"}));
        QVERIFY(params.contains("Quantidade_Fretes=2"));
        // The field holds 50 characters, so the stored name of 60 is sent as its first 50, the
        // same text the user saw.
        QVERIFY(params.contains("Nome_Origem=" + QString(50, QLatin1Char('a')))); // saved as shown
    }

    void readOnlyRequests_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("Marcado 1") << "Marcado" << "1";
        // Upper case and a trailing space must not hide the mark, so the value counts as true all
        // the same.
        QTest::newRow("Marcado TRUE and a space") << "Marcado" << "TRUE ";
        QTest::newRow("Agenda 17") << "Agenda" << "17";
        QTest::newRow("Rejeitado") << "Rejeitado" << "true";
    }
    void readOnlyRequests()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        scriptDraftLoad();
        // The reason is set in every row and shown in every row, also where Rejeitado itself is
        // empty: the label depends on the text and not on the rejection mark.
        Row row = draftRow().with(key, value).with("Motivo_Rejeicao", "Sem disponibilidade");
        make(row);
        QTRY_VERIFY(!form->state().loading);
        QVERIFY(form->readonly());
        QVERIFY(find<QLabel>("request-rejection")->isVisible());
        QCOMPARE(find<QLabel>("request-rejection")->text(), QStringLiteral("Sem disponibilidade "));
        QVERIFY(!find<QPushButton>("request-draft")->isVisible());
        QVERIFY(!find<QPushButton>("request-confirm")->isVisible());
        // Read, not greyed out: each choice and date shows as a read-only text in its place.
        QVERIFY(!combo("origin-country")->isVisible());
        QVERIFY(!find<QPushButton>("request-origin-date")->isVisible());
        for (const char* name : {"origin-country", "origin-state", "origin-city", "origin-date", "destination-country",
                                 "destination-state", "destination-city", "destination-date", "cargo"}) {
            // The read-only text goes by the name of the choice with "-value" added, as in
            // request-origin-country-value.
            auto* value = find<QLineEdit>(QStringLiteral("request-%1-value").arg(QLatin1String(name)));
            QVERIFY2(value && value->isVisible() && value->isEnabled() && value->isReadOnly(), name);
        }
        QCOMPARE(find<QLineEdit>("request-destination-city-value")->text(), QStringLiteral("Madrid"));
        QCOMPARE(find<QLineEdit>("request-origin-date-value")->text(), QStringLiteral("Data de carga: 2026-03-10"));
        QVERIFY(edit("quantity")->isReadOnly());
        QVERIFY(form->findChild<QPlainTextEdit*>("request-notes")->isReadOnly());
        QVERIFY(find<QWidget>("request-origin-title")); // the title as a country label
        // The hidden list still holds its choice, since the lists are loaded for a read-only
        // request too.
        QCOMPARE(combo("destination-city")->currentText(), QStringLiteral("Madrid"));
        // Hiding the buttons is not the only barrier: the save call itself sends nothing for a
        // read-only request.
        form->save(false);
        QCOMPARE(sent(*fx->http, "Save").size(), 0);
    }

    // A read-only request is read by keyboard: Tab visits every value, in the order of
    // the form, and typing in one changes nothing.
    void readOnlyRequestIsReadByKeyboard()
    {
        scriptDraftLoad();
        make(draftRow().with("Rejeitado", "1"));
        QTRY_VERIFY(!form->state().loading);
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        // Once round the form's Tab stops, from the origin's contact name.
        QWidget* start = edit("origin-name");
        start->setFocus(Qt::TabFocusReason);
        QStringList visited;
        // The limit of 60 steps ends the test even when the focus never comes back to its starting
        // field.
        for (int i = 0; i < 60; ++i) {
            QWidget* at = QApplication::focusWidget();
            // The first step begins on the starting field itself, so the return is looked for from
            // the second step on.
            if (!at || (i > 0 && at == start))
                break;
            QWidget* named = at; // a text field's edit goes by the field's name
            while (named && named->objectName().isEmpty())
                named = named->parentWidget();
            // Tab also visits widgets outside the form. They are passed over so that the list
            // holds the form's own order.
            if (form->isAncestorOf(at))
                visited << named->objectName().remove(QStringLiteral("request-"));
            QTest::keyClick(at, Qt::Key_Tab);
        }
        // Read from the origin's country on.
        const qsizetype from = visited.indexOf(QStringLiteral("origin-country-value"));
        visited = visited.mid(from) + visited.mid(0, qMax<qsizetype>(from, 0));
        const QStringList expected = {"origin-country-value", "origin-state-value", "origin-city-value",
                                      "origin-address", "origin-name", "origin-phone",
                                      "origin-date-value", "destination-country-value"};
        QCOMPARE(visited.mid(0, expected.size()), expected);
        QVERIFY(visited.contains("cargo-value"));
        QVERIFY(visited.contains("destination-date-value"));
        auto* country = find<QLineEdit>("request-origin-country-value");
        // The value can take the focus for reading, but neither a letter nor Backspace may alter
        // it.
        QTest::keyClicks(country, "x");
        QTest::keyClick(country, Qt::Key_Backspace);
        QCOMPARE(country->text(), QStringLiteral("Portugal"));
        form->save(false);
        QCOMPARE(sent(*fx->http, "Save").size(), 0);
    }

    void lateRepliesAfterTheFormClosedChangeNothing()
    {
        fillNewForm();
        // The save is still waiting for its reply when the page is destroyed, so its answer
        // arrives for a form that no longer exists.
        fx->http->answers << saved("41").held();
        QTest::mouseClick(find<QPushButton>("request-draft"), Qt::LeftButton);
        fx->http->answers << options({{"11", "Lisboa"}}).held();
        stack.reset(); // the page is left
        QVERIFY(form.isNull());
        fx->http->releaseAll();
        // Lets the released replies run their course. Neither callback may be called after the
        // form is gone.
        QTest::qWait(30);
        QVERIFY(savedCalls.isEmpty());
        QCOMPARE(done, 0);
    }

    // The two ends' fields share their labels; a screen reader names each with its end,
    // in the user's language.
    void pairedFieldsAreNamedWithTheirEnd()
    {
        fx->http->answers << countries() << cargo();
        make();
        QTRY_VERIFY(!form->state().loading);
        // A field's name; a drop-down list's is its label's (on Linux its own is its entry).
        const auto spoken = [this](const QString& name) {
            // Picks the widget that a screen reader would reach: the list itself, or the line edit
            // inside a text field.
            QWidget* w = combo(name) ? static_cast<QWidget*>(combo(name)) : edit(name);
            QAccessibleInterface* iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
            if (!iface)
                return QString();
            if (combo(name)) {
                const auto labels = iface->relations(QAccessible::Label);
                return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
            }
            return iface->text(QAccessible::Name);
        };
        QCOMPARE(spoken("origin-country"), QStringLiteral("Origem — País"));
        QCOMPARE(spoken("destination-phone"), QStringLiteral("Destino — Telefone"));
        for (const char* field : {"country", "state", "city", "address", "name", "phone"}) {
            const QString origin = spoken(QStringLiteral("origin-") + QLatin1String(field));
            const QString destination = spoken(QStringLiteral("destination-") + QLatin1String(field));
            // "Origem — " is 9 characters long, so a longer name proves that the field's own label
            // follows the name of the end.
            QVERIFY2(origin.startsWith(QStringLiteral("Origem — ")) && origin.size() > 9, qPrintable(origin));
            // Cutting off those 9 characters leaves the shared label, which must be the same
            // behind "Destino — ".
            QCOMPARE(destination, QStringLiteral("Destino — ") + origin.mid(9));
        }
        // A change of language asks for both lists again, so two more answers are needed before
        // the names can be compared in English.
        fx->http->answers << countries() << cargo();
        form->setSession(session("GB"));
        QTRY_COMPARE(spoken("origin-country"), QStringLiteral("Origin — Country"));
    }

    void languageChangeLoadsTheOptionsAgain()
    {
        fx->http->answers << countries() << cargo();
        make();
        QTRY_VERIFY(!form->state().loading);
        QTest::keyClicks(edit("origin-name"), "Ana");
        // The same codes come back with another text for ES, which shows when the new list has
        // replaced the old one.
        fx->http->answers << options({{"PT", "Portugal"}, {"ES", "Spain"}}).held() << cargo().held();
        form->setSession(session("GB"));
        QVERIFY(!form->state().loading); // the form stays while the lists come again
        QVERIFY(combo("origin-country")->isVisible());
        QCOMPARE(find<QPushButton>("request-draft")->text(), QStringLiteral("Save draft"));
        QCOMPARE(languageOf(fx->http->requests.last()), QStringLiteral("GB"));
        fx->http->releaseAll();
        QTRY_COMPARE(combo("origin-country")->itemText(1), QStringLiteral("Spain"));
        // What was typed before the change of language must survive it, because the lists are
        // replaced and the form is not built anew.
        QCOMPARE(edit("origin-name")->text(), QStringLiteral("Ana"));
    }

    // The two arrangements change independently. At 650 the places still stand side by side, which
    // leaves each too narrow for paired fields; at 600 they are stacked, so each has the full
    // width and its fields pair up again. At 340 everything is in one column.
    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("placesSideBySide");
        QTest::addColumn<bool>("fieldsPaired");
        QTest::newRow("wide") << 1000 << true << true;
        QTest::newRow("650") << 650 << true << false;
        QTest::newRow("600") << 600 << false << true;
        QTest::newRow("narrow") << 340 << false << false;
    }
    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, placesSideBySide);
        QFETCH(bool, fieldsPaired);
        fx->http->answers << countries() << cargo();
        // Built at 1000 and resized afterwards, so that the layout has to follow a change of width
        // and not just the width it started with.
        make({}, true, 1000);
        QTRY_VERIFY(!form->state().loading);
        stack->resize(width, 1400);
        QTRY_COMPARE(form->width(), width);
        // Choices carry their name on the combo box, inside the field with its label.
        auto top = [&](const QString& n) {
            QWidget* w = find<QWidget>(n);
            if (qobject_cast<QComboBox*>(w))
                w = w->parentWidget();
            // The fields have different parents, so their positions are brought into the form's
            // coordinates before they are compared.
            return w->mapTo(form, QPoint(0, 0));
        };
        // Equal top edges mean side by side. The comparison is repeated for a while because a
        // layout settles after the resize.
        QTRY_COMPARE(top("request-origin-panel").y() == top("request-destination-panel").y(), placesSideBySide);
        QTRY_COMPARE(top("request-quantity").y() == top("request-guide").y(), placesSideBySide);
        QTRY_COMPARE(top("request-origin-country").y() == top("request-origin-state").y(), fieldsPaired);
        QTRY_COMPARE(top("request-origin-city").y() == top("request-origin-address").y(), fieldsPaired);
        QVERIFY(find<QWidget>("request-origin-panel")->width() <= form->width());
    }

    // After a save the shell moves on by itself: a draft leads to section 3 and a sent request to
    // section 10.
    void shellShowsTheFormAndOpensTheRequestsAfterASave_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<int>("section");
        QTest::newRow("draft") << false << 3;
        QTest::newRow("sent") << true << 10;
    }
    void shellShowsTheFormAndOpensTheRequestsAfterASave()
    {
        QFETCH(bool, send);
        QFETCH(int, section);
        fx->http->answers << countries() << cargo();
        PageStack pages;
        // The shell opens on the dashboard, whose three loads are answered first.
        for (int i = 0; i < 3; ++i)
            fx->http->answers.prepend(FakeHttpClient::transport());
        auto* shell = new PartnerShell(session(), [] {}, {});
        pages.setRoot(shell);
        pages.resize(1200, 1400);
        pages.show();
        shell->open(2);
        // The shell builds its own form, so the shared pointer is aimed at that one before the
        // helpers are used.
        form = qobject_cast<PartnerRequestForm*>(shell->content());
        QVERIFY(form);
        QTRY_VERIFY(!form->state().loading);
        RequestFormState filled;
        fx->http->answers << options({{"11", "L"}}) << options({{"1106", "L"}}) << options({{"MD", "M"}})
                          << options({{"28079", "M"}});
        // The choices go through the form's own methods here, with the widgets left out. The order
        // is still country, district, town, and each step waits for the list that the one before
        // asked for.
        for (auto [place, country, state, city] : {std::tuple{PlaceKind::Origin, "PT", "11", "1106"},
                                                   std::tuple{PlaceKind::Destination, "ES", "MD", "28079"}}) {
            form->changeCountry(place, QString::fromLatin1(country));
            QTRY_COMPARE(form->state().place(place).states.size(), 1);
            form->changeState(place, QString::fromLatin1(state));
            QTRY_COMPARE(form->state().place(place).cities.size(), 1);
            form->chooseCity(place, QString::fromLatin1(city));
        }
        form->chooseCargoType(QStringLiteral("PAL"));
        // A single 7 passes as a name, a phone number, a quantity and an offer alike, so one loop
        // fills all the text fields.
        for (const char* name : {"origin-name", "origin-phone", "destination-name", "destination-phone", "quantity", "offer"})
            QTest::keyClicks(edit(name), "7");
        if (send)
            Modal::setNextAnswer(true);
        fx->http->answers << saved("9");
        form->save(send);
        QTRY_COMPARE(shell->section(), section);
    }

    // Every way of leaving the form after typing asks "Discard the changes?" first: Keep
    // editing keeps what was typed, Discard leaves. Nothing asks when nothing changed. The
    // back arrow, Escape and the mouse's back button close a continued draft's page; the
    // menu and sign-out leave a new form in the shell.
    void leavingAfterTypingAsksFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("discard");
        // Five ways of leaving, each with both answers. The rows below add ways with nothing
        // typed, where leaving must succeed without a question.
        for (const char* way : {"back arrow", "Escape", "mouse back", "other section", "sign-out"}) {
            QTest::addRow("%s, keep editing", way) << way << true << false;
            QTest::addRow("%s, discard", way) << way << true << true;
        }
        QTest::newRow("back arrow, nothing typed") << "back arrow" << false << true;
        QTest::newRow("other section, nothing typed") << "other section" << false << true;
        QTest::newRow("sign-out, nothing typed") << "sign-out" << false << true;
    }
    void leavingAfterTypingAsksFirst()
    {
        QFETCH(QString, way);
        QFETCH(bool, typed);
        QFETCH(bool, discard);
        const bool inShell = way == "other section" || way == "sign-out";
        PageStack pages;
        PartnerShell* shell = nullptr;
        int signOuts = 0;
        bool closed = false;
        if (inShell) {
            // Queued ahead of the form's lists because the dashboard loads before section 2 is
            // opened.
            for (int i = 0; i < 3; ++i) // the dashboard's loads
                fx->http->answers << FakeHttpClient::transport();
            fx->http->answers << countries() << cargo();
            shell = new PartnerShell(session(), [&] { ++signOuts; }, {});
            pages.setRoot(shell);
            shell->open(2);
            form = qobject_cast<PartnerRequestForm*>(shell->content());
        } else {
            scriptDraftLoad();
            // The pushed page needs something beneath it to return to when it closes.
            pages.setRoot(new QWidget);
            pages.push(PartnerRequestForm::page(QStringLiteral("Continuar #88"), session(), draftRow()),
                       [&] { closed = true; });
            form = pages.top()->findChild<PartnerRequestForm*>();
        }
        pages.resize(1200, 900);
        pages.show();
        QVERIFY(QTest::qWaitForWindowActive(&pages));
        QVERIFY(form);
        QTRY_VERIFY(!form->state().loading);
        // Filling the form from the stored row must not count as an edit, otherwise an untouched
        // draft would ask as well.
        QVERIFY(!form->hasUnsavedEdits());
        if (typed) {
            QTest::keyClicks(edit("quantity"), "12");
            // An answer is queued when a question is due and at no other time, so an unexpected
            // question would not find one waiting. The empty answer means keep editing.
            Modal::setNextAnswer(discard ? QVariant(true) : QVariant());
        }
        const QString quantity = edit("quantity")->text();

        if (way == "back arrow") {
            QTest::mouseClick(pages.top()->findChild<TitleBar*>()->leadingButton(), Qt::LeftButton);
        } else if (way == "Escape") {
            edit("quantity")->setFocus();
            QTest::keyClick(edit("quantity"), Qt::Key_Escape);
        } else if (way == "mouse back") {
            QTest::mousePress(edit("quantity"), Qt::BackButton);
        } else if (way == "other section") {
            QTest::mouseClick(shell->findChild<QAbstractButton*>("partner-menu-0"), Qt::LeftButton);
        } else {
            QTest::mouseClick(shell->findChild<QAbstractButton*>("partner-menu-logout"), Qt::LeftButton);
        }

        QCOMPARE(Modal::askedCount(), typed ? 1 : 0);
        // An answer still in the queue would mean that the question was never put.
        QVERIFY(!Modal::hasQueuedAnswer());
        // Leaving shows differently in each place: sign-out by its callback having run once, a
        // menu choice by the section having become 0, and a pushed page by its close callback.
        const bool left = inShell ? (way == "sign-out" ? signOuts == 1 : shell->section() == 0) : closed;
        QCOMPARE(left, discard);
        if (!discard) {
            // When the user keeps editing, the form must still exist, and both the shown text and
            // the state must hold what was typed.
            QVERIFY(form);
            QCOMPARE(edit("quantity")->text(), quantity);
            QCOMPARE(form->state().quantity, quantity);
        }
    }

    // The question itself: its texts in the form's language, Keep editing the default
    // answer that Enter gives, and nothing lost when the user presses Enter.
    void theQuestionKeepsEditingOnEnter()
    {
        scriptDraftLoad();
        PageStack pages;
        pages.setRoot(new QWidget);
        bool closed = false;
        pages.push(PartnerRequestForm::page(QStringLiteral("#88"), session(QStringLiteral("FI")), draftRow()),
                   [&] { closed = true; });
        form = pages.top()->findChild<PartnerRequestForm*>();
        pages.resize(900, 900);
        pages.show();
        QVERIFY(QTest::qWaitForWindowActive(&pages));
        QTRY_VERIFY(!form->state().loading);
        QTest::keyClicks(edit("quantity"), "5");
        QTest::mouseClick(pages.top()->findChild<TitleBar*>()->leadingButton(), Qt::LeftButton);
        QDialog* question = nullptr;
        // No answer is queued, so the dialog appears for real. The wait checks the form first
        // because the guarded pointer may have turned null.
        QTRY_VERIFY(form && (question = form->findChild<QDialog*>("edit-guard")) && question->isVisible());
        QCOMPARE(question->findChild<QLabel*>()->text(), QStringLiteral("Hylätäänkö muutokset?"));
        auto* keep = question->findChild<QPushButton*>("edit-guard-keep");
        QCOMPARE(keep->text(), QStringLiteral("Jatka muokkausta"));
        QCOMPARE(question->findChild<QPushButton*>("edit-guard-discard")->text(), QStringLiteral("Hylkää"));
        QVERIFY(keep->isDefault());
        // A second way of leaving while the question is open asks nothing more.
        QTest::mousePress(question, Qt::BackButton);
        QCOMPARE(Modal::askedCount(), 1);
        // The key press counts as the user's Enter once the dialog is the active window.
        QTRY_VERIFY(question->isActiveWindow());
        QTest::keyClick(question, Qt::Key_Return);
        QTRY_VERIFY(!form->findChild<QDialog*>("edit-guard"));
        QVERIFY(!closed);
        // The stored quantity is 3 and the typed 5 was added behind it, so 35 shows that both
        // parts survived.
        QCOMPARE(edit("quantity")->text(), QStringLiteral("35"));
    }

    // After a successful save nothing asks; while the save's reply is still on its way the
    // edits are not saved yet, and a failed save keeps them unsaved.
    void savedFormLeavesWithoutAQuestion()
    {
        // Filling the form through its widgets is what makes it count as edited.
        fillNewForm();
        QVERIFY(form->hasUnsavedEdits());
        fx->http->answers << saved("9").held();
        form->save(false);
        QVERIFY(form->hasUnsavedEdits());
        fx->http->releaseAll();
        QTRY_COMPARE(savedCalls.size(), 1);
        QVERIFY(!form->hasUnsavedEdits());

        // The saved form takes no second save, so the failing case starts with a new form. This
        // call replaces the stack and the old form with it.
        fillNewForm();
        fx->http->answers << FakeHttpClient::transport();
        form->save(false);
        QTRY_VERIFY(form->state().failed);
        QVERIFY(form->hasUnsavedEdits());
    }

    void existingRequestPageClosesAfterASave()
    {
        scriptDraftLoad();
        PageStack pages;
        pages.setRoot(new QWidget);
        pages.resize(900, 1400);
        pages.show();
        bool closed = false;
        pages.push(PartnerRequestForm::page(QStringLiteral("Continuar #88"), session(), draftRow()), [&] { closed = true; });
        form = pages.top()->findChild<PartnerRequestForm*>();
        QVERIFY(form);
        QTRY_VERIFY(!form->state().loading);
        fx->http->answers << saved("88");
        // The page was built without a callback for saves, so it closes itself after a successful
        // one. From then on the test looks at the stack and the flag, since the form may be gone.
        form->save(false);
        QTRY_VERIFY(closed);
        // The depth counts pushed pages and leaves out the root, so 0 means that just the root
        // remains.
        QCOMPARE(pages.depth(), 0);
    }
};

// Supplies a main function with a QApplication and runs the tests. The include after it is needed
// because a class with Q_OBJECT defined in a source file gets its generated code from the moc
// output of that same file.
QTEST_MAIN(PartnerRequestFormTest)
#include "tst_partner_request_form.moc"
