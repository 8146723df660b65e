// The requests page over 20,000 requests: one keystroke in the search field filters
// every loaded request again and shows the result (table or cards).
#include "transports/customer_requests.h"
#include "ui/text_field.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

// Times the search field of a real requests page on rows built in memory, with no reply to parse.
// The rows go to the page through a loader that answers at once, by way of this coroutine, which
// takes them by value to own them. The benchmark runs the event loop until the model has rows, and
// only then starts timing. One function serves the three registered cases through two flags, for
// drafts or sent requests and for a wide or narrow page.
QCoro::Task<Rows> ready(Rows rows)
{
    co_return rows;
}

// The remainder of i by 4 sets the state: 0 unmarked, 1 marked only, 2 validated with an Agenda
// number, 3 rejected. Request 6 is 5006, validated, with Agenda 450006 and id 5006-47514. The
// product i * 7919 fits an int up to about 271,000 requests.
Rows requests(int count)
{
    static const char* const places[] = {"Lisboa", "Porto", "Madrid", "Lyon", "Sevilla", "Braga", "Vigo", "Faro"};
    Rows rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool draft = i % 4 == 0;
        rows << Row{{"Pedido", QString::number(5000 + i)},
                    {"Pedido_Id", QStringLiteral("%1-%2").arg(5000 + i).arg(i * 7919 % 100000)},
                    {"Data_Origem", QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                    {"Pais_Origem", "PT"},
                    {"Nome_Origem", QString::fromLatin1(places[i % 8]) + QStringLiteral(" Transportes Lda")},
                    {"Pais_Destino", "ES"},
                    {"Nome_Destino", QString::fromLatin1(places[(i / 8) % 8]) + QStringLiteral(" Logística S.L.")},
                    {"Tipo_Carga_Codigo", "PAL"},
                    {"Tipo_Carga_Descricao", "Paletes"},
                    {"Quantidade", QString::number(1 + i % 30)},
                    {"Quantidade_Fretes", "1"},
                    {"Guia_Transporte", QStringLiteral("GT-%1").arg(5000 + i)},
                    {"Marcado", draft ? "0" : "1"},
                    {"Validado", i % 4 == 2 ? "1" : "0"},
                    {"Rejeitado", i % 4 == 3 ? "1" : "0"},
                    {"Agenda", i % 4 == 2 ? QString::number(450000 + i) : QString()}};
    }
    return rows;
}

void searchKeystroke(benchmark::State& state, bool drafts, bool wide)
{
    const Rows rows = requests(int(state.range(0)));
    CustomerRequestsPage::Inputs in;
    in.session = Session{{"Lingua", "PT"}};
    in.drafts = drafts;
    in.embedded = !drafts;
    in.loader = [rows] { return ready(rows); };
    CustomerRequestsPage page(in);
    page.resize(wide ? 1100 : 600, 700);
    page.show();
    QElapsedTimer wait;
    wait.start();
    // Rows reach the model while events run, so timing must wait for them. The ten-second limit
    // keeps a page that stays empty from hanging the run.
    while (page.model()->rowCount() == 0 && wait.elapsed() < 10000)
        QCoreApplication::processEvents();
    auto* search = page.findChild<TextField*>(QStringLiteral("requests-search"));
    int n = 0;
    for (auto _ : state) {
        // Alternating two words changes the text on each turn, so no iteration sets what is
        // already there. No events are run in this loop, so work the page only queues, such as
        // repaints, is outside the figure.
        search->setText(++n % 2 ? QStringLiteral("lisboa") : QStringLiteral("porto"));
        benchmark::DoNotOptimize(page.model()->rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The two flags are drafts, then wide: true gives a width of 1100, false 600.
BENCHMARK_CAPTURE(searchKeystroke, drafts_table, true, true)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchKeystroke, sent_table, false, true)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchKeystroke, sent_cards, false, false)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, which reads it; here it replaces any value from the
    // environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
