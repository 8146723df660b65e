#pragma once

#include <QVariant>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class QDialog;
class QPushButton;

// Every modal question of the program (confirmations, pickers) goes through here, so
// that tests can answer in advance: a queued answer is taken instead of opening the
// dialog. An invalid QVariant as answer means "cancelled".
namespace Modal {

void setNextAnswer(const QVariant& answer);
void clearAnswers();
bool hasQueuedAnswer();
// How many questions were asked since the last clearAnswers (answered or shown).
int askedCount();

// Opens `dialog` window-modal (QDialog::open, no event loop of its own) unless an answer
// is queued, and completes when the dialog finishes: accepted gives `result()`, rejected,
// or the dialog destroyed while open, gives nothing. The dialog is deleted afterwards.
// The caller awaits it like any reply: the screen that asked may be gone by then.
QCoro::Task<std::optional<QVariant>> ask(QDialog* dialog, std::function<QVariant()> result);

// Makes `safe` the answer that Enter gives when the question opens: its default button,
// with the focus, drawn as a secondary (text) button. Every question that destroys or sends something names its safe answer
// (keep the draft, do not send), so that Enter never does what cannot be taken back.
void setSafeAnswer(QPushButton* safe);

} // namespace Modal
