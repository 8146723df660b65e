#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QCoro/QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end on a nested event loop and returns its value, or rethrows its
// failure. (QCoro::waitFor of this QCoro version never returns when the task throws.)
namespace test_support {

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};
template <>
struct Outcome<void> {
    bool value = false;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, Outcome<T>* out, bool* done, QEventLoop* loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value = true;
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

// The outcome of a task; fails the process when the task does not end within a minute.
template <typename T>
Outcome<T> settle(QCoro::Task<T>&& task)
{
    Outcome<T> out;
    QEventLoop loop;
    bool done = false;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    auto runner = capture(std::move(task), &out, &done, &loop);
    if (!done)
        loop.exec();
    if (!done)
        qFatal("task did not finish within a minute");
    return out;
}

template <typename T>
T run(QCoro::Task<T>&& task)
{
    auto out = settle(std::move(task));
    if (out.error)
        std::rethrow_exception(out.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*out.value);
}

} // namespace test_support
