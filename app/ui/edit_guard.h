#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QDialog;
class QWidget;

// A screen that holds what the user typed or chose and has not yet saved or sent (the
// request form, the company details). A screen is a QWidget that also derives from this.
class UnsavedEdits {
public:
    virtual ~UnsavedEdits() = default;
    // Whether leaving now would lose something the user entered: false while nothing
    // changed since the screen showed its data, and after a successful save or send.
    virtual bool hasUnsavedEdits() const = 0;
    // The language the question about them is asked in.
    virtual QString editsLanguage() const = 0;
};

// The one rule for leaving a screen with unsaved edits, consulted by every way of
// leaving that the user chooses: the back arrow, Escape and the mouse's back button
// (PageStack), another section and signing out (the partner shell), closing the window
// (the root). Nothing typed is lost without the user's yes.
namespace EditGuard {

// The first screen inside `scope` (itself included) with unsaved edits, or null.
QWidget* unsavedIn(QWidget* scope);

// Whether the user may leave `scope`: at once true when nothing in it holds unsaved
// edits; otherwise asks "Discard the changes?" (Discard, or Keep editing: the safe
// answer) through the modal seam and gives true only for Discard. While one question is
// open, a second way of leaving gets false without a second question. The caller checks
// afterwards that what it wants to leave is still there.
QCoro::Task<bool> mayLeave(QWidget* scope);

// The question itself, parented to `parent` (objectName "edit-guard", buttons
// "edit-guard-discard" and "edit-guard-keep").
QDialog* question(QWidget* parent, const QString& language);

} // namespace EditGuard
