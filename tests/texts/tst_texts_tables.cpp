/*
 * Checks the application's translated text tables: which key types they accept, whether their
 * columns are complete and consistent, and which column a language string leads to. The key types
 * are settled at compile time by assertions; the rest runs as Qt Test slots. The broad check runs
 * one template over the tables, which gathers problems as strings and fails once at the end with
 * the whole list. The data-driven slots instead compare literal expected texts and number formats
 * for chosen language strings. The slots share no changing state, so they can run alone or in any
 * order.
 */
#include "core/client_settings_texts.h"
#include "core/login_texts.h"
#include "finance/finance_texts.h"
#include "help/help_texts.h"
#include "partner/partner_dashboard_texts.h"
#include "partner/role_texts.h"
#include "profile/entity_profile_texts.h"
#include "texts/client_texts.h"
#include "texts/edit_guard_texts.h"
#include "texts/export_texts.h"
#include "texts/languages.h"
#include "texts/partner_texts.h"
#include "texts/picker_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "texts_check.h"

#include <QRegularExpression>
#include <QSet>
#include <utility>
#include <QTest>

// A text is looked up only by a key of the table's own enum: a row number, a string or a
// key of another table does not compile.
template <typename Texts, typename Arg>
concept LooksUp = requires(const Texts& t, Arg a) { t[a]; };
// The positive case gives the negative ones below their meaning: a concept that was false for
// every type would satisfy those as well.
static_assert(LooksUp<ClientTexts, ClientText> && LooksUp<LoginTexts, LoginText>);
// Code that walks rows by number therefore has to cast to the key type explicitly, as problemsOf
// does.
static_assert(!LooksUp<ClientTexts, int> && !LooksUp<LoginTexts, int> && !LooksUp<ClientSettingsTexts, std::size_t>);
static_assert(!LooksUp<ClientTexts, const char16_t*> && !LooksUp<ClientTexts, QString> && !LooksUp<ClientTexts, QStringView>);
static_assert(!LooksUp<ClientTexts, PartnerText> && !LooksUp<FinanceTexts, ClientText>);

// Qt Test calls the private slots by itself and runs a slot once per row of the slot with the same
// name plus "_data". The static helpers sit outside the slots section so that they are not taken
// for tests.
class TextsTablesTest : public QObject {
    Q_OBJECT

private:
    // Cast to std::size_t so that it compares with the column counters of the loops without mixing
    // signed and unsigned values.
    static std::size_t frenchColumn() { return static_cast<std::size_t>(texts::columnOfCode(QStringLiteral("FR"))); }

    // In French a colon, question mark, exclamation mark or semicolon follows a no-break
    // space (U+00A0, or the narrow U+202F), never an ordinary space or the word itself.
    static QStringList frenchPunctuation(const QString& text, const QString& where)
    {
        // Every such mark in the text is looked at, whatever its role, so the colon of a time like
        // 12:30 would be reported too. "Nom:" is reported because the mark follows "m"; with
        // U+00A0 between them it passes.
        QStringList out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != u':' && c != u'?' && c != u'!' && c != u';')
                continue;
            // A mark at the very start has nothing before it and gets a null QChar, which is
            // accepted below, as is a mark that opens a new line.
            const QChar before = i > 0 ? text.at(i - 1) : QChar();
            // Passing the three values in one arg() call fills them in a single pass, so a "%1"
            // inside the checked text is shown as it is and not replaced.
            if (before != QChar(0x00A0) && before != QChar(0x202F) && !before.isNull() && before != u'\n')
                out << QStringLiteral("%1: '%2' without a no-break space in \"%3\"").arg(where, c, text);
        }
        return out;
    }

    // Words the translation review ruled out: French and Catalan count transports, not
    // "frets" or "ports" (the consignment note stays "carta de port"); the Spanish,
    // Galician and Catalan carrier (transportista) is masculine.
    static QStringList wordingProblems(const QString& lang, const QString& text, const QString& where)
    {
        // Static, so the patterns are built once and not for every text. A language may have
        // several entries, as CA does. The lookbehind lets "carta de port" through while a "port"
        // elsewhere in a Catalan text is reported.
        static const QList<std::pair<QString, QRegularExpression>> ruledOut{
            {QStringLiteral("FR"), QRegularExpression(QStringLiteral("\\bfrets?\\b"), QRegularExpression::CaseInsensitiveOption)},
            {QStringLiteral("CA"), QRegularExpression(QStringLiteral("(?<!carta de )\\bports?\\b"), QRegularExpression::CaseInsensitiveOption)},
            {QStringLiteral("CA"), QRegularExpression(QStringLiteral("\\b(la|per la) transportista\\b"))},
            {QStringLiteral("ES"), QRegularExpression(QStringLiteral("\\bla transportista\\b"))},
            {QStringLiteral("GL"), QRegularExpression(QStringLiteral("(\\bá|\\ba|\\bpola) transportista\\b"))},
        };
        QStringList out;
        // A text gets at most one problem per pattern, quoting the first match; a second
        // occurrence shows up only after the first is corrected.
        for (const auto& [language, re] : ruledOut)
            if (language == lang && re.match(text).hasMatch())
                out << QStringLiteral("%1: \"%2\" in \"%3\"").arg(where, re.match(text).captured(), text);
        return out;
    }

    // Collects the problems of one table without stopping at the first. Texts must offer Key,
    // rows, fold, table(), keyOf() and nameOf(), and be constructible from a language string with
    // lookup by key, which is why a bare TextTable can be passed as well as a named class.
    template <typename Texts>
    static QStringList problemsOf(const char* tableName)
    {
        using Key = typename Texts::Key;
        const auto& table = Texts::table();
        const QString name = QLatin1String(tableName);
        QStringList out;
        // The loops below turn row numbers into keys by a cast, so their results mean something
        // only if the keys run in row order.
        if (!table.keysInOrder())
            out << name + QStringLiteral(": keys out of order");
        // Names must be distinct because keyOf() finds a row by its name. Two different keys
        // sharing a name also trip the check below, since one name can lead to only one of them.
        QSet<QString> names;
        for (const auto& k : table.keys) {
            if (names.contains(QLatin1String(k.name)))
                out << name + QStringLiteral(": key %1 twice").arg(QLatin1String(k.name));
            names.insert(QLatin1String(k.name));
            // An empty result compares unequal to any key, so a name that is not found and a name
            // that leads to another row are both reported here.
            if (Texts::keyOf(QLatin1String(k.name)) != k.key)
                out << name + QStringLiteral(": key %1 not found by its name").arg(QLatin1String(k.name));
        }
        // tableKeys gives the language code of each column in column order, so the same index
        // serves for the raw cell and for the language that should read it.
        for (std::size_t col = 0; col < texts::languageCount; ++col) {
            const QString lang = QLatin1String(texts::tableKeys[col]);
            for (std::size_t row = 0; row < Texts::rows; ++row) {
                const Key key = static_cast<Key>(row);
                const QString text = table.at(static_cast<int>(col), key);
                const QString where = QStringLiteral("%1 %2 %3").arg(name, lang, Texts::nameOf(key));
                if (text.trimmed().isEmpty())
                    out << where + QStringLiteral(": empty");
                // Column 0, the PT text, is the reference. The test goes one way: if PT holds
                // {id}, a translation without it is reported, but an extra placeholder in a
                // translation is not. Names are compared as sets, so how often one occurs does not
                // count.
                if (!texts_check::placeholders(text).contains(texts_check::placeholders(table.at(0, key))))
                    out << where + QStringLiteral(": missing placeholder");
                // The cell read by column number must equal the one read through the language
                // code. Texts are compared, not columns, so a row with the same wording in two
                // languages cannot reveal a mix-up; the other rows have to.
                if (Texts(lang)[key] != text)
                    out << where + QStringLiteral(": lookup reads another column");
                if (col == frenchColumn())
                    out << frenchPunctuation(text, where);
                out << wordingProblems(lang, text, where);
            }
        }
        // A folding table answers en-US from the GB column, one that does not fold from column 0.
        // That is why "client" gives "Home" for en-US while "partner" gives "Data de descarga".
        const int us = Texts::fold == texts::Fold::Yes ? texts::columnOfCode(QStringLiteral("GB")) : 0;
        for (std::size_t row = 0; row < Texts::rows; ++row) {
            const Key key = static_cast<Key>(row);
            // BR, an unknown code and an empty string must read column 0 whether the table folds
            // or not; en-US is the one case that depends on it.
            if (Texts(QStringLiteral("en-US"))[key] != table.at(us, key) || Texts(QStringLiteral("BR"))[key] != table.at(0, key)
                || Texts(QStringLiteral("xx"))[key] != table.at(0, key) || Texts(QString())[key] != table.at(0, key))
                out << name + QStringLiteral(" %1: US, BR or an unknown language read the wrong column").arg(Texts::nameOf(key));
        }
        return out;
    }

    // The text of the row named `key` in `language`, or a marker when the name is not a key.
    template <typename Texts>
    static QString lookup(const QString& language, const QString& key)
    {
        // The marker cannot equal a real expected text, so a mistyped key in a data row fails the
        // comparison with the key's name in the message.
        const auto k = Texts::keyOf(key);
        return k ? Texts(language)[*k] : QStringLiteral("<no key %1>").arg(key);
    }
    // Picks the table type at run time, since a data row can carry a table's name but not a type.
    // A table used in a new data row needs a branch here, or the row fails with the marker at the
    // end.
    static QString lookup(const QString& table, const QString& language, const QString& key)
    {
        if (table == QLatin1String("request"))
            return lookup<RequestTexts>(language, key);
        if (table == QLatin1String("client"))
            return lookup<ClientTexts>(language, key);
        if (table == QLatin1String("partner"))
            return lookup<PartnerTexts>(language, key);
        if (table == QLatin1String("status"))
            return lookup<StatusTexts>(language, key);
        if (table == QLatin1String("login"))
            return lookup<LoginTexts>(language, key);
        if (table == QLatin1String("settings"))
            return lookup<ClientSettingsTexts>(language, key);
        return QStringLiteral("<no such table>");
    }

private slots:
    void lookupPicksColumn_data()
    {
        // String literals streamed into a row are stored as QString, so the columns have to be
        // declared with that type.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // en-US: folding tables answer in English, the others in Portuguese.
        QTest::newRow("request en-US") << "request" << "en-US" << "title" << "New request";
        QTest::newRow("client en-US") << "client" << "en-US" << "home" << "Home";
        QTest::newRow("status en-US") << "status" << "en-US" << "pending" << "Pending";
        QTest::newRow("login en-US") << "login" << "en-US" << "signIn" << "Sign in";
        // The underscore form is used here, so this row also covers locale names as opposed to
        // language tags.
        QTest::newRow("settings en-US") << "settings" << "en_US" << "language" << "Language";
        QTest::newRow("partner en-US") << "partner" << "en-US" << "arrival" << "Data de descarga";
        // BR: PT everywhere.
        QTest::newRow("request BR") << "request" << "BR" << "title" << "Novo pedido";
        QTest::newRow("partner BR") << "partner" << "BR" << "country" << "País";
        QTest::newRow("status BR") << "status" << "BR" << "completed" << "Finalizado";
        QTest::newRow("login BR") << "login" << "BR" << "password" << "Senha";
        // Empty and unknown texts: PT.
        QTest::newRow("client empty") << "client" << "" << "logout" << "Sair";
        QTest::newRow("client unknown") << "client" << "xx-YY" << "logout" << "Sair";
        QTest::newRow("partner unknown") << "partner" << "klingon" << "notes" << "Observações";
        // Tags, locale names and service codes pick their column.
        QTest::newRow("request de-DE") << "request" << "de-DE" << "draft" << "Entwurf speichern";
        QTest::newRow("request GB") << "request" << "GB" << "agreedPrice" << "Agreed price";
        // The second part decides here: es_GL must give the Galician text, not the Spanish one.
        QTest::newRow("client es_GL") << "client" << "es_GL" << "agenda" << "Axenda";
        // GA alone is the code for Irish, as locales_data shows with ga-IE; after ES it has to
        // lead to Galician.
        QTest::newRow("partner ES-GA") << "partner" << "ES-GA" << "address" << "Enderezo";
        // EK must reach the Basque text, although eu-ES normalises to the code EU.
        QTest::newRow("status EK") << "status" << "EK" << "pending" << "Zain";
        QTest::newRow("status ca-ES") << "status" << "ca-ES" << "cancelled" << "Anul·lat";
        QTest::newRow("partner nb-NO") << "partner" << "nb-NO" << "country" << "Land";
        QTest::newRow("settings fi-FI") << "settings" << "fi-FI" << "save" << "Tallenna";
        // Rows with the same PT text stay separate rows.
        QTest::newRow("home PT") << "client" << "PT" << "home" << "Início";
        QTest::newRow("start PT") << "client" << "PT" << "start" << "Início";
        // PT cannot tell the two keys apart, so the GB texts prove that they read different rows.
        QTest::newRow("home GB") << "client" << "GB" << "home" << "Home";
        QTest::newRow("start GB") << "client" << "GB" << "start" << "Start";
        QTest::newRow("login row 10 GB") << "login" << "en-GB" << "emptyFields" << "Enter your user name and password.";
    }
    void lookupPicksColumn()
    {
        // QFETCH finds a value by column name and type; both must match the addColumn call, or the
        // test aborts.
        QFETCH(QString, table);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(lookup(table, language, key), expected);
    }

    // failed() and test() come from single-row tables of their own with separate fallbacks. For
    // en-US the keyed login texts read the GB column, but failed() gives the short "Unable to sign
    // in." and not the longer GB sentence. "Test" is the same in both cases, so the failed column
    // is what shows the difference.
    void loginSingleTextsDoNotFold_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<QString>("test");
        QTest::newRow("pt-PT") << "pt-PT" << "Não foi possível entrar. Verifique os dados de acesso e a API." << "Teste";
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

    void withIdReplacesPlaceholder()
    {
        QCOMPARE(RequestTexts(QStringLiteral("PT")).withId(RequestText::saved, QStringLiteral("17")),
                 QStringLiteral("Rascunho #17 guardado."));
        QCOMPARE(RequestTexts(QStringLiteral("en-GB")).withId(RequestText::saved, QStringLiteral("17")),
                 QStringLiteral("Draft #17 saved."));
        // Despite its name, the key `required` holds the message shown once a request has been
        // submitted.
        QCOMPARE(RequestTexts(QStringLiteral("en-GB")).withId(RequestText::required, QStringLiteral("9")),
                 QStringLiteral("Request #9 submitted. Awaiting registration by the carrier."));
        // A text without the placeholder comes back unchanged.
        QCOMPARE(RequestTexts(QStringLiteral("PT")).withId(RequestText::title, QStringLiteral("17")),
                 QStringLiteral("Novo pedido"));
        // Every language keeps the placeholder in the texts that use it.
        for (const RequestText key : {RequestText::saved, RequestText::required}) {
            for (const char* code : texts::tableKeys) {
                const QString text = RequestTexts(QLatin1String(code)).withId(key, QStringLiteral("4711"));
                // Two faults are caught: a translation that lost {id} comes back without 4711, and
                // one with a placeholder left unfilled still contains {id}.
                QVERIFY2(text.contains(QLatin1String("4711")) && !text.contains(QLatin1String("{id}")),
                         qPrintable(QLatin1String(code) + QLatin1String(": ") + text));
            }
        }
    }

    // Every text table of the program, in one loop: its rows named in order by distinct
    // keys, all 15 columns full, the placeholders of each PT text kept, lookup by key
    // reading the language's own column, US and BR read as the table folds them, and the
    // French punctuation that takes a no-break space before it.
    void everyTableIsSound()
    {
        // Problems from all the tables are gathered before the one check at the end, so a single
        // run names every faulty row.
        QStringList problems;
        // A new table is checked only once it is added to this list. The string is just the label
        // that opens each problem line.
        problems << problemsOf<RequestTexts>("RequestTexts") << problemsOf<ClientTexts>("ClientTexts")
                 << problemsOf<PartnerTexts>("PartnerTexts") << problemsOf<StatusTexts>("StatusTexts")
                 << problemsOf<LoginTexts>("LoginTexts") << problemsOf<ClientSettingsTexts>("ClientSettingsTexts")
                 << problemsOf<PartnerDashboardTexts>("PartnerDashboardTexts")
                 << problemsOf<ConfirmedHistoryRoleTexts>("ConfirmedHistoryRoleTexts")
                 << problemsOf<FinanceTexts>("FinanceTexts") << problemsOf<EntityProfileTexts>("EntityProfileTexts")
                 << problemsOf<HelpTexts>("HelpTexts") << problemsOf<PickerTexts>("PickerTexts")
                 << problemsOf<EditGuardTexts>("EditGuardTexts") << problemsOf<ExportTexts>("ExportTexts")
                 << problemsOf<texts::TextTable<HelpStep, texts::Fold::Yes>>("HelpTexts steps");
        // These two tables hold one text per language and have no keys, so only emptiness and
        // French punctuation are checked. Pointers are stored in the pairs to avoid copying the
        // tables.
        for (const auto& [single, name] : {std::pair{&LoginTexts::failedTable(), "LoginTexts.failed"},
                                           std::pair{&LoginTexts::testTable(), "LoginTexts.test"}})
            for (std::size_t col = 0; col < texts::languageCount; ++col) {
                // A missing entry may be a null pointer; it becomes an empty text and is reported
                // as such below.
                const QString text = QString::fromUtf8(single->texts[col] ? single->texts[col] : "");
                const QString where = QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(texts::tableKeys[col]));
                if (text.trimmed().isEmpty())
                    problems << where + QStringLiteral(": empty");
                if (col == frenchColumn())
                    problems << frenchPunctuation(text, where);
            }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The expected separators and minus signs are those of QLocale's own data, which comes from
    // CLDR, so a Qt upgrade can change them without any change in the application.
    void locales_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("minus");
        // Named because they are hard to tell from an ordinary space or hyphen on screen, while
        // the comparison treats them as different characters.
        const QString nbsp(QChar(0x00A0));
        const QString narrowNbsp(QChar(0x202F));
        const QString minusSign(QChar(0x2212));
        QTest::newRow("PT") << "PT" << "PT" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
        QTest::newRow("GB") << "en-GB" << "GB" << "en_GB" << "en-GB" << "." << "," << "-";
        QTest::newRow("ES") << "es-ES" << "ES" << "es_ES" << "es-ES" << "," << "." << "-";
        QTest::newRow("GL") << "gl-ES" << "GL" << "gl_ES" << "gl-ES" << "," << "." << "-";
        QTest::newRow("CA") << "ca-ES" << "CA" << "ca_ES" << "ca-ES" << "," << "." << "-";
        QTest::newRow("EU") << "eu-ES" << "EU" << "eu_ES" << "eu-ES" << "," << "." << minusSign;
        QTest::newRow("FR") << "fr-FR" << "FR" << "fr_FR" << "fr-FR" << "," << narrowNbsp << "-";
        QTest::newRow("DE") << "de-DE" << "DE" << "de_DE" << "de-DE" << "," << "." << "-";
        QTest::newRow("IT") << "it-IT" << "IT" << "it_IT" << "it-IT" << "," << "." << "-";
        QTest::newRow("NL") << "nl-NL" << "NL" << "nl_NL" << "nl-NL" << "," << "." << "-";
        QTest::newRow("GA") << "ga-IE" << "GA" << "ga_IE" << "ga-IE" << "." << "," << "-";
        QTest::newRow("SV") << "sv-SE" << "SV" << "sv_SE" << "sv-SE" << "," << nbsp << minusSign;
        QTest::newRow("DA") << "da-DK" << "DA" << "da_DK" << "da-DK" << "," << "." << "-";
        QTest::newRow("FI") << "fi-FI" << "FI" << "fi_FI" << "fi-FI" << "," << nbsp << minusSign;
        QTest::newRow("NB") << "nb-NO" << "NB" << "nb_NO" << "nb-NO" << "," << nbsp << minusSign;
        // US and BR have no text column but keep their own code and number format. With BR the
        // texts are the PT ones, yet thousands are grouped with "." where PT uses a no-break
        // space.
        QTest::newRow("US") << "en-US" << "US" << "en_US" << "en-US" << "." << "," << "-";
        QTest::newRow("BR") << "BR" << "BR" << "pt_BR" << "pt-BR" << "," << "." << "-";
        // Everything else, pt-BR included (it normalises to PT), is pt_PT.
        QTest::newRow("pt-BR") << "pt-BR" << "PT" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
        QTest::newRow("empty") << "" << "PT" << "pt_PT" << "pt-PT" << "," << nbsp << "-";
        // The code stays "XX" although the locale falls back to pt_PT, so code() may return
        // something that has no column.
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
        // QLocale quietly substitutes another locale when it does not know a name, so the name is
        // compared on the QLocale itself as well as on localeInfo().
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
        // Order counts as well as content: tags and names are compared as whole lists, so moving,
        // adding or renaming a choice means updating both.
        QCOMPARE(tags, QStringList({"pt-PT", "es-ES", "gl-ES", "eu-ES", "ca-ES", "en-GB", "fr-FR", "de-DE",
                                    "it-IT", "nl-NL", "ga-IE", "sv-SE", "da-DK", "fi-FI", "nb-NO"}));
        QCOMPARE(names, QStringList({"Português", "Castellano", "Galego", "Euskara", "Català", "English",
                                     "Français", "Deutsch", "Italiano", "Nederlands", "Gaeilge", "Svenska",
                                     "Dansk", "Suomi", "Norsk bokmål"}));
        // Each tag reaches its own column and its locale's tag is the tag itself.
        QSet<int> columns;
        for (const LanguageChoice& c : choices) {
            // Follows the path a chosen language takes: the tag is normalised to a code, nb-NO to
            // NB for example, and the code gives the column. Two tags that share a column would
            // leave the set with 14 entries.
            columns.insert(texts::columnOfCode(RequestTexts(c.tag).code()));
            QCOMPARE(texts::localeOf(c.tag).tag(), c.tag);
        }
        QCOMPARE(columns.size(), 15);
        // The size alone is not enough: fourteen real columns and one -1 also make 15.
        QVERIFY(!columns.contains(-1));
    }
};

// Starts a QCoreApplication without a GUI, so slots added here cannot create widgets. The moc
// include below is needed because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TextsTablesTest)
#include "tst_texts_tables.moc"
