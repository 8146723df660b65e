#include "export/csv_writer.h"
#include "export/ics_writer.h"

#include "readers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

// The spreadsheet and calendar files, read back by the readers the users' programs
// stand for: Python's csv module and the icalendar package.
class ExportFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString save(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QList<QStringList> rowsOf(const QByteArray& json)
    {
        QList<QStringList> rows;
        for (const QJsonValue row : QJsonDocument::fromJson(json).array()) {
            QStringList cells;
            for (const QJsonValue cell : row.toArray())
                cells << cell.toString();
            rows << cells;
        }
        return rows;
    }

    // A statement as a screen hands it over, with the cells that spreadsheets get wrong.
    static ExportTable statement(const QString& language, const QList<QStringList>* rows)
    {
        ExportTable table;
        table.language = language;
        table.title = QStringLiteral("Conta corrente");
        table.columns = {{QStringLiteral("Data"), ExportKind::date},
                         {QStringLiteral("Descrição"), ExportKind::text},
                         {QStringLiteral("Débito"), ExportKind::amount},
                         {QStringLiteral("Crédito"), ExportKind::amount},
                         {QStringLiteral("Saldo; acumulado"), ExportKind::amount},
                         {QStringLiteral("Peso"), ExportKind::number}};
        table.rowCount = rows->size();
        table.row = [rows](qsizetype i) { return rows->at(i); };
        return table;
    }

private slots:
    // Every cell comes back as the screen showed it, in every language: ";" and a
    // decimal comma where the language writes one, "," and a point otherwise. Texts that
    // a spreadsheet would run as a formula come back behind an apostrophe; negative
    // amounts and numbers stay numbers.
    void csvReadBack_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("separator");
        for (const char* language : {"PT", "ES", "GL", "CA", "EU", "FR", "DE", "IT", "NL", "SV", "DA", "FI", "NB"})
            QTest::newRow(language) << language << ";";
        for (const char* language : {"GB", "GA"})
            QTest::newRow(language) << language << ",";
    }
    void csvReadBack()
    {
        QFETCH(QString, language);
        QFETCH(QString, separator);
        const QList<QStringList> rows = {
            {"2024-03-05", "Fatura FT 1/2024, São João", "1234.5", "", "-1234.50", "12.5"},
            {"2024-03-06", "=HYPERLINK(\"http://x\")", "-0.10", "3", "0.00", "-3"},
            {"", "Nota \"urgente\"; ver\r\nlinha 2,\nfim", "", "", "98765432.12", "n/a"},
            {"2024-03-07", "+351 912 000 000", "", "", "", "-"},
            {"", "@SUM(A1)", "", "12.345", "", "1.2.3"},
            {"", "\tTab", "", "", "", "=1+1"},
            {"", "\rCR", "", "", "", ""},
            {"", "-1234", "", "", "", ""},
            {"", "Äyräpää ÅÖ – ação", "", "", "", "-0.5"},
        };
        const ExportTable table = statement(language, &rows);
        const QByteArray bytes = CsvWriter::toBytes(table);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        // Lines end in CRLF; the note's own line feed is kept inside its quotes.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n") + 1);

        const QString decimal = separator == u";" ? QStringLiteral(",") : QStringLiteral(".");
        auto n = [&](QString text) { return text.replace(u'.', decimal); };
        const QList<QStringList> expected = {
            {"Data", "Descrição", "Débito", "Crédito", "Saldo; acumulado", "Peso"},
            {"2024-03-05", "Fatura FT 1/2024, São João", n("1234.50"), "", n("-1234.50"), n("12.5")},
            {"2024-03-06", "'=HYPERLINK(\"http://x\")", n("-0.10"), n("3.00"), n("0.00"), "-3"},
            {"", "Nota \"urgente\"; ver\r\nlinha 2,\nfim", "", "", n("98765432.12"), "n/a"},
            {"2024-03-07", "'+351 912 000 000", "", "", "", "'-"},
            {"", "'@SUM(A1)", "", n("12.345"), "", "1.2.3"},
            {"", "'\tTab", "", "", "", "'=1+1"},
            {"", "'\rCR", "", "", "", ""},
            {"", "'-1234", "", "", "", ""},
            {"", "Äyräpää ÅÖ – ação", "", "", "", n("-0.5")},
        };
        const QList<QStringList> read = rowsOf(runPython("read_csv.py", {save(language + ".csv", bytes), separator}));
        QCOMPARE(read.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(read.at(i), expected.at(i));
    }

    // A table with no rows is its title line alone.
    void csvEmptyTable()
    {
        const QList<QStringList> rows;
        const QByteArray bytes = CsvWriter::toBytes(statement(QStringLiteral("GB"), &rows));
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF" "Data,Descrição,Débito,Crédito,Saldo; acumulado,Peso\r\n"));
        QCOMPARE(rowsOf(runPython("read_csv.py", {save("empty.csv", bytes), ","})),
                 (QList<QStringList>{{"Data", "Descrição", "Débito", "Crédito", "Saldo; acumulado", "Peso"}}));
    }

    // The events come back with their UIDs, days (the end the next day) and texts, in a
    // file whose every line ends in CRLF, is at most 75 octets and is whole UTF-8.
    void icsReadBack()
    {
        const QString finnish = QStringLiteral(
            "Lastaus: Äänekoski → Helsinki, 12 381,1 kg; määränpää: Sörnäisten rantatie 25\\B.\n"
            "Rahti nro 4711 (jäähdytetty, −18 °C); tila: vahvistettu. Öljy- ja säiliöauto ei käy.\r\n"
            "Huom: ääkköset ÅÄÖ åäö €€€ – ☃ 🚚 toistuvat: ");
        const QString portuguese = QStringLiteral(
            "Carga: São João da Madeira → Viseu; mercadoria: Açúcar, Óleo, Maçãs; situação: "
            "confirmada. Observações: entrega às 08h00, cais nº 3, pedir à Conceição.");
        ExportCalendar calendar{QStringLiteral("FI"), QStringLiteral("Aikataulu, maaliskuu; 2024"),
            {{QStringLiteral("freight-4711@fretora"), QDate(2024, 2, 29), QStringLiteral("4711, Äänekoski; \\ Helsinki"),
              finnish.repeated(3)},
             {QStringLiteral("freight-4712@fretora"), QDate(2024, 12, 31), QStringLiteral("4712 São João → Viseu"),
              portuguese},
             {QStringLiteral("freight-4713@fretora"), QDate(2024, 3, 1), QStringLiteral("4713"), QString()}}};
        const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 30, 5), QTimeZone(3600));
        const QByteArray bytes = IcsWriter::toBytes(calendar, stamp);

        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        for (const QByteArray& line : bytes.split('\n')) {
            QVERIFY2(line.size() <= 76, line.constData()); // 75 and the CR
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)QString(utf8(line));
            QVERIFY2(!utf8.hasError(), line.constData());
        }
        QVERIFY(bytes.contains("\r\n ")); // the long description was folded
        // Readers are lenient with a bare comma or semicolon; the file escapes them.
        QVERIFY(bytes.contains("\r\nSUMMARY:4711\\, Äänekoski\\; \\\\ Helsinki\r\n"));

        const QJsonObject read = QJsonDocument::fromJson(runPython("read_ics.py", {save("agenda.ics", bytes)})).object();
        QCOMPARE(read["version"].toString(), "2.0");
        QCOMPARE(read["calscale"].toString(), "GREGORIAN");
        QVERIFY(!read["prodid"].toString().isEmpty());
        QCOMPARE(read["name"].toString(), calendar.name);
        const QJsonArray events = read["events"].toArray();
        QCOMPARE(events.size(), 3);
        const QStringList ends = {"2024-03-01", "2025-01-01", "2024-03-02"};
        for (qsizetype i = 0; i < 3; ++i) {
            const QJsonObject event = events.at(i).toObject();
            const ExportEvent& given = calendar.events.at(i);
            QCOMPARE(event["uid"].toString(), given.uid);
            QCOMPARE(event["start"].toString(), given.day.toString(Qt::ISODate));
            QCOMPARE(event["end"].toString(), ends.at(i));
            QCOMPARE(event["stamp"].toString(), "2024-03-05T13:30:05+00:00");
            QCOMPARE(event["summary"].toString(), given.summary);
            QCOMPARE(event["description"].toString(), QString(given.description).replace("\r\n", "\n"));
        }
    }
};

QTEST_GUILESS_MAIN(ExportFilesTest)
#include "tst_export_files.moc"
