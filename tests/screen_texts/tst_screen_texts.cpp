/*
 * Checks the translated screen texts in two ways: by walking the tables directly, and by building
 * the text classes from a language code and comparing what they return. The table walks take one
 * column for each language and one row for each text, and they catch copied columns, empty
 * captions and translations that lost a line. The lookup tests mostly run from rows, where the
 * function ending in _data supplies the input for the one of the same name. A code that isn't
 * known is expected to read as Portuguese, and US reads as English only where the class folds it
 * or has an entry for it. The tests share no state and can run in any order.
 */
#include "finance/finance_texts.h"
#include "help/help_texts.h"
#include "partner/partner_dashboard_texts.h"
#include "partner/role_texts.h"
#include "profile/entity_profile_texts.h"

#include <QSet>
#include <QtTest>

// The screen text tables: the lookup rules of each class (which
// classes read US as GB and BR as PT), and the finance captions built from small tables.
class ScreenTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Every language holds a distinct translation: a column copied from another language
    // shows up as a column identical to it.
    void columnsAreDistinctTranslations()
    {
        // The checks are made inside a lambda, so a failing QVERIFY2 returns from the lambda
        // alone. The test is marked as failed, and the remaining tables are still examined.
        auto check = [](const auto& table, const char* name) {
            QSet<QString> seen;
            for (std::size_t col = 0; col < texts::languageCount; ++col) {
                QStringList column;
                for (std::size_t row = 0; row < table.rows; ++row)
                    column << QString::fromUtf8(table.columns[col][row]);
                // The separator keeps cell borders visible, so that "ab" and "c" do not join to
                // the same text as "a" and "bc". Only whole columns are compared; two languages
                // may share single captions.
                const QString joined = column.join(QChar(0x1f));
                QVERIFY2(!seen.contains(joined), qPrintable(QStringLiteral("%1: column %2 repeats another")
                                                                .arg(QLatin1String(name),
                                                                     QLatin1String(texts::tableKeys[col]))));
                seen.insert(joined);
            }
        };
        // The second argument only names the table in the failure message, next to the key of the
        // repeated column.
        check(PartnerDashboardTexts::table(), "PartnerDashboardTexts");
        check(FinanceTexts::table(), "FinanceTexts");
        check(EntityProfileTexts::table(), "EntityProfileTexts");
        check(HelpTexts::steps(), "HelpTexts steps");
    }

    void smallFinanceTablesCoverTheirCodes()
    {
        // The codes of the interface languages come from the same list that names the table
        // columns, so a language added there is at once required in the small finance tables too.
        const QStringList interface = [] {
            QStringList out;
            for (const char* key : texts::tableKeys)
                out << QLatin1String(key);
            return out;
        }();
        // BR and US are no columns of the large tables, but three of the four small tables must
        // have entries for them.
        const QStringList withVariants = interface + QStringList{QStringLiteral("BR"), QStringLiteral("US")};

        auto codesOf = [](const auto& table) {
            QStringList out;
            for (const auto& e : table)
                out << QLatin1String(e.code);
            return out;
        };
        // Takes both lists by value because it sorts them. Duplicates count: a code entered twice
        // makes the lists differ in length, so this also proves that each code appears once.
        auto sameSet = [](QStringList a, QStringList b) {
            a.sort();
            b.sort();
            return a == b;
        };
        QVERIFY(sameSet(codesOf(FinanceTexts::balanceTable()), withVariants));
        QVERIFY(sameSet(codesOf(FinanceTexts::pluralTable()), withVariants));
        QVERIFY(sameSet(codesOf(FinanceTexts::runningBalanceTable()), withVariants));
        // The singular table has no BR or US entry, unlike the plural one. Its lookup therefore
        // has to fall back to PT and GB, which the singular rows of recordCount_data confirm.
        QVERIFY(sameSet(codesOf(FinanceTexts::singularTable()), interface));
        // Reads the first character of each text, so an empty string fails the check. The pointers
        // themselves must not be null.
        for (const auto& e : FinanceTexts::balanceTable())
            QVERIFY(*e.first && *e.second);
        for (const auto& e : FinanceTexts::singularTable())
            QVERIFY(*e.first && *e.second);
        for (const auto& e : FinanceTexts::pluralTable())
            QVERIFY(*e.first && *e.second);
        for (const auto& e : FinanceTexts::runningBalanceTable())
            QVERIFY(*e.text);
    }

    // Folding classes read US as GB; the others read US as an unknown code (PT). BR and
    // unknown or empty language texts read PT everywhere.
    void lookupFollowsFolding_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dashboard"); // title, no folding
        QTest::addColumn<QString>("role");      // row 0, no folding
        QTest::addColumn<QString>("profile");   // "title", no folding
        QTest::addColumn<QString>("finance");   // "statement", folding
        QTest::addColumn<QString>("help");      // title, folding

        // The Portuguese texts are named because they return as the fallback: in full for BR,
        // unknown and empty codes, and in the first three columns for US.
        const QString ptDash = QStringLiteral("Resumo de atividade");
        const QString ptRole = QStringLiteral("Perspetiva");
        const QString ptProfile = QStringLiteral("Pedir alteração dos meus dados");
        const QString ptFinance = QStringLiteral("Conta corrente");
        const QString ptHelp = QStringLiteral("Como utilizar");

        QTest::newRow("PT") << "PT" << ptDash << ptRole << ptProfile << ptFinance << ptHelp;
        // A tag with a region is reduced to its language: "en-GB" finds GB. The last row shows
        // that an underscore separates as well as a hyphen, since "de_DE" finds DE.
        QTest::newRow("GB tag") << "en-GB" << "Activity overview" << "Role" << "Request changes to my details"
                                << "Current account" << "How to use";
        QTest::newRow("US") << "en-US" << ptDash << ptRole << ptProfile << "Current account" << "How to use";
        QTest::newRow("BR") << "BR" << ptDash << ptRole << ptProfile << ptFinance << ptHelp;
        QTest::newRow("unknown") << "XX" << ptDash << ptRole << ptProfile << ptFinance << ptHelp;
        QTest::newRow("empty") << "" << ptDash << ptRole << ptProfile << ptFinance << ptHelp;
        QTest::newRow("DE underscore") << "de_DE" << "Aktivitätsübersicht" << "Rolle"
                                       << "Änderung meiner Daten anfordern" << "Kontokorrent" << "Anleitung";
    }
    // One language code is given to five classes, each with its own rule for US, so a change to
    // the folding of one class shows up in its own comparison.
    void lookupFollowsFolding()
    {
        QFETCH(QString, language);
        QFETCH(QString, dashboard);
        QFETCH(QString, role);
        QFETCH(QString, profile);
        QFETCH(QString, finance);
        QFETCH(QString, help);
        QCOMPARE(PartnerDashboardTexts(language)[PartnerDashboardText::title], dashboard);
        QCOMPARE(ConfirmedHistoryRoleTexts(language)[ConfirmedHistoryRoleText::label], role);
        QCOMPARE(EntityProfileTexts(language)[EntityProfileText::title], profile);
        QCOMPARE(FinanceTexts(language)[FinanceText::statement], finance);
        QCOMPARE(HelpTexts(language).title(), help);
    }

    void keysAndRowsPickTheirOwnRow()
    {
        // Same PT text in two rows of two classes, different GB texts.
        QCOMPARE(FinanceTexts(QStringLiteral("GB"))[FinanceText::start], QStringLiteral("Start"));
        // start and back are looked up by enum value. A lookup by the Portuguese text would find
        // the same row for both, so the two different English texts show that the rows stay apart.
        QCOMPARE(FinanceTexts(QStringLiteral("GB"))[FinanceText::back], QStringLiteral("Back"));
        QCOMPARE(PartnerDashboardTexts(QStringLiteral("GB"))[PartnerDashboardText::viewCustomer],
                 QStringLiteral("View freight as customer"));
        QCOMPARE(EntityProfileTexts(QStringLiteral("GB"))[EntityProfileText::noChanges], QStringLiteral("There are no changes to send."));
        QCOMPARE(EntityProfileTexts(QStringLiteral("PT"))[EntityProfileText::Descricao_Postal], QStringLiteral("Localidade postal"));
        QCOMPARE(ConfirmedHistoryRoleTexts(QStringLiteral("GB"))[ConfirmedHistoryRoleText::customer], QStringLiteral("As customer"));
        QCOMPARE(ConfirmedHistoryRoleTexts(QStringLiteral("GB"))[ConfirmedHistoryRoleText::supplier], QStringLiteral("As supplier"));
        const HelpTexts pt(QStringLiteral("PT"));
        QCOMPARE(QStringList({pt.title(), pt.next(), pt.previous(), pt.finish()}),
                 QStringList({"Como utilizar", "Seguinte", "Anterior", "Concluir"}));
        QCOMPARE(HelpTexts(QStringLiteral("GB")).finish(), QStringLiteral("Finish"));
        // Steps run from 0 to stepCount - 1. An index on either side of that range gives an empty
        // text and must not read outside the table.
        QVERIFY(pt.body(-1).isEmpty());
        QVERIFY(pt.body(HelpTexts::stepCount).isEmpty());
    }

    // debt chooses between documents and movements, and a count of exactly 1 chooses the singular.
    // Zero takes the plural, as in "0 movimentos".
    void recordCount_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");

        QTest::newRow("PT 12 documents") << "PT" << true << 12 << "12 documentos";
        QTest::newRow("PT 1 movement") << "PT" << false << 1 << "1 movimento";
        QTest::newRow("PT 0 movements") << "PT" << false << 0 << "0 movimentos";
        QTest::newRow("GB 1 movement") << "GB" << false << 1 << "1 movement";
        QTest::newRow("GB 3 documents") << "en-GB" << true << 3 << "3 documents";
        // Finnish puts the noun after a number in a form of its own, so the text is "5
        // tapahtumaa", and 0 takes that same form.
        QTest::newRow("FI 5 movements") << "FI" << false << 5 << "5 tapahtumaa";
        QTest::newRow("FI 5 documents") << "fi-FI" << true << 5 << "5 asiakirjaa";
        QTest::newRow("FI 0 documents") << "FI" << true << 0 << "0 asiakirjaa";
        QTest::newRow("FI 1 document") << "FI" << true << 1 << "1 asiakirja";
        // The Irish plural puts the label first, "Doiciméid: 5", while the singular keeps the
        // number first, "1 doiciméad". The place of the number thus belongs to the caption, and
        // code can't simply put the count in front.
        QTest::newRow("GA 5 documents") << "GA" << true << 5 << "Doiciméid: 5";
        QTest::newRow("GA 5 movements") << "ga-IE" << false << 5 << "Idirbhearta: 5";
        QTest::newRow("GA 1 document") << "GA" << true << 1 << "1 doiciméad";
        QTest::newRow("BR plural") << "BR" << true << 7 << "7 documentos";
        QTest::newRow("BR singular") << "BR" << false << 1 << "1 movimento";
        // The singular table has no US entry, so this row passes only if US is folded to GB. The
        // plural in the next row has an entry for US.
        QTest::newRow("US singular folds to GB") << "en-US" << true << 1 << "1 document";
        QTest::newRow("US plural") << "en-US" << false << 2 << "2 movements";
        // An unknown code has to fall back to PT in both tables, which is why it appears once with
        // a plural and once with a singular.
        QTest::newRow("unknown plural") << "XX" << true << 4 << "4 documentos";
        QTest::newRow("unknown singular") << "XX" << true << 1 << "1 documento";
        QTest::newRow("DE plural") << "DE" << true << 2 << "2 Belege";
    }
    void recordCount()
    {
        QFETCH(QString, language);
        QFETCH(bool, debt);
        QFETCH(int, count);
        QFETCH(QString, caption);
        QCOMPARE(FinanceTexts(language).recordCount(debt, count), caption);
    }

    // BR and US have entries of their own in these tables, yet the expected labels equal those of
    // PT and GB. An edit to one entry of such a pair has to be made to both.
    void balanceAndRunningLabels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("running");

        QTest::newRow("PT") << "PT" << "Saldo anterior" << "Saldo posterior" << "Saldo acumulado";
        QTest::newRow("BR") << "BR" << "Saldo anterior" << "Saldo posterior" << "Saldo acumulado";
        QTest::newRow("GB") << "en-GB" << "Previous balance" << "Closing balance" << "Running balance";
        QTest::newRow("US") << "en-US" << "Previous balance" << "Closing balance" << "Running balance";
        QTest::newRow("unknown") << "XX" << "Saldo anterior" << "Saldo posterior" << "Saldo acumulado";
        QTest::newRow("SV") << "sv-SE" << "Ingående saldo" << "Utgående saldo" << "Löpande saldo";
    }
    void balanceAndRunningLabels()
    {
        QFETCH(QString, language);
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        QFETCH(QString, running);
        const FinanceTexts t(language);
        // The flag means opening: true gives the balance before the period and false the one after
        // it.
        QCOMPARE(t.balance(true), opening);
        QCOMPARE(t.balance(false), closing);
        QCOMPARE(t.runningBalance(), running);
    }

    // The locale keeps variants apart that the captions merge. BR gives pt-BR and US gives en-US,
    // although their captions are Portuguese and English like those of PT and GB. Codes that are
    // unknown or empty give pt-PT.
    void financeLocale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tag");

        QTest::newRow("PT") << "PT" << "pt-PT";
        QTest::newRow("BR") << "BR" << "pt-BR";
        QTest::newRow("US") << "en-US" << "en-US";
        QTest::newRow("GB") << "GB" << "en-GB";
        QTest::newRow("GA") << "GA" << "ga-IE";
        QTest::newRow("NB") << "NB" << "nb-NO";
        QTest::newRow("EU") << "EU" << "eu-ES";
        QTest::newRow("unknown") << "XX" << "pt-PT";
        QTest::newRow("empty") << "" << "pt-PT";
    }
    void financeLocale()
    {
        QFETCH(QString, language);
        QFETCH(QString, tag);
        const FinanceTexts t(language);
        QCOMPARE(t.localeInfo().tag(), tag);
        // Both sides pass through QLocale, which may resolve a name to another one if its data
        // lacks the locale. Comparing the resolved names keeps the test independent of the locale
        // data in the Qt in use.
        QCOMPARE(t.locale().name(), QLocale(t.localeInfo().name()).name());
    }

    // Each step opens with its heading line and keeps the paragraph layout of the PT text.
    void helpStepsKeepTheirLineStructure()
    {
        const auto& steps = HelpTexts::steps();
        for (int step = 0; step < HelpTexts::stepCount; ++step) {
            // Column 0 is Portuguese and serves as the model for the others. It is also compared
            // with itself in the loop below, so the heading and line rules apply to it too.
            const QString pt = steps.at(0, static_cast<std::size_t>(step));
            // A blank line is two breaks in a row, and those are counted again among the single
            // breaks. "A\nB\n\nC" has one paragraph gap and three breaks.
            const qsizetype paragraphs = pt.count(QStringLiteral("\n\n"));
            const qsizetype breaks = pt.count(QLatin1Char('\n'));
            // Without a gap in the model, a translation run together into one block could pass the
            // comparison, so each step needs at least one.
            QVERIFY(paragraphs > 0);
            for (std::size_t col = 0; col < texts::languageCount; ++col) {
                const QString text = steps.at(static_cast<int>(col), static_cast<std::size_t>(step));
                const QString where = QStringLiteral("step %1 %2").arg(step).arg(QLatin1String(texts::tableKeys[col]));
                QVERIFY2(text.count(QStringLiteral("\n\n")) == paragraphs, qPrintable(where));
                QVERIFY2(text.count(QLatin1Char('\n')) == breaks, qPrintable(where));
                const QString heading = text.section(QLatin1Char('\n'), 0, 0);
                // If the break after the heading was lost, the first paragraph would stand in its
                // place. The length limit and the ban on a closing full stop catch that even where
                // the number of breaks still happens to match.
                QVERIFY2(!heading.isEmpty() && heading.size() < 60 && !heading.endsWith(QLatin1Char('.')),
                         qPrintable(where + QStringLiteral(": heading")));
                // The counts only compare with the Portuguese text. This line also rules out a
                // double gap or a trailing break that the model and its translations might have in
                // common.
                QVERIFY2(!text.contains(QStringLiteral("\n\n\n")) && !text.endsWith(QLatin1Char('\n')),
                         qPrintable(where));
                // The names of the firm and of the test mode are never translated.
                const bool namesNorvela = pt.contains(QStringLiteral("Norvela"));
                // Written as an implication: a step whose model does not mention the name passes
                // without a look at the translation.
                QVERIFY2(!namesNorvela || text.contains(QStringLiteral("Norvela")), qPrintable(where));
                // The search in the model includes the space, so a longer word that begins with
                // Test does not count as the name. The translation may follow it with punctuation,
                // so there the space is not required.
                const bool namesTest = pt.contains(QStringLiteral("Test "));
                QVERIFY2(!namesTest || text.contains(QStringLiteral("Test")), qPrintable(where));
            }
        }
    }

    // Uses a different step for each language code, so an index that is off by one shows up along
    // with a wrong language. The first three checks look at the heading and the last at the
    // closing sentence, which would be missing if a body were cut short.
    void helpBodyFollowsFolding()
    {
        QVERIFY(HelpTexts(QStringLiteral("en-US")).body(0).startsWith(QStringLiteral("Access and tasks\nPartner access")));
        QVERIFY(HelpTexts(QStringLiteral("BR")).body(4).startsWith(QStringLiteral("Definições e apoio\n")));
        QVERIFY(HelpTexts(QStringLiteral("XX")).body(2).startsWith(QStringLiteral("Rascunhos, envio e histórico\n")));
        QVERIFY(HelpTexts(QStringLiteral("GB")).body(3).endsWith(QStringLiteral("A blank page does not prove there is no debt.")));
    }
};

QTEST_GUILESS_MAIN(ScreenTextsTest)
#include "tst_screen_texts.moc"
