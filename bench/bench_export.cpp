// Exporting a statement of 10,000 and 100,000 rows (date, description, debit, credit,
// balance) to a spreadsheet file and to PDF, written in slices as the Export button
// writes them: the wall time of the whole write and the window's longest freeze (the
// longest time between two turns of a zero timer while the write runs), which is the
// longest slice plus one turn of the event loop.
#include "export/export_job.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// The cells of a statement's rows as a screen hands them over, made once.
const QList<QStringList>& statementRows()
{
    // Filled on the first call and shared by later ones, so rows cost only a lookup afterwards.
    static const QList<QStringList> rows = [] {
        QList<QStringList> out;
        out.reserve(100000);
        qint64 balance = 0;
        for (int i = 0; i < 100000; ++i) {
            // Spreads the amounts over 100 to 2,500,099 cents without random numbers, so each run
            // writes the same data. Row 0 is a credit of 1.00 and leaves the balance at -1.00; row
            // 1 is a debit of 80.19 and brings it to 79.19.
            const qint64 cents = 100 + (i * 7919) % 2500000;
            const bool debit = i % 3 != 0;
            balance += debit ? cents : -cents;
            // The sign is written apart from the digits because whole-number division would lose
            // it: -50 cents has 0 units, yet must read "-0.50". The cents are padded to two
            // digits, so 5 gives "05".
            auto amount = [](qint64 c) {
                return QStringLiteral("%1%2.%3").arg(c < 0 ? "-" : "").arg(std::abs(c) / 100).arg(std::abs(c) % 100, 2, 10, QLatin1Char('0'));
            };
            // Forty rows share a date. Rows 4, 13, 22 and so on get a long description with
            // characters beyond Latin-1, so row widths vary.
            out << QStringList{QDate(2020, 1, 1).addDays(i / 40).toString(Qt::ISODate),
                               i % 9 == 4 ? QStringLiteral("Fatura FT 2024/%1 – transporte Porto → Vigo, cais 3, "
                                                           "entrega às 08h00 com descarga lateral e guia anexa")
                                                .arg(i)
                                          : QStringLiteral("Fatura FT 2024/%1").arg(i),
                               debit ? amount(cents) : QString(), debit ? QString() : amount(cents), amount(balance)};
        }
        return out;
    }();
    return rows;
}

// Rows are fetched by index through a callback, not copied into the table. `count` must not exceed
// the 100,000 rows that statementRows holds.
ExportTable statement(qsizetype count)
{
    ExportTable table;
    table.language = QStringLiteral("PT");
    table.title = QStringLiteral("Conta corrente");
    table.details = {QStringLiteral("Transportes São João, Lda."), QStringLiteral("2020-01-01 a 2026-11-05")};
    table.columns = {{QStringLiteral("Data"), ExportKind::date},
                     {QStringLiteral("Descrição"), ExportKind::text},
                     {QStringLiteral("Débito"), ExportKind::amount},
                     {QStringLiteral("Crédito"), ExportKind::amount},
                     {QStringLiteral("Saldo"), ExportKind::amount}};
    table.rowCount = count;
    table.row = [](qsizetype i) { return statementRows().at(i); };
    // Marks the first row of each date, as the date also changes every 40 rows.
    table.emphasis = [](qsizetype i) { return i % 40 == 0; };
    // One text per column, empty for date and description. These are fixed values, not sums of the
    // rows.
    table.totals = {QString(), QString(), QStringLiteral("123456789.01"), QStringLiteral("98765432.10"),
                    QStringLiteral("24691356.91")};
    return table;
}

// `path` is taken by value because the coroutine can outlive the call that started it. `outcome`
// and `loop` are plain pointers, so both must live until it ends.
QCoro::Task<void> writeTo(ExportFormat format, qsizetype rows, QString path, ExportOutcome* outcome, QEventLoop* loop)
{
    *outcome = co_await writeExport(format, statement(rows), path, std::make_shared<ExportProgress>());
    loop->quit();
}

void BM_Write(benchmark::State& state, ExportFormat format)
{
    // Fills the shared rows now, so the first timed write doesn't pay for them.
    statementRows();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.") + exportExtension(format));
    // Declared outside the loop, so it keeps the worst gap of all iterations.
    double longest = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        // Started before the write, so work done inside the writeTo call, before the event loop
        // runs, counts in the first gap.
        sinceTick.start();
        QTimer ticks;
        ticks.setInterval(0);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ExportOutcome outcome;
        QEventLoop loop;
        ticks.start();
        auto task = writeTo(format, state.range(0), path, &outcome, &loop);
        // The write may already have ended without suspending. Its quit would then have come
        // before exec and had no effect, and exec would wait forever.
        if (!outcome.written && outcome.error.isEmpty())
            loop.exec();
        ticks.stop();
        if (!outcome.written)
            state.SkipWithError(qPrintable(outcome.error));
        bytes = QFile(path).size();
    }
    state.counters["longest_freeze_ms"] = longest;
    state.counters["file_MB"] = bytes / 1e6;
}

void BM_Csv(benchmark::State& state)
{
    BM_Write(state, ExportFormat::csv);
}
void BM_Pdf(benchmark::State& state)
{
    BM_Write(state, ExportFormat::pdf);
}

} // namespace

// Fixed counts keep the library from repeating these long writes to reach its minimum time.
BENCHMARK(BM_Csv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin when constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The timers and event loops in BM_Write need an application object, hence a main of its own
    // here.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
