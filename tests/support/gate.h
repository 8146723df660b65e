#pragma once

#include <QList>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

// Suspends a fake's call the way a real facility would: until a timer runs out, or
// until the test releases it. Resumption always comes from the event loop, as a real
// reply does, never from inside the call that released it.
namespace test_support {

// co_await later(ms): resumes from the event loop after `ms` milliseconds (0: on the
// next turn of the loop).
struct later {
    int ms = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        QTimer::singleShot(ms, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

// Calls parked until the test releases them, oldest first.
class Gate {
    struct Parked {
        std::coroutine_handle<> waiting;
        bool released = false;
        bool abandoned = false;
    };

public:
    // co_await gate.wait(): parks the calling coroutine. True when released, false when
    // abandoned (the call is to fail, as a real one does when its facility goes).
    struct Wait {
        std::shared_ptr<Parked> parked;
        bool await_ready() const noexcept { return parked->released; }
        void await_suspend(std::coroutine_handle<> waiting) const noexcept { parked->waiting = waiting; }
        bool await_resume() const noexcept { return !parked->abandoned; }
    };
    Wait wait()
    {
        auto parked = std::make_shared<Parked>();
        m_parked.append(parked);
        return Wait{parked};
    }
    int count() const { return int(m_parked.size()); }
    // Lets the oldest parked call (or the one at `index`) go on.
    void release(int index = 0)
    {
        if (index < 0 || index >= m_parked.size())
            return;
        auto parked = m_parked.takeAt(index);
        parked->released = true;
        if (parked->waiting)
            QTimer::singleShot(0, [parked] { parked->waiting.resume(); });
    }
    void releaseAll()
    {
        while (!m_parked.isEmpty())
            release();
    }
    // Ends every parked call at once, as failed: for the end of a test, so that no call
    // stays suspended for ever (its coroutines would never be freed).
    void abandonAll()
    {
        const auto parked = std::exchange(m_parked, {});
        for (const auto& p : parked) {
            p->released = true;
            p->abandoned = true;
            if (p->waiting)
                std::exchange(p->waiting, {}).resume();
        }
    }

private:
    QList<std::shared_ptr<Parked>> m_parked;
};

} // namespace test_support
