#pragma once

#include <QStackedWidget>

#include <functional>

class BusyIndicator;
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
    enum class Shown { Busy, Failed, Empty, Content };

    explicit LoadPane(const QString& name, QWidget* parent = nullptr, int indicatorSize = 36);

    // A content page; a screen with two forms of its content (a table and cards) adds
    // both and names the one to show.
    void addContent(QWidget* content);

    // Gives the failure a retry button with `text` that runs `retry`; without it the
    // failure is its text alone.
    void setRetry(std::function<void()> retry);
    void setRetryText(const QString& text);

    void showBusy();
    // `retryEnabled` false keeps the retry in sight but disabled (a retry that runs).
    void showFailed(const QString& text, bool retryEnabled = true);
    void showEmpty(const QString& text);
    // The content: `content` when given, otherwise the first one added.
    void showContent(QWidget* content = nullptr);

    Shown shown() const { return m_shown; }
    BusyIndicator* indicator() const { return m_indicator; }
    QLabel* failureText() const { return m_failureText; }
    QPushButton* retryButton() const { return m_retry; }
    QLabel* emptyText() const { return m_emptyText; }

private:
    void showPage(QWidget* page, Shown shown);

    Shown m_shown = Shown::Busy;
    QWidget* m_busyPage = nullptr;
    BusyIndicator* m_indicator = nullptr;
    QWidget* m_failurePage = nullptr;
    QLabel* m_failureText = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_emptyText = nullptr;
    QList<QWidget*> m_contents;
    std::function<void()> m_onRetry;
};
