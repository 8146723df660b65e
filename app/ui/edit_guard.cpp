/*
 * Decides whether a widget tree may be left, asking first when a widget in it reports unsaved
 * edits. mayLeave finds that widget through unsavedIn, builds the question in its language and
 * awaits the modal answer. One flag shared by all calls prevents a second question meanwhile.
 */
#include "ui/edit_guard.h"

#include "texts/edit_guard_texts.h"
#include "ui/modal.h"
#include "ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool asking = false;

QVariant discarded()
{
    return QVariant(true);
}

// UnsavedEdits is no QObject, so dynamic_cast has to find it; a holder with nothing unsaved also
// gives null.
UnsavedEdits* holderOf(QWidget* w)
{
    auto* holder = dynamic_cast<UnsavedEdits*>(w);
    return holder && holder->hasUnsavedEdits() ? holder : nullptr;
}

} // namespace

namespace EditGuard {

QWidget* unsavedIn(QWidget* scope)
{
    if (!scope)
        return nullptr;
    if (holderOf(scope))
        return scope;
    for (QWidget* w : scope->findChildren<QWidget*>())
        if (holderOf(w))
            return w;
    return nullptr;
}

QDialog* question(QWidget* parent, const QString& language)
{
    const EditGuardTexts texts(language);
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("edit-guard"));
    dialog->setWindowTitle(texts[EditGuardText::question]);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto* title = new QLabel(texts[EditGuardText::question], dialog);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setMinimumWidth(320);
    setRole(title, Role::Heading);
    auto* buttons = new QDialogButtonBox(dialog);
    auto* keep = buttons->addButton(texts[EditGuardText::keepEditing], QDialogButtonBox::RejectRole);
    keep->setObjectName(QStringLiteral("edit-guard-keep"));
    auto* discard = buttons->addButton(texts[EditGuardText::discard], QDialogButtonBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("edit-guard-discard"));
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    // Wired directly because a DestructiveRole button makes the box emit neither accepted nor
    // rejected.
    QObject::connect(discard, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(title);
    layout->addWidget(buttons);
    Modal::setSafeAnswer(keep);
    return dialog;
}

QCoro::Task<bool> mayLeave(QWidget* scope)
{
    QWidget* holder = unsavedIn(scope);
    if (!holder)
        co_return true;
    // Tested after the holder, so a scope without unsaved edits can be left even while a question
    // is open.
    if (asking)
        co_return false;
    // Set before the await, since other events can run while this coroutine is suspended.
    asking = true;
    const QString language = dynamic_cast<UnsavedEdits*>(holder)->editsLanguage();
    QDialog* dialog = question(holder, language);
    const std::optional<QVariant> answer = co_await Modal::ask(dialog, discarded);
    asking = false;
    // Only presence counts: an answer holding false would also mean leave.
    co_return answer.has_value();
}

} // namespace EditGuard
