/*
 * Shows one of the two finance lists for a chosen period and address, with export and printing of
 * single rows. The filter edits m_state, and load() reads rows for it, passes them to applyRows()
 * and records the filter they belong to in m_shown. Export works from m_shown, so changing a field
 * without a new search leaves it unaffected. Loading rows, loading addresses, picking a date and
 * printing are coroutines, each with its own run guard, and after a wait they touch the page only
 * if their run is still live. refresh() turns the state into what is visible, and refreshTexts()
 * sets whatever depends on the language.
 */
#include "finance/finance_page.h"

#include "base/clock.h"
#include "base/errors.h"
#include "base/session_view.h"
#include "finance/current_account_rows.h"
#include "finance/finance_export.h"
#include "finance/finance_grid.h"
#include "finance/finance_service.h"
#include "platform/platform.h"
#include "service/client_service.h"
#include "service/soap_client.h"
#include "ui/card.h"
#include "ui/date_picker.h"
#include "ui/elided_text.h"
#include "ui/export_button.h"
#include "ui/icons.h"
#include "ui/load_pane.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"
#include "ui/theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The address code that stands for no particular address. It is the data of the first combo box
// entry, the fallback in chooseAddress(), and the value exportDocument() tests before looking up
// an address name.
const QString allAddresses = QStringLiteral("%");

// The rows that count in the caption: documents, not the balance rows.
int documentCount(const Rows& rows)
{
    int count = 0;
    for (const Row& row : rows) {
        bool ok = false;
        // Text that is not a number, is empty or does not fit 64 bits leaves ok false. So " 1042 "
        // counts, while "", "A12", "0" and "-3" do not.
        const qlonglong n = row.value(QStringLiteral("Documento")).trimmed().toLongLong(&ok);
        if (ok && n > 0)
            ++count;
    }
    return count;
}

// A read-only date field that opens the picker on a click, Space or Enter.
class DateOpener : public QObject {
public:
    // The field is the parent and deletes this object with itself, so callers may create it and
    // drop the pointer. The filter sits on the inner line edit, because that is the widget which
    // receives the clicks and keys.
    DateOpener(TextField* field, std::function<void()> open)
        : QObject(field), m_open(std::move(open))
    {
        field->edit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events also come while the field is being destroyed, when it is a field no more.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // A disabled field keeps its normal event handling, so the picker does not open while
        // refresh() has the fields locked for a read.
        if (!edit || !edit->isEnabled())
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            m_open();
            // Returning true consumes the event, so the line edit does not act on it as well.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // F4 opens the picker too.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F4) {
                m_open();
                return true;
            }
        }
        // Everything else goes on to the line edit, including Tab, so the keyboard focus can still
        // leave the field.
        return false;
    }

private:
    std::function<void()> m_open;
};

} // namespace

// The order matters: the period is set first because refresh() and load() read it, and build()
// creates the widgets that refreshTexts() and refresh() then fill. Without access the widgets
// still exist, but nothing is requested.
FinancePage::FinancePage(Session session, bool debt, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_debt(debt)
    , m_allowed(FinanceService(m_session).allowed())
{
    setObjectName(debt ? QStringLiteral("partner-finance-8") : QStringLiteral("partner-finance-7"));
    setRole(this, Role::Page);
    const QDate today = Clock::today();
    m_state.start = isoDate(financeStart(today, m_debt));
    m_state.end = isoDate(today);
    build();
    refreshTexts();
    refresh();
    if (m_allowed) {
        // The returned tasks are dropped on purpose. A QCoro task starts running at the call and
        // continues without its handle, so both reads are under way at the same time.
        load();
        loadAddresses();
    }
}

QString FinancePage::language() const
{
    return SessionView(m_session).language();
}

FinanceTexts FinancePage::texts() const
{
    return FinanceTexts(language());
}

// Creates the widgets without their texts, which refreshTexts() adds, and without deciding what is
// visible, which refresh() does. It must run once, before either of them.
void FinancePage::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    root->setSpacing(12);

    // The denial text and the body share the root layout, both with stretch 1. refresh() shows
    // exactly one of them, which then gets the whole page.
    m_denied = new QLabel(this);
    m_denied->setObjectName(QStringLiteral("finance-denied"));
    m_denied->setAlignment(Qt::AlignCenter);
    m_denied->setWordWrap(true);
    m_denied->setTextFormat(Qt::PlainText);
    setRole(m_denied, Role::Muted);
    root->addWidget(m_denied, 1);

    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    root->addWidget(m_body, 1);

    // The filter: the period, then the address and the search button.
    auto* filter = new Card(m_body);
    filter->setObjectName(QStringLiteral("finance-filter"));
    filter->body()->setContentsMargins(16, 12, 16, 12);
    filter->body()->setSpacing(8);
    auto* period = new QHBoxLayout;
    period->setSpacing(12);
    for (Field field : {Field::start, Field::end}) {
        auto* f = new TextField(QString(), filter);
        f->setObjectName(field == Field::start ? QStringLiteral("finance-start") : QStringLiteral("finance-end"));
        // Nothing can be typed, so a date changes through pick() and m_state keeps text in the
        // form isoDate() writes.
        f->edit()->setReadOnly(true);
        f->edit()->setCursor(Qt::PointingHandCursor);
        auto* icon = new QToolButton(f);
        icon->setIcon(Icons::icon(Icons::Kind::Calendar, Brand::primary));
        icon->setAutoRaise(true);
        // The button is left out of the tab order; keyboard users open the picker from the field
        // itself through DateOpener.
        icon->setFocusPolicy(Qt::NoFocus);
        icon->setCursor(Qt::PointingHandCursor);
        connect(icon, &QToolButton::clicked, this, [this, field] {
            if (!loading())
                pick(field);
        });
        f->setTrailingWidget(icon);
        new DateOpener(f, [this, field] {
            if (!loading())
                pick(field);
        });
        period->addWidget(f, 1);
        (field == Field::start ? m_startField : m_endField) = f;
    }
    filter->body()->addLayout(period);

    auto* where = new QHBoxLayout;
    where->setSpacing(12);
    m_addressLabel = new QLabel(filter);
    m_addressLabel->setTextFormat(Qt::PlainText);
    setRole(m_addressLabel, Role::Muted);
    where->addWidget(m_addressLabel);
    m_address = new ElidedComboBox(filter);
    m_address->setObjectName(QStringLiteral("finance-address"));
    m_address->setMinimumWidth(80);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addressLabel->setBuddy(m_address);
    // QComboBox emits activated for a choice by the user, not for changes made in code, so
    // refilling the list does not pass through chooseAddress().
    connect(m_address, &QComboBox::activated, this, [this](int index) { chooseAddress(index); });
    where->addWidget(m_address, 1);
    m_search = new QPushButton(filter);
    m_search->setObjectName(QStringLiteral("finance-search"));
    m_search->setIcon(Icons::icon(Icons::Kind::Magnifier, Brand::onPrimary));
    m_search->setDefault(true);
    connect(m_search, &QPushButton::clicked, this, [this] { load(); });
    where->addWidget(m_search);
    // Both formats are made from the same table, so the chosen format is ignored here. The
    // document and the file name are asked for through callbacks and so reflect the page at the
    // time of the call.
    m_export = new ExportButton(
        {ExportFormat::csv, ExportFormat::pdf}, [this](ExportFormat) { return exportDocument(); },
        [this] {
            // Takes the period from m_shown, as exportDocument() does, so the file name agrees
            // with the exported rows even if the date fields have changed since.
            return financeExportStem(m_debt, texts(), QDate::fromString(m_shown.start, Qt::ISODate),
                                     QDate::fromString(m_shown.end, Qt::ISODate));
        },
        filter);
    where->addWidget(m_export);
    filter->body()->addLayout(where);

    m_addressRetry = new QPushButton(filter);
    m_addressRetry->setObjectName(QStringLiteral("finance-address-retry"));
    setKind(m_addressRetry, ButtonKind::Text);
    connect(m_addressRetry, &QPushButton::clicked, this, [this] { loadAddresses(); });
    filter->body()->addWidget(m_addressRetry, 0, Qt::AlignLeft);
    body->addWidget(filter);

    // The results: progress, an error with retry, the empty text, or the caption and grid.
    auto* results = new Card(m_body);
    results->setObjectName(QStringLiteral("finance-results"));
    results->body()->setContentsMargins(4, 12, 4, 4);
    m_results = new LoadPane(QStringLiteral("finance"), results);
    m_results->setRetry([this] { load(); });
    results->body()->addWidget(m_results);

    auto* rowsPage = new QWidget(m_results);
    auto* rowsLayout = new QVBoxLayout(rowsPage);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(8);
    m_caption = new QLabel(rowsPage);
    m_caption->setObjectName(QStringLiteral("finance-caption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setContentsMargins(12, 0, 12, 0);
    setRole(m_caption, Role::Heading);
    rowsLayout->addWidget(m_caption);
    m_grid = new FinanceGrid(rowsPage);
    m_grid->setOpener([this](const Row& row) { printRow(row); });
    rowsLayout->addWidget(m_grid, 1);
    m_results->addContent(rowsPage);
    body->addWidget(results, 1);

    // Each call places the second widget directly after the first, so the calls have to follow the
    // chain from start date to grid. A new control needs to be linked in between its two
    // neighbours.
    setTabOrder(m_startField->edit(), m_endField->edit());
    setTabOrder(m_endField->edit(), m_address);
    setTabOrder(m_address, m_search);
    setTabOrder(m_search, m_export);
    setTabOrder(m_export, m_addressRetry);
    setTabOrder(m_addressRetry, m_results->retryButton());
    setTabOrder(m_results->retryButton(), m_grid->table());
}

// Safe to repeat after a language change: it rewrites the labels, refills the address list and
// hands the current rows to the grid again, because headers, cells and caption depend on the
// language. The field labels must be set before the loop that copies them to the calendar buttons.
void FinancePage::refreshTexts()
{
    const FinanceTexts t = texts();
    m_denied->setText(t[FinanceText::denied]);
    m_startField->setLabel(t[FinanceText::start]);
    m_endField->setLabel(t[FinanceText::end]);
    // The calendar buttons show an icon only: named and explained by their field's label.
    for (TextField* field : {m_startField, m_endField})
        for (auto* button : field->findChildren<QToolButton*>()) {
            button->setAccessibleName(field->label());
            button->setToolTip(field->label());
        }
    m_addressLabel->setText(t[FinanceText::address]);
    m_address->setAccessibleName(t[FinanceText::address]);
    m_search->setText(t[FinanceText::search]);
    m_export->setLanguage(language());
    m_addressRetry->setText(t[FinanceText::address] + QStringLiteral(" · ") + t[FinanceText::retry]);
    m_results->setRetryText(t[FinanceText::retry]);
    refreshAddresses();
    applyRows(m_state.rows);
}

void FinancePage::refreshAddresses()
{
    // Clearing and refilling move the current index several times; listeners should not see those
    // steps.
    const QSignalBlocker block(m_address);
    m_address->clear();
    m_address->addItem(texts()[FinanceText::all], allAddresses);
    for (const Row& row : m_state.addressRows)
        m_address->addItem(row.value(QStringLiteral("Morada")), row.value(QStringLiteral("Codigo_Morada")));
    const int at = m_address->findData(m_state.address);
    m_address->setCurrentIndex(at < 0 ? 0 : at);
}

// Takes the rows by value, so refreshTexts() can pass m_state.rows itself: the argument is then a
// copy, and moving it back into the member is harmless. State, grid and caption are replaced
// together to keep them in step.
void FinancePage::applyRows(Rows rows)
{
    m_state.rows = std::move(rows);
    m_grid->setRows(m_state.rows, m_debt, texts());
    m_caption->setText(QStringLiteral("EUR · ") + texts().recordCount(m_debt, documentCount(m_state.rows)));
}

void FinancePage::chooseAddress(int index)
{
    const QString value = m_address->itemData(index).toString();
    // An entry without a code is treated as all addresses. The choice is just stored; the rows
    // stay as they are until the next search.
    m_state.address = value.isEmpty() ? allAddresses : value;
}

// Used both to enable the button and, in exportDocument(), to check again when the document is
// asked for, since a read may have started in between.
bool FinancePage::exportable() const
{
    return m_allowed && !loading() && !m_state.error && !m_state.rows.isEmpty();
}

std::optional<ExportDocument> FinancePage::exportDocument() const
{
    if (!exportable())
        return std::nullopt;
    // The rows shown with the filter they were read for: the dates and address of the
    // fields may have been changed since without a search.
    FinanceExportContext context;
    context.company = m_session.value(QStringLiteral("Name")).trimmed();
    context.start = QDate::fromString(m_shown.start, Qt::ISODate);
    context.end = QDate::fromString(m_shown.end, Qt::ISODate);
    context.address = texts()[FinanceText::all];
    // The name is looked up by the code the rows were read with. If the code is not in the list,
    // the text for all addresses set above remains; if several rows share it, the last one gives
    // the name.
    for (const Row& row : m_state.addressRows)
        if (m_shown.address != allAddresses && row.value(QStringLiteral("Codigo_Morada")) == m_shown.address)
            context.address = row.value(QStringLiteral("Morada"));
    return financeExportTable(m_state.rows, m_debt, texts(), context);
}

// Derives visibility, enabled state and the result pane from m_state and the run guards. It
// changes no state itself, so it can be called after any change.
void FinancePage::refresh()
{
    m_denied->setVisible(!m_allowed);
    m_body->setVisible(m_allowed);
    m_export->setAvailable(exportable());
    if (!m_allowed)
        return;
    const bool busy = loading();
    m_startField->setText(m_state.start);
    m_endField->setText(m_state.end);
    m_startField->setEnabled(!busy);
    m_endField->setEnabled(!busy);
    m_address->setEnabled(!busy);
    m_search->setEnabled(!busy);
    m_addressRetry->setVisible(m_state.addressesFailed);
    m_addressRetry->setEnabled(!m_addressing.busy());
    // The order sets the priority: a running read hides an earlier error or earlier rows, and an
    // error hides rows that are still held in m_state.
    if (busy)
        m_results->showBusy();
    else if (m_state.error)
        m_results->showFailed(*m_state.error);
    else if (m_state.rows.isEmpty())
        m_results->showEmpty(texts()[FinanceText::empty]);
    else
        m_results->showContent();
    m_grid->setOpening(m_state.opening);
}

void FinancePage::setSession(const Session& session)
{
    // Must be compared before m_session is replaced, because language() reads the member.
    const bool languageChanged = SessionView(session).language() != language();
    m_session = session;
    refreshTexts();
    refresh();
    if (languageChanged && FinanceService(m_session).allowed()) {
        load();
        loadAddresses();
    }
}

// Reads the rows for the current filter. Bad dates end it before a run is started; otherwise
// restart() begins a new run, and a result whose run is no longer live is dropped.
QCoro::Task<void> FinancePage::load()
{
    const QDate start = QDate::fromString(m_state.start, Qt::ISODate);
    const QDate end = QDate::fromString(m_state.end, Qt::ISODate);
    // Equal dates pass, giving a period of one day. The rows already held are kept, but the error
    // hides them and blocks their export.
    if (!start.isValid() || !end.isValid() || start > end) {
        m_state.error = texts()[FinanceText::dates];
        refresh();
        co_return;
    }
    auto run = m_loading.restart();
    m_state.error.reset();
    refresh();
    FinanceService service(m_session);
    // The filter is copied before the wait, so that m_shown later receives the values the rows
    // were requested with, whatever m_state holds by then.
    const QString address = m_state.address;
    const QString from = m_state.start;
    const QString to = m_state.end;
    const bool debt = m_debt;
    std::optional<Rows> rows;
    try {
        // The end date is passed before the start date.
        rows = co_await service.read(address, debt, to, from);
    } catch (...) {
        if (!run.live())
            co_return;
        m_state.error = texts()[FinanceText::error];
        // The old rows are removed, so they cannot be taken for the result of the failed search.
        applyRows({});
        co_return;
    }
    if (!run.live())
        co_return;
    // Set only on success and together with the rows, since export relies on the two belonging
    // together.
    m_shown = {from, to, address};
    applyRows(std::move(*rows));
}

QCoro::Task<void> FinancePage::loadAddresses()
{
    auto run = m_addressing.restart();
    // Remembers the language of the request. If the session has another one when the answer
    // arrives, the answer is discarded, whether it is a list or a failure.
    const QString code = SessionView(m_session).languageCode();
    FinanceService service(m_session);
    std::optional<Rows> rows;
    try {
        rows = co_await service.addresses();
    } catch (...) {
        if (!run.live() || SessionView(m_session).languageCode() != code)
            co_return;
        // The previous address list stays usable; the flag makes refresh() show the retry button.
        m_state.addressesFailed = true;
        co_return;
    }
    if (!run.live() || SessionView(m_session).languageCode() != code)
        co_return;
    m_state.addressRows = std::move(*rows);
    m_state.addressesFailed = false;
    refreshAddresses();
}

// Lets the user choose one end of the period. Cancelling changes nothing, and a chosen date
// changes the filter without starting a search. The order of the two dates is not checked here but
// in load().
QCoro::Task<void> FinancePage::pick(Field field)
{
    // begin() may give no run, and then the request is ignored.
    auto run = m_picking.begin();
    if (!run)
        co_return;
    const QString current = field == Field::start ? m_state.start : m_state.end;
    QDate initial = QDate::fromString(current, Qt::ISODate);
    if (!initial.isValid())
        initial = Clock::today();
    const auto chosen = co_await DatePicker::pick(this, initial, QDate(1900, 1, 1), QDate(2100, 1, 1), texts().locale());
    if (!run->live() || !chosen)
        co_return;
    (field == Field::start ? m_state.start : m_state.end) = isoDate(*chosen);
    refresh();
}

// The row is taken by value because the coroutine goes on after the grid's call has returned, when
// the grid's rows may already have been replaced.
QCoro::Task<void> FinancePage::printRow(Row row)
{
    auto run = m_printing.begin();
    if (!run)
        co_return;
    // Through refresh() this disables every copy button and shows progress on the rows of this
    // document.
    m_state.opening = row.value(QStringLiteral("Documento"));
    refresh();
    FinanceService service(m_session);
    bool failed = false;
    try {
        const QUrl url = co_await service.printDocument(row);
        if (!run->live())
            co_return;
        // A link that cannot be opened is thrown into the handler below, so it ends in the same
        // message as a failed request.
        if (!Platform::urlOpener().open(url))
            throw StateError(QStringLiteral("PRINT_FAILED"));
    } catch (...) {
        // The failure is only noted here; the message waits until the run has been found live,
        // because it needs the page.
        failed = true;
    }
    if (!run->live())
        co_return;
    if (failed)
        Snackbar::show(this, texts()[FinanceText::error]);
    m_state.opening.reset();
}
