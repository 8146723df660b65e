/*
 * Checks the text tables from two sides: lookups through the text classes, as a program would make
 * them, and walks over the raw tables for gaps and repeated keys. The lookup tests are
 * data-driven: each _data slot lists language codes with the expected texts, and the slot of the
 * same name runs once per row. Further tests follow a language code to its locale and the list of
 * language choices to the table columns. The text objects are built anew in each test, so the
 * tests do not depend on their order.
 */
#include "core/client_settings_texts.h"
#include "core/login_texts.h"
#include "texts/client_texts.h"
#include "texts/languages.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "texts_check.h"

#include <QSet>
#include <QTest>

class TextsTablesTest : public QObject {
    Q_OBJECT

private:
    // Turns the strings of a data row into a call on the right class, so that one test function
    // can cover six tables. Four of them are asked by key name, login and settings by row number.
    static QString lookup(const QString& table, const QString& language, const QString& key)
    {
        // For a key such as "title" toInt() gives 0 and sets isRow to false. Without the isRow
        // checks below, a mistyped key would quietly read row 0. "-1" and "11" do parse, so they
        // reach the class as row numbers and test its range check.
        bool isRow = false;
        const int row = key.toInt(&isRow);
        if (table == QLatin1String("request"))
            return RequestTexts(language)[key];
        if (table == QLatin1String("client"))
            return ClientTexts(language)[key];
        if (table == QLatin1String("partner"))
            return PartnerTexts(language)[key];
        if (table == QLatin1String("status"))
            return StatusTexts(language)[key];
        if (table == QLatin1String("login") && isRow)
            return LoginTexts(language)[row];
        if (table == QLatin1String("settings") && isRow)
            return ClientSettingsTexts(language)[row];
        // A wrong table name, or a key that is no number for login or settings, ends here. The
        // text is not empty, so it cannot be mistaken for the empty answer that the out-of-range
        // rows expect.
        return QStringLiteral("<no such table>");
    }

private slots:
    void lookupPicksColumn_data()
    {
        // The column names and types must match the QFETCH lines of lookupPicksColumn(), and the
        // values of a row follow the order of these calls.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // en-US: folding tables answer in English, the others in Portuguese.
        QTest::newRow("request en-US") << "request" << "en-US" << "title" << "New request";
        QTest::newRow("client en-US") << "client" << "en-US" << "home" << "Home";
        QTest::newRow("status en-US") << "status" << "en-US" << "pending" << "Pending";
        QTest::newRow("login en-US") << "login" << "en-US" << "6" << "Sign in";
        // Written with an underscore, unlike the rows above: both separators must lead to the same
        // column.
        QTest::newRow("settings en-US") << "settings" << "en_US" << "1" << "Language";
        QTest::newRow("partner en-US") << "partner" << "en-US" << "arrival" << "Data de descarga";
        // BR: PT everywhere.
        QTest::newRow("request BR") << "request" << "BR" << "title" << "Novo pedido";
        QTest::newRow("partner BR") << "partner" << "BR" << "country" << "País";
        QTest::newRow("status BR") << "status" << "BR" << "completed" << "Finalizado";
        QTest::newRow("login BR") << "login" << "BR" << "3" << "Senha";
        // Empty and unknown texts: PT.
        QTest::newRow("client empty") << "client" << "" << "logout" << "Sair";
        // Unknown input comes in two shapes, one built like a language tag and, in the next row, a
        // plain word. Both must end in the PT column.
        QTest::newRow("client unknown") << "client" << "xx-YY" << "logout" << "Sair";
        QTest::newRow("partner unknown") << "partner" << "klingon" << "notes" << "Observações";
        // Tags, locale names and service codes pick their column.
        QTest::newRow("request de-DE") << "request" << "de-DE" << "draft" << "Entwurf speichern";
        QTest::newRow("request GB") << "request" << "GB" << "agreedPrice" << "Agreed price";
        // The region decides here: es_GL gives the Galician text, not the Castilian one.
        QTest::newRow("client es_GL") << "client" << "es_GL" << "agenda" << "Axenda";
        // The expected word is Galician, although ga-IE has the code GA in locales_data(). The
        // column therefore cannot be chosen from the part after the hyphen alone.
        QTest::newRow("partner ES-GA") << "partner" << "ES-GA" << "address" << "Enderezo";
        // EK is not among the codes that locales_data() expects from code(), yet it must reach the
        // Basque text.
        QTest::newRow("status EK") << "status" << "EK" << "pending" << "Zain";
        // The opposite of es_GL: here the language part decides, and the region ES must not pull
        // the lookup to the Castilian column.
        QTest::newRow("status ca-ES") << "status" << "ca-ES" << "cancelled" << "Anul·lat";
        QTest::newRow("partner nb-NO") << "partner" << "nb-NO" << "country" << "Land";
        QTest::newRow("settings fi-FI") << "settings" << "fi-FI" << "0" << "Tallenna";
        // Rows with the same PT text stay separate rows.
        QTest::newRow("home PT") << "client" << "PT" << "home" << "Início";
        QTest::newRow("start PT") << "client" << "PT" << "start" << "Início";
        // PT cannot tell the two keys apart, since both give the same word. The GB texts differ,
        // so they show whether each key still reaches its own row.
        QTest::newRow("home GB") << "client" << "GB" << "home" << "Home";
        QTest::newRow("start GB") << "client" << "GB" << "start" << "Start";
        QTest::newRow("login row 10 GB") << "login" << "en-GB" << "10" << "Enter your user name and password.";
        // Row 10 is read in the row above, so 11 is the first number past the end. It must give an
        // empty text.
        QTest::newRow("login out of range") << "login" << "PT" << "11" << "";
        // A negative row has to be refused before it is used as an index.
        QTest::newRow("settings negative") << "settings" << "PT" << "-1" << "";
    }
    void lookupPicksColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(lookup(table, language, key), expected);
    }

    // failed() and test() treat languages unlike the rows of the login table. There en-US is
    // answered from the English column and BR from the PT one; here a code without an entry of its
    // own takes a fixed English fallback, even for an unknown language.
    void loginSingleTextsDoNotFold_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<QString>("test");
        QTest::newRow("pt-PT") << "pt-PT" << "Não foi possível entrar. Verifique os dados de acesso e a API." << "Teste";
        // The GB text is longer than the fallback "Unable to sign in.", so the failed column shows
        // which of the two was used. The test column cannot, because both are "Test".
        QTest::newRow("en-GB") << "en-GB" << "Unable to sign in. Check your credentials and API address." << "Test";
        QTest::newRow("de-DE") << "de-DE" << "Anmeldung nicht möglich. Prüfen Sie Ihre Zugangsdaten und die API-Adresse." << "Test";
        QTest::newRow("es-ES") << "es-ES" << "No se ha podido iniciar sesión. Compruebe los datos de acceso y la API." << "Prueba";
        // pt-BR normalises to PT; US and BR have no entry and take the English fallbacks.
        QTest::newRow("pt-BR") << "pt-BR" << "Não foi possível entrar. Verifique os dados de acesso e a API." << "Teste";
        QTest::newRow("en-US") << "en-US" << "Unable to sign in." << "Test";
        QTest::newRow("BR") << "BR" << "Unable to sign in." << "Test";
        QTest::newRow("unknown") << "zz" << "Unable to sign in." << "Test";
    }
    void loginSingleTextsDoNotFold()
    {
        QFETCH(QString, language);
        QFETCH(QString, failed);
        QFETCH(QString, test);
        const LoginTexts t(language);
        QCOMPARE(t.failed(), failed);
        QCOMPARE(t.test(), test);
    }

    // withId() looks up the text of a key and puts the given id in place of {id}: "saved" with 17
    // gives "Draft #17 saved." in English.
    void withIdReplacesPlaceholder()
    {
        QCOMPARE(RequestTexts(QStringLiteral("PT")).withId(u"saved", QStringLiteral("17")),
                 QStringLiteral("Rascunho #17 guardado."));
        QCOMPARE(RequestTexts(QStringLiteral("en-GB")).withId(u"saved", QStringLiteral("17")),
                 QStringLiteral("Draft #17 saved."));
        QCOMPARE(RequestTexts(QStringLiteral("en-GB")).withId(u"required", QStringLiteral("9")),
                 QStringLiteral("Request #9 submitted. Awaiting registration by the carrier."));
        // A text without the placeholder comes back unchanged.
        QCOMPARE(RequestTexts(QStringLiteral("PT")).withId(u"title", QStringLiteral("17")),
                 QStringLiteral("Novo pedido"));
        // Every language keeps the placeholder in the texts that use it.
        for (const auto& key : {u"saved", u"required"}) {
            for (const char* code : texts::tableKeys) {
                const QString text = RequestTexts(QLatin1String(code)).withId(key, QStringLiteral("4711"));
                // Both halves are needed. A translation that lost or misspelt the placeholder
                // never shows 4711, and one that has it twice with just one replaced would still
                // contain {id}.
                QVERIFY2(text.contains(QLatin1String("4711")) && !text.contains(QLatin1String("{id}")),
                         qPrintable(QLatin1String(code) + QLatin1String(": ") + text));
            }
        }
    }

    // Gathers the problems of all the tables before it fails, so that one run lists every gap
    // instead of stopping at the first.
    void tablesAreComplete()
    {
        QStringList problems;
        problems << texts_check::problems(RequestTexts::table(), QStringLiteral("RequestTexts"));
        problems << texts_check::problems(ClientTexts::table(), QStringLiteral("ClientTexts"));
        problems << texts_check::problems(PartnerTexts::table(), QStringLiteral("PartnerTexts"));
        problems << texts_check::problems(StatusTexts::table(), QStringLiteral("StatusTexts"));
        problems << texts_check::problems(LoginTexts::table(), QStringLiteral("LoginTexts"));
        problems << texts_check::problems(ClientSettingsTexts::table(), QStringLiteral("ClientSettingsTexts"));
        // The single texts are not rows of LoginTexts::table(), so the checks above do not reach
        // them. A null pointer and an empty string both count as missing; the null test must come
        // first, as the second test reads through the pointer.
        for (const texts::Single* single : {&LoginTexts::failedTable(), &LoginTexts::testTable()})
            for (std::size_t col = 0; col < texts::languageCount; ++col)
                if (!single->texts[col] || !*single->texts[col])
                    problems << QStringLiteral("LoginTexts single text %1 empty").arg(QLatin1String(texts::tableKeys[col]));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Covers the tables that are asked by key name. With a repeated key, one of its two rows could
    // not be reached by name.
    void keysAreDistinct()
    {
        // Returns the keys seen before and the null ones, so an empty list means that all are
        // present and distinct: a, b, a gives a list with a single "a". The parameter is auto
        // because the key type and the number of rows are template parameters of a table.
        auto duplicates = [](const auto& keys) {
            QSet<QString> seen;
            QStringList out;
            for (const char* k : keys)
                if (!k || seen.contains(QLatin1String(k)))
                    out << QString::fromLatin1(k ? k : "(null)");
                else
                    seen.insert(QLatin1String(k));
            return out;
        };
        QCOMPARE(duplicates(RequestTexts::table().keys), QStringList());
        QCOMPARE(duplicates(ClientTexts::table().keys), QStringList());
        QCOMPARE(duplicates(PartnerTexts::table().keys), QStringList());
        QCOMPARE(duplicates(StatusTexts::table().keys), QStringList());
    }

    // Each row follows one language through code(), localeInfo() and locale(). The separators and
    // minus signs are compared with what QLocale reports, so they depend on the locale data of the
    // Qt in use and may need a change when that data does.
    void locales_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("minus");
        // Built from their code points because in the source they look like an ordinary space or
        // hyphen, and a mix-up would be hard to see.
        const QString nbsp(QChar(0x00A0));
        const QString narrowNbsp(QChar(0x202F));
        const QString minusSign(QChar(0x2212));
        QTest::newRow("PT") << "PT" << "PT" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
        QTest::newRow("GB") << "en-GB" << "GB" << "en_GB" << "en-GB" << "." << "," << "-";
        QTest::newRow("ES") << "es-ES" << "ES" << "es_ES" << "es-ES" << "," << "." << "-";
        QTest::newRow("GL") << "gl-ES" << "GL" << "gl_ES" << "gl-ES" << "," << "." << "-";
        QTest::newRow("CA") << "ca-ES" << "CA" << "ca_ES" << "ca-ES" << "," << "." << "-";
        // Groups with a point like Spanish but has the true minus sign, so the signs cannot be
        // derived from the separators.
        QTest::newRow("EU") << "eu-ES" << "EU" << "eu_ES" << "eu-ES" << "," << "." << minusSign;
        QTest::newRow("FR") << "fr-FR" << "FR" << "fr_FR" << "fr-FR" << "," << narrowNbsp << "-";
        QTest::newRow("DE") << "de-DE" << "DE" << "de_DE" << "de-DE" << "," << "." << "-";
        QTest::newRow("IT") << "it-IT" << "IT" << "it_IT" << "it-IT" << "," << "." << "-";
        QTest::newRow("NL") << "nl-NL" << "NL" << "nl_NL" << "nl-NL" << "," << "." << "-";
        // Irish writes numbers as English does, with a decimal point and grouping commas.
        QTest::newRow("GA") << "ga-IE" << "GA" << "ga_IE" << "ga-IE" << "." << "," << "-";
        QTest::newRow("SV") << "sv-SE" << "SV" << "sv_SE" << "sv-SE" << "," << nbsp << minusSign;
        QTest::newRow("DA") << "da-DK" << "DA" << "da_DK" << "da-DK" << "," << "." << "-";
        QTest::newRow("FI") << "fi-FI" << "FI" << "fi_FI" << "fi-FI" << "," << nbsp << minusSign;
        QTest::newRow("NB") << "nb-NO" << "NB" << "nb_NO" << "nb-NO" << "," << nbsp << minusSign;
        // US and BR take their texts from the GB and PT columns but keep their own code and
        // locale. For BR the difference shows in numbers: it groups with a point, PT with a
        // no-break space.
        QTest::newRow("US") << "en-US" << "US" << "en_US" << "en-US" << "." << "," << "-";
        QTest::newRow("BR") << "BR" << "BR" << "pt_BR" << "pt-BR" << "," << "." << "-";
        // Everything else, pt-BR included (it normalises to PT), is pt_PT.
        QTest::newRow("pt-BR") << "pt-BR" << "PT" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
        QTest::newRow("empty") << "" << "PT" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
        // The code is the first part of the tag in capitals, even when no such language is known;
        // just the locale falls back. A caller must not take a code for proof that a column
        // exists.
        QTest::newRow("unknown") << "xx-YY" << "XX" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
    }
    void locales()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(QString, minus);
        const RequestTexts t(language);
        QCOMPARE(t.code(), code);
        QCOMPARE(t.localeInfo().name(), name);
        QCOMPARE(t.localeInfo().tag(), tag);
        const QLocale locale = t.locale();
        // Asks the QLocale itself and not just the name it was made from: QLocale falls back to
        // another locale when it does not know a name, and this comparison would show that.
        QCOMPARE(locale.name(), name);
        QCOMPARE(locale.decimalPoint(), decimal);
        QCOMPARE(locale.groupSeparator(), group);
        QCOMPARE(locale.negativeSign(), minus);
    }

    void languageChoicesCoverEveryColumn()
    {
        const QList<LanguageChoice>& choices = languageChoices();
        QStringList tags, names;
        for (const LanguageChoice& c : choices) {
            tags << c.tag;
            names << c.name;
        }
        // Compared in order, so a choice that is added, moved or renamed has to be changed in both
        // lists here. The names are each language's own name for itself.
        QCOMPARE(tags, QStringList({"pt-PT", "es-ES", "gl-ES", "eu-ES", "ca-ES", "en-GB", "fr-FR", "de-DE",
                                    "it-IT", "nl-NL", "ga-IE", "sv-SE", "da-DK", "fi-FI", "nb-NO"}));
        QCOMPARE(names, QStringList({"Português", "Castellano", "Galego", "Euskara", "Català", "English",
                                     "Français", "Deutsch", "Italiano", "Nederlands", "Gaeilge", "Svenska",
                                     "Dansk", "Suomi", "Norsk bokmål"}));
        // Each tag reaches its own column and its locale's tag is the tag itself.
        QSet<int> columns;
        // The set drops repeats, so 15 entries from 15 choices mean that no two choices share a
        // column.
        for (const LanguageChoice& c : choices) {
            columns.insert(texts::columnOfCode(RequestTexts(c.tag).code()));
            QCOMPARE(texts::localeOf(c.tag).tag(), c.tag);
        }
        QCOMPARE(columns.size(), 15);
        // Needed beside the size check: 14 real columns and one -1 would also make 15 different
        // values.
        QVERIFY(!columns.contains(-1));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TextsTablesTest)
#include "texts_tables_test.moc"
