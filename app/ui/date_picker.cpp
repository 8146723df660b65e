#include "ui/date_picker.h"

#include "base/clock.h"
#include "texts/picker_texts.h"
#include "ui/localize.h"
#include "ui/modal.h"
#include "ui/theme.h"

#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const QLatin1String gridName("qt_calendar_calendarview");

// The calendar's grid of days, as a screen reader reads it. Qt's own table reads a cell
// by the model's text, which is the bare day number ("16"); this one reads each cell by
// the picker's cellName. Qt numbers a table's children with a header row and a header
// column in front (hidden here) and names the focused cell by that number in its focus
// events, so the children are numbered the same way.
class DayGrid : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    DayGrid(QTableView* view, DatePickerDialog* dialog)
        : QAccessibleWidget(view, QAccessible::Table)
        , m_dialog(dialog)
    {
    }
    ~DayGrid() override
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTableView* view() const { return static_cast<QTableView*>(object()); }
    QAbstractItemModel* model() const { return view()->model(); }
    QString nameOf(int row, int column) const { return m_dialog ? m_dialog->cellName(row, column) : QString(); }

    // QAccessibleInterface
    int childCount() const override { return model() ? (rowCount() + 1) * (columnCount() + 1) : 0; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        return child((row + 1) * (columnCount() + 1) + column + 1);
    }
    int selectedCellCount() const override { return int(view()->selectionModel()->selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
            cells << cellAt(index.row(), index.column());
        return cells;
    }
    QString columnDescription(int column) const override { return nameOf(0, column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return model() ? model()->columnCount() : 0; }
    int rowCount() const override { return model() ? model()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read the model when asked: nothing is kept that a new month would outdate.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QPointer<DatePickerDialog> m_dialog;
    mutable QHash<int, QAccessible::Id> m_cells;
};

// One cell of the grid; the header row and column in front of it are hidden.
class DayCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    DayCell(DayGrid* grid, int row, int column)
        : m_grid(grid)
        , m_row(row)
        , m_column(column)
    {
    }

    bool header() const { return m_row < 0 || m_column < 0; }
    QModelIndex index() const
    {
        return header() || !m_grid->model() ? QModelIndex() : m_grid->model()->index(m_row, m_column);
    }

    bool isValid() const override { return m_grid->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_grid; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && !header() ? m_grid->nameOf(m_row, m_column) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QModelIndex at = index();
        if (!at.isValid())
            return {};
        const QRect r = m_grid->view()->visualRect(at);
        return QRect(m_grid->view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        if (m_row < 0 || m_row == 0)
            return QAccessible::ColumnHeader;
        return m_column < 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QModelIndex at = index();
        if (!at.isValid()) {
            s.invisible = true;
            return s;
        }
        const QTableView* view = m_grid->view();
        if (m_row == 0)
            return s;
        s.focusable = true;
        s.selectable = true;
        s.selected = view->selectionModel()->isSelected(at);
        s.focused = view->hasFocus() && view->currentIndex() == at;
        s.disabled = !(at.flags() & Qt::ItemIsEnabled);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return m_row > 0 ? QList<QAccessibleInterface*>{m_grid->cellAt(0, m_column)} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return m_grid; }

private:
    DayGrid* m_grid;
    int m_row, m_column;
};

QAccessibleInterface* DayGrid::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_cells.constFind(index); known != m_cells.cend())
        return QAccessible::accessibleInterface(*known);
    const int columns = columnCount() + 1;
    auto* cell = new DayCell(const_cast<DayGrid*>(this), index / columns - 1, index % columns - 1);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int DayGrid::indexOfChild(const QAccessibleInterface* child) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

// The focus mark of a month arrow. Qt draws the calendar's arrows without their focus
// state (they were never Tab stops), so the ring is a child of the arrow, drawn over it
// while it has the focus: white on the navigation bar.
class ArrowRing : public QWidget {
public:
    explicit ArrowRing(QToolButton* arrow)
        : QWidget(arrow)
    {
        setObjectName(QStringLiteral("date-picker-arrow-ring"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// The picker's grids get a DayGrid; every other object what Qt gives it.
QAccessibleInterface* dayGridFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QTableView*>(object);
    if (!view || view->objectName() != gridName)
        return nullptr;
    for (QObject* up = view->parent(); up; up = up->parent())
        if (auto* dialog = qobject_cast<DatePickerDialog*>(up))
            return new DayGrid(view, dialog);
    return nullptr;
}

} // namespace

DatePickerDialog::DatePickerDialog(QDate initialStart, QDate initialEnd, QDate first, QDate last,
                                   const QLocale& locale, bool range, QWidget* parent)
    : QDialog(parent)
    , m_range(range)
{
    setObjectName(range ? QStringLiteral("date-range-picker") : QStringLiteral("date-picker"));
    static const bool accessible = (QAccessible::installFactory(dayGridFactory), true);
    Q_UNUSED(accessible);
    localize(this, locale);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);

    m_summary = new QLabel(this);
    m_summary->setProperty("role", QStringLiteral("heading"));
    QFont f = m_summary->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    m_summary->setFont(f);
    layout->addWidget(m_summary);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(locale);
    m_calendar->setFirstDayOfWeek(locale.firstDayOfWeek());
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    m_calendar->setMinimumSize(340, 260);
    layout->addWidget(m_calendar);
    // The month arrows are Tab stops (Qt leaves them to the mouse), named in the
    // picker's language.
    const PickerTexts texts(locale.name());
    for (const auto& [name, text] : {std::pair{"qt_calendar_prevmonth", PickerText::previousMonth},
                                     std::pair{"qt_calendar_nextmonth", PickerText::nextMonth}}) {
        if (auto* arrow = m_calendar->findChild<QToolButton*>(QLatin1String(name))) {
            arrow->setFocusPolicy(Qt::TabFocus);
            arrow->setAccessibleName(texts[text]);
            arrow->setToolTip(texts[text]);
            new ArrowRing(arrow);
            arrow->installEventFilter(this);
        }
    }
    auto* grid = m_calendar->findChild<QTableView*>(gridName);
    if (grid)
        grid->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    for (auto* b : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(b))
            setButtonKind(push, ButtonKind::Text);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Tab goes as the eye does: the month arrows, the days, then the buttons.
    QList<QWidget*> order;
    for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto* arrow = m_calendar->findChild<QToolButton*>(QLatin1String(name)))
            order << arrow;
    if (grid)
        order << grid;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto clamp = [&](QDate d) {
        if (!d.isValid())
            d = Clock::today();
        return qBound(first, d, last);
    };
    m_start = clamp(initialStart);
    m_end = range ? clamp(initialEnd.isValid() ? initialEnd : m_start) : m_start;
    if (m_end < m_start)
        m_end = m_start;
    m_calendar->setSelectedDate(m_start);
    // The dialog opens on its days, not on the first month arrow.
    m_calendar->setFocus();
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePickerDialog::clicked);
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate d) {
        if (!m_range) {
            m_start = m_end = d;
            accept();
        }
    });
    // A single date is the day the arrows reach: OK takes it as a click would.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_range) {
            m_start = m_end = m_calendar->selectedDate();
            paintRange();
        }
    });
    paintRange();
}

bool DatePickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* ring = watched->findChild<QWidget*>(QStringLiteral("date-picker-arrow-ring"), Qt::FindDirectChildrenOnly)) {
        const auto* arrow = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            ring->setGeometry(arrow->rect());
            ring->setVisible(event->type() == QEvent::FocusIn);
        } else if (event->type() == QEvent::Resize) {
            ring->setGeometry(arrow->rect());
        }
        return QDialog::eventFilter(watched, event);
    }
    // In a period, Enter on a day does what a click does: the first sets the start, the
    // second the end. (A single date is taken by the calendar's own Enter.)
    if (m_range && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                clicked(m_calendar->selectedDate());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QDate DatePickerDialog::dateAt(int row, int column) const
{
    // Row 0 holds the weekday names; the grid starts on the week of the shown month's
    // first day, a week earlier when that day falls in the first column.
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    if (row < 1 || row > 6 || column < 0 || column > 6 || !first.isValid())
        return {};
    const int firstColumn = (first.dayOfWeek() - m_calendar->firstDayOfWeek() + 7) % 7;
    const int week = firstColumn == 0 ? row - 2 : row - 1;
    return first.addDays(7 * week + column - firstColumn);
}

QString DatePickerDialog::cellName(int row, int column) const
{
    const QLocale l = locale();
    if (row == 0 && column >= 0 && column < 7) {
        const int day = (m_calendar->firstDayOfWeek() - 1 + column) % 7 + 1;
        return l.dayName(day, QLocale::LongFormat);
    }
    const QDate date = dateAt(row, column);
    if (!date.isValid())
        return {};
    QString name = l.toString(date, QLocale::LongFormat);
    if (m_range) {
        const PickerTexts texts(l.name());
        QStringList where;
        if (date == m_start)
            where << texts[PickerText::periodStart];
        if (m_end.isValid() && date == m_end)
            where << texts[PickerText::periodEnd];
        else if (m_end.isValid() && date > m_start && date < m_end)
            where << texts[PickerText::inPeriod];
        if (!where.isEmpty())
            name += QStringLiteral(", ") + where.join(QStringLiteral(", "));
    }
    return name;
}

void DatePickerDialog::clicked(QDate date)
{
    if (!m_range) {
        m_start = m_end = date;
    } else if (m_start.isValid() && !m_end.isValid() && date >= m_start) {
        m_end = date; // second click closes the period
    } else {
        m_start = date; // first click (or a day before the start) begins a new period
        m_end = QDate();
    }
    paintRange();
}

void DatePickerDialog::paintRange()
{
    const QLocale l = locale();
    if (m_range) {
        QTextCharFormat plain;
        for (QDate d = m_painted0; d.isValid() && d <= m_painted1; d = d.addDays(1))
            m_calendar->setDateTextFormat(d, plain);
        QTextCharFormat inside;
        inside.setBackground(QColor(0xD5, 0xEE, 0xEE));
        const QDate last = m_end.isValid() ? m_end : m_start;
        for (QDate d = m_start; d.isValid() && d <= last; d = d.addDays(1))
            m_calendar->setDateTextFormat(d, inside);
        m_painted0 = m_start;
        m_painted1 = last;
        m_summary->setText(m_end.isValid() ? l.toString(m_start, QLocale::ShortFormat) + QStringLiteral(" – ")
                                                 + l.toString(m_end, QLocale::ShortFormat)
                                           : l.toString(m_start, QLocale::ShortFormat) + QStringLiteral(" – …"));
        m_ok->setEnabled(m_end.isValid());
    } else {
        m_summary->setText(l.toString(m_start, QLocale::LongFormat));
    }
}

namespace DatePicker {

namespace {
QVariant startOf(DatePickerDialog* dialog)
{
    return QVariant(dialog->start());
}
QVariant periodOf(DatePickerDialog* dialog)
{
    return QVariant(QVariantList{dialog->start(), dialog->end()});
}
} // namespace

QCoro::Task<std::optional<QDate>> pick(QWidget* parent, QDate initial, QDate first, QDate last, QLocale locale)
{
    auto* dialog = new DatePickerDialog(initial, {}, first, last, locale, false, parent);
    const auto answer = co_await Modal::ask(dialog, std::bind(startOf, dialog));
    if (!answer || !answer->canConvert<QDate>())
        co_return std::nullopt;
    co_return answer->toDate();
}

QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickRange(QWidget* parent, QDate start, QDate end, QDate first,
                                                              QDate last, QLocale locale)
{
    auto* dialog = new DatePickerDialog(start, end, first, last, locale, true, parent);
    const auto answer = co_await Modal::ask(dialog, std::bind(periodOf, dialog));
    if (!answer)
        co_return std::nullopt;
    const QVariantList pair = answer->toList();
    if (pair.size() != 2)
        co_return std::nullopt;
    co_return std::make_pair(pair[0].toDate(), pair[1].toDate());
}

} // namespace DatePicker
