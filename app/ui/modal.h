#pragma once

#include <QVariant>
#include <functional>
#include <optional>

class QDialog;

// Every modal question of the program (confirmations, pickers) goes through here, so
// that tests can answer in advance: a queued answer is taken instead of opening the
// dialog. An invalid QVariant as answer means "cancelled".
namespace Modal {

void setNextAnswer(const QVariant& answer);
void clearAnswers();
bool hasQueuedAnswer();
// How many questions were asked since the last clearAnswers (answered or shown).
int askedCount();

// Runs `dialog` modally unless an answer is queued. When the dialog is accepted, the
// answer is `result()`; rejected gives nothing. The dialog is deleted afterwards.
std::optional<QVariant> ask(QDialog* dialog, const std::function<QVariant()>& result);

} // namespace Modal
