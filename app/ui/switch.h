#pragma once

#include <QAbstractButton>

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
