// The date picker on real widgets: its first day, a period set by keyboard alone, its
// month arrows as named Tab stops, and each day read as a full date by a screen reader.
#include "base/clock.h"
#include "support/ui_fixture.h"
#include "ui/date_picker.h"
#include "ui/icons.h"
#include "ui/keyboard.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

QTableView* gridOf(DatePickerDialog& dialog)
{
    return dialog.calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

QToolButton* arrow(DatePickerDialog& dialog, bool next)
{
    return dialog.calendar()->findChild<QToolButton*>(next ? QStringLiteral("qt_calendar_nextmonth")
                                                           : QStringLiteral("qt_calendar_prevmonth"));
}

QString heading(DatePickerDialog& dialog)
{
    for (auto* label : dialog.findChildren<QLabel*>())
        if (label->property("role") == QStringLiteral("heading"))
            return label->text();
    return {};
}

void press(int key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}

// The screen reader's names of the grid's day cells, by date, as the grid shows them.
QMap<QDate, QString> dayNames(DatePickerDialog& dialog)
{
    QMap<QDate, QString> names;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(gridOf(dialog));
    auto* table = grid ? grid->tableInterface() : nullptr;
    if (!table)
        return names;
    const QLocale l = dialog.locale();
    for (int row = 1; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString name = table->cellAt(row, column)->text(QAccessible::Name);
            // The full date leads the name; find which date it is.
            for (QDate d = QDate(dialog.calendar()->yearShown(), dialog.calendar()->monthShown(), 1).addDays(-14);
                 d.isValid() && d.daysTo(QDate(dialog.calendar()->yearShown(), dialog.calendar()->monthShown(), 1)) > -60;
                 d = d.addDays(1))
                if (name == l.toString(d, QLocale::LongFormat)
                    || name.startsWith(l.toString(d, QLocale::LongFormat) + QStringLiteral(", ")))
                    names.insert(d, name);
        }
    return names;
}

// A desktop whose dialog buttons carry the style's stock icons (a check, a cross).
class ButtonIconsStyle : public QProxyStyle {
public:
    ButtonIconsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The buttons of `w` that show an icon not from the program's set.
QStringList stockIcons(QWidget* w)
{
    QStringList out;
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (!b->icon().isNull() && !Icons::isOwn(b->icon()))
            out << b->objectName() + QLatin1Char('/') + b->text();
    return out;
}

} // namespace

class TestDatePicker : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private Q_SLOTS:
    void initTestCase() { installKeyboardRules(); }
    void init() { fx.emplace(); }
    void cleanup()
    {
        fx.reset();
        Clock::setNowForTests(std::nullopt);
    }

    // Every icon of the picker is one of the program's: the month arrows are its
    // chevrons, in either layout direction, and OK and Cancel carry no stock icon even
    // where the desktop gives dialog buttons icons.
    void noStockIcons()
    {
        const QString styleName = QApplication::style()->name();
        QApplication::setStyle(new ButtonIconsStyle);
        DatePickerDialog dialog(QDate(2026, 6, 10), QDate(), QDate(2000, 1, 1), QDate(2100, 12, 31),
                                QLocale(QStringLiteral("fi_FI")), true);
        QApplication::setStyle(QStyleFactory::create(styleName));
        dialog.show();
        QCOMPARE(stockIcons(&dialog), QStringList());
        QCOMPARE(arrow(dialog, false)->icon().name(), Icons::icon(Icons::Kind::ChevronBack).name());
        QCOMPARE(arrow(dialog, true)->icon().name(), Icons::icon(Icons::Kind::Chevron).name());

        dialog.calendar()->setLayoutDirection(Qt::RightToLeft);
        QTRY_COMPARE(arrow(dialog, false)->icon().name(), Icons::icon(Icons::Kind::Chevron).name());
        QCOMPARE(stockIcons(&dialog), QStringList());
    }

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

    // Keyboard only: the picker opens on its days; Enter on a day starts the period, the
    // arrows walk into the next month (which the calendar then shows), a second Enter
    // ends it, and OK gives it.
    void periodByKeyboard()
    {
        const QLocale pt(QStringLiteral("pt_PT"));
        DatePickerDialog dialog(QDate(2026, 6, 10), QDate(2026, 6, 12), QDate(2000, 1, 1), QDate(2100, 12, 31), pt, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), gridOf(dialog));

        press(Qt::Key_Right, 3);
        press(Qt::Key_Return);
        QCOMPARE(dialog.start(), QDate(2026, 6, 13));
        QVERIFY(!dialog.end().isValid());
        const auto shortDate = [&](QDate d) { return pt.toString(d, QLocale::ShortFormat); };
        QCOMPARE(heading(dialog), shortDate(QDate(2026, 6, 13)) + QStringLiteral(" – …"));
        QVERIFY(dialog.isVisible());

        press(Qt::Key_Down, 3);
        QCOMPARE(dialog.calendar()->selectedDate(), QDate(2026, 7, 4));
        QCOMPARE(dialog.calendar()->monthShown(), 7);
        press(Qt::Key_Enter);
        QCOMPARE(dialog.start(), QDate(2026, 6, 13));
        QCOMPARE(dialog.end(), QDate(2026, 7, 4));
        QCOMPARE(heading(dialog), shortDate(QDate(2026, 6, 13)) + QStringLiteral(" – ") + shortDate(QDate(2026, 7, 4)));

        // Tab leaves the days for the buttons; OK takes the period.
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        press(Qt::Key_Tab);
        if (QApplication::focusWidget() != ok)
            press(Qt::Key_Tab); // past Cancel, where the platform puts it first
        QCOMPARE(QApplication::focusWidget(), ok);
        press(Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.end(), QDate(2026, 7, 4));
    }

    // A single date is the day the arrows reach, for OK as for Enter.
    void singleDateFollowsTheKeyboard()
    {
        DatePickerDialog dialog(QDate(2026, 6, 10), QDate(), QDate(2000, 1, 1), QDate(2100, 12, 31),
                                QLocale(QStringLiteral("en_GB")), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        press(Qt::Key_Up);
        QCOMPARE(dialog.start(), QDate(2026, 6, 3));
        QCOMPARE(heading(dialog), QLocale(QStringLiteral("en_GB")).toString(QDate(2026, 6, 3), QLocale::LongFormat));
    }

    // The month arrows are Tab stops before the days, named and explained in the
    // picker's language; Enter on one turns the month.
    void monthArrowsAreNamedTabStops_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        QTest::newRow("pt_PT") << "pt_PT" << QStringLiteral("Mês anterior") << QStringLiteral("Mês seguinte");
        QTest::newRow("en_US, read as GB") << "en_US" << QStringLiteral("Previous month") << QStringLiteral("Next month");
        QTest::newRow("sv_SE") << "sv_SE" << QStringLiteral("Föregående månad") << QStringLiteral("Nästa månad");
    }
    void monthArrowsAreNamedTabStops()
    {
        QFETCH(QString, locale);
        QFETCH(QString, previous);
        QFETCH(QString, next);
        DatePickerDialog dialog(QDate(2026, 6, 10), QDate(2026, 6, 12), QDate(2000, 1, 1), QDate(2100, 12, 31),
                                QLocale(locale), true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(arrow(dialog, false)->accessibleName(), previous);
        QCOMPARE(arrow(dialog, false)->toolTip(), previous);
        QCOMPARE(arrow(dialog, true)->accessibleName(), next);
        QCOMPARE(arrow(dialog, true)->toolTip(), next);

        const QImage unfocused = arrow(dialog, true)->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), arrow(dialog, true));
        QVERIFY2(arrow(dialog, true)->grab().toImage() != unfocused, "no focus mark on the arrow");
        press(Qt::Key_Return);
        QCOMPARE(dialog.calendar()->monthShown(), 7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), arrow(dialog, false));
        press(Qt::Key_Return, 2);
        QCOMPARE(dialog.calendar()->monthShown(), 5);
        QVERIFY(dialog.isVisible()); // Enter turned the month, it did not press OK
    }

    // A screen reader hears a day as its full date and its place in the period; the
    // weekday headers by their full names; the focused day by the number Qt's focus
    // event gives it.
    void daysAreReadAsFullDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("shown");
        // Both locales begin their weeks on Sunday: February 2026 begins on a Sunday (the
        // grid then starts a week early), June on a Monday, July on a Wednesday.
        QTest::newRow("pt_PT, June") << "pt_PT" << QDate(2026, 6, 1);
        QTest::newRow("pt_PT, July") << "pt_PT" << QDate(2026, 7, 1);
        QTest::newRow("en_US, February 2026") << "en_US" << QDate(2026, 2, 1);
    }
    void daysAreReadAsFullDates()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, shown);
        const QLocale l(locale);
        DatePickerDialog dialog(QDate(2026, 6, 10), QDate(2026, 6, 12), QDate(2000, 1, 1), QDate(2100, 12, 31), l, true);
        dialog.calendar()->setCurrentPage(shown.year(), shown.month());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableView* grid = gridOf(dialog);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(iface && iface->tableInterface());
        QAccessibleTableInterface* table = iface->tableInterface();

        // Every day cell names the date whose number the grid shows there, days in order.
        QDate previous;
        for (int row = 1; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                const QString number = grid->model()->index(row, column).data().toString();
                const QDate date = previous.isValid() ? previous.addDays(1) : QDate();
                const QString name = cell->text(QAccessible::Name);
                if (!date.isValid()) { // the grid's first day: some day of the two weeks before
                    for (QDate d = shown.addDays(-14); d <= shown; d = d.addDays(1))
                        if (name.startsWith(l.toString(d, QLocale::LongFormat)))
                            previous = d;
                    QVERIFY2(previous.isValid(), qPrintable(name));
                    QCOMPARE(QString::number(previous.day()), number);
                    QCOMPARE(cell->role(), QAccessible::Cell);
                    continue;
                }
                QVERIFY2(name.startsWith(l.toString(date, QLocale::LongFormat)), qPrintable(name));
                QCOMPARE(QString::number(date.day()), number);
                previous = date;
            }
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name),
                 l.dayName(dialog.calendar()->firstDayOfWeek(), QLocale::LongFormat));

        // The focus event of a table names the current cell by its number among the
        // children, counting a header row and column.
        const QModelIndex current = grid->currentIndex();
        const int entry = (current.row() + 1) * (grid->model()->columnCount() + 1) + current.column() + 1;
        QCOMPARE(iface->child(entry)->text(QAccessible::Name),
                 table->cellAt(current.row(), current.column())->text(QAccessible::Name));
        QCOMPARE(iface->indexOfChild(iface->child(entry)), entry);
    }

    // The period's days say where they stand in it, in the picker's language.
    void daysSayTheirPlaceInThePeriod()
    {
        const QLocale pt(QStringLiteral("pt_PT"));
        DatePickerDialog dialog(QDate(2026, 6, 10), QDate(2026, 6, 12), QDate(2000, 1, 1), QDate(2100, 12, 31), pt, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QMap<QDate, QString> names = dayNames(dialog);
        const auto date = [&](int day) { return pt.toString(QDate(2026, 6, day), QLocale::LongFormat); };
        QCOMPARE(names.value(QDate(2026, 6, 9)), date(9));
        QCOMPARE(names.value(QDate(2026, 6, 10)), date(10) + QStringLiteral(", início do período"));
        QCOMPARE(names.value(QDate(2026, 6, 11)), date(11) + QStringLiteral(", dentro do período"));
        QCOMPARE(names.value(QDate(2026, 6, 12)), date(12) + QStringLiteral(", fim do período"));
        QCOMPARE(names.value(QDate(2026, 6, 13)), date(13));

        // A period begun and not yet ended: its first day only.
        press(Qt::Key_Right, 5);
        press(Qt::Key_Return);
        names = dayNames(dialog);
        QCOMPARE(names.value(QDate(2026, 6, 15)), date(15) + QStringLiteral(", início do período"));
        QCOMPARE(names.value(QDate(2026, 6, 11)), date(11));
        // One day that starts and ends it.
        press(Qt::Key_Return);
        QCOMPARE(dayNames(dialog).value(QDate(2026, 6, 15)),
                 date(15) + QStringLiteral(", início do período, fim do período"));
    }
};

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
