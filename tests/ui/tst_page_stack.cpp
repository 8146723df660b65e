/*
 * Drives a PageStack with direct calls and with synthesized mouse and key events, then reads back
 * its depth, top page, visible widgets and keyboard focus. The tests build their own widgets, so
 * no state passes from one to the next. Pages made by pageWithBar are never connected to the stack
 * by hand, so a click on a bar's leading button has to find its way to the right stack by itself.
 * Close callbacks write into a local list or counter, which shows how often, in what order and how
 * promptly pages end.
 */
#include "ui/page_stack.h"
#include "ui/title_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page is returned without a parent; the bar and the label are its children and die with it. A
// pointer received through barOut is therefore usable only while the page exists.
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
        // Declared after the stack and so destroyed before it. The callbacks hold it by reference,
        // so both pages have to be closed before the test returns.
        QStringList closed;
        QWidget* a = pageWithBar("a");
        QWidget* b = pageWithBar("b");
        stack.push(a, [&] { closed << "a"; });
        stack.push(b, [&] { closed << "b"; });
        QCOMPARE(stack.depth(), 2);
        QCOMPARE(stack.top(), b);
        QVERIFY(!root->isVisible());
        // The lookup starts from a label inside the page, so it has to climb through the parents
        // to reach the stack.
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
        // The page may outlive close(): QTRY_VERIFY keeps the event loop running until the pointer
        // turns null, so a deferred deletion passes too.
        QTRY_VERIFY(pb.isNull());
    }

    void backArrowEscapeAndMouseBackCloseTheTop()
    {
        PageStack stack;
        stack.resize(400, 300);
        stack.show();
        stack.setRoot(new QLabel("root"));
        // One counter serves all three ways of closing, so it has to read 1, 2 and 3 in turn; a
        // page closed twice would show at the next comparison.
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
        // The press lands on a label inside the page, not on the page itself, and no release
        // follows: the press alone has to close the page.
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
        // click() needs no visible window, so this stack is never shown. With a handler set, the
        // click must reach the handler and leave the page in place, hence a depth of 1.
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
        // The page is deleted behind the stack's back. The comparisons follow without an event
        // loop in between, so the callback and the removal have to happen during the delete
        // itself.
        delete page; // someone else deletes it
        QCOMPARE(closed, 1);
        QCOMPARE(stack.depth(), 0);

        stack.push(pageWithBar("y"), [&] { ++closed; });
        QPointer<QWidget> first = stack.root();
        auto* second = new QLabel("second");
        // Page "y" is still open here. Its callback must run before setRoot returns, taking the
        // count from 1 to 2, while the old root may go later, once the event loop runs.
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
        // Created on the heap so that the test can choose the moment of its destruction and look
        // at the callbacks afterwards.
        auto* stack = new PageStack;
        QPointer<QWidget> root = new QLabel("root");
        stack->setRoot(root);
        QPointer<QWidget> a = pageWithBar("a");
        QPointer<QWidget> b = pageWithBar("b");
        QStringList closed;
        // name is copied because the parameter is gone once waiter returns. The three QPointers
        // are captured by reference and so read when the callback runs: if the root still existed
        // while b's callback ran, the entry would be "b early" and the comparison would fail.
        const auto waiter = [&](const char* name) {
            return [&, name] { closed << QString::fromLatin1(name) + ((a || b || root) ? " early" : ""); };
        };
        stack->push(a, waiter("a"));
        stack->push(b, waiter("b"));
        delete stack;
        QCOMPARE(closed, (QStringList{"b", "a"}));
    }

    // Closing a page gives the focus back to what had it when the page opened: the list
    // (on its current row) or the button that opened it, page by page; a control that
    // went away meanwhile leaves the focus to the page below.
    void closingAPageReturnsTheFocusToItsOpener()
    {
        PageStack stack;
        stack.resize(400, 300);
        auto* root = new QWidget;
        auto* layout = new QVBoxLayout(root);
        auto* first = new QPushButton("first", root);
        auto* list = new QListWidget(root);
        list->addItems({"one", "two", "three"});
        auto* opener = new QPushButton("opener", root);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(list), static_cast<QWidget*>(opener)})
            layout->addWidget(w);
        stack.setRoot(root);
        stack.show();
        // QApplication::focusWidget() reports a widget only while the application has an active
        // window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&stack));

        list->setFocus();
        list->setCurrentRow(2);
        TitleBar* bar = nullptr;
        QWidget* detail = pageWithBar("detail", &bar);
        auto* inDetail = new QPushButton("more", detail);
        detail->layout()->addWidget(inDetail);
        stack.push(detail);
        inDetail->setFocus();
        // Two pages are now open, each with its own opener: the list for "detail", the "more"
        // button for "above". Closing them one by one must walk the focus back through both.
        stack.push(pageWithBar("above"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), inDetail);
        QTest::mouseClick(bar->leadingButton(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), 2);

        opener->setFocus();
        QWidget* settings = pageWithBar("settings");
        stack.push(settings);
        // The control to return to disappears while its page is open. Any child of the root may
        // take the focus instead; the root itself would not do, as isAncestorOf is false for the
        // widget it is called on.
        delete opener;
        stack.close(settings);
        QVERIFY(QApplication::focusWidget() && root->isAncestorOf(QApplication::focusWidget()));
    }

    void menuButtonSignals()
    {
        // This bar stands outside any stack: the menu button reports through a signal, and a bar
        // with Leading::None has no button, so leadingButton() returns null.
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
