// Pictures of the request form for the README, from the real form in the partner shell
// against the demo back office that scripts/screenshots starts (endpoint from the
// program's configuration values): the form filled in, wide, at 650 px and narrow, and
// the read-only view of a rejected request.
//   request_form_shots <folder> <language> <suffix>
#include "base/program_config.h"
#include "partner/partner_pages.h"
#include "partner/partner_request_form.h"
#include "service/api_endpoint.h"
#include "service/client_service.h"
#include "service/partner_backend.h"
#include "support/run_task.h"
#include "ui/page_stack.h"
#include "ui/text_field.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <cstdio>

namespace {

// Runs the event loop until ready() holds, and returns false only when more than `ms` milliseconds
// pass first. The condition is tested before the time, so one that already holds succeeds at once.
// A caller that passes a condition which is always true gets just the closing rounds of events.
bool waitUntil(const std::function<bool()>& ready, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > ms)
            return false;
        // The 20 ms is an upper limit for handling pending events, not a sleep; with nothing
        // pending the call returns and the condition is polled again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The condition can become true before the widgets have caught up, so further rounds let
    // queued layout and paint events run before a picture is taken.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return true;
}

// Fills one end of the route step by step, because each list is loaded only after the choice
// before it. `state` and `city` are zero-based positions: the wait for size() > state means that
// state 1 needs at least two entries, which also keeps at() in range. Returns false when a list
// does not arrive in time.
bool choose(PartnerRequestForm* form, PlaceKind kind, const QString& country, int state, int city)
{
    form->changeCountry(kind, country);
    if (!waitUntil([&] { return form->state().place(kind).states.size() > state; }))
        return false;
    form->changeState(kind, form->state().place(kind).states.at(state).value("Codigo"));
    if (!waitUntil([&] { return form->state().place(kind).cities.size() > city; }))
        return false;
    form->chooseCity(kind, form->state().place(kind).cities.at(city).value("Codigo"));
    return true;
}

} // namespace

// Signs in, fills one form and saves it at three widths, then saves a rejected request. Exits with
// 0 when all four pictures are written, 1 when a step fails and 2 when arguments are missing;
// pictures saved before a failure stay on disk.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: request_form_shots <folder> <language> <suffix>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString language = QString::fromLocal8Bit(argv[2]);
    const QString suffix = QString::fromLocal8Bit(argv[3]);
    applyTransportTheme(app);
    // The endpoint has to be set before the sign-in, which is the first call to the service.
    ApiEndpoint::set(ProgramConfig::get().productionEndpoint);
    Session session;
    try {
        session = test_support::run(PartnerBackend::login(QStringLiteral("silva"), QStringLiteral("demo7"), language));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "request_form_shots: sign-in failed: %s\n", e.what());
        return 1;
    }
    auto fail = [](const char* what) {
        std::fprintf(stderr, "request_form_shots: %s\n", what);
        return 1;
    };
    // Renders the widget at its current size, so the window height decides how much of the form is
    // in the picture. The folder must already exist, because saving does not create it. A suffix
    // "-pt" gives request-form-wide-pt.png.
    auto save = [&](QWidget* w, const QString& name) {
        const QString file = out.filePath(name + suffix + QStringLiteral(".png"));
        if (!w->grab().save(file))
            return false;
        std::printf("saved %s\n", qPrintable(file));
        return true;
    };

    PageStack stack;
    auto* shell = new PartnerShell(session, [] {}, {});
    stack.setRoot(shell);
    stack.resize(1280, 1040);
    stack.show();
    shell->open(2);
    auto* form = qobject_cast<PartnerRequestForm*>(shell->content());
    // The null test comes first because the later ones use the form. Loading may also end with a
    // message, which counts as a failure here.
    if (!form || !waitUntil([&] { return !form->state().loading; }) || !form->state().message.isEmpty())
        return fail("the form did not load its options");
    // The origin is complete before the destination starts. It takes the second state listed for
    // PT and that state's first city; the destination takes the first of both.
    if (!choose(form, PlaceKind::Origin, QStringLiteral("PT"), 1, 0)
        || !choose(form, PlaceKind::Destination, QStringLiteral("FR"), 0, 0))
        return fail("the places did not load");
    form->chooseCargoType(form->state().cargoTypes.first().value("Codigo"));
    const std::pair<const char*, const char*> texts[] = {
        {"origin-address", "Rua do Cais 2, Armazém 4"}, {"origin-name", "Ana Lopes"},
        {"origin-phone", "+351 220 000 000"},           {"destination-address", "12 quai Perrache"},
        {"destination-name", "Entrepôts Lyonnais"},     {"destination-phone", "+33 4 72 00 00 00"},
        {"quantity", "24,5"},                           {"freights", "2"},
        {"guide", "GT-2026/118"},                       {"offer", "1250,00"},
    };
    // The names are the object names without their prefix: "guide" finds "request-guide". They
    // must match the form's own, since the field found is used directly.
    for (const auto& [name, text] : texts)
        form->findChild<TextField*>(QStringLiteral("request-") + QLatin1String(name))->setText(QString::fromUtf8(text));
    form->findChild<QPlainTextEdit*>("request-notes")
        ->setPlainText(QString::fromUtf8("Cais 2, portão azul. Cargas entre as 8h e as 12h."));
    waitUntil([] { return true; });
    if (!save(&stack, QStringLiteral("request-form-wide")))
        return fail("could not save");
    stack.resize(880, 1500); // the menu becomes a drawer: the form is the window's width
    waitUntil([] { return true; });
    // The form at 650 px: the places side by side, their fields one under the other.
    stack.resize(650, 1500);
    waitUntil([] { return true; });
    if (!save(&stack, QStringLiteral("request-form-650")))
        return fail("could not save");
    stack.resize(360, 2300);
    waitUntil([] { return true; });
    if (!save(&stack, QStringLiteral("request-form-narrow")))
        return fail("could not save");

    // A rejected request, read-only, on a page of its own.
    Rows requests;
    try {
        requests = test_support::run(PartnerBackend(session).requests());
    } catch (const std::exception&) {
        return fail("Requests failed");
    }
    const Row* rejected = nullptr;
    // Keeps the first match. The pointer refers into `requests`, which therefore has to stay
    // unchanged until the page has been built from it.
    for (const Row& r : requests)
        if (flag(r.get("Rejeitado")) && !rejected)
            rejected = &r;
    if (!rejected)
        return fail("no rejected request");
    stack.resize(1100, 1000);
    stack.push(PartnerRequestForm::page(QStringLiteral("#") + rejected->value("Pedido"), session, *rejected));
    // Searched from the top page and not from the stack, where the editable form in the shell
    // could be found instead.
    auto* view = stack.top()->findChild<PartnerRequestForm*>();
    if (!view || !waitUntil([&] { return !view->state().loading; }))
        return fail("the read-only view did not load");
    if (!save(&stack, QStringLiteral("request-rejected")))
        return fail("could not save");
    return 0;
}
