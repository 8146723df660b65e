/*
 * A text input with an outlined box, a label that moves up into the outline, and a footer for a
 * message and a character counter. The line edit, the message label and the length limit hold the
 * state; the box only reads them when it paints, so whatever changes them must also ask the box to
 * repaint. Text, message and limit changes do this through refresh(), focus changes through the
 * event filter on the edit. The edit's text and return signals are passed on as the field's own.
 */
#include "ui/text_field.h"

#include "ui/accessibility.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The outlined box; it draws the border and the label.
class FieldBox : public QWidget {
public:
    FieldBox(TextField* field)
        : QWidget(field)
        , m_field(field)
    {
        setMinimumHeight(54);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {240, 54}; }

protected:
    // A press on the box outside the edit, on its padding for example, still puts the cursor in
    // the field.
    void mousePressEvent(QMouseEvent*) override { m_field->m_edit->setFocus(Qt::MouseFocusReason); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool focused = m_field->m_edit->hasFocus();
        // Any message counts as an error here: it turns the border and the label to the error
        // colour, ahead of the focus colour.
        const bool error = !m_field->message().isEmpty();
        const bool floating = focused || !m_field->m_edit->text().isEmpty();
        const bool enabled = isEnabled();

        QFont small = font();
        small.setPointSizeF(font().pointSizeF() * 0.82);
        const QFontMetrics sm(small);
        const qreal top = sm.height() / 2.0;
        // The box starts half a small label's height down, so that the floating label, drawn from
        // y = 0, sits centred on the top border.
        QRectF box = QRectF(rect()).adjusted(1, top, -1, -1);

        QColor border = error ? Brand::error : focused ? Brand::secondary : Brand::fieldBorder;
        if (!enabled)
            border = QColor(0xDC, 0xE6, 0xEE);
        const qreal width = (focused || error) ? 2.0 : 1.0;
        // A stroke is centred on its path, so the path moves in by half the pen width and the
        // thicker border stays inside the box.
        QPainterPath outline;
        outline.addRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);

        QRectF labelRect;
        const QString label = m_field->m_label;
        const int textX = m_field->m_edit->geometry().left() + 2;
        if (floating && !label.isEmpty()) {
            // The 8 px leave 4 on each side of the centred text. Without an icon the edit starts
            // at 12 and textX is 14, so the label's place starts at 10 and its letters at 14,
            // where the typed text's label rests. With an icon it starts at the row's left margin,
            // above the icon.
            const int w = sm.horizontalAdvance(label) + 8;
            const int x = m_field->m_icon->isVisible() ? 12 : textX - 4;
            labelRect = QRectF(x, 0, w, sm.height());
        }
        p.setBrush(enabled ? QColor(Qt::white) : QColor(0xF7, 0xFA, 0xFC));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(box, 8, 8);
        // The floating label interrupts the outline: the outline is stroked whole, with
        // the label's place clipped away (never stroked around).
        if (!labelRect.isNull()) {
            QPainterPath visible;
            visible.addRect(QRectF(rect()));
            QPainterPath gap;
            gap.addRect(labelRect);
            p.setClipPath(visible.subtracted(gap));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(border, width));
        p.drawPath(outline);
        // The label is drawn inside the area just clipped away, so the clip has to go first.
        p.setClipping(false);

        if (label.isEmpty())
            return;
        QColor labelColor = error ? Brand::error : focused ? Brand::secondary : Brand::fieldLabel;
        p.setPen(labelColor);
        if (floating) {
            p.setFont(small);
            p.drawText(labelRect, Qt::AlignCenter, label);
        } else {
            // In an empty field without focus the label rests in the edit's own place, like a
            // placeholder.
            QRect r = m_field->m_edit->geometry();
            r.setLeft(textX);
            p.setFont(font());
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, label);
        }
    }

private:
    TextField* m_field;
};

TextField::TextField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(3);

    m_box = new FieldBox(this);
    m_row = new QHBoxLayout(m_box);
    QFontMetrics fm(font());
    // The top margin grows with the font, to keep the typed text below the floating label.
    m_row->setContentsMargins(12, fm.height() / 2 + 2, 6, 2);
    m_row->setSpacing(10);

    m_icon = new QLabel(m_box);
    m_icon->setFixedSize(22, 22);
    m_icon->hide();
    m_row->addWidget(m_icon);

    m_edit = new QLineEdit(m_box);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    m_edit->setAccessibleName(label); // what a screen reader says for the field
    m_row->addWidget(m_edit, 1);
    outer->addWidget(m_box);
    // Focus given to the field as a whole goes to the edit.
    setFocusProxy(m_edit);

    m_footer = new QWidget(this);
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(12, 0, 12, 0);
    m_message = new QLabel(m_footer);
    m_message->setObjectName(QStringLiteral("field-message"));
    setRole(m_message, Role::Error);
    m_message->setWordWrap(true);
    setAccessibleRole(m_message, QAccessible::Notification);
    m_counter = new QLabel(m_footer);
    setRole(m_counter, Role::Muted);
    footer->addWidget(m_message, 1);
    footer->addWidget(m_counter, 0, Qt::AlignTop | Qt::AlignRight);
    outer->addWidget(m_footer);

    // Refreshed before the signal goes out, so that a listener finds the counter already up to
    // date.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        refresh();
        Q_EMIT textChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &TextField::submitted);
    // Comes last because refresh() uses the message, the counter, the footer and the box.
    refresh();
}

void TextField::setLabel(const QString& label)
{
    m_label = label;
    m_edit->setAccessibleName(label);
    m_box->update();
}

void TextField::setLeadingIcon(const QIcon& icon)
{
    m_icon->setPixmap(icon.pixmap(QSize(22, 22), devicePixelRatioF()));
    m_icon->setVisible(!icon.isNull());
    m_box->update();
}

void TextField::setTrailingWidget(QWidget* widget)
{
    widget->setParent(m_box);
    // Each call adds another widget at the end of the row; an earlier one stays.
    m_row->addWidget(widget);
}

void TextField::setMessage(const QString& message)
{
    // Compared before the label takes the new text. Setting the same message again is then not
    // announced a second time.
    const bool changed = message != m_message->text();
    m_message->setText(message);
    // Read with the field, and spoken as it appears.
    m_edit->setAccessibleDescription(message);
    refresh();
    if (changed && !message.isEmpty())
        announce(m_message);
}

QString TextField::message() const
{
    return m_message->text();
}

void TextField::setMaxLength(int length)
{
    m_maxLength = length;
    // Zero or less means no limit of the field's own: the edit goes back to QLineEdit's default of
    // 32767 and the counter is hidden.
    m_edit->setMaxLength(length > 0 ? length : 32767);
    refresh();
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    // A focus change repaints only the edit by itself, while the border and the label belong to
    // the box.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_box->update();
    return QWidget::eventFilter(watched, event);
}

void TextField::refresh()
{
    m_message->setVisible(!m_message->text().isEmpty());
    m_counter->setVisible(m_maxLength > 0);
    if (m_maxLength > 0)
        m_counter->setText(QStringLiteral("%1/%2").arg(m_edit->text().size()).arg(m_maxLength));
    // isVisibleTo() asks whether a label would show if the footer did. isVisible() is false for
    // both while the footer is hidden, so the footer could never come back.
    m_footer->setVisible(m_message->isVisibleTo(m_footer) || m_counter->isVisibleTo(m_footer));
    m_box->update();
}
