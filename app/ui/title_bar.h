#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QHBoxLayout;
class QToolButton;

// The bar at the top of a page: an optional back arrow (or menu button), the title,
// and action widgets at the right. The back arrow closes the page in its PageStack
// unless something is connected to `back`.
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

    // The window property that tells title bars to keep their end clear of the test
    // session's corner ribbon.
    static constexpr const char* ribbonProperty = "fretora.testRibbon";

Q_SIGNALS:
    void menuRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
