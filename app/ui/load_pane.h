#pragma once

#include <QStackedWidget>

#include <functional>

class QLabel;
class QPushButton;

// Where a screen's loaded content goes, and what stands in its place until it is there:
// a progress indicator while it loads, the failure with its text (and a retry where the
// screen offers one), the empty text, or the content itself. A screen tells the pane
// which of these its state calls for; the pane never decides on its own.
//
// The parts are named after the pane: "<name>-busy", "<name>-error", "<name>-retry",
// "<name>-empty", the failure's page "<name>-failure", the pane "<name>-pane". A failure
// is spoken as it appears. When the focus was inside the pane as it changes what it
// shows, the focus stays in it and moves on to what is shown now (the retry, or the
// content): a keyboard user who pressed the retry is not sent elsewhere on the screen.
class LoadPane : public QStackedWidget {
    Q_OBJECT
public:
    explicit LoadPane(const QString& name, QWidget* parent = nullptr);

    // A content page; a screen with two forms of its content (a table and cards) adds
    // both and names the one to show.
    void addContent(QWidget* content);

    // Gives the failure a retry button that runs `retry` (its caption: setRetryText);
    // without it the failure is its text alone.
    void setRetry(std::function<void()> retry);
    void setRetryText(const QString& text);

    void showBusy();
    // `retryEnabled` false keeps the retry in sight but disabled (a retry that runs).
    void showFailed(const QString& text, bool retryEnabled = true);
    void showEmpty(const QString& text);
    // The content: `content` when given, otherwise the first one added.
    void showContent(QWidget* content = nullptr);

    QPushButton* retryButton() const { return m_retry; }

private:
    enum class Shown { Busy, Failed, Empty, Content };
    void showPage(QWidget* page, Shown shown);

    Shown m_shown = Shown::Busy;
    QWidget* m_busyPage = nullptr;
    QWidget* m_failurePage = nullptr;
    QLabel* m_failureText = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_emptyText = nullptr;
    QList<QWidget*> m_contents;
    std::function<void()> m_onRetry;
};
