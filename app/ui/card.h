#pragma once

#include <QFrame>

class QVBoxLayout;

// A white rounded panel that groups related content.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};
