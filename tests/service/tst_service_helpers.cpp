/*
 * Checks small conversion helpers: dates to text, text to flags, rows to a draft state, and
 * strings to attachment and print addresses. Apart from the date checks, a slot ending in _data
 * fills a table, and Qt Test then runs the slot of the same name once per row. The fixture is
 * rebuilt around every such run, while the table slots themselves run outside init and cleanup and
 * so cannot rely on it. Where a helper refuses its input by throwing FormatError, the test catches
 * it and checks that the row expected a refusal.
 */
#include "base/program_config.h"
#include "service/client_service.h"
#include "base/errors.h"
#include "service/finance_service.h"
#include "support/test_fixture.h"

#include <QtTest>

class TestServiceHelpers : public QObject {
    Q_OBJECT

    std::optional<TestFixture> fx;

private Q_SLOTS:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void isoDates()
    {
        QCOMPARE(isoDate(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        // Year 999 must be padded to four digits, so the text keeps its fixed width of ten
        // characters.
        QCOMPARE(isoDate(QDate(999, 12, 31)), QStringLiteral("0999-12-31"));
        QCOMPARE(isoDate(QDate(2024, 2, 29)), QStringLiteral("2024-02-29"));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        // Blanks around the word and its letter case do not matter, but "yes" and "2" below show
        // that neither other words nor other numbers count as true.
        QTest::newRow(" True ") << " True " << false << true;
        QTest::newRow("TRUE") << "TRUE" << false << true;
        QTest::newRow("yes") << "yes" << false << false;
        QTest::newRow("2") << "2" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("nothing") << "" << true << false;
    }
    void flags()
    {
        QFETCH(QString, text);
        QFETCH(bool, absent);
        QFETCH(bool, expected);
        // When absent is set, text is ignored and nullopt is passed, which keeps the "nothing" row
        // distinct from the "empty" one.
        QCOMPARE(flag(absent ? std::nullopt : std::optional<QString>(text)), expected);
    }

    void drafts_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("draft");
        const Row base{{"Marcado", "0"}, {"Validado", "0"}, {"Rejeitado", "0"}, {"Agenda", "0"}};
        QTest::newRow("all zero") << base << true;
        // A whole number other than zero in Agenda, even -3, means the row is no longer a draft.
        // Zero, a missing entry and text that is not a number leave it one.
        QTest::newRow("agenda 1534") << base.with("Agenda", "1534") << false;
        // remove() edits the row in place, so it needs a copy; with() can be called on the const
        // base because it leaves base unchanged.
        Row noAgenda = base;
        noAgenda.remove("Agenda");
        QTest::newRow("agenda missing") << noAgenda << true;
        QTest::newRow("agenda text") << base.with("Agenda", "abc") << true;
        QTest::newRow("agenda -3") << base.with("Agenda", "-3") << false;
        QTest::newRow("rejeitado true") << base.with("Rejeitado", "true") << false;
        QTest::newRow("marcado TRUE blank") << base.with("Marcado", "TRUE ") << false;
        QTest::newRow("validado 1") << base.with("Validado", "1") << false;
    }
    void drafts()
    {
        QFETCH(Row, row);
        QFETCH(bool, draft);
        QCOMPARE(isDraft(row), draft);
    }

    void attachments_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good") << "https://files.norvela.pt/File/9f1c-77AB_12.pdf" << true;
        QTest::newRow("http") << "http://files.norvela.pt/File/9f1c-77AB_12.pdf" << false;
        QTest::newRow("query") << "https://files.norvela.pt/File/9f1c-77AB_12.pdf?x=1" << false;
        QTest::newRow("fragment") << "https://files.norvela.pt/File/9f1c-77AB_12.pdf#p" << false;
        QTest::newRow("PDF caps") << "https://files.norvela.pt/File/9f1c-77AB_12.PDF" << false;
        QTest::newRow("other host") << "https://evil.example/File/9f1c-77AB_12.pdf" << false;
        QTest::newRow("not hex") << "https://files.norvela.pt/File/x_12.pdf" << false;
        QTest::newRow("user info") << "https://u:p@files.norvela.pt/File/ab_12.pdf" << false;
        QTest::newRow("dot segments") << "https://files.norvela.pt/File/../File/ab_12.pdf" << false;
        QTest::newRow("encoded slash") << "https://files.norvela.pt/File/ab%2F_12.pdf" << false;
        QTest::newRow("not a uri") << "::::" << false;
    }
    void attachments()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        try {
            QCOMPARE(attachmentUri(url), QUrl(url));
            // Reached when the helper returned normally, so a row that should have been refused
            // fails here instead of passing unnoticed.
            QVERIFY(accepted);
        } catch (const FormatError&) {
            QVERIFY(!accepted);
        }
    }

    void printAddress_data()
    {
        QTest::addColumn<OrderedMap>("values");
        QTest::addColumn<QString>("result"); // a URL, or the failure message
        // The server value carries outer blanks, no scheme and a trailing slash. The first row
        // expects the blanks and slash gone and https put in front.
        const OrderedMap good{{"Servidor", " print.norvela.pt:8443/rep "}, {"Relatorio", "R 1"}, {"Empresa", "NV"},
                              {"Documento", "12"},  {"Tipo_Documento", "FT"},  {"Pais", "PT"},
                              {"Sessao", "s+1"},    {"Codigo_Lingua", "pt-PT"}};
        // Values are form encoded: "s+1" becomes s%2B1 and "R 1" becomes R+1. The parameters have
        // a fixed order that differs from the order of the map.
        QTest::newRow("no scheme gets https") << good
            << "https://print.norvela.pt:8443/rep?s=s%2B1&e=NV&t=FT&d=12&p=PT&c=pt-PT&r=R+1";
        QTest::newRow("http refused") << good.with("Servidor", "http://print.norvela.pt") << "Invalid HTTPS print server";
        QTest::newRow("query refused") << good.with("Servidor", "https://print.norvela.pt/?a=1") << "Invalid HTTPS print server";
        QTest::newRow("user info refused") << good.with("Servidor", "https://a@print.norvela.pt") << "Invalid HTTPS print server";
        QTest::newRow("empty server") << good.with("Servidor", "") << "Invalid HTTPS print server";
        QTest::newRow("empty type") << good.with("Tipo_Documento", " ") << "Incomplete print response: Tipo_Documento";
        OrderedMap noReport = good;
        noReport.remove("Relatorio");
        // Relatorio is missing and Sessao is empty at once; the message must name Relatorio, so
        // the order in which the helper checks its fields matters.
        QTest::newRow("first missing wins") << noReport.with("Sessao", "") << "Incomplete print response: Relatorio";
        QTest::newRow("utf-8") << good.with("Empresa", "Ção & Cª") << "https://print.norvela.pt:8443/rep?s=s%2B1&e=%C3%87%C3%A3o+%26+C%C2%AA&t=FT&d=12&p=PT&c=pt-PT&r=R+1";
    }
    void printAddress()
    {
        QFETCH(OrderedMap, values);
        QFETCH(QString, result);
        try {
            // FullyEncoded keeps the percent escapes in the text; the default form would show the
            // accented letters decoded and the "utf-8" row would not match.
            QCOMPARE(documentPrintUri(values).toString(QUrl::FullyEncoded), result);
        } catch (const FormatError& e) {
            // No separate success column is needed: an address never equals a failure message, so
            // a wrong outcome fails the comparison on either path.
            QCOMPARE(e.message(), result);
        }
    }
};

QTEST_GUILESS_MAIN(TestServiceHelpers)
#include "tst_service_helpers.moc"
