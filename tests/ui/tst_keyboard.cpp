// The program's keyboard rules on plain widgets: Enter presses a focused button as Space
// does, once, wherever the button is.
#include "support/ui_fixture.h"
#include "ui/keyboard.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Puts real buttons in a small window, sends them key events and counts their clicked signals. The
// keyboard rules are installed once, before the first test, while the fixture is built anew around
// each test row. One test takes key, modifiers and expected count from a table; the other builds
// its key events by hand, as it needs repeats marked as such.
class KeyboardTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private Q_SLOTS:
    void initTestCase() { installKeyboardRules(); }
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button"); // push, tool, dialog (a dialog's push button), disabled
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::newRow("push button, Enter") << "push" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("push button, keypad Enter") << "push" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("push button, Space") << "push" << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        // With Ctrl held, Enter is not a press: the count must stay 0.
        QTest::newRow("push button, Ctrl+Enter") << "push" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("tool button, Enter") << "tool" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // In a dialog a push button is auto-default, so Qt already answers Enter by itself; a rule
        // that clicked as well would make the count 2.
        QTest::newRow("dialog's button, Enter: once") << "dialog" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("disabled button") << "disabled" << int(Qt::Key_Return) << int(Qt::NoModifier) << 0;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        QWidget page;
        auto* dialog = new QDialog(&page);
        QWidget* holder = button == QLatin1String("dialog") ? static_cast<QWidget*>(dialog) : &page;
        auto* layout = new QVBoxLayout(holder);
        // Not connected to the counter, so a key that pressed this button instead of the target
        // would leave the count at 0.
        layout->addWidget(new QPushButton(QStringLiteral("before"), holder));
        QAbstractButton* target = nullptr;
        if (button == QLatin1String("tool"))
            target = new QToolButton(holder);
        else
            target = new QPushButton(QStringLiteral("target"), holder);
        layout->addWidget(target);
        int pressed = 0;
        connect(target, &QAbstractButton::clicked, this, [&pressed] { ++pressed; });
        // A dialog is a window of its own even with a parent, so showing the page would not show
        // it.
        QWidget* window = holder == dialog ? static_cast<QWidget*>(dialog) : &page;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        target->setFocus();
        // Disabled only after setFocus(), which does nothing on a disabled widget.
        if (button == QLatin1String("disabled"))
            target->setEnabled(false);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed, presses);
    }

    // Enter held down presses once: its repeats press nothing more.
    void heldEnterPressesOnce()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* button = new QPushButton(QStringLiteral("target"), &page);
        layout->addWidget(button);
        int pressed = 0;
        connect(button, &QAbstractButton::clicked, this, [&pressed] { ++pressed; });
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        button->setFocus();
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &first);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat. No release is sent in between,
            // as with a key held down; if repeats pressed too, the count would be 4.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(button, &repeat);
        }
        QCOMPARE(pressed, 1);
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
