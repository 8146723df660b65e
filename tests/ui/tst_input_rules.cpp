// The program's wheel rule on the inputs it covers, in a scrolled page: without the focus
// the wheel scrolls the page (also over the text part of a spin box or an editable list),
// with the focus it steps the value.
#include "support/ui_fixture.h"
#include "support/wheel.h"
#include "ui/input_rules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

class InputRulesTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private Q_SLOTS:
    void initTestCase() { installInputRules(); }
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void wheelStepsOnlyAFocusedInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("spin box") << "spin";
        QTest::newRow("date field") << "date";
        QTest::newRow("editable list") << "combo";
    }
    void wheelStepsOnlyAFocusedInput()
    {
        QFETCH(QString, kind);
        QScrollArea area;
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* other = new QPushButton(QStringLiteral("x"));
        layout->addWidget(other);
        QWidget* input = nullptr;
        std::function<QString()> value;
        if (kind == "spin") {
            auto* spin = new QSpinBox;
            spin->setValue(5);
            input = spin;
            value = [spin] { return spin->text(); };
        } else if (kind == "date") {
            auto* date = new QDateEdit(QDate(2026, 3, 6));
            input = date;
            value = [date] { return date->text(); };
        } else {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            combo->setCurrentIndex(1);
            input = combo;
            value = [combo] { return combo->currentText(); };
        }
        layout->addWidget(input);
        layout->addSpacing(2000);
        area.setWidget(page);
        area.resize(300, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        other->setFocus();
        const QString before = value();

        // Over the text inside the input, as a user's pointer mostly is.
        auto* text = input->findChild<QLineEdit*>();
        QWidget* under = text ? static_cast<QWidget*>(text) : input;
        turnWheel(under, -1);
        QCOMPARE(value(), before);
        QVERIFY(!input->hasFocus());
        QVERIFY(area.verticalScrollBar()->value() > 0);

        area.verticalScrollBar()->setValue(0);
        input->setFocus();
        turnWheel(under, 1);
        QVERIFY(value() != before);
        QCOMPARE(area.verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(InputRulesTest)
#include "tst_input_rules.moc"
