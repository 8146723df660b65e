#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QWidget>

class QLabel;
class QHBoxLayout;
class FieldBox;

// An outlined text field: a floating label (inside the field while it is empty and
// without focus, on the border otherwise), an optional leading icon and trailing
// widget, a validation message under the field and an optional length limit with a
// counter.
class TextField : public QWidget {
    Q_OBJECT
public:
    explicit TextField(const QString& label = {}, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    void setText(const QString& text) { m_edit->setText(text); }
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    void setLeadingIcon(const QIcon& icon);
    void setTrailingWidget(QWidget* widget);
    // The validation message in red under the field; empty hides it.
    void setMessage(const QString& message);
    QString message() const;
    // 0: no limit. With a limit, a counter "n/limit" shows under the field.
    void setMaxLength(int length);

Q_SIGNALS:
    void textChanged(const QString& text);
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FieldBox;
    void refresh();

    QString m_label;
    int m_maxLength = 0;
    FieldBox* m_box;
    QLineEdit* m_edit;
    QLabel* m_icon;
    QHBoxLayout* m_row;
    QLabel* m_message;
    QLabel* m_counter;
    QWidget* m_footer;
};
