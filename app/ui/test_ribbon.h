#pragma once

#include <QFont>
#include <QPolygonF>
#include <QWidget>

// The "TEST · x" band across the top-end corner of the window while a test session
// runs, above every page. Mouse clicks go through it.
class TestRibbon : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 120;        // the square it covers at the corner
    static constexpr qreal band = 22;       // the band's width
    static constexpr qreal textPixels = 10.2; // logical pixels

    explicit TestRibbon(QWidget* parent);

    static QString text() { return QStringLiteral("TEST · x"); }
    QFont textFont() const;
    // Where the text stands, in the ribbon's own coordinates.
    QPolygonF textArea() const;
    // Moves the ribbon into the top-end corner of its parent and above its siblings.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTransform bandTransform() const;
    QRectF bandRect() const; // in the band's frame
};
