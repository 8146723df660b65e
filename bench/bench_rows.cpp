// Reading replies of 1,000, 10,000 and 100,000 Agenda records: the client's reader
// (decode + parse + checks + rows) against a bare pugixml parse and a QDomDocument parse
// of the same bytes; then two hostile replies at two sizes each, which must cost in
// proportion to their size. After the runs a summary prints the ratios that matter.
#include "service/soap_client.h"

#include <QDomDocument>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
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
    const int depth = static_cast<int>(state.range(0));
    QByteArray body = "<r>";
    for (int i = 0; i < depth; ++i)
        body += "<Error>0";
    for (int i = 0; i < depth; ++i)
        body += "</Error>";
    body += "</r>";
    const ReplyDocument doc = soap::parseReply(httpReply(body), QStringLiteral("invalid"));
    const QStringList ignored{QStringLiteral("0")};
    for (auto _ : state)
        benchmark::DoNotOptimize(soap::firstTextExcept(doc, QStringLiteral("Error"), ignored));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// Hostile: one record with `names` distinct element names.
void BM_DistinctNames(benchmark::State& state)
{
    const int names = static_cast<int>(state.range(0));
    QByteArray body = "<r><Agenda>1</Agenda>";
    for (int i = 0; i < names; ++i)
        body += "<F" + QByteArray::number(i) + ">v</F" + QByteArray::number(i) + ">";
    body += "</r>";
    const ReplyDocument doc = soap::parseReply(httpReply(body), QStringLiteral("invalid"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CustomerSoap::rows(doc, QStringLiteral("Agenda")));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// Keeps the mean time of every run by name, for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0)
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    double at(const std::string& name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0 : it->second;
    }
};

void summary(const Recorder& r)
{
    std::printf("\nSummary\n");
    for (const int n : {1000, 10000, 100000}) {
        const std::string s = "/" + std::to_string(n);
        const double rows = r.at("BM_Rows" + s), bare = r.at("BM_BarePugixml" + s), dom = r.at("BM_QDomDocument" + s);
        const double parse = r.at("BM_ParseReply" + s + "/0"), parseAmp = r.at("BM_ParseReply" + s + "/1");
        if (rows <= 0 || bare <= 0)
            continue;
        std::printf("%6d records: decode+parse+rows %.2f ms = %.2fx bare parse (%.2f ms); parse with checks "
                    "%.2fx, with an &amp; a record %.2fx; QDomDocument %.2f ms = %.2fx ours; rows alone %.2f ms\n",
                    n, rows * 1e3, rows / bare, bare * 1e3, parse / bare, parseAmp / bare, dom * 1e3, dom / rows,
                    r.at("BM_RowsOnly" + s) * 1e3);
    }
    const double small = r.at("BM_Rows/1000") / 1000, large = r.at("BM_Rows/100000") / 100000;
    if (small > 0 && large > 0)
        std::printf("cost per record: %.0f ns at 1,000, %.0f ns at 100,000 (%.2fx)\n", small * 1e9, large * 1e9,
                    large / small);
    const double e1 = r.at("BM_NestedErrors/10000"), e2 = r.at("BM_NestedErrors/40000");
    if (e1 > 0 && e2 > 0)
        std::printf("nested Error, 4x deeper: %.2fx the time\n", e2 / e1);
    const double d1 = r.at("BM_DistinctNames/10000"), d2 = r.at("BM_DistinctNames/40000");
    if (d1 > 0 && d2 > 0)
        std::printf("distinct names in one record, 4x more: %.2fx the time\n", d2 / d1);
}
} // namespace

BENCHMARK(BM_Rows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsReadAll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseReply)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePugixml)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDomDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedErrors)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistinctNames)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    summary(recorder);
    return 0;
}
