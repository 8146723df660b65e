#pragma once

#include <QWidget>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class QStackedLayout;

// The root's stack of pages: the bottom page (the login page or the partner shell)
// and the pages pushed above it (settings, help, details). Only the top page is shown.
// A pushed page draws its own title bar (TitleBar) with a back arrow that closes it;
// Escape and the mouse's back button close the top page as well. When the page holds
// unsaved edits (EditGuard), these ask first and close only on the user's yes. Closing a
// page gives
// the focus back to the control that had it when the page opened (the list of the row
// that opened a detail, the settings button), when that control is still there.
class PageStack : public QWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);
    ~PageStack() override;

    // Replaces the bottom page and drops every page above it. Takes ownership.
    void setRoot(QWidget* root);
    QWidget* root() const;
    // Shows `page` above the current top page. Takes ownership. `onClosed` runs once
    // when the page leaves the stack, whatever the cause.
    void push(QWidget* page, std::function<void()> onClosed = {});
    // Closes `page` and every page above it (deleted later). No effect when absent.
    void close(QWidget* page);
    // Closes `page` as the user asked for it (the back arrow, Escape, the mouse's back
    // button): when it or a page above it holds unsaved edits, only once the user chose
    // to discard them.
    QCoro::Task<void> leave(QWidget* page);
    QWidget* top() const;
    int depth() const; // pages above the root

    // The stack that holds `w` (the nearest ancestor PageStack), or null.
    static PageStack* of(const QWidget* w);

Q_SIGNALS:
    void topChanged(QWidget* top);

private:
    void focusAfterClose(QWidget* opener);

    struct Private;
    std::unique_ptr<Private> d;
};
