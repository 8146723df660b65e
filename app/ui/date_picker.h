#pragma once

#include <QDate>
#include <QDialog>
#include <QLocale>
#include <QCoro/QCoroTask>
#include <optional>
#include <utility>

class QCalendarWidget;
class QLabel;

// A month calendar in a dialog, offering the dates from `first` to `last` and shown
// under `locale` (month and day names, first day of the week). With `range` the user
// picks a start and then an end; the days between are highlighted.
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    DatePickerDialog(QDate initialStart, QDate initialEnd, QDate first, QDate last, const QLocale& locale,
                     bool range, QWidget* parent = nullptr);
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    void clicked(QDate date);
    void paintRange();

    QCalendarWidget* m_calendar;
    QLabel* m_summary;
    QPushButton* m_ok = nullptr;
    bool m_range;
    QDate m_start, m_end, m_painted0, m_painted1;
};

namespace DatePicker {
// One date; nothing when cancelled. Through the modal seam (answer: QDate).
QCoro::Task<std::optional<QDate>> pick(QWidget* parent, QDate initial, QDate first, QDate last, QLocale locale);
// A period; nothing when cancelled. Through the modal seam (answer: a QVariantList of
// two QDates, start and end).
QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickRange(QWidget* parent, QDate start, QDate end, QDate first,
                                                              QDate last, QLocale locale);
} // namespace DatePicker
