#pragma once

#include <QList>
#include <QTimer>
#include <coroutine>
#include <memory>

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
    };

public:
    // co_await gate.wait(): parks the calling coroutine.
    struct Wait {
        std::shared_ptr<Parked> parked;
        bool await_ready() const noexcept { return parked->released; }
        void await_suspend(std::coroutine_handle<> waiting) const noexcept { parked->waiting = waiting; }
        void await_resume() const noexcept {}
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

private:
    QList<std::shared_ptr<Parked>> m_parked;
};

} // namespace test_support
