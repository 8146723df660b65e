#include "base/clock.h"
#include "ui/date_picker.h"

#include <QCalendarWidget>
#include <QtTest>

// The picker opens on the clock's today when it is given no date.
class TestDatePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::setNowForTests(std::nullopt); }

    void opensOnTodayOfTheClock_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("29 February") << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("today after the last date") << QDate(2025, 3, 1) << QDate(2024, 12, 31);
    }
    void opensOnTodayOfTheClock()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, shown);
        Clock::setNowForTests(QDateTime(today, QTime(12, 0)));
        DatePickerDialog single(QDate(), QDate(), QDate(2024, 1, 1), QDate(2024, 12, 31), QLocale(), false);
        QCOMPARE(single.start(), shown);
        QCOMPARE(single.calendar()->selectedDate(), shown);
        DatePickerDialog range(QDate(), QDate(), QDate(2024, 1, 1), QDate(2024, 12, 31), QLocale(), true);
        QCOMPARE(range.start(), shown);
        QCOMPARE(range.end(), shown);
    }
};

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
