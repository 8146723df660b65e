#include "ui/page_stack.h"
#include "ui/title_bar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget* pageWithBar(const QString& title, TitleBar** barOut = nullptr)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new TitleBar(title, TitleBar::Leading::Back, page);
    layout->addWidget(bar);
    layout->addWidget(new QLabel(title, page));
    if (barOut)
        *barOut = bar;
    return page;
}

} // namespace

class PageStackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pushCloseAndCallbacks()
    {
        PageStack stack;
        stack.resize(400, 300);
        stack.show();
        auto* root = new QLabel("root");
        stack.setRoot(root);
        QStringList closed;
        QWidget* a = pageWithBar("a");
        QWidget* b = pageWithBar("b");
        stack.push(a, [&] { closed << "a"; });
        stack.push(b, [&] { closed << "b"; });
        QCOMPARE(stack.depth(), 2);
        QCOMPARE(stack.top(), b);
        QVERIFY(!root->isVisible());
        QCOMPARE(PageStack::of(b->findChild<QLabel*>()), &stack);

        // Closing a lower page closes everything above it, topmost first, once each.
        QPointer<QWidget> pb = b;
        stack.close(a);
        QCOMPARE(closed, (QStringList{"b", "a"}));
        QCOMPARE(stack.depth(), 0);
        QCOMPARE(stack.top(), root);
        QVERIFY(root->isVisible());
        stack.close(a); // no longer there: no effect
        QCOMPARE(closed.size(), 2);
        QTRY_VERIFY(pb.isNull());
    }

    void backArrowEscapeAndMouseBackCloseTheTop()
    {
        PageStack stack;
        stack.resize(400, 300);
        stack.show();
        stack.setRoot(new QLabel("root"));
        int closed = 0;
        TitleBar* bar = nullptr;
        stack.push(pageWithBar("one", &bar), [&] { ++closed; });
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QTest::mouseClick(bar->leadingButton(), Qt::LeftButton);
        QCOMPARE(closed, 1);

        stack.push(pageWithBar("two"), [&] { ++closed; });
        stack.activateWindow();
        stack.top()->setFocus();
        QTest::keyClick(stack.top(), Qt::Key_Escape);
        QCOMPARE(closed, 2);

        stack.push(pageWithBar("three"), [&] { ++closed; });
        QTest::mousePress(stack.top()->findChild<QLabel*>(), Qt::BackButton);
        QCOMPARE(closed, 3);
        QCOMPARE(stack.depth(), 0);
        // Escape with nothing above the root leaves the root alone.
        QTest::keyClick(stack.root(), Qt::Key_Escape);
        QVERIFY(stack.root());
    }

    void backHandlerReplacesClose()
    {
        PageStack stack;
        stack.setRoot(new QLabel("root"));
        TitleBar* bar = nullptr;
        stack.push(pageWithBar("one", &bar));
        int handled = 0;
        bar->setBackHandler([&] { ++handled; });
        bar->leadingButton()->click();
        QCOMPARE(handled, 1);
        QCOMPARE(stack.depth(), 1);
    }

    void setRootDropsPagesAndDeletedPagesLeave()
    {
        PageStack stack;
        stack.setRoot(new QLabel("first"));
        int closed = 0;
        QWidget* page = pageWithBar("x");
        stack.push(page, [&] { ++closed; });
        delete page; // someone else deletes it
        QCOMPARE(closed, 1);
        QCOMPARE(stack.depth(), 0);

        stack.push(pageWithBar("y"), [&] { ++closed; });
        QPointer<QWidget> first = stack.root();
        auto* second = new QLabel("second");
        stack.setRoot(second);
        QCOMPARE(closed, 2);
        QCOMPARE(stack.root(), second);
        QCOMPARE(stack.top(), second);
        QTRY_VERIFY(first.isNull());
    }

    // A stack that goes tells whoever waits for its pages, topmost first, once the pages
    // and the root are gone: nobody waits for ever, and nobody finds them half there.
    void goingStackEndsItsPagesFirst()
    {
        auto* stack = new PageStack;
        QPointer<QWidget> root = new QLabel("root");
        stack->setRoot(root);
        QPointer<QWidget> a = pageWithBar("a");
        QPointer<QWidget> b = pageWithBar("b");
        QStringList closed;
        const auto waiter = [&](const char* name) {
            return [&, name] { closed << QString::fromLatin1(name) + ((a || b || root) ? " early" : ""); };
        };
        stack->push(a, waiter("a"));
        stack->push(b, waiter("b"));
        delete stack;
        QCOMPARE(closed, (QStringList{"b", "a"}));
    }

    void menuButtonSignals()
    {
        TitleBar bar("Menu", TitleBar::Leading::Menu);
        int requested = 0;
        connect(&bar, &TitleBar::menuRequested, [&] { ++requested; });
        bar.leadingButton()->click();
        QCOMPARE(requested, 1);
        QCOMPARE(bar.title(), QString("Menu"));
        bar.setTitle("Other");
        QCOMPARE(bar.title(), QString("Other"));
        QVERIFY(!TitleBar("x", TitleBar::Leading::None).leadingButton());
    }
};

QTEST_MAIN(PageStackTest)
#include "tst_page_stack.moc"
