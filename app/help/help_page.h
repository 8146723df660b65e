#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TitleBar;

// The guided tour of the partner workspace in five steps, pushed on top of the shell.
// `labels` names menu entries in place of the client texts ("assigned", "scheduled",
// "request"). The last step's button closes the page.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int stepCount = 5;
    static constexpr int contentWidth = 760;

    HelpPage(QString language, QHash<QString, QString> labels, QWidget* parent = nullptr);

    int step() const;
    // Makes `step` (0 to 4) the current step.
    void setStep(int step);
    // One step forward; on the last step the page closes.
    void next();
    void previous();

    // The menu keys a step explains, in order.
    static QStringList menuKeys(int step);
    // The label of a menu key: its override, else its client text.
    QString label(const QString& key) const;
    // The chooser's entry of a step: "1. Início / Fretes para realizar / Agenda".
    QString stepEntry(int step) const;

private:
    struct State {
        int step = 0;
    };

    void refresh();

    QString m_language;
    QHash<QString, QString> m_labels;
    State m_state;

    TitleBar* m_titleBar = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QComboBox* m_chooser = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_keys = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_body = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};
