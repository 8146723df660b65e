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
// picks a start and then an end (a click on a day, or Enter on the day the arrows
// reached); the days between are highlighted. The month arrows are Tab stops with a name
// and a tooltip, and a screen reader hears each day as its full date and its place in
// the period. Every icon in it is one of the program's (Icons).
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    DatePickerDialog(QDate initialStart, QDate initialEnd, QDate first, QDate last, const QLocale& locale,
                     bool range, QWidget* parent = nullptr);
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QCalendarWidget* calendar() const { return m_calendar; }
    // What a screen reader says for the cell at `row`, `column` of the calendar's grid
    // (row 0 holds the weekday names): the full date, and in a period picker whether it
    // starts, ends or lies in the period.
    QString cellName(int row, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(QDate date);
    void paintRange();
    // What a day's name adds in a period: whether it starts, ends or lies in the period.
    QString placeOf(QDate date) const;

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
