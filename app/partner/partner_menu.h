#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

// One entry of the partner menu: icon and title in a rounded row; the current section's
// entry is checked and drawn highlighted, its title in semi-bold. A title takes a second
// line when it does not fit on one; only what does not fit on two ends in "…" (the whole
// title is then the tooltip). Clicking does not toggle the check: the shell sets it.
// Space, Enter and Return choose the entry.
class MenuEntry : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int maxLines = 2;

    MenuEntry(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height the entry takes at `width`: 40, or more for a title on two lines.
    int heightForWidth(int width) const override;

    // The title as shown at the present width: its lines, and whether it was cut.
    QPair<QStringList, bool> shownTitle() const;
    // The face of the title: semi-bold for the current section's entry.
    QFont titleFont(bool current) const;

protected:
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    static constexpr int inset = 6, iconLeft = 6, iconSide = 20, iconGap = 10, endGap = 2;
    static constexpr int textLeft = inset + iconLeft + iconSide + iconGap;
    static int textWidth(int width);
    QPair<QStringList, bool> titleLines(const QFont& font, int width) const;
    void updateToolTip();
};

// The narrow layout's menu: a panel sliding over the content from the left, above a
// scrim that closes it when clicked. While it is open it keeps the focus: Tab and
// Shift+Tab go round its entries, and Escape closes it.
class MenuDrawer : public QWidget {
public:
    explicit MenuDrawer(QWidget* parent, std::function<void()> dismiss);

    QWidget* panel() const { return m_panel; }

    // The controls of the panel that Tab visits, in the order of the focus chain.
    QList<QWidget*> stops() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* m_panel = nullptr;
    std::function<void()> m_dismiss;
};
