#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The guard of one asynchronous action of a screen: a sign-in, a save, a load. A screen
// keeps one AsyncAction per action as a member (declared after the widgets it refreshes)
// and writes each action as a member coroutine:
//
//   QCoro::Task<void> Page::save()
//   {
//       auto run = m_saving.begin();        // nothing while a save runs (a key press
//       if (!run)                           // cannot start what a disabled button cannot)
//           co_return;
//       const Config next = configOf(m_state); // copy every input before the first co_await
//       const auto done = m_done;             // callbacks of the root: already guarded
//       try {
//           co_await next.save();
//       } catch (const std::exception&) {
//           if (run->live()) showFailure();   // touch `this` only while the run is live
//           co_return;
//       }
//       if (run->live()) close();
//   }                                        // the run ends here: busy off, refresh()
//
// A run is live while the screen exists and no newer run of the same action has begun
// (restart() for loads where the newest wins); a result of a run that is not live is
// dropped. Results meant for the root (a new session, a sign-out) go to callbacks made
// with guarded(), which check the root, not the page that asked.
class AsyncAction {
    struct Shared {
        bool alive = true;
        bool busy = false;
        quint64 generation = 0;
        std::function<void()> changed;
    };

public:
    class Run {
    public:
        Run(Run&& other) noexcept
            : m_shared(std::move(other.m_shared)), m_screen(std::move(other.m_screen)),
              m_generation(other.m_generation)
        {
        }
        Run& operator=(Run&& other) noexcept
        {
            if (this != &other) {
                finish();
                m_shared = std::move(other.m_shared);
                m_screen = std::move(other.m_screen);
                m_generation = other.m_generation;
            }
            return *this;
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run() { finish(); }

        // The screen still exists and no newer run of this action has begun: the
        // coroutine may touch `this` and apply its result.
        bool live() const
        {
            return m_shared && m_shared->alive && !m_screen.isNull() && m_shared->generation == m_generation;
        }
        // Ends the run at once (busy off, the screen refreshes) when it is still live;
        // otherwise nothing. Ending a run twice is harmless.
        void finish()
        {
            if (!m_shared)
                return;
            const bool current = live();
            auto shared = std::move(m_shared);
            if (current && shared->busy) {
                shared->busy = false;
                if (shared->changed)
                    shared->changed();
            }
        }
        quint64 generation() const { return m_generation; }

    private:
        friend class AsyncAction;
        Run(std::shared_ptr<Shared> shared, QObject* screen)
            : m_shared(std::move(shared)), m_screen(screen), m_generation(m_shared->generation)
        {
        }
        std::shared_ptr<Shared> m_shared;
        QPointer<QObject> m_screen;
        quint64 m_generation = 0;
    };

    // `screen` owns this action; `changed` (the screen's refresh) runs whenever busy
    // changes, and only while the screen exists.
    explicit AsyncAction(QObject* screen, std::function<void()> changed = {})
        : m_shared(std::make_shared<Shared>()), m_screen(screen)
    {
        m_shared->changed = std::move(changed);
    }
    ~AsyncAction()
    {
        m_shared->alive = false;
        m_shared->changed = nullptr;
    }
    AsyncAction(const AsyncAction&) = delete;
    AsyncAction& operator=(const AsyncAction&) = delete;

    // A new run, or nothing while a run of this action is in progress.
    [[nodiscard]] std::optional<Run> begin()
    {
        if (m_shared->busy)
            return std::nullopt;
        return start();
    }
    // A new run that overtakes the one in progress: from now on the older run is not
    // live, and its result is dropped.
    [[nodiscard]] Run restart() { return start(); }
    // Drops the result of the run in progress (the screen reset what it was for).
    void cancel()
    {
        ++m_shared->generation;
        setBusy(false);
    }
    bool busy() const { return m_shared->busy; }
    quint64 generation() const { return m_shared->generation; }

private:
    Run start()
    {
        ++m_shared->generation;
        Run run(m_shared, m_screen);
        setBusy(true);
        return run;
    }
    void setBusy(bool busy)
    {
        if (m_shared->busy == busy)
            return;
        m_shared->busy = busy;
        if (m_shared->changed && !m_screen.isNull())
            m_shared->changed();
    }

    std::shared_ptr<Shared> m_shared;
    QPointer<QObject> m_screen;
};

// A callback that calls `method` on `owner` while `owner` exists, and does nothing once
// it is gone: how the root hands its transitions (sign-in, sign-out, language, test
// service) to the pages, so that a result reaches the root even when the page that
// asked for it is gone.
template <typename Owner, typename... Args>
std::function<void(std::decay_t<Args>...)> guarded(Owner* owner, void (Owner::*method)(Args...))
{
    return [guard = QPointer<Owner>(owner), method](std::decay_t<Args>... args) {
        if (Owner* o = guard.data())
            (o->*method)(std::move(args)...);
    };
}
