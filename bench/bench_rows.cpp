// Reading replies of 1,000, 10,000 and 100,000 Agenda records: the client's reader
// (parse + rows) against a bare pugixml parse and a QDomDocument parse of the same bytes.
#include "service/soap_client.h"

#include <QDomDocument>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {
QByteArray reply(int records)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><AgendaResponse>";
    for (int i = 0; i < records; ++i) {
        const QByteArray n = QByteArray::number(100000 + i);
        body += "<Agenda>" + n + "</Agenda><Estado>F</Estado><Estado_Descricao>Finalizado</Estado_Descricao>"
                "<Data_Origem>2024-03-05</Data_Origem><Data_Destino>2024-03-06</Data_Destino>"
                "<Pais_Origem>PT</Pais_Origem><Cidade_Origem>Porto</Cidade_Origem><Nome_Origem>Armazém " + n +
                "</Nome_Origem><Pais_Destino>ES</Pais_Destino><Cidade_Destino>Vigo</Cidade_Destino>"
                "<Nome_Destino>Cliente " + n + "</Nome_Destino><Tipo_Carga_Descricao>Paletes</Tipo_Carga_Descricao>"
                "<Quantidade>24,5</Quantidade><Chave>AA-00-BB</Chave><Reboque>L-123</Reboque>"
                "<Guia_Transporte>GT" + n + "</Guia_Transporte>";
    }
    body += "<Error>0</Error></AgendaResponse></soap:Body></soap:Envelope>";
    return body;
}

const QByteArray& cached(int records)
{
    static std::map<int, QByteArray> cache;
    auto it = cache.find(records);
    if (it == cache.end())
        it = cache.emplace(records, reply(records)).first;
    return it->second;
}

void BM_Rows(benchmark::State& state)
{
    HttpReply r;
    r.status = 200;
    r.body = cached(static_cast<int>(state.range(0)));
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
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
    HttpReply r;
    r.status = 200;
    r.body = cached(static_cast<int>(state.range(0)));
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    const ReplyDocument doc = soap::parseReply(r, QStringLiteral("invalid"));
    for (auto _ : state) {
        const Rows rows = CustomerSoap::rows(doc, QStringLiteral("Agenda"));
        benchmark::DoNotOptimize(rows.size());
    }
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
} // namespace

BENCHMARK(BM_Rows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePugixml)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDomDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
