/*
 * Lays out a page's top bar as one row: a leading button or a small gap, the title, which takes
 * the spare width, and then the actions in the order they were added. A click on the back arrow
 * runs the handler set by the page, or else asks the PageStack to leave the page; the menu button
 * just emits a signal. The leading button's texts are set in one helper, called at construction,
 * when the menu text changes and when the language changes. The right margin is settled each time
 * the bar is shown.
 */
#include "ui/title_bar.h"

#include "ui/elided_text.h"
#include "ui/icons.h"
#include "ui/page_stack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The page that holds `w`: its ancestor that sits directly in a PageStack.
QWidget* pageOf(QWidget* w)
{
    // The widget itself counts, if its parent is a PageStack. Outside a stack the walk ends at the
    // topmost parent and the result is null.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<PageStack*>(p->parentWidget()))
            return p;
    return nullptr;
}

} // namespace

// The widgets here belong to their Qt parent, so these are plain pointers that are not deleted by
// this struct.
struct TitleBar::Parts {
    ElidedLabel* title = nullptr;
    bool backArrow = false;
    QString menuText;

    // Tooltip and accessible name of the leading button.
    void nameLeading()
    {
        // A bar without a leading button can still receive setMenuText or a language change.
        if (!leading)
            return;
        // "QShortcut" is a translation context of Qt itself, so the word comes from Qt's own
        // translations. With a back arrow the menu text is stored but not shown.
        const QString text = backArrow ? QCoreApplication::translate("QShortcut", "Back") : menuText;
        leading->setToolTip(text);
        leading->setAccessibleName(text);
    }
    QHBoxLayout* layout = nullptr;
    QToolButton* leading = nullptr;
    std::function<void()> back;
};

TitleBar::TitleBar(const QString& title, Leading leading, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Parts>())
{
    Parts* parts = d.get();

    setObjectName(QStringLiteral("title-bar"));
    // Without this a QWidget subclass does not paint the background and bottom line that the style
    // sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(56);

    parts->layout = new QHBoxLayout(this);
    parts->layout->setContentsMargins(8, 4, 12, 4);
    parts->layout->setSpacing(4);

    if (leading != Leading::None) {
        parts->leading = new QToolButton(this);
        parts->leading->setAutoRaise(true);
        parts->leading->setIconSize(QSize(24, 24));
        // The button can be reached with Tab, but a mouse click does not pull the focus out of a
        // field on the page.
        parts->leading->setFocusPolicy(Qt::TabFocus);
        if (leading == Leading::Back) {
            parts->backArrow = true;
            parts->leading->setObjectName(QStringLiteral("title-back"));
            parts->leading->setIcon(Icons::icon(Icons::Kind::Back));
            // The handler is looked up at the click, not here, so it can be set or replaced at any
            // time after construction. With no handler and no enclosing stack the click does
            // nothing.
            connect(parts->leading, &QToolButton::clicked, this, [this] {
                if (d->back) {
                    d->back();
                    return;
                }
                QWidget* page = pageOf(this);
                if (auto* stack = page ? PageStack::of(page) : nullptr)
                    stack->leave(page);
            });
        } else {
            parts->leading->setObjectName(QStringLiteral("title-menu"));
            parts->leading->setIcon(Icons::icon(Icons::Kind::Menu));
            connect(parts->leading, &QToolButton::clicked, this, &TitleBar::menuRequested);
        }
        parts->layout->addWidget(parts->leading);
    } else {
        parts->layout->addSpacing(8);
    }

    parts->title = new ElidedLabel(title, this);
    parts->title->setObjectName(QStringLiteral("title-text"));
    // The title scales with the application font: 10 points give 13.
    QFont f = parts->title->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setWeight(QFont::DemiBold);
    parts->title->setFont(f);
    parts->layout->addSpacing(4);
    parts->layout->addWidget(parts->title, 1);
    parts->nameLeading();
}

TitleBar::~TitleBar() = default;

// The ribbon is checked here because the bar may not be in its final window when it is
// constructed. The right margin is set to a fixed 60 or 12, not added to, so repeated showing does
// not widen it.
void TitleBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Under the test session's corner ribbon the actions move out of its way.
    const bool ribbon = window() && window()->property(ribbonProperty).toBool();
    const QMargins m = d->layout->contentsMargins();
    d->layout->setContentsMargins(m.left(), m.top(), ribbon ? 60 : 12, m.bottom());
}

// The menu text is reused as stored, so a page that translates it has to call setMenuText again.
void TitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->nameLeading(); // the standard texts of another language were installed
}

void TitleBar::setMenuText(const QString& text)
{
    d->menuText = text;
    d->nameLeading();
}

ElidedLabel* TitleBar::titleLabel() const
{
    return d->title;
}

void TitleBar::setTitle(const QString& title)
{
    d->title->setText(title);
}

QString TitleBar::title() const
{
    return d->title->text();
}

// Icons narrower than 24 pixels are raised to that size and larger ones kept. The layout gives the
// widget this bar as its parent.
void TitleBar::addAction(QWidget* action)
{
    if (auto* button = qobject_cast<QToolButton*>(action)) {
        button->setAutoRaise(true);
        if (button->iconSize().width() < 24)
            button->setIconSize(QSize(24, 24));
    }
    d->layout->addWidget(action);
}

QToolButton* TitleBar::leadingButton() const
{
    return d->leading;
}

// An empty function brings back the default way of leaving the page.
void TitleBar::setBackHandler(std::function<void()> handler)
{
    d->back = std::move(handler);
}
