#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QWidget>

class QLabel;

// An on/off switch (a checkable button drawn as a track with a knob).
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {46, 28}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint&) const override { return true; }
};

// A row of a settings list: icon, title, subtitle and a switch at the end. A click
// anywhere on the row toggles the switch; the switch is named by the title for
// assistive technology.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QIcon& icon, QWidget* parent = nullptr);

    Switch* switchButton() const { return m_switch; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    void setTexts(const QString& title, const QString& subtitle);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    Switch* m_switch;
};
