#include "ui/modal.h"

#include <QDialog>
#include <QPointer>
#include <QQueue>

namespace {
QQueue<QVariant>& queued()
{
    static QQueue<QVariant> answers;
    return answers;
}
int asked = 0;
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

std::optional<QVariant> ask(QDialog* dialog, const std::function<QVariant()>& result)
{
    ++asked;
    if (!queued().isEmpty()) {
        delete dialog;
        QVariant answer = queued().dequeue();
        if (!answer.isValid())
            return std::nullopt;
        return answer;
    }
    QPointer<QDialog> guard = dialog;
    const int code = dialog->exec();
    std::optional<QVariant> answer;
    if (guard && code == QDialog::Accepted)
        answer = result();
    delete guard.data();
    return answer;
}

} // namespace Modal
