/*
 * Sets up a styled frame whose single vertical layout pads its content.
 */
#include "ui/card.h"

#include <QVBoxLayout>

Card::Card(QWidget* parent)
    : QFrame(parent)
    , m_body(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_StyledBackground);
    m_body->setContentsMargins(20, 20, 20, 20);
    m_body->setSpacing(14);
}
