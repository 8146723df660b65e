#include "ui/date_picker.h"

#include "base/clock.h"
#include "texts/picker_texts.h"
#include "ui/calendar_access.h"
#include "ui/localize.h"
#include "ui/modal.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const QLatin1String gridName("qt_calendar_calendarview");

} // namespace

DatePickerDialog::DatePickerDialog(QDate initialStart, QDate initialEnd, QDate first, QDate last,
                                   const QLocale& locale, bool range, QWidget* parent)
    : QDialog(parent)
    , m_range(range)
{
    setObjectName(range ? QStringLiteral("date-range-picker") : QStringLiteral("date-picker"));
    localize(this, locale);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);

    m_summary = new QLabel(this);
    setRole(m_summary, Role::Heading);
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
    // picker's language; a day is read with its place in the period.
    makeCalendarAccessible(m_calendar, locale.name(), [this](QDate date) { return placeOf(date); });
    auto* grid = m_calendar->findChild<QTableView*>(gridName);
    if (grid)
        grid->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    for (auto* b : buttons->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(b))
            setKind(push, ButtonKind::Text);
        // Text buttons, as in every other question of the program: where the desktop
        // gives dialog buttons icons, the style's stock check and cross stay out.
        b->setIcon(QIcon());
    }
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

QString DatePickerDialog::cellName(int row, int column) const
{
    return calendarCellName(m_calendar, row, column);
}

QString DatePickerDialog::placeOf(QDate date) const
{
    if (!m_range)
        return {};
    const PickerTexts texts(locale().name());
    QStringList where;
    if (date == m_start)
        where << texts[PickerText::periodStart];
    if (m_end.isValid() && date == m_end)
        where << texts[PickerText::periodEnd];
    else if (m_end.isValid() && date > m_start && date < m_end)
        where << texts[PickerText::inPeriod];
    return where.join(QStringLiteral(", "));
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
