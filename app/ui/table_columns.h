#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QList>
#include <QString>
#include <QStringList>

// How the tables size their columns: each column as wide as its heading and its values
// need, a long heading or value on a second line before anything is cut, and the room
// left over to the columns that grow. Below the least widths the table scrolls sideways.
namespace TableColumns {

// The most lines a heading, or a value that may wrap, takes.
constexpr int maxLines = 2;
// The rows whose values are measured (the first ones; the same as QHeaderView's
// precision when it sizes columns to their contents), so that 20,000 rows cost no more.
constexpr int measuredRows = 1000;

// Up to `lines` lines of `text` broken at spaces (anywhere within a word longer than the
// width) in `width`; the last one ends in "…" when the text goes on.
QStringList wrapped(const QString& text, const QFont& font, int width, int lines = maxLines);

// The least width in which `text` shows whole on at most two lines broken at a space.
int twoLineWidth(const QFontMetrics& fm, const QString& text);

// What one column needs: `wide` shows every text on one line, `narrow` (at most `wide`)
// shows every text whole, those that may wrap on two lines. Both include the padding
// given at construction (both sides together).
class Need {
public:
    explicit Need(int padding = 0) : m_padding(padding), m_wide(padding), m_narrow(padding) {}
    // A text that stays on one line.
    void line(const QFontMetrics& fm, const QString& text, int beside = 0);
    // A text that may take a second line; `beside` is drawn in front of it (a flag).
    void wraps(const QFontMetrics& fm, const QString& text, int beside = 0);
    // A part of fixed width (icons, buttons).
    void fixed(int width);
    // A column that takes exactly `width`, whatever its texts.
    static Need exactly(int width);
    // A need measured elsewhere: `wide` on one line, `narrow` (at most `wide`) on two.
    static Need spanning(int wide, int narrow);

    int wide() const { return m_wide; }
    int narrow() const { return m_narrow; }

private:
    int m_padding;
    int m_wide;
    int m_narrow;
};

// The widths of the columns in `room` logical pixels:
// - every column at its wide width when they all fit, the room left over shared among
//   the columns by their `grow` weights (by their wide widths when no column grows);
// - otherwise, when the narrow widths fit, each column at its narrow width plus a share
//   of the room left over in proportion to what it lacks of its wide width;
// - otherwise the narrow widths (the table scrolls sideways).
QList<int> fit(const QList<Need>& needs, const QList<int>& grow, int room);

// A table's horizontal header whose labels take a second line rather than being cut; it
// is two lines high. Labels are the model's display texts, aligned as the model or the
// header's default alignment says.
class WrappingHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit WrappingHeader(QWidget* parent = nullptr);
    // The padding inside a section, each side.
    static constexpr int padding = 8;
    // The font of the labels.
    QFont labelFont() const;
    // What the label of a section shows at its present width.
    QStringList shownLines(int logical) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    QSize sizeHint() const override;
};

} // namespace TableColumns
