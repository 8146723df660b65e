#include "ui/date_picker.h"

#include "base/clock.h"
#include "ui/localize.h"
#include "ui/modal.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    for (auto* b : buttons->buttons())
        b->setProperty("kind", QStringLiteral("text"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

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
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePickerDialog::clicked);
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate d) {
        if (!m_range) {
            m_start = m_end = d;
            accept();
        }
    });
    paintRange();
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

std::optional<QDate> pick(QWidget* parent, QDate initial, QDate first, QDate last, const QLocale& locale)
{
    auto* dialog = new DatePickerDialog(initial, {}, first, last, locale, false, parent);
    auto answer = Modal::ask(dialog, [dialog] { return QVariant(dialog->start()); });
    if (!answer || !answer->canConvert<QDate>())
        return std::nullopt;
    return answer->toDate();
}

std::optional<std::pair<QDate, QDate>> pickRange(QWidget* parent, QDate start, QDate end, QDate first, QDate last,
                                                 const QLocale& locale)
{
    auto* dialog = new DatePickerDialog(start, end, first, last, locale, true, parent);
    auto answer = Modal::ask(dialog, [dialog] { return QVariant(QVariantList{dialog->start(), dialog->end()}); });
    if (!answer)
        return std::nullopt;
    const QVariantList pair = answer->toList();
    if (pair.size() != 2)
        return std::nullopt;
    return std::make_pair(pair[0].toDate(), pair[1].toDate());
}

} // namespace DatePicker
