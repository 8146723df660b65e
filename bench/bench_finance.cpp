// The current account at 1,000, 10,000 and 100,000 statement rows: the running balance
// of currentAccountRows (read the amounts, parse them exactly, sum, write the subtotal
// text, copy the row), the display of every amount cell (debit, credit and balance),
// and the exact running total over amounts already parsed against the same sum as bare
// 64-bit integers. A summary prints the ratios: `--benchmark_filter=Summary` runs it alone.
#include "finance/app_formats.h"
#include "finance/current_account_rows.h"
#include "finance/money.h"
#include "service/soap_client.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <vector>

namespace {
// Freed memory stays with the process while the benchmark runs, as in a program that has
// run for a while (as bench_rows does); FRETORA_BENCH_FRESH_MEMORY=1 keeps the defaults.
const bool keptMemory = [] {
    if (qEnvironmentVariableIntValue("FRETORA_BENCH_FRESH_MEMORY"))
        return false;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

// An amount text in one of the forms the service writes.
QByteArray amount(int i)
{
    const QByteArray whole = QByteArray::number((i * 7919) % 250000);
    const QByteArray cents = QByteArray::number(10 + i % 90);
    switch (i % 5) {
    case 0: return whole + "." + cents + "00";
    case 1: return whole.size() > 3 ? whole.left(whole.size() - 3) + "." + whole.right(3) + "," + cents : whole + "," + cents;
    case 2: return whole.size() > 3 ? whole.left(whole.size() - 3) + " " + whole.right(3) + "," + cents.left(1) : whole;
    case 3: return "-0," + cents;
    default: return "";
    }
}

Rows statementRows(int n)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StatementResponse>";
    for (int i = 0; i < n; ++i) {
        const bool debit = i % 3 != 0;
        body += "<Empresa>1</Empresa><Documento>" + QByteArray::number(1000 + i) +
                "</Documento><Descricao>Fatura FT " + QByteArray::number(i) +
                "</Descricao><Data_Movimento>2024-03-05</Data_Movimento><Valor_Debito>" + (debit ? amount(i) : "") +
                "</Valor_Debito><Valor_Credito>" + (debit ? "" : amount(i)) + "</Valor_Credito><Sistema>0</Sistema>";
    }
    body += "<Error>0</Error></StatementResponse></soap:Body></soap:Envelope>";
    auto doc = std::make_shared<pugi::xml_document>();
    doc->load_buffer(body.constData(), static_cast<size_t>(body.size()));
    return CustomerSoap::rows(doc, QStringLiteral("Empresa"));
}

const Rows& cachedRows(int n)
{
    static std::map<int, Rows> cache;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, statementRows(n)).first;
    return it->second;
}

// The amounts of the rows, parsed once: debit and credit of each row.
struct Parsed {
    std::vector<money::Parsed> exact;
    std::vector<qint64> plain;
};
Parsed parsedAmounts(int n)
{
    Parsed out;
    for (const Row& r : cachedRows(n)) {
        for (const char* key : {"Valor_Debito", "Valor_Credito"}) {
            out.exact.push_back(money::parse(r.value(QLatin1String(key))));
            out.plain.push_back(out.exact.back().small);
        }
    }
    return out;
}

// The exact running balance over parsed amounts: every row's total, as the rows need it.
qint64 exactRunning(const std::vector<money::Parsed>& amounts)
{
    money::Total total;
    qint64 check = 0;
    for (size_t i = 0; i + 1 < amounts.size(); i += 2) {
        total.add(amounts[i]);
        total.subtract(amounts[i + 1]);
        check ^= total.small().value_or(0);
    }
    return check;
}

// The same over bare 64-bit integers.
qint64 plainRunning(const std::vector<qint64>& amounts)
{
    qint64 total = 0;
    qint64 check = 0;
    for (size_t i = 0; i + 1 < amounts.size(); i += 2) {
        total += amounts[i];
        total -= amounts[i + 1];
        check ^= total;
    }
    return check;
}

void BM_CurrentAccountRows(benchmark::State& state)
{
    const Rows& rows = cachedRows(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(currentAccountRows(rows));
    state.SetComplexityN(state.range(0));
}

void BM_DisplayAmountCells(benchmark::State& state)
{
    const Rows rows = currentAccountRows(cachedRows(static_cast<int>(state.range(0))));
    const AppFormats formats(QStringLiteral("FI"));
    for (auto _ : state)
        for (const Row& r : rows)
            for (const char* key : {"Valor_Debito", "Valor_Credito", "Subtotal"})
                benchmark::DoNotOptimize(financialAmount(r.value(QLatin1String(key)), formats));
    state.SetComplexityN(state.range(0));
}

void BM_ExactRunningParsed(benchmark::State& state)
{
    const Parsed p = parsedAmounts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(exactRunning(p.exact));
    state.SetComplexityN(state.range(0));
}

void BM_Int64RunningParsed(benchmark::State& state)
{
    const Parsed p = parsedAmounts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRunning(p.plain));
    state.SetComplexityN(state.range(0));
}

// Milliseconds of this thread's CPU time for one run of f: on a machine shared with other
// work, wall time measures the neighbours.
double threadMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <typename F>
double millis(F&& f)
{
    const double t0 = threadMillis();
    f();
    return threadMillis() - t0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of alternating runs, so that a machine shared with other work slows both sides alike.
void summary()
{
    std::printf("\nSummary (thread CPU time, medians of alternating runs%s)\n", keptMemory ? "" : ", fresh memory");
    std::map<int, double> rowsPerRow, cellsPerRow;
    for (const auto& [n, turns] : std::vector<std::pair<int, int>>{{1000, 41}, {10000, 15}, {100000, 7}}) {
        const Rows& rows = cachedRows(n);
        const Parsed p = parsedAmounts(n);
        const AppFormats formats(QStringLiteral("FI"));
        std::vector<double> account, cells, exact, plain;
        for (int t = 0; t < turns; ++t) {
            Rows out;
            account.push_back(millis([&] { out = currentAccountRows(rows); }));
            cells.push_back(millis([&] {
                for (const Row& r : out)
                    for (const char* key : {"Valor_Debito", "Valor_Credito", "Subtotal"})
                        benchmark::DoNotOptimize(financialAmount(r.value(QLatin1String(key)), formats));
            }));
            for (int k = 0; k < 5; ++k) {
                exact.push_back(millis([&] { benchmark::DoNotOptimize(exactRunning(p.exact)); }));
                plain.push_back(millis([&] { benchmark::DoNotOptimize(plainRunning(p.plain)); }));
            }
        }
        rowsPerRow[n] = median(account) / n;
        cellsPerRow[n] = median(cells) / n;
        std::printf("%6d rows: currentAccountRows %7.2f ms; display of %d amount cells %7.2f ms; "
                    "running total over parsed amounts: exact %.3f ms, int64 %.3f ms (%.2fx)\n",
                    n, median(account), 3 * n, median(cells), median(exact), median(plain),
                    median(exact) / median(plain));
    }
    std::printf("cost per row, currentAccountRows: %.0f ns at 1,000, %.0f ns at 100,000 (%.2fx); "
                "display of a row's three cells: %.0f ns, %.0f ns (%.2fx)\n",
                rowsPerRow[1000] * 1e6, rowsPerRow[100000] * 1e6, rowsPerRow[100000] / rowsPerRow[1000],
                cellsPerRow[1000] * 1e6, cellsPerRow[100000] * 1e6, cellsPerRow[100000] / cellsPerRow[1000]);
}

void BM_Summary(benchmark::State& state)
{
    for (auto _ : state)
        summary();
}

} // namespace

BENCHMARK(BM_CurrentAccountRows)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DisplayAmountCells)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExactRunningParsed)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Int64RunningParsed)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Summary)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
