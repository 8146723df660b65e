/*
 * Checks the logic behind a freight request form without any window: default dates, request keys,
 * filling the form from a stored row, the parameters sent on saving, validation messages and the
 * filter on the freight count. Most tests start from a form built by initialRequestForm; the save
 * and validation tests share validForm, which fills that form in until it passes. Tests then
 * change a field or two and compare the result with literal values. No state is kept between
 * tests, so they may run in any order.
 */
#include "partner/freight_count.h"
#include "partner/request_form.h"
#include "texts/request_texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Builds choice lists in the shape the form keeps them: code "11" becomes a row with Codigo "11"
// and Descricao "11 name". Validation looks the chosen code up in such a list, so each code
// selected in validForm needs its entry here.
Rows options(std::initializer_list<const char*> codes)
{
    Rows out;
    for (const char* c : codes)
        out << Row{{"Codigo", QString::fromLatin1(c)}, {"Descricao", QString::fromLatin1(c) + " name"}};
    return out;
}

// A form that passes validation: PT/11/1106 to ES/MD/28079, pallets.
RequestFormState validForm()
{
    // The day is a Wednesday, so the default loading date is Thursday 2026-03-05, which
    // saveFieldsInTheirOrder expects. The freight count is also left at its initial value.
    RequestFormState s = initialRequestForm(QDate(2026, 3, 4), std::nullopt);
    s.countries = options({"PT", "ES"});
    s.cargoTypes = options({"PAL"});
    s.cargoType = "PAL";
    // The spaces around the name, and around the address and offer below, are deliberate: the save
    // test expects them trimmed. The empty origin address shows that an address is not required.
    s.origin = {"PT", "11", "1106", options({"11"}), options({"1106"}), " Ana ", "210", ""};
    s.destination = {"ES", "MD", "28079", options({"MD"}), options({"28079"}), "Luis", "910", " Calle B "};
    // The decimal comma is input for the save test, which expects "12.5" with a point.
    s.quantity = "12,5";
    s.offer = " 850 ";
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Renaming one of such a pair means
// renaming the other.
class RequestFormTest : public QObject {
    Q_OBJECT
private slots:
    void nextWorkingDaySkipsWeekends_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("next");
        QTest::newRow("Wednesday") << QDate(2026, 3, 4) << QDate(2026, 3, 5);
        QTest::newRow("Thursday") << QDate(2026, 3, 5) << QDate(2026, 3, 6);
        QTest::newRow("Friday") << QDate(2026, 3, 6) << QDate(2026, 3, 9);
        QTest::newRow("Saturday") << QDate(2026, 3, 7) << QDate(2026, 3, 9);
        QTest::newRow("Sunday") << QDate(2026, 3, 8) << QDate(2026, 3, 9);
        // The weekend here spans the change of year: 2027-12-31 is a Friday, so the result is
        // Monday 2028-01-03.
        QTest::newRow("Friday at year end") << QDate(2027, 12, 31) << QDate(2028, 1, 3);
    }
    void nextWorkingDaySkipsWeekends()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, next);
        QCOMPARE(nextWorkingDay(day), next);
    }

    void requestIdIsARandomVersion4Uuid()
    {
        // Lower case, no braces, version digit 4 and a variant digit of 8, 9, a or b; an id with
        // braces around it would fail.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = partnerRequestId();
            QVERIFY2(uuid.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        // The set drops duplicates, so a single repeated id would leave fewer than 200 entries.
        QCOMPARE(seen.size(), 200);
        // Two forms have two keys; one form keeps its key.
        QVERIFY(initialRequestForm(QDate(2026, 3, 4), {}).requestKey != initialRequestForm(QDate(2026, 3, 4), {}).requestKey);
    }

    void requestRowIsReadIntoTheForm()
    {
        // Mixes usable, blank, malformed and absent values: Nome_Destino is not in the row at all
        // and must read as empty text rather than fail.
        const Row row{{"Pedido", "88"},
                      {"Pais_Origem", "PT"},         {"Estado_Origem", "11"},  {"Origem_Codigo", "1106"},
                      {"Nome_Origem", "Ana"},        {"Telefone_Origem", "210"}, {"Morada_Origem", "Rua A"},
                      {"Pais_Destino", " "},         {"Tipo_Carga_Codigo", "PAL"}, {"Quantidade", "3"},
                      {"Quantidade_Fretes", ""},     {"Valor_Proposto", "9.5"}, {"Observacoes", "n"},
                      {"Data_Origem", "2026-04-02T00:00:00"}, {"Data_Destino", "not a date"},
                      {"Motivo_Rejeicao", "M"}};
        const RequestFormState s = initialRequestForm(QDate(2026, 3, 6), row);
        QCOMPARE(s.requestNumber, std::optional<QString>("88"));
        QCOMPARE(s.origin.country, std::optional<QString>("PT"));
        QCOMPARE(s.origin.city, std::optional<QString>("1106"));
        QCOMPARE(s.origin.address, QStringLiteral("Rua A"));
        QVERIFY(!s.destination.country); // blank counts as none
        QCOMPARE(s.destination.name, QString());
        QCOMPARE(s.cargoType, std::optional<QString>("PAL"));
        // A blank Quantidade_Fretes falls back to the starting count of one.
        QCOMPARE(s.freights, QStringLiteral("1"));
        QCOMPARE(s.offer, QStringLiteral("9.5"));
        // The time part of the stored text is dropped; only the date is kept.
        QCOMPARE(s.loadingDate, QDate(2026, 4, 2));
        QCOMPARE(s.deliveryDate, QDate(2026, 3, 9)); // unusable: the default (Friday -> Monday)
        QCOMPARE(s.rejectionReason, QStringLiteral("M"));
        QCOMPARE(s.rejectionNote, QString());
    }

    void saveFieldsInTheirOrder()
    {
        RequestFormState s = validForm();
        s.notes = "  a < b & c ]]>\n ";
        const Params draft = requestSaveFields(s, false);
        // The comparison covers order as well as names, so adding or moving a parameter means
        // updating this list. Pedido is absent because the form has no request number yet.
        QCOMPARE(draft.keys(),
                 QStringList({"Pedido_Id", "Tipo_Carga", "Quantidade", "Quantidade_Fretes", "Preco", "Data_Origem",
                              "Data_Destino", "Guia_Transporte", "Observacoes", "Marcar", "Pais_Origem",
                              "Estado_Origem", "Origem", "Nome_Origem", "Telefone_Origem", "Morada_Origem",
                              "Pais_Destino", "Estado_Destino", "Destino", "Nome_Destino", "Telefone_Destino",
                              "Morada_Destino"}));
        QCOMPARE(draft.value("Pedido_Id"), s.requestKey);
        QCOMPARE(draft.value("Quantidade"), QStringLiteral("12.5"));
        QCOMPARE(draft.value("Preco"), QStringLiteral("850"));
        QCOMPARE(draft.value("Data_Origem"), QStringLiteral("2026-03-05"));
        // Only the outer white space goes, including the line break; markup characters are passed
        // on unescaped at this stage.
        QCOMPARE(draft.value("Observacoes"), QStringLiteral("a < b & c ]]>"));
        QCOMPARE(draft.value("Marcar"), QStringLiteral("0"));
        QCOMPARE(draft.value("Nome_Origem"), QStringLiteral("Ana"));
        QCOMPARE(draft.value("Morada_Destino"), QStringLiteral("Calle B"));
        QCOMPARE(draft.value("Origem"), QStringLiteral("1106"));

        s.requestNumber = "88";
        const Params sent = requestSaveFields(s, true);
        // With a request number set, Pedido goes in second place, raising the 22 parameters to 23.
        QCOMPARE(sent.keys().mid(0, 3), QStringList({"Pedido_Id", "Pedido", "Tipo_Carga"}));
        QCOMPARE(sent.value("Pedido"), QStringLiteral("88"));
        QCOMPARE(sent.value("Marcar"), QStringLiteral("1"));
        QCOMPARE(sent.size(), 23);
    }

    void validation_data()
    {
        // Each row carries a function that spoils one part of a valid form, so the expected error
        // can be traced to that change alone.
        QTest::addColumn<std::function<void(RequestFormState&)>>("change");
        QTest::addColumn<QString>("field"); // FormField as int text, or "" for none
        QTest::addColumn<QString>("text");
        using S = RequestFormState&;
        const QString choose = "Selecionar", positive = "Indique um valor superior a zero.";
        // Storing the enum as text lets one string column also hold "" for rows that expect no
        // error.
        auto f = [](FormField x) { return QString::number(int(x)); };
        QTest::newRow("valid") << std::function<void(S)>([](S) {}) << QString() << QString();
        QTest::newRow("quantity 1,5") << std::function<void(S)>([](S s) { s.quantity = "1,5"; }) << QString() << QString();
        QTest::newRow("quantity 0") << std::function<void(S)>([](S s) { s.quantity = "0"; }) << f(FormField::Quantity) << positive;
        QTest::newRow("quantity -2") << std::function<void(S)>([](S s) { s.quantity = "-2"; }) << f(FormField::Quantity) << positive;
        QTest::newRow("quantity letters") << std::function<void(S)>([](S s) { s.quantity = "abc"; }) << f(FormField::Quantity) << positive;
        // Qt's number parsing reads "inf" as infinity, which is greater than zero, so a plain sign
        // check would let it through.
        QTest::newRow("quantity inf") << std::function<void(S)>([](S s) { s.quantity = "inf"; }) << f(FormField::Quantity) << positive;
        // Blank text counts as missing and gets the choose message, not the one for a bad number.
        QTest::newRow("quantity empty") << std::function<void(S)>([](S s) { s.quantity = "  "; }) << f(FormField::Quantity) << choose;
        QTest::newRow("offer 0,0") << std::function<void(S)>([](S s) { s.offer = "0,0"; }) << f(FormField::Offer) << positive;
        QTest::newRow("freights empty") << std::function<void(S)>([](S s) { s.freights = ""; }) << f(FormField::Freights) << "Indique um número inteiro.";
        QTest::newRow("freights 0") << std::function<void(S)>([](S s) { s.freights = "0"; }) << f(FormField::Freights) << positive;
        QTest::newRow("freights 150") << std::function<void(S)>([](S s) { s.freights = "150"; }) << f(FormField::Freights) << QString::fromUtf8("Número de fretes: 1–99");
        // The upper limit is inclusive: 99 passes, while 150 above gets the range message.
        QTest::newRow("freights 99") << std::function<void(S)>([](S s) { s.freights = "99"; }) << QString() << QString();
        QTest::newRow("empty name") << std::function<void(S)>([](S s) { s.destination.name = " "; }) << f(FormField::DestinationName) << choose;
        QTest::newRow("empty phone") << std::function<void(S)>([](S s) { s.origin.phone = ""; }) << f(FormField::OriginPhone) << choose;
        // A code that is filled in still fails when the list of cities, here just 1106, does not
        // contain it.
        QTest::newRow("city not among options") << std::function<void(S)>([](S s) { s.origin.city = "9999"; }) << f(FormField::OriginCity) << choose;
        QTest::newRow("no cargo") << std::function<void(S)>([](S s) { s.cargoType.reset(); }) << f(FormField::CargoType) << choose;
        QTest::newRow("empty address and guide pass") << std::function<void(S)>([](S s) { s.origin.address = ""; s.guide = ""; }) << QString() << QString();
    }
    void validation()
    {
        QFETCH(std::function<void(RequestFormState&)>, change);
        QFETCH(QString, field);
        QFETCH(QString, text);
        // A fresh form for every row keeps one row's change out of the next.
        RequestFormState s = validForm();
        change(s);
        const auto errors = validateRequestForm(s, "PT");
        if (field.isEmpty()) {
            QVERIFY2(errors.isEmpty(), qPrintable(QStringList(errors.values()).join('|')));
            return;
        }
        // Exactly one error is allowed, so a change that also upset another field would fail here.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.value(FormField(field.toInt())), text);
    }

    void emptyFormFailsEveryRequiredField()
    {
        const auto errors = validateRequestForm(initialRequestForm(QDate(2026, 3, 4), {}), "GB");
        QCOMPARE(errors.size(), 13); // all but the number of freights, which starts at 1
        QVERIFY(!errors.contains(FormField::Freights));
        // The second argument picks the language: "GB" gives "Select" where "PT" gives
        // "Selecionar".
        QCOMPARE(errors.value(FormField::OriginCountry), QStringLiteral("Select"));
    }

    void freightCountFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Empty text has to be accepted so that the field can be cleared while typing; validation
        // reports it later.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("one digit") << "7" << true;
        QTest::newRow("two digits") << "42" << true;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("letter") << "4a" << false;
        QTest::newRow("sign") << "-1" << false;
        QTest::newRow("space") << " 4" << false;
        // This character is a digit to Unicode, so a check such as QChar::isDigit would accept it;
        // the filter must take ASCII digits only.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("٤") << false;
    }
    void freightCountFilter()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(FreightCount::inputFormatter(text), accepted);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(RequestFormTest)
#include "tst_request_form.moc"
