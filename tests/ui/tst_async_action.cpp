// The guard of screen actions (AsyncAction, guarded) and the awaited modal questions.
#include "support/gate.h"
#include "support/ui_fixture.h"
#include "ui/async_action.h"
#include "ui/modal.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// What a screen's actions left behind, kept outside the screen so that a test can read
// it after the screen is gone.
struct Outcome {
    // Counts requests that reached the network step; a refused submit leaves before this is
    // raised.
    int sent = 0;
    QStringList applied;
    // Raised by the submit action's callback. A submit that runs to its end adds two: one when it
    // begins, one when it is over. Loads add nothing.
    int refreshes = 0;
};

// A screen written the way every screen writes its actions.
class Screen : public QObject {
public:
    // Both pointers are borrowed and must outlive the screen.
    Screen(Outcome* outcome, test_support::Gate* network)
        : m_outcome(outcome), m_network(network)
    {
    }

    // A submit: one at a time.
    QCoro::Task<void> submit(QString input)
    {
        // The result is empty while an earlier submit is still running, so a second press leaves
        // before it is counted or sent.
        auto run = m_submit.begin();
        if (!run)
            co_return;
        const QString text = input + m_suffix; // copied before the first wait
        Outcome* outcome = m_outcome;
        ++outcome->sent;
        co_await m_network->wait();
        // The screen may have been deleted during the wait. The question goes to the local `run`,
        // which lives in the coroutine and not in the screen, and it must come before any member
        // is touched.
        if (!run->live())
            co_return;
        m_outcome->applied << text;
    }
    // A load: the newest wins, older replies are dropped.
    QCoro::Task<void> load(QString what)
    {
        // Unlike begin(), this never refuses: it makes the earlier run stale and returns the new
        // one, so there is no empty case to test.
        auto run = m_load.restart();
        ++m_outcome->sent;
        co_await m_network->wait();
        if (!run.live())
            co_return;
        m_outcome->applied << what;
    }

    AsyncAction& submitAction() { return m_submit; }
    AsyncAction& loadAction() { return m_load; }
    void note(const QString& text) { m_outcome->applied << text; }

private:
    Outcome* m_outcome;
    test_support::Gate* m_network;
    QString m_suffix = QStringLiteral("!");
    // Declared after m_outcome because the callback uses it; members are destroyed in reverse
    // order, so the pointer outlasts the action.
    AsyncAction m_submit{this, [this] { ++m_outcome->refreshes; }};
    AsyncAction m_load{this};
};

// The caller's variables are written after the wait, so they must still exist then. `done` is
// separate because an empty answer is also a valid result.
QCoro::Task<void> askInto(QDialog* dialog, std::optional<QVariant>* answer, bool* done)
{
    *answer = co_await Modal::ask(dialog, [] { return QVariant(42); });
    *done = true;
}

} // namespace

class AsyncActionTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;
    test_support::Gate network;
    Outcome outcome;

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        // A test may end with a coroutine still waiting at the gate. It is let go here, and the
        // counters are cleared last so that nothing left over counts in the next test.
        network.releaseAll();
        QTest::qWait(0);
        outcome = {};
    }
    void cleanup() { fx.reset(); }

    void secondSubmitWhileBusyDoesNothing()
    {
        Screen screen(&outcome, &network);
        screen.submit(QStringLiteral("a"));
        QVERIFY(screen.submitAction().busy());
        QCOMPARE(outcome.refreshes, 1);
        screen.submit(QStringLiteral("b"));
        QCOMPARE(outcome.sent, 1);
        network.release();
        QTRY_COMPARE(outcome.applied, QStringList{QStringLiteral("a!")});
        QVERIFY(!screen.submitAction().busy());
        QCOMPARE(outcome.refreshes, 2);
        screen.submit(QStringLiteral("c")); // free again
        QCOMPARE(outcome.sent, 2);
    }

    void screenGoneWhileAwaiting()
    {
        auto* screen = new Screen(&outcome, &network);
        // Both actions are now suspended at the gate, so the deletion happens in the middle of
        // each.
        screen->submit(QStringLiteral("a"));
        screen->load(QStringLiteral("l"));
        delete screen;
        network.releaseAll();
        // Nothing is expected to happen, so there is no condition to wait for; a short fixed wait
        // gives a wrong result time to appear.
        QTest::qWait(10);
        QCOMPARE(outcome.sent, 2);
        QVERIFY(outcome.applied.isEmpty());
        QCOMPARE(outcome.refreshes, 1); // only when the submit began
    }

    void staleReplyDropped()
    {
        Screen screen(&outcome, &network);
        screen.load(QStringLiteral("first"));
        screen.load(QStringLiteral("second"));
        QCOMPARE(outcome.sent, 2);
        network.release(); // the first reply arrives late: dropped
        QTest::qWait(10);
        QVERIFY(outcome.applied.isEmpty());
        // The end of the stale run must not mark the action free while the newer one is still
        // waiting.
        QVERIFY(screen.loadAction().busy());
        network.release();
        QTRY_COMPARE(outcome.applied, QStringList{QStringLiteral("second")});
        QVERIFY(!screen.loadAction().busy());
    }

    void cancelDropsTheRunningResult()
    {
        Screen screen(&outcome, &network);
        screen.submit(QStringLiteral("a"));
        screen.submitAction().cancel();
        QVERIFY(!screen.submitAction().busy());
        // One refresh from the begin and one from the cancel, which does not wait for the network.
        QCOMPARE(outcome.refreshes, 2);
        screen.submit(QStringLiteral("b")); // allowed again at once
        network.releaseAll();
        // Both submits resume, but the cancelled "a" finds its run no longer live, so only "b!" is
        // applied.
        QTRY_COMPARE(outcome.applied, QStringList{QStringLiteral("b!")});
    }

    void guardedCallsOnlyWhileTheOwnerExists()
    {
        auto* screen = new Screen(&outcome, &network);
        const std::function<void(QString)> note = guarded(screen, &Screen::note);
        note(QStringLiteral("x"));
        delete screen;
        note(QStringLiteral("y"));
        QCOMPARE(outcome.applied, QStringList{QStringLiteral("x")});
    }

    // Questions are awaited: asking returns to the event loop at once (no nested loop
    // of the dialog's own), and the answer comes with the dialog's `finished`.
    void modalQuestionIsAwaited_data()
    {
        QTest::addColumn<int>("close"); // 0 accept, 1 reject, 2 destroy
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("accepted") << 0 << QVariant(42);
        QTest::newRow("rejected") << 1 << QVariant();
        QTest::newRow("destroyed while open") << 2 << QVariant();
    }
    void modalQuestionIsAwaited()
    {
        QFETCH(int, close);
        QFETCH(QVariant, expected);
        QWidget parent;
        parent.show();
        QPointer<QDialog> dialog = new QDialog(&parent);
        std::optional<QVariant> answer;
        bool done = false;
        bool closedFromTimer = false;
        // The dialog is the timer's context, so the lambda, which refers to local variables,
        // cannot run once the dialog is gone.
        QTimer::singleShot(50, dialog, [&] {
            closedFromTimer = true;
            if (close == 0)
                dialog->accept();
            else if (close == 1)
                dialog->reject();
            else
                delete dialog;
        });
        askInto(dialog, &answer, &done);
        QVERIFY(!closedFromTimer); // the call came back before the dialog closed
        QVERIFY(!done);
        QVERIFY(dialog->isVisible());
        QCOMPARE(Modal::askedCount(), 1);
        QTRY_VERIFY(done);
        // An invalid `expected` stands for no answer: accepting gives 42, while rejecting or
        // destroying gives an empty optional.
        QCOMPARE(answer.has_value(), expected.isValid());
        if (answer)
            QCOMPARE(*answer, expected);
        QTRY_VERIFY(dialog.isNull());
    }

    void modalAnswersInAdvance()
    {
        // Answers are used in the order queued: "yes" goes to d1, and the invalid one reaches d2
        // as an empty optional.
        Modal::setNextAnswer(QVariant(QStringLiteral("yes")));
        Modal::setNextAnswer(QVariant()); // cancelled
        std::optional<QVariant> first, second;
        bool done1 = false, done2 = false;
        QPointer<QDialog> d1 = new QDialog, d2 = new QDialog;
        askInto(d1, &first, &done1);
        askInto(d2, &second, &done2);
        // Checked without waiting: a queued answer completes the question within the call itself.
        QVERIFY(done1 && done2);
        QCOMPARE(first, std::optional<QVariant>(QVariant(QStringLiteral("yes"))));
        QCOMPARE(second, std::nullopt);
        // The dialogs have no parent and the test never deletes them, so asking must have disposed
        // of them.
        QVERIFY(d1.isNull() && d2.isNull());
        QVERIFY(!Modal::hasQueuedAnswer());
        QCOMPARE(Modal::askedCount(), 2);
    }
};

QTEST_MAIN(AsyncActionTest)
#include "tst_async_action.moc"
