// The transport history page with 20,000 rows: loading them into the page's model, one
// keystroke of the text filter and of the number filter, one status choice (each with
// the redraw that follows), and scrolling the wide table and the cards from top to
// bottom. After the runs a summary prints the resident memory of the page with no rows
// and with 20,000, against the reply's size. `--benchmark_filter=Summary` runs it alone.
#include "service/soap_client.h"
#include "texts/status_texts.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_page.h"
#include "ui/text_field.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

// Times the history page at two levels and measures its memory once. A made-up SOAP reply is
// turned into rows by the client's own reader, and the timing benchmarks share that one set. The
// lower level calls the model directly. The upper level shows a real page, finds its widgets by
// object name, changes them and runs the event loop, so filtering, layout and painting are counted
// together. Rows and pages are made before the timed loops. main creates the QApplication first,
// which the widgets need.
constexpr int rowCount = 20000;

// Fields repeat with different periods, so filters meet a mix: status every 6 records, origin city
// every 8, destination city every 64. Record 9 gets number 100009, status F, date 2024-03-10 and
// Porto as both cities (9 % 8 and 9 / 8 are both 1).
QByteArray reply(int records)
{
    static const char* cities[] = {"Lisboa", "Porto", "Braga", "Vigo", "Madrid", "Sevilha", "Faro", "Coimbra"};
    static const char* statuses[][2] = {{"C", "Confirmado"}, {"P", "Planeado"}, {"E", "Em curso"},
                                        {"F", "Finalizado"}, {"A", "Anulado"}, {"D", "Aguarda cais"}};
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><AgendaResponse>";
    for (int i = 0; i < records; ++i) {
        const QByteArray n = QByteArray::number(100000 + i);
        const auto& status = statuses[i % 6];
        body += "<Agenda>" + n + "</Agenda><Estado>" + status[0] + "</Estado><Estado_Descricao>" + status[1]
            + "</Estado_Descricao><Data_Origem>2024-03-" + QByteArray::number(1 + i % 28).rightJustified(2, '0')
            + "</Data_Origem><Data_Destino>2024-03-29</Data_Destino><Pais_Origem>PT</Pais_Origem><Cidade_Origem>"
            + cities[i % 8] + "</Cidade_Origem><Nome_Origem>Armazém " + n + "</Nome_Origem><Pais_Destino>ES"
            "</Pais_Destino><Cidade_Destino>" + cities[(i / 8) % 8] + "</Cidade_Destino><Nome_Destino>Cliente "
            + n + "</Nome_Destino><Tipo_Carga_Descricao>Paletes</Tipo_Carga_Descricao><Quantidade>24,5"
            "</Quantidade><Chave>AA-00-BB</Chave><Reboque>L-123</Reboque><Reboque2>L-456</Reboque2>"
            "<Guia_Transporte>GT" + n + "</Guia_Transporte>";
    }
    body += "<Error>0</Error></AgendaResponse></soap:Body></soap:Envelope>";
    return body;
}

// Wraps the bytes as a successful HTTP answer with an XML content type, so they pass through the
// same reader as a service reply. No element encloses a record; the rows are asked for by Agenda,
// the first field of each.
Rows parse(const QByteArray& body)
{
    HttpReply r;
    r.status = 200;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    return CustomerSoap::rows(soap::parseReply(r, QStringLiteral("invalid")), QStringLiteral("Agenda"));
}

const Rows& sampleRows()
{
    // Built on the first call and kept until exit. Callers ask for it ahead of their timed loop,
    // so parsing stays out of the figures.
    static const Rows rows = parse(reply(rowCount));
    return rows;
}

// Stands in for the service with an answer that needs no waiting. The parameter is by value so
// that the coroutine owns the rows and does not depend on the caller's copy.
QCoro::Task<Rows> ready(Rows rows)
{
    co_return rows;
}

// A page shown at `width` with `rows` loaded.
std::unique_ptr<TransportHistoryPage> pageWith(const Rows& rows, int width)
{
    const Session session{{"Sessao", "s"}, {"Lingua", "PT"}};
    // The loader captures its own copy of the rows, because the page may call it after this
    // function has returned. It ignores its arguments.
    auto page = std::make_unique<TransportHistoryPage>(
        session, [rows](Session, QString, QString) { return ready(rows); }, [](const Row&) {}, TransportHistoryOptions{});
    page->resize(width, 900);
    page->show();
    // Handles the events that show() queued; otherwise the first timed change would also pay for
    // the first layout and paint.
    QApplication::processEvents();
    return page;
}

void settle()
{
    QApplication::processEvents(); // the views lay out and draw what changed
}

// The same model is filled again and again, so from the second iteration on the time includes
// replacing 20,000 earlier rows.
void BM_LoadModel(benchmark::State& state)
{
    const Rows& rows = sampleRows();
    TransportHistoryModel model;
    const StatusTexts status(QStringLiteral("PT"));
    const auto label = [&status](const Row& row) { return status.label(row); };
    for (auto _ : state)
        model.setRows(rows, label);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows.size());
}

// The filter alone (no view): one keystroke's worth of the text or the number filter.
void filterOnly(benchmark::State& state, bool number)
{
    TransportHistoryModel model;
    const StatusTexts status(QStringLiteral("PT"));
    model.setRows(sampleRows(), [&status](const Row& row) { return status.label(row); });
    // Neighbouring texts differ, also where the list wraps, so no step repeats the filter before
    // it. Record numbers run from 100000 to 119999: the digits 1, 10, 100, 1001 and 10012 begin
    // 20,000, 10,000, 1,000, 100 and 10 of them. Lisboa is a city in 15 of every 64 records.
    const QStringList texts = number ? QStringList{"#1", "#10", "#100", "#1001", "#10012", "#1001", "#100", "#10"}
                                     : QStringList{"l", "li", "lis", "lisb", "lisbo", "lisboa", "lisbo", "lisb"};
    qsizetype i = 0;
    for (auto _ : state) {
        // A new Filter each time leaves the other fields at their defaults; the conditional yields
        // the field itself, which is then assigned.
        TransportHistoryModel::Filter f;
        (number ? f.number : f.query) = texts.at(i++ % texts.size());
        model.setFilter(f);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_FilterOnlyText(benchmark::State& state)
{
    filterOnly(state, false);
}

void BM_FilterOnlyNumber(benchmark::State& state)
{
    filterOnly(state, true);
}

// `field` must be the object name of a TextField on the page, since findChild returns null when
// nothing matches.
void keystrokes(benchmark::State& state, const char* field, const QStringList& texts)
{
    auto page = pageWith(sampleRows(), 1200);
    auto* f = page->findChild<TextField*>(QLatin1String(field));
    qsizetype i = 0;
    for (auto _ : state) {
        f->setText(texts.at(i++ % texts.size()));
        settle();
    }
}

void BM_TextKeystroke(benchmark::State& state)
{
    // The list goes back down to "li", so wrapping to "l" is one deletion, like the steps before
    // it.
    keystrokes(state, "history-search", {"l", "li", "lis", "lisb", "lisbo", "lisboa", "lisbo", "lisb", "lis", "li"});
}

void BM_NumberKeystroke(benchmark::State& state)
{
    keystrokes(state, "history-number", {"#1", "#10", "#100", "#1001", "#10012", "#1001", "#100", "#10"});
}

void BM_StatusChoice(benchmark::State& state)
{
    auto page = pageWith(sampleRows(), 1200);
    auto* choice = page->findChild<QComboBox*>(QStringLiteral("history-status"));
    int i = 0;
    for (auto _ : state) {
        // Goes round the choices in order; the box must have at least one entry for the modulo.
        const int index = i++ % choice->count();
        choice->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand to act as the user's pick.
        Q_EMIT choice->activated(index);
        settle();
    }
}

// Every page of the list drawn once, top to bottom.
void scroll(benchmark::State& state, int width, const char* view)
{
    auto page = pageWith(sampleRows(), width);
    auto* v = page->findChild<QAbstractItemView*>(QLatin1String(view));
    QScrollBar* bar = v->verticalScrollBar();
    int64_t pages = 0;
    for (auto _ : state) {
        for (int y = 0; y <= bar->maximum(); y += v->viewport()->height()) {
            bar->setValue(y);
            // repaint() draws at once. setValue alone only schedules an update, and the updates of
            // several steps could merge into one paint.
            v->viewport()->repaint();
            ++pages;
        }
        bar->setValue(0);
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
    // Rate and inverse together give seconds per page: 500 pages in 0.1 s are 5,000 per second,
    // inverted to 0.0002 s.
    state.counters["per_page_us"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScrollTable(benchmark::State& state)
{
    scroll(state, 1200, "history-table");
}

void BM_ScrollCards(benchmark::State& state)
{
    scroll(state, 600, "history-cards");
}

// The second number in statm counts resident pages: 5,000 pages of 4,096 bytes give 20,000 KiB.
// The result is 0 if the file can't be opened or read.
long rssKiB()
{
    long pagesTotal = 0, pagesResident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pagesTotal, &pagesResident) != 2)
            pagesResident = 0;
        std::fclose(f);
    }
    return pagesResident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory: a page with no rows, then one with 20,000 (the reply's bytes and
// parse freed, as after a real load).
void BM_Summary(benchmark::State& state)
{
    // The library requires this loop to run; the measuring comes after it, so the reported time
    // means nothing here.
    for (auto _ : state) {
    }
    // Returns free heap pages to the system, so that leftovers of earlier benchmarks don't count
    // as resident.
    malloc_trim(0);
    long none = 0, loaded = 0;
    qsizetype replySize = 0;
    {
        // The block destroys this page before the next one is built, so the two never add up.
        auto empty = pageWith({}, 1200);
        malloc_trim(0);
        none = rssKiB();
    }
    {
        Rows rows;
        {
            // Made anew rather than taken from sampleRows(), whose static copy would stay
            // resident. The inner block frees the reply text before the measurement.
            const QByteArray body = reply(rowCount);
            replySize = body.size();
            rows = parse(body);
        }
        auto page = pageWith(rows, 1200);
        // Drops this function's hold on the rows, leaving what the page keeps.
        rows.clear();
        malloc_trim(0);
        loaded = rssKiB();
    }
    // With 40,000 KiB for the empty page and a reply of 18,000 KiB, the limit is 98,000 KiB,
    // itself still within. The verdict is only printed; it doesn't fail the run.
    std::printf("\nRSS, page with no rows: %ld KiB; with %d rows: %ld KiB (+%ld KiB); reply %lld KiB; "
                "limit 2 x none + reply = %lld KiB: %s\n",
                none, rowCount, loaded, loaded - none, static_cast<long long>(replySize / 1024),
                static_cast<long long>(2 * none + replySize / 1024),
                loaded <= 2 * none + replySize / 1024 ? "within" : "OVER");
}

} // namespace

BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnlyText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnlyNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_NumberKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StatusChoice)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollCards)->Unit(benchmark::kMillisecond)->Iterations(1);
// One iteration, fixed: with an empty loop the library would otherwise call the function
// repeatedly to find a count, building the pages each time.
BENCHMARK(BM_Summary)->Iterations(1);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
