/*
 * Builds the dashboard page, loads its three groups of figures and writes its texts. The
 * constructor makes the widgets without texts, then calls refresh(), which fills them from m_state
 * and the session's language, and reload(), which starts the loads. A new session or period is
 * stored in the members first and then goes through the same two calls. A load ends in one
 * assignment to m_state.groups, made if its run is still live, and refresh() then draws the
 * result. The history page opened from here works on copies and does not need the dashboard
 * afterwards.
 */
#include "partner/partner_dashboard.h"

#include "base/clock.h"
#include "base/session_view.h"
#include "partner/dashboard_counts.h"
#include "partner/freight_detail.h"
#include "partner/partner_dashboard_texts.h"
#include "partner/partner_queries.h"
#include "partner/role_history_page.h"
#include "service/client_service.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "texts/text_table.h"
#include "transports/transport_history_page.h"
#include "ui/accessibility.h"
#include "ui/card.h"
#include "ui/date_picker.h"
#include "ui/icons.h"
#include "ui/localize.h"
#include "ui/page_stack.h"
#include "ui/scroll_column.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using Group = PartnerDashboard::Group;

// Stands for a figure that is not known, so that it cannot be read as a count of 0.
const QString dash = QStringLiteral("—");

// A group without rows has no figure to show. Rows that are present but empty give "0", and a
// failed group that still has its earlier rows goes on showing their count.
QString number(const Group& group, int count)
{
    return group.rows ? QString::number(count) : dash;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    setRole(line, Role::Divider);
    return line;
}

// The label gets no text here: refresh() sets it later in the session's language. Word wrap lets a
// long translation run onto a second line instead of widening the page.
QLabel* textLabel(const QString& name, QWidget* parent, Role role = Role::Muted)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    setRole(label, role);
    return label;
}

} // namespace

// Points to the widgets of one group; they belong to their Qt parents, not to this struct. The
// lists numbers and labels run in parallel, in the order the tiles are built: pending, completed
// for freight, and waiting, registered, rejected for requests. refresh() relies on these indexes.
// In the Requests view heading, cancelled, unknown and view stay null, so code shared by the three
// groups may touch just failure and updated.
struct PartnerDashboard::GroupView {
    QLabel* heading = nullptr;
    QList<QLabel*> numbers;
    QList<QLabel*> labels;
    QLabel* cancelled = nullptr;
    QLabel* unknown = nullptr;
    QLabel* failure = nullptr;
    QLabel* updated = nullptr;
    QPushButton* view = nullptr;
};

std::pair<QDate, QDate> PartnerDashboard::defaultPeriod(QDate today)
{
    // Both ends count, hence 29 and not 30: if today is 30 April, the period starts on 1 April.
    return {today.addDays(-29), today};
}

PartnerDashboard::PartnerDashboard(Session session, std::function<void()> openConfirmed, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_openConfirmed(std::move(openConfirmed))
{
    setObjectName(QStringLiteral("partner-dashboard"));
    setRole(this, Role::Page);
    std::tie(m_state.start, m_state.end) = defaultPeriod(Clock::today());
    // The views must exist before the build steps below, which dereference them.
    for (auto& view : m_views)
        view = std::make_unique<GroupView>();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = addScrollColumn(outer, 880, QMargins(16, 16, 16, 24));
    auto* body = column->parentWidget();
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    m_title = textLabel(QStringLiteral("dashboard-title"), body, Role::Heading);
    QFont tf = m_title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    m_title->setFont(tf);
    top->addWidget(m_title, 1);
    m_refreshButton = new QToolButton(body);
    m_refreshButton->setObjectName(QStringLiteral("dashboard-refresh"));
    m_refreshButton->setIcon(Icons::icon(Icons::Kind::Update, Brand::primary));
    m_refreshButton->setIconSize(QSize(22, 22));
    m_refreshButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_refreshButton, &QToolButton::clicked, this, &PartnerDashboard::reload);
    top->addWidget(m_refreshButton, 0, Qt::AlignTop);
    column->addLayout(top);

    m_name = textLabel(QStringLiteral("dashboard-name"), body, Role::Muted);
    column->addWidget(m_name);

    m_periodButton = new QPushButton(Icons::icon(Icons::Kind::Calendar, Brand::primary), QString(), body);
    m_periodButton->setObjectName(QStringLiteral("dashboard-period"));
    setKind(m_periodButton, ButtonKind::Outlined);
    connect(m_periodButton, &QPushButton::clicked, this, &PartnerDashboard::pickPeriod);
    column->addWidget(m_periodButton, 0, Qt::AlignLeft);
    m_periodNote = textLabel(QStringLiteral("dashboard-period-note"), body);
    column->addWidget(m_periodNote);

    m_progress = new QProgressBar(body);
    m_progress->setObjectName(QStringLiteral("dashboard-progress"));
    // A range from 0 to 0 makes Qt draw a busy bar without a percentage; how far the loads have
    // come is not known here.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    setRole(m_progress, Role::Steps);
    column->addWidget(m_progress);

    column->addWidget(buildFreightGroup(*m_views[Supplier], QStringLiteral("supplier"), true));
    column->addWidget(divider(body));
    column->addWidget(buildFreightGroup(*m_views[Customer], QStringLiteral("customer"), false));
    column->addWidget(divider(body));

    GroupView& requests = *m_views[Requests];
    m_requestsHeading = textLabel(QStringLiteral("dashboard-requests-heading"), body, Role::Heading);
    QFont hf = m_requestsHeading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.15);
    m_requestsHeading->setFont(hf);
    column->addWidget(m_requestsHeading);
    m_requestsNote = textLabel(QStringLiteral("dashboard-requests-note"), body);
    column->addWidget(m_requestsNote);
    // Kept as a member because refresh() switches its direction between a row and a column.
    m_requestTiles = new QBoxLayout(QBoxLayout::LeftToRight);
    m_requestTiles->setSpacing(10);
    // This order sets the indexes that the tiles array in refresh() uses, so a change here needs
    // the same change there.
    for (const char* key : {"waiting", "registered", "rejected"}) {
        QLabel* n = nullptr;
        QLabel* l = nullptr;
        m_requestTiles->addWidget(buildTile(QStringLiteral("dashboard-requests-") + QLatin1String(key), false, &n, &l), 1);
        requests.numbers << n;
        requests.labels << l;
    }
    column->addLayout(m_requestTiles);
    requests.failure = textLabel(QStringLiteral("dashboard-requests-failure"), body, Role::Warning);
    requests.updated = textLabel(QStringLiteral("dashboard-requests-updated"), body);
    column->addWidget(requests.failure);
    column->addWidget(requests.updated);
    m_confirmedButton = new QPushButton(Icons::icon(Icons::Kind::CheckedList, Brand::onPrimary), QString(), body);
    m_confirmedButton->setObjectName(QStringLiteral("dashboard-confirmed"));
    connect(m_confirmedButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the click does nothing.
        if (m_openConfirmed)
            m_openConfirmed();
    });
    column->addWidget(m_confirmedButton, 0, Qt::AlignLeft);
    column->addStretch(1);

    // Set before refresh(), which arranges the request tiles by it. The width is still Qt's
    // initial one at this point; resizeEvent() corrects the value when the page gets its real
    // size.
    m_state.tilesInRow = width() >= tilesInRowWidth;
    refresh();
    reload();
}

// Defined here, where GroupView is complete: the unique_ptr members need its full definition to
// delete it.
PartnerDashboard::~PartnerDashboard() = default;

QString PartnerDashboard::language() const
{
    return SessionView(m_session).language();
}

// Hands the two labels back through number and label, which must not be null, so that the caller
// can keep them for refresh(). The tile has no parent yet; Qt gives it one when the layout that
// takes it is attached to a widget.
QWidget* PartnerDashboard::buildTile(const QString& name, bool large, QLabel** number, QLabel** label, bool success)
{
    auto* tile = new Card;
    tile->setObjectName(name);
    tile->body()->setContentsMargins(16, 12, 16, 12);
    tile->body()->setSpacing(2);
    *number = new QLabel(tile);
    (*number)->setObjectName(QStringLiteral("tile-number"));
    QFont nf = (*number)->font();
    // The factor applies to the label's own font size: from 10 points a large tile gets 24 and a
    // normal one 18.
    nf.setPointSizeF(nf.pointSizeF() * (large ? 2.4 : 1.8));
    nf.setWeight(QFont::Bold);
    (*number)->setFont(nf);
    setRole(*number, success ? Role::Success : Role::Heading);
    *label = textLabel(QStringLiteral("tile-label"), tile);
    tile->body()->addWidget(*number);
    tile->body()->addWidget(*label);
    return tile;
}

// Stores the labels and the button it makes in view. The key forms the object names, such as
// "dashboard-supplier-pending", and also decides the history perspective below, where a value
// other than "supplier" counts as customer.
QWidget* PartnerDashboard::buildFreightGroup(GroupView& view, const QString& key, bool large)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("dashboard-") + key);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);
    view.heading = textLabel(QStringLiteral("dashboard-") + key + QStringLiteral("-heading"), box, Role::Heading);
    QFont hf = view.heading->font();
    hf.setPointSizeF(hf.pointSizeF() * (large ? 1.3 : 1.15));
    view.heading->setFont(hf);
    layout->addWidget(view.heading);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    for (const char* tile : {"pending", "completed"}) {
        QLabel* n = nullptr;
        QLabel* l = nullptr;
        const bool completed = QLatin1String(tile) == QLatin1String("completed");
        tiles->addWidget(buildTile(QStringLiteral("dashboard-") + key + QLatin1Char('-') + QLatin1String(tile), large, &n,
                                   &l, completed),
                         1);
        view.numbers << n;
        view.labels << l;
    }
    layout->addLayout(tiles);
    view.cancelled = textLabel(QStringLiteral("dashboard-") + key + QStringLiteral("-cancelled"), box, Role::Muted);
    view.unknown = textLabel(QStringLiteral("dashboard-") + key + QStringLiteral("-unknown"), box, Role::Muted);
    view.failure = textLabel(QStringLiteral("dashboard-") + key + QStringLiteral("-failure"), box, Role::Warning);
    view.updated = textLabel(QStringLiteral("dashboard-") + key + QStringLiteral("-updated"), box, Role::Muted);
    for (QLabel* line : {view.cancelled, view.unknown, view.failure, view.updated})
        layout->addWidget(line);
    view.view = new QPushButton(Icons::icon(Icons::Kind::History, Brand::primary), QString(), box);
    view.view->setObjectName(QStringLiteral("dashboard-view-") + key);
    setKind(view.view, ButtonKind::Outlined);
    const QString role = key == QLatin1String("supplier") ? QStringLiteral("F") : QStringLiteral("C");
    // The role is captured by value, since a click comes after this call and its locals have
    // ended.
    connect(view.view, &QPushButton::clicked, this, [this, role] { openHistory(role); });
    layout->addWidget(view.view, 0, Qt::AlignLeft);
    return box;
}

bool PartnerDashboard::isLoading() const
{
    return m_refreshing.busy();
}

void PartnerDashboard::setSession(const Session& session)
{
    // Compared before m_session is overwritten, because language() reads m_session.
    const bool changed = SessionView(session).language() != language()
                         || SessionView(session).sessionId() != SessionView(m_session).sessionId();
    m_session = session;
    // Other values of the session, such as Name, may still differ, so the texts are drawn again
    // while the figures and a running load are left alone.
    if (!changed) {
        refresh();
        return;
    }
    // Figures of the former session must neither stay on screen nor go into the new loads as the
    // previous groups. The chosen period is kept. The reload below also overtakes a load still
    // running for the former session, so its results are dropped.
    m_state.groups = {};
    refresh();
    reload();
}

void PartnerDashboard::reload()
{
    // The returned task can be dropped: a QCoro coroutine starts at the call and runs on without
    // its task object.
    refreshGroups();
}

QCoro::Task<void> PartnerDashboard::refreshGroups()
{
    // An earlier run stops being live here, so after two quick reloads the second one's results
    // stand, whichever ends last.
    auto run = m_refreshing.restart();
    // The session and the period are copied into the coroutine, so the three loads keep the values
    // they began with even if setSession() or choosePeriod() changes the members during the waits.
    const Session session = m_session;
    const QDate start = m_state.start, end = m_state.end;
    // The three loads are under way together; each ends in a group record of its own.
    QCoro::Task<Group> supplier = loadFreightGroup(session, start, end, QStringLiteral("F"), m_state.groups[Supplier]);
    QCoro::Task<Group> customer = loadFreightGroup(session, start, end, QStringLiteral("C"), m_state.groups[Customer]);
    QCoro::Task<Group> requests = loadRequestsGroup(session, m_state.groups[Requests]);
    // The awaits just collect the results: if the loads took 1, 3 and 2 seconds, the wait would be
    // about 3 seconds, not 6. The figures on screen do not change until the slowest load has
    // ended.
    Group f = co_await std::move(supplier);
    Group c = co_await std::move(customer);
    Group r = co_await std::move(requests);
    // No member may be touched between the awaits and this check, since the dashboard itself may
    // be gone by then.
    if (!run.live())
        co_return; // left, or overtaken by a newer refresh that applies its own
    // The order must follow GroupIndex: Supplier, Customer, Requests.
    m_state.groups = {std::move(f), std::move(c), std::move(r)};
    run.finish(); // loading off; refresh()
}

void PartnerDashboard::pickPeriod()
{
    choosePeriod();
}

QCoro::Task<void> PartnerDashboard::choosePeriod()
{
    // Unlike restart() in refreshGroups(), begin() may give no run; the click then has no effect.
    auto run = m_picking.begin();
    if (!run)
        co_return;
    const QLocale locale = RequestTexts(language()).locale();
    const auto chosen = co_await DatePicker::pickRange(this, m_state.start, m_state.end, QDate(2000, 1, 1),
                                                       QDate(2100, 12, 31), locale);
    // Without a choice the period, the figures and a running load stay as they were.
    if (!run->live() || !chosen)
        co_return;
    m_state.start = chosen->first;
    m_state.end = chosen->second;
    // The freight figures belong to the old period and would otherwise go into the new loads as
    // the previous groups. The requests group stays, because its load takes no dates.
    m_state.groups[Supplier] = {};
    m_state.groups[Customer] = {};
    refresh();
    reload();
}

void PartnerDashboard::openHistory(const QString& role)
{
    // Without a page stack around the dashboard there is nowhere to put the history, so the call
    // ends here.
    auto* stack = PageStack::of(this);
    if (!stack)
        return;
    const Session session = m_session;
    // The lambdas below capture copies and not the dashboard, so an open history keeps its period
    // and goes on working if the dashboard changes its own or is destroyed.
    const QDate start = m_state.start, end = m_state.end;
    TransportHistoryOptions options;
    options.calendar = false;
    options.start = start;
    options.end = end;
    options.role = role;
    options.initialStatus = QString();
    // An exported file is named by the history and the perspective.
    options.title = [role](const QString& language) {
        return ClientTexts(language)[ClientText::history] + QStringLiteral(" - ")
            + PartnerDashboardTexts(language)[role == QLatin1String("F") ? PartnerDashboardText::supplier
                                                                          : PartnerDashboardText::customer];
    };
    // Opening a freight: its detail for the dashboard's period and this perspective, in
    // the session the list has then.
    QPointer<PageStack> stackGuard(stack);
    // The opener needs the page, yet the page's constructor takes the opener. This shared holder
    // solves that: the opener captures it empty, and it is filled once the page exists. As it
    // holds a QPointer, it does not keep the page alive and reads null after the page is deleted.
    auto list = std::make_shared<QPointer<TransportHistoryPage>>();
    TransportOpener opener = [stackGuard, list, start, end, role](const Row& row) {
        if (stackGuard && *list)
            openHistoryFreight(stackGuard, (*list)->session(), start, end, role, row);
    };
    // The loader receives the session and the dates from the page at each call; the perspective
    // alone is fixed here.
    auto* history = new TransportHistoryPage(
        session,
        [role](Session current, QString first, QString last) { return loadHistoryRows(current, first, last, role); },
        std::move(opener), options);
    *list = history;
    history->setObjectName(QStringLiteral("dashboard-history-") + role);
    const PartnerDashboardTexts texts(language());
    stack->push(new RoleHistoryPage(texts[role == QLatin1String("F") ? PartnerDashboardText::supplier
                                                                      : PartnerDashboardText::customer],
                                    history));
}

void PartnerDashboard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool inRow = event->size().width() >= tilesInRowWidth;
    // A refresh rewrites the whole page, so it runs just when the width crosses the limit: going
    // from 520 to 480 triggers it, going on from 480 to 450 does not.
    if (inRow != m_state.tilesInRow) {
        m_state.tilesInRow = inRow;
        refresh();
    }
}

// Writes the failure and update lines, the part that the three groups have in common. A failed
// group with earlier rows gets a second sentence saying that older figures are shown; one without
// rows gets the first sentence alone.
void PartnerDashboard::refreshGroup(const GroupView& view, const Group& group)
{
    const PartnerDashboardTexts texts(language());
    if (group.failed) {
        QString text = texts[PartnerDashboardText::unavailable];
        if (group.rows)
            text += QLatin1Char(' ') + texts[PartnerDashboardText::previous];
        view.failure->setText(text);
    }
    view.failure->setVisible(group.failed);
    if (group.updated) {
        const QString text = texts[PartnerDashboardText::updated] + QStringLiteral(": ")
                             + isoDate(group.updated->date()) + QLatin1Char(' ')
                             + group.updated->time().toString(QStringLiteral("HH:mm"));
        // refresh() also runs on resizes and session changes, so a changed text is what marks a
        // new load. The text goes down to the minute: a second load within 14:07 leaves it equal
        // and is not announced.
        if (text != view.updated->text()) {
            view.updated->setText(text);
            view.updated->setVisible(true);
            announce(view.updated); // fresh figures are told, not only shown
        }
    }
    // Hides the line after the groups have been cleared. The label keeps its old text, which the
    // comparison above goes on using.
    view.updated->setVisible(group.updated.has_value());
}

// Draws the page from m_state and m_session; it starts no load and changes no state, so it can be
// repeated freely once the widgets exist.
void PartnerDashboard::refresh()
{
    const QString lang = language();
    const PartnerDashboardTexts texts(lang);
    const RequestTexts request(lang);
    const bool loading = m_refreshing.busy();

    m_title->setText(texts[PartnerDashboardText::title]);
    m_refreshButton->setToolTip(request[RequestText::refresh]);
    m_refreshButton->setAccessibleName(request[RequestText::refresh]);
    // Blocks a further click during a load; a new session or period can still restart it through
    // reload().
    m_refreshButton->setEnabled(!loading);
    const QString name = m_session.value(QStringLiteral("Name"));
    m_name->setText(name);
    m_name->setVisible(!name.isEmpty());
    m_periodButton->setText(isoDate(m_state.start) + QStringLiteral(" — ") + isoDate(m_state.end));
    m_periodNote->setText(texts[PartnerDashboardText::period]);
    // The dates alone do not say what they are: read as "Período: …", with the note.
    m_periodButton->setAccessibleName(ClientTexts(lang)[ClientText::period] + QStringLiteral(": ")
                                      + m_periodButton->text());
    // Read back from the note, so the note's text has to be set before this line.
    m_periodButton->setAccessibleDescription(m_periodNote->text());
    m_progress->setVisible(loading);

    // The rows follow GroupIndex, with the heading first and the text of the history button
    // second.
    const PartnerDashboardText keys[2][2] = {{PartnerDashboardText::supplier, PartnerDashboardText::viewSupplier},
                                             {PartnerDashboardText::customer, PartnerDashboardText::viewCustomer}};
    for (int i : {int(Supplier), int(Customer)}) {
        const GroupView& view = *m_views[i];
        const Group& group = m_state.groups[i];
        // A group without rows is counted as an empty list, and number() then shows the dash
        // instead of the result.
        const PartnerFreightCounts counts(group.rows.value_or(Rows{}));
        view.heading->setText(texts[keys[i][0]]);
        view.numbers[0]->setText(number(group, counts.outstanding));
        view.labels[0]->setText(texts[PartnerDashboardText::pending]);
        view.numbers[1]->setText(number(group, counts.completed));
        view.labels[1]->setText(texts[PartnerDashboardText::completed]);
        view.cancelled->setText(texts[PartnerDashboardText::cancelled] + QStringLiteral(": ") + QString::number(counts.cancelled));
        view.cancelled->setVisible(counts.cancelled > 0);
        view.unknown->setText(texts[PartnerDashboardText::unknown] + QStringLiteral(": ") + QString::number(counts.unidentified));
        view.unknown->setVisible(counts.unidentified > 0);
        view.view->setText(texts[keys[i][1]]);
        refreshGroup(view, group);
    }

    const GroupView& requests = *m_views[Requests];
    const Group& group = m_state.groups[Requests];
    const PartnerRequestCounts counts(group.rows.value_or(Rows{}));
    m_requestsHeading->setText(texts[PartnerDashboardText::requests]);
    m_requestsNote->setText(texts[PartnerDashboardText::allRequests]);
    const std::pair<int, PartnerDashboardText> tiles[] = {{counts.waiting, PartnerDashboardText::waiting},
                                                         {counts.registered, PartnerDashboardText::registered},
                                                         {counts.rejected, PartnerDashboardText::rejected}};
    for (int i = 0; i < 3; ++i) {
        requests.numbers[i]->setText(number(group, tiles[i].first));
        requests.labels[i]->setText(texts[tiles[i].second]);
    }
    // Turning the layout rearranges the same three tiles, so nothing is rebuilt when the width
    // crosses the limit.
    m_requestTiles->setDirection(m_state.tilesInRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    refreshGroup(requests, group);
    m_confirmedButton->setText(ClientTexts(lang)[ClientText::confirmed]);
}
