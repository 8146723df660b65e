#pragma once

#include <QComboBox>
#include <QWidget>

// One line of text that ends in "…" when the widget is narrower than the text, and then
// carries the whole text as its tooltip. Its colour is the palette's window text, so
// the style sheet's `color` applies.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // What the label shows at its present width and font.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();
    QString m_text;
};

// A combo box whose closed face ends the current entry in "…" when it does not fit,
// with the whole entry as tooltip; the open list elides its entries the same way.
class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);
    // What the closed box shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textRect() const;
    void updateToolTip();
};
