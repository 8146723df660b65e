/*
 * Shows a customer's requests as a table when the pane is wide and as cards when it is narrow,
 * with filters, export and actions on each request. load() puts the rows into m_state, and
 * refresh() turns m_state into what is on screen: labels, visibility, the model's rows and the
 * pane's mode. Handlers therefore change m_state first and call refresh() afterwards. Loading,
 * continuing and cancelling are coroutines, each with its own run object; after waiting they check
 * that the run is still live before they touch the page. A continued or cancelled draft ends in
 * reload().
 */
#include "transports/customer_requests.h"

#include "base/clock.h"
#include "base/session_view.h"
#include "service/client_service.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "transports/request_delegates.h"
#include "transports/request_export.h"
#include "transports/transport_search.h"
#include "ui/export_button.h"
#include "ui/icons.h"
#include "ui/load_pane.h"
#include "ui/modal.h"
#include "ui/snackbar.h"
#include "ui/table_columns.h"
#include "ui/text_field.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keyboard: Enter opens (continue or view), Delete cancels a draft.
bool handleKey(QKeyEvent* e, const std::function<void(RequestAction)>& act)
{
    // Returning true consumes the key, even when act() finds nothing to do. View stands here for
    // the row's main action, which actOnCurrent() then picks.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        act(RequestAction::View);
        return true;
    case Qt::Key_Delete:
        act(RequestAction::Cancel);
        return true;
    default:
        return false;
    }
}

// Asks whether to cancel a draft. Yes only through the confirm button.
QDialog* cancelQuestion(QWidget* parent, const QString& language)
{
    const ClientTexts ct(language);
    const RequestTexts rt(language);
    // Returned without being shown; cancel() hands it to Modal::ask(), which waits for the answer.
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("requests-cancel-dialog"));
    dialog->setWindowTitle(ct[ClientText::cancelDraft]);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto* title = new QLabel(ct[ClientText::cancelDraft], dialog);
    // Plain text keeps the label from interpreting its content as markup.
    title->setTextFormat(Qt::PlainText);
    setRole(title, Role::Heading);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    auto* text = new QLabel(ct[ClientText::cancelConfirm], dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(dialog);
    auto* no = buttons->addButton(rt[RequestText::goBack], QDialogButtonBox::RejectRole);
    no->setObjectName(QStringLiteral("requests-cancel-no"));
    setKind(no, ButtonKind::Text);
    auto* yes = buttons->addButton(rt[RequestText::confirm], QDialogButtonBox::AcceptRole);
    yes->setObjectName(QStringLiteral("requests-cancel-yes"));
    Modal::setSafeAnswer(no); // Enter does not cancel a draft by accident
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->setMinimumWidth(360);
    return dialog;
}

} // namespace

// load() does not call refresh() once the rows have arrived, so showing them rests on the callback
// given to m_loading. The one given to m_cancelling lets the rows follow its busy state.
CustomerRequestsPage::CustomerRequestsPage(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_in(std::move(inputs))
    , m_loading(this, [this] { refresh(); })
    , m_cancelling(this, [this] { refresh(); })
    , m_continuing(this)
{
    setObjectName(QStringLiteral("customer-requests"));
    setRole(this, Role::Page);
    // Working copies: setMode() and setSession() change these later, and refresh() reads the mode
    // and language only from m_state.
    m_state.drafts = m_in.drafts;
    m_state.embedded = m_in.embedded;
    m_state.language = SessionView(m_in.session).language();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new TitleBar(QString(), TitleBar::Leading::Back, this);
    m_titleBar->setObjectName(QStringLiteral("requests-title"));
    m_titleBar->setBackHandler([this] {
        if (m_in.onBack)
            m_in.onBack();
    });
    m_titleRefresh = new QToolButton(m_titleBar);
    m_titleRefresh->setObjectName(QStringLiteral("requests-refresh-title"));
    m_titleRefresh->setIcon(Icons::icon(Icons::Kind::Refresh, Brand::primary));
    m_titleRefresh->setIconSize(QSize(22, 22));
    m_titleRefresh->setCursor(Qt::PointingHandCursor);
    connect(m_titleRefresh, &QToolButton::clicked, this, &CustomerRequestsPage::reload);
    m_titleBar->addAction(m_titleRefresh);
    // The export beside refresh: in the title bar, or in the button row when embedded.
    const auto exportButton = [this](QWidget* parent, const QString& name) {
        // The button gets functions instead of a finished document, so the rows, title and day are
        // those of the moment it calls them. Both export buttons share this, and only one is
        // visible at a time.
        auto* button = new ExportButton({ExportFormat::csv}, [this](ExportFormat) { return exportDocument(); },
                                        [this] { return exportStem(); }, parent);
        button->setObjectName(name);
        return button;
    };
    m_titleExport = exportButton(m_titleBar, QStringLiteral("requests-export-title"));
    m_titleBar->addAction(m_titleExport);
    layout->addWidget(m_titleBar);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    layout->addWidget(body, 1);

    m_identifiers = new QWidget(body);
    auto* ids = new QHBoxLayout(m_identifiers);
    ids->setContentsMargins(0, 0, 0, 0);
    ids->setSpacing(12);
    // This label is fixed; refresh() sets the labels of the other two fields in the current
    // language.
    m_number = new TextField(QStringLiteral("OS"), m_identifiers);
    m_number->setObjectName(QStringLiteral("requests-number"));
    m_guide = new TextField(QString(), m_identifiers);
    m_guide->setObjectName(QStringLiteral("requests-guide"));
    ids->addWidget(m_number, 1);
    ids->addWidget(m_guide, 1);
    column->addWidget(m_identifiers);
    // These two fields have no copy in m_state: refresh() and shownRows() read their text
    // directly, so each change can go straight to refresh().
    connect(m_number, &TextField::textChanged, this, &CustomerRequestsPage::refresh);
    connect(m_guide, &TextField::textChanged, this, &CustomerRequestsPage::refresh);

    m_search = new TextField(QString(), body);
    m_search->setObjectName(QStringLiteral("requests-search"));
    m_search->setLeadingIcon(Icons::icon(Icons::Kind::Magnifier));
    column->addWidget(m_search);
    // Typing, submitting and the search button all end in search(). Repeating it with the same
    // text is cheap, because refresh() then finds nothing changed and does not filter again.
    connect(m_search, &TextField::textChanged, this, &CustomerRequestsPage::search);
    connect(m_search, &TextField::submitted, this, &CustomerRequestsPage::search);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_rowRefresh = new QToolButton(body);
    m_rowRefresh->setObjectName(QStringLiteral("requests-refresh"));
    m_rowRefresh->setIcon(Icons::icon(Icons::Kind::Refresh, Brand::primary));
    m_rowRefresh->setIconSize(QSize(22, 22));
    m_rowRefresh->setCursor(Qt::PointingHandCursor);
    connect(m_rowRefresh, &QToolButton::clicked, this, &CustomerRequestsPage::reload);
    m_clear = new QPushButton(body);
    m_clear->setObjectName(QStringLiteral("requests-clear"));
    setKind(m_clear, ButtonKind::Outlined);
    connect(m_clear, &QPushButton::clicked, this, &CustomerRequestsPage::clearFilters);
    m_searchButton = new QPushButton(body);
    m_searchButton->setObjectName(QStringLiteral("requests-search-button"));
    connect(m_searchButton, &QPushButton::clicked, this, &CustomerRequestsPage::search);
    m_rowExport = exportButton(body, QStringLiteral("requests-export"));
    buttons->addWidget(m_rowRefresh);
    buttons->addWidget(m_rowExport);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_searchButton);
    column->addLayout(buttons);

    m_model = new CustomerRequestsModel(this);
    // One handler serves the table's and the cards' delegates; act() checks the index and the
    // action again before doing anything.
    const RequestActionHandler handler = [this](const QModelIndex& index, RequestAction action) { act(index, action); };

    m_area = new LoadPane(QStringLiteral("requests"), body);
    // The width of this pane, not of the window, decides between table and cards; eventFilter()
    // watches its resizing.
    m_area->installEventFilter(this);

    m_table = new QTableView(m_area);
    m_table->setObjectName(QStringLiteral("requests-table"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(requestCellDelegate(handler, m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->setHorizontalHeader(new TableColumns::WrappingHeader(m_table));
    m_table->installEventFilter(this);
    m_table->setMouseTracking(true);

    m_cards = new QListView(m_area);
    m_cards->setObjectName(QStringLiteral("requests-cards"));
    // Both views show the same model, so switching between them moves no rows. Each view keeps its
    // own current index, which is why actOnCurrent() has to ask the one in use.
    m_cards->setModel(m_model);
    m_cards->setItemDelegate(requestCardDelegate(handler, m_cards));
    m_cards->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setResizeMode(QListView::Adjust);
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->viewport()->setAutoFillBackground(false);
    m_cards->setAutoFillBackground(false);
    m_cards->installEventFilter(this);
    m_cards->setMouseTracking(true);

    m_area->addContent(m_table);
    m_area->addContent(m_cards);
    column->addWidget(m_area, 1);

    // Must stay last: refresh() uses the widgets and the model without checking that they exist.
    refresh();
}

CustomerRequestsPage::~CustomerRequestsPage() = default;

void CustomerRequestsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing starts the first load; later ones keep the rows already there. The flag
    // also tells setSession() whether a load has been asked for yet.
    if (!m_state.started) {
        m_state.started = true;
        reload();
    }
}

void CustomerRequestsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh(); // the title bar named its back arrow again
}

bool CustomerRequestsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        // Crossing wideWidth needs refresh() to change the view. A resize that stays wide only
        // fits the columns again, and only while the table is the widget on show, not the busy,
        // failed or empty state.
        const bool wide = static_cast<QResizeEvent*>(event)->size().width() >= wideWidth;
        if (wide != m_state.wide) {
            m_state.wide = wide;
            refresh();
        } else if (wide && m_area->currentWidget() == m_table) {
            fitColumns();
        }
    } else if ((watched == m_table || watched == m_cards) && event->type() == QEvent::KeyPress) {
        // Enter and Delete stop here, while other keys, such as the arrows, go on to the view.
        return handleKey(static_cast<QKeyEvent*>(event), [this](RequestAction a) { actOnCurrent(a); });
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerRequestsPage::setSession(const Session& session)
{
    const QString language = SessionView(session).language();
    // Stored before the language test, so a new session with the same language is kept too,
    // without a reload.
    m_in.session = session;
    if (language == m_state.language)
        return;
    m_state.language = language;
    refresh();
    // Before the first showing no load is needed, as showEvent() will start one.
    if (m_state.started)
        reload();
}

void CustomerRequestsPage::setMode(bool drafts, bool embedded)
{
    // A new mode does not load again: both modes pick from the same loaded rows, through
    // listedAs() in shownRows().
    if (drafts == m_state.drafts && embedded == m_state.embedded)
        return;
    m_state.drafts = drafts;
    m_state.embedded = embedded;
    refresh();
}

void CustomerRequestsPage::reload()
{
    load();
}

QCoro::Task<void> CustomerRequestsPage::load()
{
    auto run = m_loading.restart(); // the newest load wins
    m_state.load = Load::Pending;
    refresh();
    // A copy in the coroutine's own frame, so the function outlives the wait even if the page does
    // not.
    const auto loader = m_in.loader;
    Rows rows;
    try {
        // Without a loader the list is empty and still counts as loaded, not as failed.
        if (loader)
            rows = co_await loader();
    } catch (const std::exception&) {
        // An error from a load that a newer one has replaced is dropped, so it cannot wipe the
        // newer result. The rows and the haystack are cleared together because they are read by
        // the same index.
        if (run.live()) {
            m_state.load = Load::Failed;
            m_state.rows.clear();
            m_state.haystack.clear();
        }
        co_return;
    }
    // Nothing of the page may be touched before this test: it may have been destroyed, or a newer
    // load may have begun, during the wait.
    if (!run.live())
        co_return;
    // Entry i holds the values of row i, joined by spaces in lower case, for the lower-case query
    // to search. It has to be filled before the rows are moved away below.
    m_state.haystack.clear();
    m_state.haystack.reserve(rows.size());
    for (const Row& row : std::as_const(rows))
        m_state.haystack << row.values().join(QLatin1Char(' ')).toLower();
    m_state.rows = std::move(rows);
    m_state.load = Load::Loaded;
    // Part of what refresh() and fitColumns() compare, so a reload filters and measures again even
    // when mode, language and filters are unchanged.
    ++m_state.loadCount;
}

QCoro::Task<void> CustomerRequestsPage::continueDraft(Row row)
{
    // The row is taken by value, since the caller's own copy is gone once this coroutine waits. A
    // draft is not opened while a cancellation is running.
    if (!isDraft(row) || m_cancelling.busy())
        co_return;
    auto run = m_continuing.begin(); // one opened draft at a time
    if (!run)
        co_return;
    const auto onContinue = m_in.onContinue;
    if (onContinue) {
        // A failed onContinue is not reported; the list is reloaded either way, in case the draft
        // changed before the failure.
        try {
            co_await onContinue(row);
        } catch (const std::exception&) {
        }
    }
    if (run->live())
        reload();
}

QCoro::Task<void> CustomerRequestsPage::cancel(Row row)
{
    if (m_cancelling.busy() || !isDraft(row))
        co_return;
    // Copied before the wait, so the question and the message after it use one language even if
    // the session changes meanwhile.
    const QString language = m_state.language;
    const std::function<QVariant()> yes = [] { return QVariant(true); };
    QDialog* question = cancelQuestion(this, language);
    const auto answer = co_await Modal::ask(question, yes);
    // A dialog closed without an answer counts as no.
    if (!answer || !answer->toBool())
        co_return;
    // The dialog was open: the page may be gone, or a cancellation began meanwhile.
    auto run = m_cancelling.begin();
    // An empty run means another cancellation holds the place, so this one gives up even though it
    // was confirmed.
    if (!run || !run->live())
        co_return;
    const auto onCancel = m_in.onCancel;
    const QString number = row.value(QStringLiteral("Pedido"));
    try {
        if (onCancel)
            co_await onCancel(number);
    } catch (const std::exception&) {
        // On failure the rows stay as they are, with no reload.
        if (run->live())
            Snackbar::show(this, RequestTexts(language)[RequestText::error]);
        co_return;
    }
    if (!run->live())
        co_return;
    Snackbar::show(this, ClientTexts(language)[ClientText::cancelled]);
    // The run is ended before the reload and not at the end of the function, because refresh()
    // passes m_cancelling.busy() on to the model.
    run->finish();
    reload();
}

void CustomerRequestsPage::act(const QModelIndex& index, RequestAction action)
{
    // The model may have been refilled with fewer rows since the index was made.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    // A copy, because the action can lead to a reload that replaces the model's rows.
    const Row row = m_model->rowAt(index.row());
    // Only what is offered for this row in this mode is carried out, whether it came from a click
    // or a key.
    if (!requestActions(row, m_state.drafts).contains(action))
        return;
    switch (action) {
    case RequestAction::Continue:
        continueDraft(row);
        break;
    case RequestAction::Cancel:
        cancel(row);
        break;
    case RequestAction::View:
        if (m_in.onView)
            m_in.onView(row); // not awaited; nothing reloads afterwards
        break;
    }
}

void CustomerRequestsPage::actOnCurrent(RequestAction preferred)
{
    QAbstractItemView* view = m_state.wide ? static_cast<QAbstractItemView*>(m_table) : m_cards;
    const QModelIndex index = view->currentIndex();
    if (!index.isValid())
        return;
    const Row& row = m_model->rowAt(index.row());
    const QList<RequestAction> actions = requestActions(row, m_state.drafts);
    // Relies on requestActions() giving at least one action, with the main one first.
    if (preferred == RequestAction::View)
        act(index, actions.first()); // Enter: continue a draft, open anything else
    else if (actions.contains(preferred) && !m_cancelling.busy())
        act(index, preferred);
}

void CustomerRequestsPage::clearFilters()
{
    // With signals blocked, the three setText() calls do not each filter the list. It also means
    // search() does not run, so the query has to be cleared by hand and refresh() called once at
    // the end.
    const QSignalBlocker a(m_number), b(m_guide), c(m_search);
    m_number->setText(QString());
    m_guide->setText(QString());
    m_search->setText(QString());
    m_state.query.clear();
    refresh();
}

void CustomerRequestsPage::search()
{
    m_state.query = m_search->text().trimmed().toLower();
    refresh();
}

Rows CustomerRequestsPage::shownRows() const
{
    Rows out;
    // Until a load has succeeded there is nothing to list, whatever the filters say.
    if (m_state.load != Load::Loaded)
        return out;
    const QString guide = m_guide->text();
    const QString number = m_number->text();
    for (qsizetype i = 0; i < m_state.rows.size(); ++i) {
        const Row& row = m_state.rows.at(i);
        if (!listedAs(row, m_state.drafts))
            continue;
        // For the query "porto", a row with the values "1204" and "Porto" has the haystack "1204
        // porto" and stays. As the values are joined by spaces, "1204 porto" finds it too.
        if (!m_state.query.isEmpty() && !m_state.haystack.at(i).contains(m_state.query))
            continue;
        // The two identifier fields are hidden for drafts, so text left in them must not filter
        // that list unseen.
        if (!m_state.drafts && !matchesTransportIdentifiers(row, guide, number))
            continue;
        out << row;
    }
    return out;
}

QString CustomerRequestsPage::statusLabel(const Row& row) const
{
    return ClientTexts(m_state.language)[textOf(requestState(row))];
}

// The columns take what their headings and the loaded values need, a long heading or place on
// two lines; the two places share the rest. Below that the table scrolls sideways.
void CustomerRequestsPage::fitColumns()
{
    using M = CustomerRequestsModel;
    using TableColumns::Need;
    // The cast holds because the constructor gave the table this kind of header.
    auto* header = static_cast<TableColumns::WrappingHeader*>(m_table->horizontalHeader());
    // Measuring the texts is the slow part, so the needs are kept until a load, the language or
    // the mode changes. A resize only shares out the width again.
    const QString measuredFor = QStringLiteral("%1 %2 %3").arg(m_state.loadCount).arg(m_model->language()).arg(m_model->drafts());
    if (measuredFor != m_measuredFor || m_columnNeeds.size() != M::ColumnCount) {
        const QFontMetrics headerFm(header->labelFont());
        const QFont font = m_table->font();
        const QFontMetrics fm(font);
        QFont chip = font;
        chip.setWeight(QFont::DemiBold);
        QFont small = font;
        small.setPointSize(11);
        small.setWeight(QFont::Normal);
        const QFontMetrics chipFm(chip), smallFm(small);
        // The cells' margins: 8 each side where the cell is drawn here, the style's in the others.
        QList<Need> needs(M::ColumnCount, Need(28));
        using namespace RequestCell;
        // Drafts have room for two buttons and the gap between them, other requests for one.
        needs[M::Actions] = Need::exactly((m_model->drafts() ? 2 * actionSide + actionGap : actionSide) + 20);
        for (int c = 0; c < M::Actions; ++c)
            needs[c].wraps(headerFm, m_model->headerData(c, Qt::Horizontal).toString());
        // The widest state label of this language fits its chip.
        const ClientTexts ct(m_model->language());
        // All four labels are measured, not just those in the list, so the column keeps its width
        // whatever states are loaded.
        for (RequestState state : {RequestState::draft, RequestState::required, RequestState::registered,
                                   RequestState::rejected})
            needs[M::Status].fixed(chipFm.horizontalAdvance(ct[textOf(state)]) + 22);
        // Every loaded request (the first ones of a long list), listed or not: the columns
        // stay put while the filters change.
        const qsizetype rows = std::min(m_state.rows.size(), qsizetype(TableColumns::measuredRows));
        for (qsizetype r = 0; r < rows; ++r) {
            const Row& row = m_state.rows.at(r);
            for (int c : {M::Number, M::Cargo, M::Quantity, M::Guide})
                needs[c].line(fm, m_model->cellText(row, c));
            for (int c : {M::Origin, M::Destination}) {
                const QString code = m_model->placeCountry(row, c);
                // The country code and the flag share one space, so the wider of the two counts,
                // plus the gap; a place without a code needs none.
                const int flag = code.isEmpty() ? 0 : std::max(flagWidth, smallFm.horizontalAdvance(code)) + flagGap;
                needs[c].wraps(fm, m_model->cellText(row, c), flag);
            }
        }
        m_columnNeeds = needs;
        m_measuredFor = measuredFor;
    }
    QList<int> grow(M::ColumnCount, 0);
    grow[M::Origin] = grow[M::Destination] = 1;
    // The scroll bar's width is always set aside, so the columns do not shift when it appears. The
    // pane is measured and not the table, which may still be hidden with an old size when
    // refresh() calls this.
    const int room = m_area->width() - 2 * m_table->frameWidth() - m_table->verticalScrollBar()->sizeHint().width();
    const QList<int> widths = TableColumns::fit(m_columnNeeds, grow, room);
    for (int c = 0; c < M::ColumnCount; ++c)
        header->resizeSection(c, widths[c]);
}

void CustomerRequestsPage::refresh()
{
    const QString& language = m_state.language;
    const ClientTexts ct(language);
    const RequestTexts rt(language);

    m_titleBar->setVisible(!m_state.embedded);
    m_titleBar->setTitle(sectionTitle());
    // The title bar may have no leading button.
    if (QToolButton* back = m_titleBar->leadingButton()) {
        back->setToolTip(rt[RequestText::goBack]);
        back->setAccessibleName(rt[RequestText::goBack]);
    }
    for (QToolButton* b : {m_titleRefresh, m_rowRefresh}) {
        b->setToolTip(rt[RequestText::refresh]);
        b->setAccessibleName(rt[RequestText::refresh]);
    }
    // The embedded page hides the title bar and the refresh and export buttons in it, so the
    // button row shows its own pair instead.
    m_rowRefresh->setVisible(m_state.embedded);
    m_rowExport->setVisible(m_state.embedded);
    for (ExportButton* b : {m_titleExport, m_rowExport})
        b->setLanguage(language);

    m_identifiers->setVisible(!m_state.drafts);
    m_guide->setLabel(rt[RequestText::guide]);
    m_search->setLabel(rt[RequestText::search]);
    m_clear->setText(rt[RequestText::clear]);
    m_searchButton->setText(rt[RequestText::search]);

    // The list area. The rows are filtered again only when what they depend on changed.
    const Shown shown{m_state.loadCount, m_state.load, m_state.drafts, language, m_state.query,
                      m_number->text(), m_guide->text()};
    // The first call has nothing to compare with and always fills the model. Width and busy state
    // are left out of the comparison on purpose: the width only selects a view, and busy has its
    // own update below.
    const bool same = m_shown && *m_shown == shown;
    m_shown = shown;
    QAbstractItemView* view = m_state.wide ? static_cast<QAbstractItemView*>(m_table) : m_cards;
    if (m_state.load == Load::Pending) {
        // Emptying the model means no old request can be acted on during a load; later refreshes
        // in the same state skip it.
        if (!same)
            m_model->setContent({}, m_state.drafts, language, m_cancelling.busy());
        m_area->showBusy();
    } else if (m_state.load == Load::Failed) {
        if (!same)
            m_model->setContent({}, m_state.drafts, language, m_cancelling.busy());
        m_area->showFailed(rt[RequestText::loadError]);
    } else {
        if (same) {
            // Leaves the rows alone, so the current row and the scroll position survive a change
            // of label or busy state.
            m_model->setBusy(m_cancelling.busy());
        } else {
            // The current row is kept by position, not by request: with row 2 current it is set
            // again if three rows remain, and dropped if only two do. Without a current row this
            // is -1.
            const int current = view->currentIndex().row();
            m_model->setContent(shownRows(), m_state.drafts, language, m_cancelling.busy());
            if (current >= 0 && current < m_model->rowCount())
                view->setCurrentIndex(m_model->index(current, 0));
        }
        if (m_model->rowCount() == 0) {
            m_area->showEmpty(ct[ClientText::empty]);
        } else {
            // The columns are fitted before the table is shown, so it does not appear with its old
            // widths.
            if (view == m_table)
                fitColumns();
            m_area->showContent(view);
        }
    }
    // The same conditions as in exportDocument(), so the button is available just when there is a
    // document to give.
    const bool exportable = m_state.load == Load::Loaded && !m_loading.busy() && m_model->rowCount() > 0;
    for (ExportButton* b : {m_titleExport, m_rowExport})
        b->setAvailable(exportable);
}

ExportButton* CustomerRequestsPage::exportButton() const
{
    return m_state.embedded ? m_rowExport : m_titleExport;
}

QString CustomerRequestsPage::sectionTitle() const
{
    // Also heads the exported table and begins its file name, so all three agree.
    return ClientTexts(m_state.language)[m_state.drafts ? ClientText::drafts : ClientText::confirmed];
}

std::optional<ExportDocument> CustomerRequestsPage::exportDocument() const
{
    // Tested again here, as the state may have changed since refresh() last set the button.
    if (m_state.load != Load::Loaded || m_loading.busy() || m_model->rowCount() == 0)
        return std::nullopt;
    // Exports the model, which holds the rows left by the filters, not everything that was loaded.
    return RequestExport::table(*m_model, sectionTitle());
}

QString CustomerRequestsPage::exportStem() const
{
    // The title, a space and today's date with the year first, so that files of one section sort
    // by day.
    return sectionTitle() + QLatin1Char(' ') + Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
}
