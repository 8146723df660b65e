// Reading replies of 1,000, 10,000 and 100,000 Agenda records: the client's reader
// (decode + parse + checks + rows) against a bare pugixml parse and a QDomDocument parse
// of the same bytes; then two hostile replies at two sizes each, which must cost in
// proportion to their size. After the runs a summary prints the ratios that matter:
// decode + parse + rows against the bare parse, the cost per record at 1,000 and at
// 100,000, and what QDomDocument takes. `--benchmark_filter=Summary` runs it alone.
#include "service/soap_client.h"

#include <QDomDocument>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>

namespace {
QByteArray agendaReply(int records, bool escapes)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><AgendaResponse>";
    const QByteArray amp = escapes ? "&amp;" : "e";
    for (int i = 0; i < records; ++i) {
        const QByteArray n = QByteArray::number(100000 + i);
        body += "<Agenda>" + n + "</Agenda><Estado>F</Estado><Estado_Descricao>Finalizado</Estado_Descricao>"
                "<Data_Origem>2024-03-05</Data_Origem><Data_Destino>2024-03-06</Data_Destino>"
                "<Pais_Origem>PT</Pais_Origem><Cidade_Origem>Porto</Cidade_Origem><Nome_Origem>Armazém " + n +
                "</Nome_Origem><Pais_Destino>ES</Pais_Destino><Cidade_Destino>Vigo</Cidade_Destino>"
                "<Nome_Destino>Cliente " + amp + " Filhos " + n + "</Nome_Destino><Tipo_Carga_Descricao>Paletes</Tipo_Carga_Descricao>"
                "<Quantidade>24,5</Quantidade><Chave>AA-00-BB</Chave><Reboque>L-123</Reboque>"
                "<Guia_Transporte>GT" + n + "</Guia_Transporte>";
    }
    body += "<Error>0</Error></AgendaResponse></soap:Body></soap:Envelope>";
    return body;
}

const QByteArray& cached(int records, bool escapes = false)
{
    static std::map<std::pair<int, bool>, QByteArray> cache;
    auto it = cache.find({records, escapes});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(records, escapes), agendaReply(records, escapes)).first;
    return it->second;
}

HttpReply httpReply(const QByteArray& body)
{
    HttpReply r;
    r.status = 200;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    return r;
}

QByteArray nestedErrors(int depth)
{
    return "<r>" + QByteArray("<Error>0").repeated(depth) + QByteArray("</Error>").repeated(depth) + "</r>";
}

QByteArray distinctNames(int names)
{
    QByteArray body = "<r><Agenda>1</Agenda>";
    for (int i = 0; i < names; ++i)
        body += "<F" + QByteArray::number(i) + ">v</F" + QByteArray::number(i) + ">";
    return body + "</r>";
}

// decode + parse + well-formedness checks + rows: what a screen waits for.
void BM_Rows(benchmark::State& state)
{
    const HttpReply r = httpReply(cached(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const ReplyDocument doc = soap::parseReply(r, QStringLiteral("invalid"));
        const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Agenda"));
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * r.body.size());
}

// rows alone, on a reply parsed once.
void BM_RowsOnly(benchmark::State& state)
{
    const HttpReply r = httpReply(cached(static_cast<int>(state.range(0))));
    const ReplyDocument doc = soap::parseReply(r, QStringLiteral("invalid"));
    for (auto _ : state) {
        const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Agenda"));
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * r.body.size());
}

// Reading every text of every row once, as a list on screen does.
void BM_RowsReadAll(benchmark::State& state)
{
    const HttpReply r = httpReply(cached(static_cast<int>(state.range(0))));
    const Rows rows = CustomerSoap::rows(soap::parseReply(r, QStringLiteral("invalid")), QStringLiteral("Agenda"));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const Row& row : rows)
            for (qsizetype i = 0; i < row.size(); ++i)
                total += row.valueAt(i).size();
        benchmark::DoNotOptimize(total);
    }
}

// decode + parse + checks, without rows; with every record holding one "&amp;".
void BM_ParseReply(benchmark::State& state)
{
    const HttpReply r = httpReply(cached(static_cast<int>(state.range(0)), state.range(1) != 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(soap::parseReply(r, QStringLiteral("invalid")));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * r.body.size());
}

void BM_BarePugixml(benchmark::State& state)
{
    const QByteArray& body = cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(body.constData(), static_cast<size_t>(body.size()),
                                                 pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

void BM_QDomDocument(benchmark::State& state)
{
    const QByteArray& body = cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(body));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// Hostile: Error elements nested `depth` deep, every text "0". The Error check of a
// call must stay linear.
void BM_NestedErrors(benchmark::State& state)
{
    const QByteArray body = nestedErrors(static_cast<int>(state.range(0)));
    const ReplyDocument doc = soap::parseReply(httpReply(body), QStringLiteral("invalid"));
    const QStringList ignored{QStringLiteral("0")};
    for (auto _ : state)
        benchmark::DoNotOptimize(soap::firstTextExcept(doc, QStringLiteral("Error"), ignored));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// Hostile: one record with `names` distinct element names.
void BM_DistinctNames(benchmark::State& state)
{
    const QByteArray body = distinctNames(static_cast<int>(state.range(0)));
    const ReplyDocument doc = soap::parseReply(httpReply(body), QStringLiteral("invalid"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CustomerSoap::rows(doc, QStringLiteral("Agenda")));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// Freed memory stays with the process while the benchmark runs, as in a program that
// has run for a while: the figures are the readers' work, not the page faults of fresh
// memory, which on a virtual machine can cost more than the parse itself. With
// FRETORA_BENCH_FRESH_MEMORY=1 in the environment the C library's defaults apply.
const bool keptMemory = [] {
    if (qEnvironmentVariableIntValue("FRETORA_BENCH_FRESH_MEMORY"))
        return false;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

// Milliseconds of one run of f.
template <typename F>
double millis(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The ratios that matter, each from runs of the two sides taken in turn, so that a
// machine shared with other work slows both alike; medians of several turns.
void summary()
{
    std::printf("\nSummary (medians of alternating runs%s)\n", keptMemory ? "" : ", fresh memory");
    std::map<int, double> perRecord, barePerRecord;
    for (const auto& [n, turns] : std::vector<std::pair<int, int>>{{1000, 41}, {10000, 15}, {100000, 7}}) {
        const HttpReply r = httpReply(cached(n));
        const QByteArray& body = r.body;
        std::vector<double> bare, ours, rowsOnly, dom;
        for (int t = 0; t < turns; ++t) {
            bare.push_back(millis([&] {
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_buffer(body.constData(), static_cast<size_t>(body.size()),
                                                         pugi::parse_default, pugi::encoding_utf8));
            }));
            ReplyDocument doc;
            ours.push_back(millis([&] {
                doc = soap::parseReply(r, QStringLiteral("invalid"));
                benchmark::DoNotOptimize(CustomerSoap::rows(doc, QStringLiteral("Agenda")).size());
            }));
            rowsOnly.push_back(millis([&] { benchmark::DoNotOptimize(CustomerSoap::rows(doc, QStringLiteral("Agenda"))); }));
            if (t < 3)
                dom.push_back(millis([&] {
                    QDomDocument d;
                    benchmark::DoNotOptimize(d.setContent(body));
                }));
        }
        const double b = median(bare), o = median(ours), d = median(dom);
        perRecord[n] = o / n;
        barePerRecord[n] = b / n;
        std::printf("%6d records (%5.1f MB): decode+parse+rows %8.2f ms = %.2fx bare pugixml parse (%.2f ms); "
                    "rows alone %.2f ms; QDomDocument parse %.2f ms = %.2fx ours\n",
                    n, body.size() / 1e6, o, o / b, b, median(rowsOnly), d, d / o);
    }
    std::printf("cost per record, decode+parse+rows: %.0f ns at 1,000, %.0f ns at 100,000 (%.2fx); "
                "bare parse: %.0f ns, %.0f ns (%.2fx)\n",
                perRecord[1000] * 1e6, perRecord[100000] * 1e6, perRecord[100000] / perRecord[1000],
                barePerRecord[1000] * 1e6, barePerRecord[100000] * 1e6, barePerRecord[100000] / barePerRecord[1000]);

    // Hostile replies: four times the size should take about four times as long.
    std::vector<double> nested[2], names[2];
    for (int t = 0; t < 7; ++t)
        for (int i = 0; i < 2; ++i) {
            const int n = i ? 40000 : 10000;
            const ReplyDocument e = soap::parseReply(httpReply(nestedErrors(n)), QStringLiteral("invalid"));
            nested[i].push_back(millis([&] {
                benchmark::DoNotOptimize(soap::firstTextExcept(e, QStringLiteral("Error"), {QStringLiteral("0")}));
            }));
            const ReplyDocument d = soap::parseReply(httpReply(distinctNames(n)), QStringLiteral("invalid"));
            names[i].push_back(millis([&] { benchmark::DoNotOptimize(CustomerSoap::rows(d, QStringLiteral("Agenda"))); }));
        }
    std::printf("nested Error elements, 10,000 deep: %.2f ms, 40,000 deep: %.2f ms (%.2fx)\n", median(nested[0]),
                median(nested[1]), median(nested[1]) / median(nested[0]));
    std::printf("one record of 10,000 distinct names: %.2f ms, of 40,000: %.2f ms (%.2fx)\n", median(names[0]),
                median(names[1]), median(names[1]) / median(names[0]));
}
// The summary, run once after the others (alone with --benchmark_filter=Summary).
void BM_Summary(benchmark::State& state)
{
    for (auto _ : state)
        summary();
}

} // namespace

BENCHMARK(BM_Rows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsReadAll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseReply)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePugixml)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDomDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedErrors)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistinctNames)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
