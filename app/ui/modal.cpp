#include "ui/modal.h"

#include "ui/theme.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <coroutine>
#include <memory>
#include <optional>

namespace {
QQueue<QVariant>& queued()
{
    static QQueue<QVariant> answers;
    return answers;
}
int asked = 0;

// Awaits the end of an open dialog: its `finished` signal, or its destruction.
class DialogEnd {
    struct State {
        QMetaObject::Connection finished;
        QMetaObject::Connection destroyed;
        int code = QDialog::Rejected;
        bool gone = false; // destroyed before it finished
        void disconnect()
        {
            QObject::disconnect(finished);
            QObject::disconnect(destroyed);
        }
    };

public:
    explicit DialogEnd(QDialog* dialog) : m_dialog(dialog), m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return m_dialog.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto state = m_state;
        state->finished = QObject::connect(m_dialog, &QDialog::finished, [state, waiting](int code) {
            state->code = code;
            state->disconnect();
            waiting.resume();
        });
        state->destroyed = QObject::connect(m_dialog, &QObject::destroyed, [state, waiting] {
            state->gone = true;
            state->disconnect();
            waiting.resume();
        });
    }
    // The dialog's result code; none when the dialog went without finishing (it is then
    // half destroyed and must not be touched).
    std::optional<int> await_resume() const noexcept
    {
        if (m_state->gone)
            return std::nullopt;
        return m_state->code;
    }

private:
    QPointer<QDialog> m_dialog;
    std::shared_ptr<State> m_state;
};
} // namespace

namespace Modal {

void setNextAnswer(const QVariant& answer)
{
    queued().enqueue(answer);
}

void clearAnswers()
{
    queued().clear();
    asked = 0;
}

bool hasQueuedAnswer()
{
    return !queued().isEmpty();
}

int askedCount()
{
    return asked;
}

void setSafeAnswer(QPushButton* safe)
{
    // A secondary button beside the filled one that acts, whatever its box did to it.
    setKind(safe, ButtonKind::Text);
    safe->setDefault(true);
    // Given before the dialog opens, the focus is there when its window becomes active;
    // without it the first button of the box takes it.
    safe->setFocus();
}

QCoro::Task<std::optional<QVariant>> ask(QDialog* dialog, std::function<QVariant()> result)
{
    ++asked;
    if (!queued().isEmpty()) {
        delete dialog;
        QVariant answer = queued().dequeue();
        if (!answer.isValid())
            co_return std::nullopt;
        co_return answer;
    }
    QPointer<QDialog> guard = dialog;
    dialog->open();
    const std::optional<int> code = co_await DialogEnd(dialog);
    if (!code)
        co_return std::nullopt;
    std::optional<QVariant> answer;
    if (guard && *code == QDialog::Accepted)
        answer = result();
    // Still inside the dialog's own `finished` signal: delete it once that returns.
    if (guard)
        guard->deleteLater();
    co_return answer;
}

} // namespace Modal
