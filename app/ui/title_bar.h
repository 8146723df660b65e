#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class ElidedLabel;
class QHBoxLayout;
class QToolButton;

// The bar at the top of a page: an optional back arrow (or menu button), the title,
// and action widgets at the right. The back arrow closes the page in its PageStack as
// the user's leaving (PageStack::leave: unsaved edits ask first) unless something is
// connected to `back`. A title too long for the bar ends in "…"
// and shows whole as its tooltip. The back arrow's tooltip and accessible name are the
// standard "Back" text of the interface language; the menu button's are given by the
// page that shows it (setMenuText).
class TitleBar : public QWidget {
    Q_OBJECT
public:
    enum class Leading { None, Back, Menu };
    explicit TitleBar(const QString& title, Leading leading = Leading::Back, QWidget* parent = nullptr);
    ~TitleBar() override;

    void setTitle(const QString& title);
    QString title() const;
    void addAction(QWidget* action);      // appended at the right end
    QToolButton* leadingButton() const;   // null for Leading::None
    void setBackHandler(std::function<void()> handler); // replaces the default close
    void setMenuText(const QString& text);                // tooltip and name of the menu button
    ElidedLabel* titleLabel() const;

    // The window property that tells title bars to keep their end clear of the test
    // session's corner ribbon.
    static constexpr const char* ribbonProperty = "fretora.testRibbon";

Q_SIGNALS:
    void menuRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
