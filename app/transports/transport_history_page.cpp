/*
 * Shows the transports of a period as a table or as cards, with period buttons and filters in list
 * mode or a month calendar in calendar mode. User actions change m_state; applyFilters then passes
 * it to the model and refresh brings the widgets in line with it, while a changed period needs
 * reload, which fetches rows. load() is a coroutine whose result counts if no newer run has
 * replaced it. m_building is set while code changes widgets, so that handlers checking it do not
 * take their signals for user input. Construction has to build the widgets before anything
 * translates, refreshes or loads.
 */
#include "transports/transport_history_page.h"

#include "base/clock.h"
#include "base/session_view.h"
#include "texts/client_texts.h"
#include "texts/export_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "transports/transport_export.h"
#include "transports/transport_history_model.h"
#include "transports/transport_history_views.h"
#include "ui/date_picker.h"
#include "ui/export_button.h"
#include "ui/icons.h"
#include "ui/calendar_access.h"
#include "ui/load_pane.h"
#include "ui/localize.h"
#include "ui/text_field.h"
#include "ui/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

namespace {

// Compared with the list area, not the page, because the calendar may take part of the page's
// width.
constexpr int wideList = 700;     // the table from this width of the list area, cards below
// A page 800 wide has the calendar at the left; one of 600 by 600 has it above the list; one of
// 600 by 400 hides it and shows the period button.
constexpr int calendarLeft = 780; // the calendar at the left from this page width
constexpr int calendarAbove = 520; // ... above the list from this page height
constexpr int calendarPanelWidth = 320;
constexpr int calendarPanelHeight = 400;

// One range for the calendar and both pickers, so that a day chosen in a picker can also be shown
// in the calendar.
const QDate firstOffered(2000, 1, 1);
const QDate lastOffered(2100, 1, 1);

// One form for the loader's arguments, the labels and the export's name, whatever the language.
QString dateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QPushButton* periodButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Room for two lines: refresh writes the title above the date.
    button->setMinimumHeight(52);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

std::pair<QDate, QDate> TransportHistoryPage::defaultPeriod(bool calendar, QDate today)
{
    if (calendar) {
        const QDate first(today.year(), today.month(), 1);
        // Both ends belong to the period, hence the minus one: March 2026 runs from the 1st to the
        // 31st.
        return {first, first.addDays(first.daysInMonth() - 1)};
    }
    // The same day three months earlier, a day past the month's end carried over
    // (31 May -> 31 February -> 3 March, 2 March in a leap year).
    int year = today.year();
    // Goes back over the new year where needed: 15 February 2026 gives month -1, which becomes
    // November 2025. The period then runs from 15 November to 16 February, the day after today.
    int month = today.month() - 3;
    if (month < 1) {
        month += 12;
        --year;
    }
    // Counted from the first of the month, because a QDate built from 31 February would be
    // invalid.
    const QDate first(year, month, 1);
    return {first.addDays(today.day() - 1), today.addDays(1)};
}

TransportHistoryPage::TransportHistoryPage(Session session, TransportLoader loader, TransportOpener onOpen,
                                           TransportHistoryOptions options, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_loader(std::move(loader))
    , m_onOpen(std::move(onOpen))
    , m_options(std::move(options))
    , m_loading(this, [this] { refresh(); })
    , m_picking(this)
{
    setObjectName(QStringLiteral("transport-history"));
    m_state.language = SessionView(m_session).language();
    m_state.role = m_options.role;
    const auto [defaultStart, defaultEnd] = defaultPeriod(m_options.calendar, Clock::today());
    // An invalid date among the options counts as none, and each end falls back on its own.
    m_state.start = m_options.start && m_options.start->isValid() ? *m_options.start : defaultStart;
    m_state.end = m_options.end && m_options.end->isValid() ? *m_options.end : defaultEnd;
    // A given start can lie after the default end. The period then shrinks to that one day instead
    // of running backwards.
    if (m_state.end < m_state.start)
        m_state.end = m_state.start;
    // Calendar mode has no status field in sight, so a status kept there could not be seen or
    // changed.
    if (!m_options.calendar)
        m_state.statusFilter = m_options.initialStatus;
    build();
    retranslate();
    refresh();
    // Last, because load() calls refresh before it first waits, and refresh needs the widgets and
    // texts made above.
    reload(); // the fetch starts with the page
}

TransportHistoryPage::~TransportHistoryPage() = default;

void TransportHistoryPage::build()
{
    // One model for the table and the cards, so a filter acts on both and switching between them
    // copies nothing.
    m_model = new TransportHistoryModel(this);
    const bool calendar = m_options.calendar;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    root->setSpacing(10);

    // List mode: the period, the filters and the two buttons.
    m_filters = new QWidget(this);
    m_filters->setObjectName(QStringLiteral("history-filters"));
    auto* grid = new QGridLayout(m_filters);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    m_startButton = periodButton(QStringLiteral("history-start"), m_filters);
    m_endButton = periodButton(QStringLiteral("history-end"), m_filters);
    connect(m_startButton, &QPushButton::clicked, this, [this] { pick(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { pick(false); });
    grid->addWidget(m_startButton, 0, 0);
    grid->addWidget(m_endButton, 0, 1);

    // This label is the same in each language; retranslate leaves it alone.
    m_numberField = new TextField(QStringLiteral("OS"), m_filters);
    m_numberField->setObjectName(QStringLiteral("history-number"));
    m_guideField = new TextField(QString(), m_filters);
    m_guideField->setObjectName(QStringLiteral("history-guide"));
    grid->addWidget(m_numberField, 1, 0);
    grid->addWidget(m_guideField, 1, 1);

    auto* statusBox = new QWidget(m_filters);
    auto* statusLayout = new QVBoxLayout(statusBox);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(2);
    m_statusLabel = new QLabel(statusBox);
    ::setRole(m_statusLabel, Role::Muted);
    m_statusChoice = new QComboBox(statusBox);
    m_statusChoice->setObjectName(QStringLiteral("history-status"));
    m_statusChoice->setMinimumHeight(46);
    // The label names the choice for screen readers.
    m_statusLabel->setBuddy(m_statusChoice);
    statusLayout->addWidget(m_statusLabel);
    statusLayout->addWidget(m_statusChoice);
    grid->addWidget(statusBox, 2, 0, Qt::AlignBottom);
    m_searchField = new TextField(QString(), m_filters);
    m_searchField->setObjectName(QStringLiteral("history-search"));
    m_searchField->setLeadingIcon(Icons::icon(Icons::Kind::Magnifier));
    grid->addWidget(m_searchField, 2, 1, Qt::AlignBottom);

    // The export of what is listed: in the row of the filters' buttons in list mode, in
    // the header beside the month in calendar mode.
    m_export = new ExportButton(calendar ? QList<ExportFormat>{ExportFormat::csv, ExportFormat::ics}
                                         : QList<ExportFormat>{ExportFormat::csv},
                                [this](ExportFormat format) { return exportDocument(format); },
                                [this] { return exportStem(); }, this);

    // The layout has no widget yet. grid->addLayout below hands its buttons over to m_filters, the
    // export button among them in list mode.
    auto* buttons = new QHBoxLayout;
    if (!calendar)
        buttons->addWidget(m_export);
    buttons->addStretch(1);
    m_clearButton = new QPushButton(m_filters);
    m_clearButton->setObjectName(QStringLiteral("history-clear"));
    m_clearButton->setFlat(true);
    m_searchButton = new QPushButton(m_filters);
    m_searchButton->setObjectName(QStringLiteral("history-search-button"));
    m_searchButton->setDefault(false);
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_searchButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Built in calendar mode too, merely hidden, so that refresh and retranslate can set these
    // widgets without asking for the mode.
    m_filters->setVisible(!calendar);

    // Typing filters the rows already loaded; nothing is fetched.
    connect(m_searchField, &TextField::textChanged, this, [this] { setFilterFromFields(); });
    connect(m_numberField, &TextField::textChanged, this, [this] { setFilterFromFields(); });
    connect(m_guideField, &TextField::textChanged, this, [this] { setFilterFromFields(); });
    for (TextField* field : {m_numberField, m_guideField, m_searchField})
        connect(field, &TextField::submitted, this, [this] { applySearchButton(); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { applySearchButton(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { clearFilters(); });
    // QComboBox emits activated for the user's choice and not for setCurrentIndex, so the
    // selection made by refresh does not come back here. The entry's data is the status code,
    // empty for all.
    connect(m_statusChoice, &QComboBox::activated, this, [this](int index) {
        m_state.statusFilter = m_statusChoice->itemData(index).toString();
        applyFilters();
        refresh();
    });

    // Calendar mode: the calendar, the header line and the compact period button.
    m_calendarPanel = new QWidget(this);
    m_calendarPanel->setObjectName(QStringLiteral("history-calendar-panel"));
    auto* calendarLayout = new QVBoxLayout(m_calendarPanel);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    m_calendar = new QCalendarWidget(m_calendarPanel);
    m_calendar->setObjectName(QStringLiteral("history-calendar"));
    m_calendar->setDateRange(firstOffered, lastOffered);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setMinimumHeight(260);
    calendarLayout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        if (m_building)
            return;
        // The grid also shows days of the neighbouring months. setMonth clears the selected day,
        // so the clicked day is stored after it: with March shown, a click on 1 April loads April
        // and then selects the 1st.
        if (day.year() != m_state.start.year() || day.month() != m_state.start.month())
            setMonth(day.year(), day.month());
        m_state.selectedDay = day;
        applyFilters();
        refresh();
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        // A double click arrives here after the click has selected the day; the comparison ends it
        // without filtering again.
        if (m_building || m_state.selectedDay == day)
            return;
        m_state.selectedDay = day;
        applyFilters();
        refresh();
    });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // refresh turns pages itself, and that emits this signal too. The flag keeps such a turn
        // from starting a fetch.
        if (!m_building)
            setMonth(year, month);
    });

    m_calendarHeader = new QWidget(this);
    m_calendarHeader->setObjectName(QStringLiteral("history-header"));
    auto* header = new QHBoxLayout(m_calendarHeader);
    header->setContentsMargins(0, 0, 0, 0);
    m_periodButton = new QToolButton(m_calendarHeader);
    m_periodButton->setObjectName(QStringLiteral("history-period-button"));
    m_periodButton->setIcon(Icons::icon(Icons::Kind::Calendar));
    m_periodButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_periodButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_periodButton, &QToolButton::clicked, this, [this] { pickCompact(); });
    m_periodLabel = new QLabel(m_calendarHeader);
    m_periodLabel->setObjectName(QStringLiteral("history-period"));
    ::setRole(m_periodLabel, Role::Heading);
    m_allButton = new QPushButton(m_calendarHeader);
    m_allButton->setObjectName(QStringLiteral("history-all"));
    // Takes back the day alone. The month's rows are still loaded, so filtering is enough.
    connect(m_allButton, &QPushButton::clicked, this, [this] {
        m_state.selectedDay.reset();
        applyFilters();
        refresh();
    });
    header->addWidget(m_periodButton);
    header->addWidget(m_periodLabel, 1);
    header->addWidget(m_allButton);
    if (calendar)
        header->addWidget(m_export);

    // The list area: busy, failure, empty, the table, the cards.
    m_listArea = new QWidget(this);
    m_listArea->setObjectName(QStringLiteral("history-list-area"));
    // The area's own resizing decides between table and cards and sets the column widths; see
    // eventFilter.
    m_listArea->installEventFilter(this);
    auto* areaLayout = new QVBoxLayout(m_listArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_views = new LoadPane(QStringLiteral("history"), m_listArea);
    m_views->setRetry([this] { reload(); });
    areaLayout->addWidget(m_views);

    m_table = new QTableView(m_views);
    m_table->setObjectName(QStringLiteral("history-table"));
    m_table->setModel(m_model);
    m_cellDelegate = new TransportCellDelegate(m_table);
    m_cellDelegate->setCalendar(calendar);
    m_table->setItemDelegate(m_cellDelegate);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows); // a new current row repaints whole
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setMouseTracking(true);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    // Fixed heights spare the view from measuring rows and match what the delegate draws.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(HistoryLook::rowHeight);
    // measureColumns casts the header to this type, so no other kind may be set. It comes after
    // setModel, since the view column must exist before it can get a resize mode, and before the
    // modes, which belong to the header object and would be lost with the old one.
    m_table->setHorizontalHeader(new TableColumns::WrappingHeader(m_table));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setSectionResizeMode(TransportHistoryModel::ViewColumn, QHeaderView::Fixed);
    m_table->viewport()->setCursor(Qt::PointingHandCursor);
    m_table->installEventFilter(this);
    // The index counts listed rows, which is what rowAt expects.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            detail(m_model->rowAt(index.row()));
    });
    m_views->addContent(m_table);

    m_cards = new QListView(m_views);
    m_cards->setObjectName(QStringLiteral("history-cards"));
    m_cards->setModel(m_model);
    m_cardDelegate = new TransportCardDelegate(m_cards);
    m_cardDelegate->setCalendar(calendar);
    m_cards->setItemDelegate(m_cardDelegate);
    // The view may then take one card's size for all, so the delegate must give each card the same
    // size.
    m_cards->setUniformItemSizes(true);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->setMouseTracking(true);
    m_cards->viewport()->setAutoFillBackground(false);
    m_cards->viewport()->setCursor(Qt::PointingHandCursor);
    m_cards->installEventFilter(this);
    // Two filters on one view: key presses reach the list itself, tooltip events its viewport.
    m_cards->viewport()->installEventFilter(this); // the forward button's tooltip
    connect(m_cards, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            detail(m_model->rowAt(index.row()));
    });
    m_views->addContent(m_cards);

    // The column that holds the header (calendar mode), the filters (list mode) and the list.
    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(10);
    columnLayout->addWidget(m_calendarHeader);
    columnLayout->addWidget(m_filters);
    columnLayout->addWidget(m_listArea, 1);

    // A QBoxLayout rather than a horizontal one, because placeCalendar changes its direction.
    m_mainLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_mainLayout->setSpacing(16);
    m_mainLayout->addWidget(m_calendarPanel);
    m_mainLayout->addWidget(column, 1);
    root->addLayout(m_mainLayout, 1);

    m_calendarHeader->setVisible(calendar);
    m_calendarPanel->setVisible(calendar);
    // Each call puts the second widget right after the first, so the chain has to be made from
    // front to back.
    setTabOrder(m_startButton, m_endButton);
    setTabOrder(m_endButton, m_numberField->edit());
    setTabOrder(m_numberField->edit(), m_guideField->edit());
    setTabOrder(m_guideField->edit(), m_statusChoice);
    setTabOrder(m_statusChoice, m_searchField->edit());
    if (calendar) {
        // The header's buttons, the export last, then the list.
        setTabOrder(m_periodButton, m_allButton);
        setTabOrder(m_allButton, m_export);
        setTabOrder(m_export, m_table);
    } else {
        setTabOrder(m_searchField->edit(), m_export);
        setTabOrder(m_export, m_clearButton);
        setTabOrder(m_clearButton, m_searchButton);
        setTabOrder(m_searchButton, m_table);
    }
    // Table and cards both have a place in the chain; the hidden one is passed over.
    setTabOrder(m_table, m_cards);
    // Needs the main layout and both panels, so it ends the method.
    placeCalendar();
}

// Writes the texts that depend on the language alone. Those with dates belong to refresh, and the
// status labels are made during a load, which is why a new language is followed by a reload.
void TransportHistoryPage::retranslate()
{
    const QString& language = m_state.language;
    const ClientTexts client(language);
    const RequestTexts request(language);
    m_guideField->setLabel(request[RequestText::guide]);
    m_searchField->setLabel(request[RequestText::search]);
    m_statusLabel->setText(client[ClientText::status]);
    m_clearButton->setText(request[RequestText::clear]);
    m_searchButton->setText(request[RequestText::search]);
    m_allButton->setText(request[RequestText::all]);
    m_views->setRetryText(request[RequestText::retry]);
    m_export->setLanguage(language);
    // The month arrows named in the language; the days read as full dates.
    makeCalendarAccessible(m_calendar, language);
    // Number symbols and headings go to the model before measureColumns, which takes the column
    // needs from it.
    m_model->setLanguage(language);
    // Seven headings in the order of TransportHistoryModel::Column, the last one for the view
    // buttons.
    m_model->setHeadings({client[ClientText::transport], request[RequestText::origin],
                          request[RequestText::destination], request[RequestText::cargo],
                          request[RequestText::quantity],
                          client[ClientText::vehicle] + QStringLiteral(" / ") + client[ClientText::trailers],
                          client[ClientText::actions]},
                         client[ClientText::view]);
    measureColumns();
    m_table->setToolTip(QString());
    m_cards->setToolTip(QString());
    if (m_options.calendar)
        localize(this, request.locale());
}

void TransportHistoryPage::refresh()
{
    // Turning the calendar's page below emits currentPageChanged; without the flag the handler
    // would go on to setMonth.
    m_building = true;
    const ClientTexts client(m_state.language);
    m_startButton->setText(client[ClientText::start] + QLatin1Char('\n') + dateText(m_state.start));
    m_endButton->setText(client[ClientText::end] + QLatin1Char('\n') + dateText(m_state.end));
    m_startButton->setAccessibleName(m_startButton->text());
    m_endButton->setAccessibleName(m_endButton->text());

    const QString period = dateText(m_state.start) + QStringLiteral(" — ") + dateText(m_state.end);
    m_periodLabel->setText(m_state.selectedDay ? dateText(*m_state.selectedDay) : period);
    m_periodButton->setText(period);
    m_periodButton->setAccessibleName(client[ClientText::period] + QStringLiteral(": ") + period);
    m_allButton->setEnabled(m_state.selectedDay.has_value());
    if (m_options.calendar) {
        // Without a selected day the calendar marks the first of the period.
        const QDate shown = m_state.selectedDay.value_or(m_state.start);
        // The page is turned if it shows another month, for instance after the compact picker has
        // moved the period.
        if (m_calendar->yearShown() != m_state.start.year() || m_calendar->monthShown() != m_state.start.month())
            m_calendar->setCurrentPage(m_state.start.year(), m_state.start.month());
        m_calendar->setSelectedDate(shown);
    }

    const int index = m_statusChoice->findData(m_state.statusFilter);
    // A code that is not among the entries shows the first one, "all".
    m_statusChoice->setCurrentIndex(index < 0 ? 0 : index);

    // The order matters. Busy comes first so that rows of the former period do not pass for the
    // new ones, and failure comes before the row count because the model keeps its old rows when a
    // load fails.
    if (m_loading.busy() || m_state.phase == Phase::loading)
        m_views->showBusy();
    else if (m_state.phase == Phase::failed)
        m_views->showFailed(RequestTexts(m_state.language)[RequestText::loadError]);
    else if (m_model->rowCount() == 0)
        m_views->showEmpty(ClientTexts(m_state.language)[ClientText::empty]);
    else
        m_views->showContent(m_listArea->width() >= wideList ? static_cast<QWidget*>(m_table) : m_cards);
    m_export->setAvailable(exportable());
    m_building = false;
}

void TransportHistoryPage::placeCalendar()
{
    if (!m_options.calendar) {
        // List mode has its own two period buttons.
        m_periodButton->hide();
        return;
    }
    if (width() >= calendarLeft) {
        m_mainLayout->setDirection(QBoxLayout::LeftToRight);
        // setFixedSize pins the minimum height to the huge maximum as well. The next line takes
        // that back to 0, and the maximum comes down to 400 further on, leaving just the width
        // fixed.
        m_calendarPanel->setFixedSize(calendarPanelWidth, QWIDGETSIZE_MAX);
        m_calendarPanel->setMinimumHeight(0);
        m_calendarPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_calendarPanel->show();
        m_periodButton->hide();
        m_mainLayout->setAlignment(m_calendarPanel, Qt::AlignTop);
        m_calendarPanel->setMaximumHeight(calendarPanelHeight);
        // 320 px leave no room for the names of the days: their first letters.
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    } else if (height() >= calendarAbove) {
        m_mainLayout->setDirection(QBoxLayout::TopToBottom);
        // Undoes the fixed width of the layout at the left; the panel would otherwise stay 320
        // wide above a wider list.
        m_calendarPanel->setMinimumWidth(0);
        m_calendarPanel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_calendarPanel->setFixedHeight(calendarPanelHeight);
        m_calendarPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // An empty alignment clears AlignTop, so the panel fills the width.
        m_mainLayout->setAlignment(m_calendarPanel, Qt::Alignment());
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        m_calendarPanel->show();
        m_periodButton->hide();
    } else {
        // Too small for both: the button shows the period and opens the picker instead.
        m_calendarPanel->hide();
        m_periodButton->show();
    }
}

void TransportHistoryPage::measureColumns()
{
    if (!m_table || !m_cellDelegate)
        return;
    // The cast rests on build, which installs this header type.
    auto* header = static_cast<TableColumns::WrappingHeader*>(m_table->horizontalHeader());
    // Kept, so that a resize shares out the room again without measuring the values anew.
    m_columnNeeds = m_cellDelegate->needs(*m_model, m_table->font(), header->labelFont());
    fitColumns();
}

// Runs after each measuring and each resize of the list area. Resizes can come before the first
// measuring; the size test catches the empty needs.
void TransportHistoryPage::fitColumns()
{
    // Each column as wide as its heading and values need; room beyond that goes to the
    // two places.
    if (!m_table || !m_listArea || m_columnNeeds.size() != TransportHistoryModel::ColumnCount)
        return;
    QList<int> grow(TransportHistoryModel::ColumnCount, 0);
    // A share of 1 each for the two places and 0 for the others, so spare room is split between
    // them.
    grow[TransportHistoryModel::OriginColumn] = grow[TransportHistoryModel::DestinationColumn] = 1;
    // The scroll bar's width is set aside even while it is hidden, so its appearing does not push
    // the last column out. An area of 900 with a frame of 1 and a bar of 14 leaves 884.
    const int room = m_listArea->width() - 2 * m_table->frameWidth() - m_table->verticalScrollBar()->sizeHint().width();
    const QList<int> widths = TableColumns::fit(m_columnNeeds, grow, room);
    for (int c = 0; c < TransportHistoryModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
}

void TransportHistoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the calendar is placed here; table or cards follow from the list area's own resize
    // event.
    placeCalendar();
}

void TransportHistoryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The sizes known during construction need not be those the page is shown with, so place and
    // view are chosen again.
    placeCalendar();
    refresh();
}

bool TransportHistoryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listArea && event->type() == QEvent::Resize) {
        // The widths come first, so that a table shown by refresh already fits.
        fitColumns();
        refresh(); // the table or the cards, by the list area's own width
    } else if (m_cards && watched == m_cards->viewport() && event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        const QModelIndex index = m_cards->indexAt(at);
        // Both rectangle and position are in viewport coordinates. Just the forward button of a
        // card has the tip; elsewhere a tip still open is closed.
        if (index.isValid() && TransportCardDelegate::forwardRect(m_cards->visualRect(index)).contains(at))
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ClientTexts(m_state.language)[ClientText::view],
                               m_cards->viewport());
        else
            QToolTip::hideText();
        // Handled in either case, so the view does not follow with tooltip handling of its own.
        return true;
    } else if ((watched == m_table || watched == m_cards) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* view = static_cast<QAbstractItemView*>(watched);
        // Gives the keyboard what a click does. Without a current row the key goes on to the view.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
            && view->currentIndex().isValid()) {
            detail(m_model->rowAt(view->currentIndex().row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TransportHistoryPage::setSession(const Session& session)
{
    const QString language = SessionView(session).language();
    // Stored even when the language is the same: the next load and the owner of exported events
    // read it.
    m_session = session;
    if (language == m_state.language)
        return;
    m_state.language = language;
    // Texts first, then the rows, whose status labels are made in the new language while they
    // load.
    retranslate();
    reload();
}

void TransportHistoryPage::setRole(const QString& role)
{
    // An unchanged role costs no fetch.
    if (role == m_state.role)
        return;
    m_state.role = role;
    reload();
}

// Starts the load without waiting for it. The part before the first wait runs inside this call, so
// the busy view is up when it returns.
void TransportHistoryPage::reload()
{
    load();
}

QCoro::Task<void> TransportHistoryPage::load()
{
    // Replaces a run still under way; that one finds itself no longer live once its loader
    // answers.
    auto run = m_loading.restart();
    m_state.phase = Phase::loading;
    refresh();
    // Copies for the coroutine to keep, because a new session or period can change the members
    // while the loader is waited on.
    const TransportLoader loader = m_loader;
    const Session session = m_session;
    const QString start = dateText(m_state.start);
    const QString end = dateText(m_state.end);
    Rows rows;
    bool failed = false;
    try {
        // Called inside the try as well: a loader may throw at once or while it is awaited, and
        // both count as a failed load.
        QCoro::Task<Rows> task = loader(session, start, end);
        rows = co_await std::move(task);
    } catch (...) {
        // Merely noted, since it is not yet known whether this run still counts. The failure of a
        // replaced run must not hide the rows of a newer one.
        failed = true;
    }
    // Before anything is written to the page or its model.
    if (!run.live())
        co_return;
    if (failed) {
        m_state.phase = Phase::failed;
        co_return; // the run ends: busy off, refresh
    }
    const StatusTexts status(m_state.language);
    // setRows calls the lambda during the load and does not keep it, so the reference to `status`
    // is enough.
    m_model->setRows(std::move(rows), [&status](const Row& row) { return status.label(row); });
    // The new values may need wider columns than the old.
    measureColumns();
    m_state.phase = Phase::loaded;
    // Before applyFilters, because it may drop a status that the new rows do not have.
    rebuildStatusChoice();
    applyFilters();
    if (m_options.calendar) {
        // The days with transports stand out in the calendar.
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        // The null date in the call above removes the marks of the former month; the days of this
        // load get theirs now.
        QTextCharFormat marked;
        marked.setFontWeight(QFont::Bold);
        marked.setForeground(Brand::secondary);
        for (const QDate& day : m_model->loadingDays())
            m_calendar->setDateTextFormat(day, marked);
    }
}

void TransportHistoryPage::rebuildStatusChoice()
{
    m_building = true;
    QList<std::pair<QString, QString>> entries = m_model->statuses();
    // A page opened for "F" offers that status even if no row has it. With rows of "A" alone the
    // choice holds A and F, so the test below keeps the filter and the list is empty instead of
    // showing everything.
    if (m_options.initialStatus == QLatin1String("F")) {
        const QString completed = StatusTexts(m_state.language)[StatusText::completed];
        auto it = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == QLatin1String("F"); });
        if (it != entries.end())
            it->second = completed;
        else
            entries.append({QStringLiteral("F"), completed});
    }
    m_statusChoice->clear();
    // Empty data stands for no filter, and the first place is the one refresh falls back on.
    m_statusChoice->addItem(RequestTexts(m_state.language)[RequestText::all], QString());
    for (const auto& [code, label] : std::as_const(entries))
        m_statusChoice->addItem(label, code);
    // A status gone with the former rows returns to "all"; the list would otherwise be filtered by
    // a code that the choice does not show.
    if (m_statusChoice->findData(m_state.statusFilter) < 0)
        m_state.statusFilter.clear();
    m_building = false;
}

void TransportHistoryPage::setFilterFromFields()
{
    // clearFilters empties three fields in turn, and each one reports its change here.
    if (m_building)
        return;
    // Lower case to match the model's prepared search text.
    m_state.query = m_searchField->text().trimmed().toLower();
    m_state.number = m_numberField->text().trimmed();
    m_state.guide = m_guideField->text().trimmed();
    applyFilters();
    refresh();
}

void TransportHistoryPage::applySearchButton()
{
    QWidget* focus = QApplication::focusWidget();
    // The focus sits on the edit inside a TextField, hence the question for the ancestor. Focus
    // elsewhere is left where it is.
    if (focus && (m_numberField->isAncestorOf(focus) || m_guideField->isAncestorOf(focus)
                  || m_searchField->isAncestorOf(focus)))
        focus->clearFocus();
    setFilterFromFields();
}

void TransportHistoryPage::clearFilters()
{
    // Without the flag each setText would filter and refresh with the others still filled; one
    // pass at the end is enough.
    m_building = true;
    m_numberField->setText(QString());
    m_guideField->setText(QString());
    m_searchField->setText(QString());
    m_building = false;
    m_state.query.clear();
    m_state.number.clear();
    m_state.guide.clear();
    m_state.statusFilter.clear();
    m_state.selectedDay.reset();
    applyFilters();
    refresh();
}

// Builds the whole filter from m_state, so nothing of an earlier one lingers. The model ignores an
// equal filter, which makes extra calls cheap. Showing the outcome is left to refresh or to the
// load that callers start next.
void TransportHistoryPage::applyFilters()
{
    TransportHistoryModel::Filter filter;
    // In calendar mode the day alone filters.
    if (!m_options.calendar) {
        filter.query = m_state.query;
        filter.number = m_state.number;
        filter.guide = m_state.guide;
        filter.status = m_state.statusFilter;
    }
    filter.day = m_state.selectedDay;
    m_model->setFilter(filter);
}

void TransportHistoryPage::setMonth(int year, int month)
{
    const QDate first(year, month, 1);
    // One click on a neighbouring month can report both a page and a day. The second call finds
    // the period in place and starts no other fetch.
    if (!first.isValid() || (first == m_state.start && m_state.end == first.addDays(first.daysInMonth() - 1)))
        return;
    m_state.start = first;
    m_state.end = first.addDays(first.daysInMonth() - 1);
    // A day of the old month would leave the new list empty.
    m_state.selectedDay.reset();
    applyFilters();
    reload();
}

QCoro::Task<void> TransportHistoryPage::pick(bool start)
{
    // Unlike the restart in load, a picking is not replaced: if no run is given, no second picker
    // opens.
    auto run = m_picking.begin();
    if (!run)
        co_return;
    const QDate initial = start ? m_state.start : m_state.end;
    const QLocale locale = RequestTexts(m_state.language).locale();
    const std::optional<QDate> chosen = co_await DatePicker::pick(this, initial, firstOffered, lastOffered, locale);
    // Leaves the period as it was when the picker was closed without a date.
    if (!run->live() || !chosen || !chosen->isValid())
        co_return;
    if (start)
        m_state.start = *chosen;
    else
        m_state.end = *chosen;
    // Whichever end was chosen, the start wins: in a period from 1 to 31 March, a start of 5 April
    // gives 5 April alone, and an end of 20 February gives 1 March alone.
    if (m_state.end < m_state.start)
        m_state.end = m_state.start;
    m_state.selectedDay.reset();
    applyFilters();
    reload();
}

QCoro::Task<void> TransportHistoryPage::pickCompact()
{
    auto run = m_picking.begin();
    if (!run)
        co_return;
    const QDate initial = m_state.selectedDay.value_or(m_state.start);
    const QLocale locale = RequestTexts(m_state.language).locale();
    const std::optional<QDate> chosen = co_await DatePicker::pick(this, initial, firstOffered, lastOffered, locale);
    if (!run->live() || !chosen || !chosen->isValid())
        co_return;
    // One choice sets the day and its month: 15 February 2026 loads the 1st to the 28th and lists
    // the 15th. setMonth is not used here because it would clear the day.
    m_state.selectedDay = *chosen;
    m_state.start = QDate(chosen->year(), chosen->month(), 1);
    m_state.end = m_state.start.addDays(m_state.start.daysInMonth() - 1);
    applyFilters();
    reload();
}

void TransportHistoryPage::detail(const Row& row)
{
    // The opener is optional. The row is a reference into the model, so it holds until the next
    // load replaces the rows.
    if (m_onOpen)
        m_onOpen(row);
}

bool TransportHistoryPage::exportable() const
{
    // The row count alone would not do: after a failed load the model still has the rows of the
    // load before.
    return !m_loading.busy() && m_state.phase == Phase::loaded && m_model->rowCount() > 0;
}

QString TransportHistoryPage::sectionTitle() const
{
    const QString title = m_options.title ? m_options.title(m_state.language) : QString();
    // A title that is missing or empty in this language gives way to the general one.
    return title.isEmpty() ? ClientTexts(m_state.language)[ClientText::history] : title;
}

std::optional<ExportDocument> TransportHistoryPage::exportDocument(ExportFormat format) const
{
    // Asked again at the moment of export, since a load may have begun after the button was
    // enabled.
    if (!exportable())
        return std::nullopt;
    // The calendar form covers the whole period even while a single day is selected; the table
    // below has the listed rows.
    if (format == ExportFormat::ics)
        return TransportExport::calendar(*m_model, m_state.language, sectionTitle(),
                                         TransportExport::owner(m_session));
    ExportTable table = TransportExport::table(*m_model, m_state.language, sectionTitle());
    // The period stands beside the table because its rows alone do not tell how far the search
    // went.
    table.details = {ExportTexts(m_state.language)[ExportText::period].arg(dateText(m_state.start), dateText(m_state.end))};
    return table;
}

QString TransportHistoryPage::exportStem() const
{
    // A calendar period is one whole month, so "2026-03" names it in full; a list needs both
    // dates.
    if (m_options.calendar)
        return sectionTitle() + QLatin1Char(' ') + m_state.start.toString(QStringLiteral("yyyy-MM"));
    return sectionTitle() + QLatin1Char(' ') + dateText(m_state.start) + QLatin1Char(' ') + dateText(m_state.end);
}
