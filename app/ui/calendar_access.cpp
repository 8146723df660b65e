#include "ui/calendar_access.h"

#include "texts/picker_texts.h"
#include "ui/icons.h"

#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace {

const QLatin1String gridName("qt_calendar_calendarview");
const QLatin1String ringName("calendar-arrow-ring");
const QLatin1String accessName("calendar-access");

// The month a calendar shows, as a screen reader hears it ("junho 2026").
QString monthShown(const QCalendarWidget* calendar)
{
    const QLocale l = calendar->locale();
    return l.standaloneMonthName(calendar->monthShown(), QLocale::LongFormat) + QLatin1Char(' ')
         + QString::number(calendar->yearShown());
}


// The calendar's grid of days, as a screen reader reads it. Qt's own table reads a cell
// by the model's text, which is the bare day number ("16"); this one reads each cell by
// the picker's cellName. Qt numbers a table's children with a header row and a header
// column in front (hidden here) and names the focused cell by that number in its focus
// events, so the children are numbered the same way.
class DayGrid : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    DayGrid(QTableView* view, QCalendarWidget* calendar)
        : QAccessibleWidget(view, QAccessible::Table)
        , m_calendar(calendar)
    {
    }
    ~DayGrid() override
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTableView* view() const { return static_cast<QTableView*>(object()); }
    QAbstractItemModel* model() const { return view()->model(); }
    QString nameOf(int row, int column) const
    {
        return m_calendar ? calendarCellName(m_calendar, row, column) : QString();
    }

    // QAccessibleInterface
    // A grid without a name of its own is read as the month it shows ("junho 2026").
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !view()->accessibleName().isEmpty() || !m_calendar)
            return QAccessibleWidget::text(t);
        return monthShown(m_calendar);
    }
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
    QPointer<QCalendarWidget> m_calendar;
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
        setObjectName(ringName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
        arrow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
                setGeometry(parentWidget()->rect());
                setVisible(event->type() == QEvent::FocusIn);
            } else if (event->type() == QEvent::Resize) {
                setGeometry(parentWidget()->rect());
            }
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// The month arrows drawn with the program's own line icons, white on the navigation bar,
// in place of the style's stock arrows; in a right-to-left layout the previous month lies
// to the right.
void setArrowIcons(QCalendarWidget* calendar)
{
    const bool ltr = calendar->layoutDirection() == Qt::LeftToRight;
    const Icons::Kind start = ltr ? Icons::Kind::ChevronBack : Icons::Kind::Chevron;
    const Icons::Kind end = ltr ? Icons::Kind::Chevron : Icons::Kind::ChevronBack;
    if (auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(Icons::icon(start, Qt::white));
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(Icons::icon(end, Qt::white));
}

// What a calendar's owner says of its days: what a day's name adds. It also keeps the
// month arrows in the program's icons: the calendar puts its stock arrows back when its
// layout direction changes.
class CalendarAccess : public QObject {
public:
    CalendarAccess(QCalendarWidget* calendar, std::function<QString(QDate)> place)
        : QObject(calendar)
        , place(std::move(place))
    {
        setObjectName(accessName);
        calendar->installEventFilter(this);
    }
    std::function<QString(QDate)> place;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the calendar's own handling of the change.
        if (watched == parent() && event->type() == QEvent::LayoutDirectionChange)
            QMetaObject::invokeMethod(
                this, [this] { setArrowIcons(static_cast<QCalendarWidget*>(parent())); }, Qt::QueuedConnection);
        return false;
    }
};

const CalendarAccess* accessOf(const QCalendarWidget* calendar)
{
    return calendar->findChild<const CalendarAccess*>(accessName, Qt::FindDirectChildrenOnly);
}

// Every calendar's grid gets a DayGrid; every other object what Qt gives it. A grid's
// interface is made when the calendar is, before the calendar's owner can say anything
// of it: what it says is looked up when a day is read.
QAccessibleInterface* dayGridFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QTableView*>(object);
    if (!view || view->objectName() != gridName)
        return nullptr;
    for (QObject* up = view->parent(); up; up = up->parent())
        if (auto* calendar = qobject_cast<QCalendarWidget*>(up))
            return new DayGrid(view, calendar);
    return nullptr;
}

// Installed when the program loads, before any calendar exists.
const bool dayGridsInstalled = (QAccessible::installFactory(dayGridFactory), true);

} // namespace

void makeCalendarAccessible(QCalendarWidget* calendar, const QString& language, std::function<QString(QDate)> place)
{
    Q_UNUSED(dayGridsInstalled);
    delete accessOf(calendar);
    auto* access = new CalendarAccess(calendar, std::move(place));
    // A calendar its owner has not named is read as the month it shows.
    static const char* const namedByMonth = "fretoraNamedByMonth";
    if (calendar->accessibleName().isEmpty() || calendar->property(namedByMonth).toBool()) {
        calendar->setProperty(namedByMonth, true);
        calendar->setAccessibleName(monthShown(calendar));
        QObject::connect(calendar, &QCalendarWidget::currentPageChanged, access,
                         [calendar] { calendar->setAccessibleName(monthShown(calendar)); });
    }
    setArrowIcons(calendar);
    const PickerTexts texts(language);
    for (const auto& [name, text] : {std::pair{"qt_calendar_prevmonth", PickerText::previousMonth},
                                     std::pair{"qt_calendar_nextmonth", PickerText::nextMonth}}) {
        if (auto* arrow = calendar->findChild<QToolButton*>(QLatin1String(name))) {
            arrow->setFocusPolicy(Qt::TabFocus);
            arrow->setAccessibleName(texts[text]);
            arrow->setToolTip(texts[text]);
            if (!arrow->findChild<QWidget*>(ringName, Qt::FindDirectChildrenOnly))
                new ArrowRing(arrow);
        }
    }
}

QDate calendarDateAt(const QCalendarWidget* calendar, int row, int column)
{
    // Row 0 holds the weekday names; the grid starts on the week of the shown month's
    // first day, a week earlier when that day falls in the first column.
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    if (row < 1 || row > 6 || column < 0 || column > 6 || !first.isValid())
        return {};
    const int firstColumn = (first.dayOfWeek() - calendar->firstDayOfWeek() + 7) % 7;
    const int week = firstColumn == 0 ? row - 2 : row - 1;
    return first.addDays(7 * week + column - firstColumn);
}

QString calendarCellName(const QCalendarWidget* calendar, int row, int column)
{
    const QLocale l = calendar->locale();
    if (row == 0 && column >= 0 && column < 7) {
        const int day = (calendar->firstDayOfWeek() - 1 + column) % 7 + 1;
        return l.dayName(day, QLocale::LongFormat);
    }
    const QDate date = calendarDateAt(calendar, row, column);
    if (!date.isValid())
        return {};
    QString name = l.toString(date, QLocale::LongFormat);
    if (const CalendarAccess* access = accessOf(calendar); access && access->place)
        if (const QString place = access->place(date); !place.isEmpty())
            name += QStringLiteral(", ") + place;
    return name;
}
