#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A turning arc that says "working"; it turns only while shown.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr, int size = 24, QColor color = {});
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int m_size;
    QColor m_color;
    int m_angle = 0;
    QTimer* m_timer;
};
