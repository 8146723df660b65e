// The interface language: the service code of a language text, the folding of US and
// BR, the locale and the finance tag of a language, and the session's values as the
// screens and services read them.
#include "base/language.h"
#include "base/session_view.h"

#include <QtTest>

class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void languages_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("folded");
        QTest::addColumn<QString>("locale");
        const char* table[][4] = {
            // The 15 interface tags reach their own code and locale.
            {"pt-PT", "PT", "PT", "pt-PT"}, {"en-GB", "GB", "GB", "en-GB"}, {"es-ES", "ES", "ES", "es-ES"},
            {"gl-ES", "GL", "GL", "gl-ES"}, {"ca-ES", "CA", "CA", "ca-ES"}, {"eu-ES", "EU", "EU", "eu-ES"},
            {"fr-FR", "FR", "FR", "fr-FR"}, {"de-DE", "DE", "DE", "de-DE"}, {"it-IT", "IT", "IT", "it-IT"},
            {"nl-NL", "NL", "NL", "nl-NL"}, {"ga-IE", "GA", "GA", "ga-IE"}, {"sv-SE", "SV", "SV", "sv-SE"},
            {"da-DK", "DA", "DA", "da-DK"}, {"fi-FI", "FI", "FI", "fi-FI"}, {"nb-NO", "NB", "NB", "nb-NO"},
            // Codes read as themselves; the variants keep their locale but fold to a column.
            {"PT", "PT", "PT", "pt-PT"}, {"GB", "GB", "GB", "en-GB"}, {"en-US", "US", "GB", "en-US"},
            {"en_us", "US", "GB", "en-US"}, {"US", "US", "GB", "en-US"}, {"BR", "BR", "PT", "pt-BR"},
            {"pt-BR", "PT", "PT", "pt-PT"}, {"en", "GB", "GB", "en-GB"},
            // The Spanish forms of Catalan, Galician and Basque.
            {"es_GL", "GL", "GL", "gl-ES"}, {"ES-GA", "GL", "GL", "gl-ES"}, {"EK", "EU", "EU", "eu-ES"},
            {"ES-EK", "EU", "EU", "eu-ES"}, {"es-CA", "CA", "CA", "ca-ES"},
            // Empty and unknown: PT, or a code of its own without a locale.
            {"", "PT", "PT", "pt-PT"}, {"xx-YY", "XX", "XX", "pt-PT"}, {"XX", "XX", "XX", "pt-PT"}};
        for (auto& r : table)
            QTest::newRow(r[0][0] ? r[0] : "empty") << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1])
                                                    << QString::fromLatin1(r[2]) << QString::fromLatin1(r[3]);
    }
    void languages()
    {
        QFETCH(QString, in);
        QFETCH(QString, code);
        QFETCH(QString, folded);
        QFETCH(QString, locale);
        QCOMPARE(languageCode(in), code);
        QCOMPARE(foldVariant(code), folded);
        QCOMPARE(financeLocale(code), locale);
        const LanguageLocale l = localeOf(in);
        QCOMPARE(l.tag(), locale);
        QCOMPARE(l.name(), QString(locale).replace(QLatin1Char('-'), QLatin1Char('_')));
    }

    void financeLocaleOfAnEmptyCode() { QCOMPARE(financeLocale(QString()), QStringLiteral("pt-PT")); }

    void sessionValues_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("level");
        const QString guid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::newRow("signed in") << Session{{"Sessao", guid}, {"Level", "7"}, {"Lingua", "DE"}} << "DE" << "DE"
                                   << guid << "7";
        QTest::newRow("fresh test session: the tag") << Session{{"Sessao", guid}, {"Lingua", "pt-PT"}} << "pt-PT"
                                                     << "PT" << guid << "";
        QTest::newRow("variant kept") << Session{{"Lingua", "en-US"}} << "en-US" << "US" << "" << "";
        QTest::newRow("no Lingua") << Session{{"Level", "3"}} << "PT" << "PT" << "" << "3";
        QTest::newRow("empty Lingua") << Session{{"Lingua", ""}} << "PT" << "PT" << "" << "";
        QTest::newRow("empty session") << Session{} << "PT" << "PT" << "" << "";
    }
    void sessionValues()
    {
        QFETCH(Session, session);
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, id);
        QFETCH(QString, level);
        const SessionView view(session);
        QCOMPARE(view.language(), language);
        QCOMPARE(view.languageCode(), code);
        QCOMPARE(view.sessionId(), id);
        QCOMPARE(view.level(), level);
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
