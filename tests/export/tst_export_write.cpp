#include "export/csv_writer.h"
#include "export/export_job.h"
#include "export/pdf_writer.h"
#include "texts/export_texts.h"

#include "readers.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The PDF read back by poppler's tools, and the write in slices that keeps the window
// working: many turns of the event loop during a long write, a cancel that leaves the
// file there before untouched, a failure that says why.
class ExportWriteTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A statement with `rows` rows in `language`: every seventh row a long note that
    // wraps, every tenth emphasised, and the totals.
    static ExportTable statement(const QString& language, qsizetype rows)
    {
        ExportTable table;
        table.language = language;
        table.title = language == u"FI" ? QStringLiteral("Tiliote – Äänekosken Kuljetus Oy")
                                        : QStringLiteral("Conta corrente – Transportes São João, Lda.");
        table.details = {QStringLiteral("Empresa 1 · Açúcar & Óleo"), QStringLiteral("2024-01-01 – 2024-12-31")};
        table.columns = {{"Data", ExportKind::date},
                         {language == u"FI" ? "Selite" : "Descrição", ExportKind::text},
                         {"Débito", ExportKind::amount},
                         {"Crédito", ExportKind::amount},
                         {"Saldo", ExportKind::amount}};
        table.rowCount = rows;
        table.row = [](qsizetype i) {
            const QString note = i % 7 == 3
                ? QStringLiteral(" – huomautus: öljysäiliö\njäähdytetty, määränpää Sörnäisten rantatie, "
                                 "lastaus ääkkösineen ÅÄÖ, ja vielä paljon muuta tekstiä joka ei mahdu kahdelle riville "
                                 "vaikka sarake olisi leveä: loppu katkeaa tähän KATKAISTU")
                : QString();
            return QStringList{QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate),
                               QStringLiteral("Lasku FT 2024/%1 Jyväskylä").arg(i) + note,
                               i % 2 ? QStringLiteral("1234.5") : QString(),
                               i % 2 ? QString() : QStringLiteral("99.99"),
                               QStringLiteral("-%1.%2").arg(1000000 + i).arg(i % 100, 2, 10, QLatin1Char('0'))};
        };
        table.emphasis = [](qsizetype i) { return i % 10 == 0; };
        table.totals = {QString(), QString(), QStringLiteral("123456.70"), QStringLiteral("9999"),
                        QStringLiteral("-113457.70")};
        return table;
    }

    static ExportOutcome write(ExportFormat format, ExportDocument document, const QString& path,
                               std::shared_ptr<ExportProgress> progress = std::make_shared<ExportProgress>())
    {
        return test_support::run(writeExport(format, std::move(document), path, std::move(progress)));
    }

    static QStringList pagesOf(const QString& path)
    {
        QStringList pages = QString::fromUtf8(runReader("pdftotext", {"-layout", path, "-"})).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    static QString infoOf(const QString& path, const QString& field)
    {
        const QString info = QString::fromUtf8(runReader("pdfinfo", {path}));
        const QRegularExpressionMatch match = QRegularExpression("^" + field + ":\\s*(.*)$",
                                                                 QRegularExpression::MultilineOption).match(info);
        return match.captured(1).trimmed();
    }

private slots:
    // A write says nothing on the console (a device written after it is closed, a font
    // not found).
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // A long statement in Finnish and a short one in Portuguese: the page count of the
    // file is the one every foot names, the column titles stand on every page, the totals
    // on the last only, amounts as the screen shows them, the letters intact and the font
    // embedded. A long note wraps and ends in an ellipsis.
    void pdfStatement_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("amount"); // -1000010.10 (a bold row) as shown, spaces as pdftotext reads them
        QTest::addColumn<QString>("letters");
        QTest::newRow("FI, 200 rows") << "FI" << 200 << QString(QChar(0x2212)) + "1 000 010,10" << "Äänekosken";
        QTest::newRow("PT, 12 rows") << "PT" << 12 << "-1 000 010,10" << "São João";
        QTest::newRow("GB, 60 rows") << "GB" << 60 << "-1,000,010.10" << "Jyväskylä";
    }
    void pdfStatement()
    {
        QFETCH(QString, language);
        QFETCH(int, rows);
        QFETCH(QString, amount);
        QFETCH(QString, letters);
        const QString path = m_dir.filePath(language + ".pdf");
        const ExportOutcome outcome = write(ExportFormat::pdf, statement(language, rows), path);
        QVERIFY2(outcome.written, qPrintable(outcome.error));

        const QStringList pages = pagesOf(path);
        const int count = infoOf(path, "Pages").toInt();
        QCOMPARE(pages.size(), count);
        QVERIFY(infoOf(path, "Page size").startsWith("595 x 842")); // A4 portrait
        const ExportTexts texts(language);
        auto flat = [](QString text) { return text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '); };
        for (int p = 0; p < count; ++p) {
            const QString page = flat(pages.at(p));
            // The foot closes every page: no row runs over it.
            const QString last = page.trimmed().split(u'\n').last();
            QVERIFY2(last.contains(texts[ExportText::page].arg(p + 1).arg(count)), qPrintable(page.right(300)));
            QVERIFY2(page.contains("Data") && page.contains("Débito") && page.contains("Saldo"), qPrintable(page.left(300)));
            QCOMPARE(page.contains(texts[ExportText::total]), p == count - 1);
        }
        const QString all = flat(pages.join(u'\f'));
        QVERIFY(all.contains(amount));
        QVERIFY(all.contains(letters));
        QVERIFY(all.contains("Açúcar & Óleo"));
        QVERIFY(all.contains(texts[ExportText::printed].arg(QString())));
        if (rows >= 12) {
            QVERIFY(all.contains("öljysäiliö")); // the note's first words...
            QVERIFY(all.contains(u'…'));         // ...its end cut off
            QVERIFY(!all.contains("KATKAISTU"));
        }
        // Every row is there, once.
        for (int i = 0; i < rows; ++i)
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("FT 2024/%1\\b").arg(i))), 1);
        if (rows == 200)
            QVERIFY(count >= 4);
        // Every font is DejaVu Sans, embedded.
        const QString fonts = QString::fromUtf8(runReader("pdffonts", {path}));
        const QRegularExpression font("^(\\S+)\\s.*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$",
                                      QRegularExpression::MultilineOption);
        int embedded = 0;
        for (const QRegularExpressionMatch& match : font.globalMatch(fonts)) {
            QVERIFY2(match.captured(1).startsWith("DejaVuSans") && match.captured(2) == "yes", qPrintable(fonts));
            ++embedded;
        }
        QVERIFY2(embedded > 0, qPrintable(fonts));
    }

    // Many columns turn the page; an empty table says there is nothing, on one page.
    void pdfShapes()
    {
        ExportTable wide;
        wide.language = QStringLiteral("DE");
        wide.title = QStringLiteral("Verlauf");
        for (int c = 0; c < 12; ++c)
            wide.columns << ExportColumn{QStringLiteral("Spalte %1").arg(c), ExportKind::number};
        wide.rowCount = 3;
        wide.row = [](qsizetype) { return QStringList(12, QStringLiteral("123456.789")); };
        const QString widePath = m_dir.filePath("wide.pdf");
        QVERIFY(write(ExportFormat::pdf, wide, widePath).written);
        QVERIFY(infoOf(widePath, "Page size").startsWith("842 x 595"));
        QVERIFY(pagesOf(widePath).join("").contains("123.456,789"));

        // A balance far wider than the rows sampled for the widths is still whole.
        ExportTable outlier = statement(QStringLiteral("GB"), 1000);
        outlier.row = [row = outlier.row](qsizetype i) {
            QStringList cells = row(i);
            if (i == 999)
                cells[4] = QStringLiteral("-123456789012.34");
            return cells;
        };
        const QString outlierPath = m_dir.filePath("outlier.pdf");
        QVERIFY(write(ExportFormat::pdf, outlier, outlierPath).written);
        QVERIFY(pagesOf(outlierPath).last().contains("-123,456,789,012.34"));

        ExportTable empty = statement(QStringLiteral("PT"), 0);
        const QString emptyPath = m_dir.filePath("empty.pdf");
        QVERIFY(write(ExportFormat::pdf, empty, emptyPath).written);
        const QStringList pages = pagesOf(emptyPath);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains(ExportTexts(QStringLiteral("PT"))[ExportText::nothing]));
        QVERIFY(pages.first().contains("Página 1 de 1"));
    }

    // 100,000 rows: the event loop turns all along, and the file has every row.
    void eventLoopTurns_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rows");
        QTest::newRow("csv") << int(ExportFormat::csv) << 100000;
        QTest::newRow("pdf") << int(ExportFormat::pdf) << 3000;
    }
    void eventLoopTurns()
    {
        QFETCH(int, format);
        QFETCH(int, rows);
        const QString path = m_dir.filePath(QStringLiteral("long.") + exportExtension(ExportFormat(format)));
        int ticks = 0;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        auto progress = std::make_shared<ExportProgress>();
        QVERIFY(write(ExportFormat(format), statement(QStringLiteral("PT"), rows), path, progress).written);
        timer.stop();
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(progress->done, progress->total);
        QVERIFY(progress->total >= rows);
        if (ExportFormat(format) == ExportFormat::csv) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Slice after slice, the same bytes as the whole table written at once.
            const QByteArray bytes = file.readAll();
            QCOMPARE(bytes.count("\r\n"), rows + 1);
            QVERIFY(bytes == CsvWriter::toBytes(statement(QStringLiteral("PT"), rows)));
        } else {
            QVERIFY(pagesOf(path).join("").contains("FT 2024/2999 "));
        }
    }

    // A cancel in the middle leaves the file there before as it was, and nothing beside.
    void cancelKeepsFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("at"); // the share of the steps done when the user cancels
        QTest::newRow("csv") << int(ExportFormat::csv) << 0.0;
        QTest::newRow("pdf, measuring") << int(ExportFormat::pdf) << 0.0;
        QTest::newRow("pdf, drawing") << int(ExportFormat::pdf) << 0.5;
    }
    void cancelKeepsFile()
    {
        QFETCH(int, format);
        QFETCH(double, at);
        QTemporaryDir dir;
        const QString path = dir.filePath("statement." + exportExtension(ExportFormat(format)));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the file before");
        }
        auto progress = std::make_shared<ExportProgress>();
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [&] {
            if (progress->done > at * progress->total)
                progress->cancelled = true;
        });
        timer.start();
        const ExportOutcome outcome = write(ExportFormat(format), statement(QStringLiteral("FI"), at > 0 ? 5000 : 100000),
                                           path, progress);
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.written);
        QVERIFY(progress->done < progress->total);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the file before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    // A folder that is not there: the system's reason, and no file.
    void failureSaysWhy_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << int(ExportFormat::csv);
        QTest::newRow("pdf") << int(ExportFormat::pdf);
        QTest::newRow("ics") << int(ExportFormat::ics);
    }
    void failureSaysWhy()
    {
        QFETCH(int, format);
        const QString path = m_dir.filePath("no such folder/file." + exportExtension(ExportFormat(format)));
        ExportDocument document = statement(QStringLiteral("PT"), 10);
        if (ExportFormat(format) == ExportFormat::ics)
            document = ExportCalendar{QStringLiteral("PT"), QStringLiteral("Agenda"), {}};
        const ExportOutcome outcome = write(ExportFormat(format), document, path);
        QVERIFY(!outcome.written);
        QVERIFY(!outcome.cancelled);
        QSaveFile same(path);
        QVERIFY(!same.open(QIODevice::WriteOnly));
        QCOMPARE(outcome.error, same.errorString());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(ExportWriteTest)
#include "tst_export_write.moc"
