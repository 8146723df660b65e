/*
 * Drives the help page through its own widgets, found by object name, and checks that step,
 * heading, progress, buttons and chapter chooser agree. Each test builds its own Fixture, which
 * pushes a new page on a shown page stack, so no step or language carries over from one test to
 * the next. Theme and keyboard rules apply to the whole application and are set up once, before
 * the first test.
 */
#include "help/help_page.h"
#include "help/help_texts.h"
#include "ui/keyboard.h"
#include "ui/page_stack.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The labels the partner shell hands to the help page, in Portuguese.
const QHash<QString, QString> shellLabels = {
    {"assigned", "Fretes para realizar"}, {"scheduled", "Agenda"}, {"request", "Pedir frete"}};

struct Fixture {
    PageStack stack;
    // Guarded, because closing the page can delete it while the fixture lives on; it then reads as
    // null.
    QPointer<HelpPage> page;

    // The plain root widget does not count in depth(): it is 1 while the help page is open and 0
    // once it has closed.
    explicit Fixture(const QString& language, QSize size = {1000, 700})
    {
        stack.setRoot(new QWidget);
        page = new HelpPage(language, shellLabels);
        stack.push(page);
        stack.resize(size);
        stack.show();
    }
    template <typename T>
    T* find(const char* name) const
    {
        // Gives null unless both name and type match, and the page must still be alive.
        return page->findChild<T*>(QLatin1String(name));
    }
    QString heading() const { return find<QLabel>("help-heading")->text(); }
    QString progress() const { return find<QLabel>("help-progress-text")->text(); }
    void press(const char* name) const { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
};

} // namespace

class HelpPageTest : public QObject {
    Q_OBJECT
private slots:
    // The page as the program shows it: with the program's theme.
    void initTestCase()
    {
        applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance()));
        installKeyboardRules();
    }

    void firstStepHasNoPrevious()
    {
        Fixture f(QStringLiteral("PT"));
        QCOMPARE(f.page->step(), 0);
        // isHidden() asks about the button itself, so the answer does not depend on whether its
        // parents are shown yet.
        QVERIFY(f.find<QPushButton>("help-previous")->isHidden());
        QCOMPARE(f.find<QPushButton>("help-next")->text(), QStringLiteral("Seguinte"));
        // step() counts from 0, the progress text and bar from 1: step 0 reads "1 / 5" and sets
        // the bar to 1.
        QCOMPARE(f.progress(), QStringLiteral("1 / 5"));
        QCOMPARE(f.find<QProgressBar>("help-progress")->value(), 1);
        QCOMPARE(f.heading(), QStringLiteral("Acesso e tarefas"));
        QCOMPARE(f.find<QComboBox>("help-chooser")->itemText(0), QStringLiteral("1. Início / Fretes para realizar / Agenda"));
        QCOMPARE(f.find<QComboBox>("help-chooser")->count(), HelpPage::stepCount);
        // One line per menu key of the step, in order, with the shell's labels.
        QStringList keys;
        // Direct children only, so that widgets nested inside a row are not taken for rows.
        for (auto* row : f.find<QWidget>("help-keys")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            keys << row->objectName();
        QCOMPARE(keys, QStringList({"help-key-home", "help-key-assigned", "help-key-scheduled"}));
    }

    void chooserThenPrevious()
    {
        Fixture f(QStringLiteral("PT"));
        auto* chooser = f.find<QComboBox>("help-chooser");
        chooser->setCurrentIndex(3);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex(), so the
        // test emits it itself.
        emit chooser->activated(3);
        QCOMPARE(f.page->step(), 3);
        QCOMPARE(f.heading(), QStringLiteral("Conta Corrente e Documentos em Dívida"));
        QVERIFY(!f.find<QPushButton>("help-previous")->isHidden());

        f.press("help-previous");
        QCOMPARE(f.page->step(), 2);
        QCOMPARE(f.heading(), QStringLiteral("Rascunhos, envio e histórico"));
        QCOMPARE(f.progress(), QStringLiteral("3 / 5"));
        QCOMPARE(chooser->currentIndex(), 2);
    }

    // By keyboard: Enter on "Seguinte" goes on; Escape with the chapter list open closes
    // the list and keeps the page where it was; a second Escape closes the page.
    void keyboardOnly()
    {
        Fixture f(QStringLiteral("PT"));
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        auto* next = f.find<QPushButton>("help-next");
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Return);
        QCOMPARE(f.page->step(), 1);
        // Guarded, so that if Escape wrongly closed the page the wait below does not touch a
        // deleted chooser; the depth check then reports it.
        QPointer<QComboBox> chooser = f.find<QComboBox>("help-chooser");
        chooser->setFocus();
        chooser->showPopup();
        QTRY_VERIFY(chooser->view()->isVisible());
        // The list is a window of its own. Sending Escape before it has the focus could miss the
        // open list.
        QTRY_COMPARE(QGuiApplication::focusWindow(), chooser->view()->window()->windowHandle());
        QTest::keyClick(f.stack.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!chooser || !chooser->view()->isVisible());
        // Leaves time for a delayed close of the page, which the depth check would otherwise miss.
        QTest::qWait(20);
        QCOMPARE(f.stack.depth(), 1);
        QCOMPARE(f.page->step(), 1);
        QTest::keyClick(f.stack.windowHandle(), Qt::Key_Escape);
        QCOMPARE(f.stack.depth(), 0);
    }

    void finishClosesThePage()
    {
        Fixture f(QStringLiteral("PT"));
        // Four clicks lead from step 0 to step 4, the last one; the fifth click finishes instead
        // of stepping.
        for (int i = 0; i < 4; ++i)
            f.press("help-next");
        QCOMPARE(f.page->step(), 4);
        QCOMPARE(f.progress(), QStringLiteral("5 / 5"));
        QCOMPARE(f.find<QPushButton>("help-next")->text(), QStringLiteral("Concluir"));
        QCOMPARE(f.stack.depth(), 1);
        f.press("help-next");
        QCOMPARE(f.stack.depth(), 0);
        // The page leaves the stack at once but may be deleted later from the event loop, hence
        // the wait.
        QTRY_VERIFY(f.page.isNull());
    }

    void eachStepStartsAtTheTop()
    {
        Fixture f(QStringLiteral("GB"), QSize(420, 360));
        auto* bar = f.find<QScrollArea>("help-scroll")->verticalScrollBar();
        // Without something to scroll the bar would stay at 0 whatever the page did, and the
        // checks below would prove nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        f.press("help-next");
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum());
        f.press("help-previous");
        QCOMPARE(bar->value(), 0);
    }

    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("locale");
        // Texts and locale are chosen separately: "US" shows the same words as "en-GB" but keeps
        // en_US, and "BR" shares the Portuguese words but keeps pt_BR.
        QTest::newRow("US reads GB") << "US" << "How to use" << "Next" << "Access and tasks" << "en_US";
        QTest::newRow("en-GB") << "en-GB" << "How to use" << "Next" << "Access and tasks" << "en_GB";
        QTest::newRow("BR reads PT") << "BR" << "Como utilizar" << "Seguinte" << "Acesso e tarefas" << "pt_BR";
        QTest::newRow("unknown reads PT") << "xx" << "Como utilizar" << "Seguinte" << "Acesso e tarefas" << "pt_PT";
    }
    void languages()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, next);
        QFETCH(QString, heading);
        QFETCH(QString, locale);
        Fixture f(language);
        QCOMPARE(f.find<TitleBar>("help-title-bar")->title(), title);
        QCOMPARE(f.find<QPushButton>("help-next")->text(), next);
        QCOMPARE(f.heading(), heading);
        QCOMPARE(f.page->locale().name(), locale);
        QCOMPARE(f.find<QComboBox>("help-chooser")->locale().name(), locale);
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(HelpPageTest)
#include "tst_help_page.moc"
