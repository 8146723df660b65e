#include "partner/partner_pages.h"

#include "base/session_view.h"
#include "partner/confirmed_history_page.h"
#include "partner/partner_confirmed_history.h"
#include "partner/partner_dashboard.h"
#include "partner/partner_list.h"
#include "partner/partner_search_pages.h"

#include "ui/theme.h"
#include "finance/finance_page.h"
#include "finance/finance_service.h"
#include "finance/finance_texts.h"
#include "help/help_page.h"
#include "help/help_texts.h"
#include "partner/partner_request_form.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
#include "texts/text_table.h"
#include "ui/accessibility.h"
#include "ui/edit_guard.h"
#include "ui/focus_landing.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/section_screen.h"
#include "ui/title_bar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor& brand = Brand::primary;

constexpr int drawerMaxWidth = 280;

bool isRequestsSection(int section)
{
    return section == 3 || section == 10;
}

Icons::Kind iconOf(int section)
{
    switch (section) {
    case 0: return Icons::Kind::House;
    case 1: return Icons::Kind::Lorry;
    case 2: return Icons::Kind::PlusCircle;
    case 3: return Icons::Kind::Document;
    case 4: return Icons::Kind::Calendar;
    case 5: return Icons::Kind::History;
    case 6: return Icons::Kind::Settings;
    case 7: return Icons::Kind::Wallet;
    case 8: return Icons::Kind::Receipt;
    case 9: return Icons::Kind::Help;
    default: return Icons::Kind::CheckedList;
    }
}

} // namespace

MenuEntry::MenuEntry(const QIcon& icon, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setIcon(icon);
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    // An entry of the menu's list, selected while it is the current section.
    setAccessibleRole(this, QAccessible::ListItem);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.93);
    setFont(f);
    connect(this, &QAbstractButton::toggled, this, [this] { updateToolTip(); });
}

QSize MenuEntry::sizeHint() const
{
    return {180, heightForWidth(width() > 0 ? width() : 180)};
}

QSize MenuEntry::minimumSizeHint() const
{
    return {96, 40};
}

int MenuEntry::heightForWidth(int width) const
{
    // Measured in the semi-bold face, so that the current entry keeps its height.
    const QFont bold = titleFont(true);
    const qsizetype lines = titleLines(bold, textWidth(width)).first.size();
    return qMax(40, int(lines) * QFontMetrics(bold).lineSpacing() + 16);
}

QPair<QStringList, bool> MenuEntry::shownTitle() const
{
    return titleLines(titleFont(isChecked()), textWidth(width()));
}

QFont MenuEntry::titleFont(bool current) const
{
    QFont f = font();
    if (current)
        f.setWeight(QFont::DemiBold);
    return f;
}

void MenuEntry::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void MenuEntry::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    // The menu's width is fixed by its panel; the height follows the lines at that width.
    const int needed = heightForWidth(width());
    if (needed != height())
        setFixedHeight(needed);
    updateToolTip();
}

void MenuEntry::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(inset, 2, -inset, -2);
    QColor fill = Qt::transparent;
    if (isChecked())
        fill = Brand::tinted(brand, Brand::Tint::Strong);
    else if (isDown())
        fill = Brand::tinted(brand, Brand::Tint::Medium);
    else if (underMouse())
        fill = Brand::tinted(brand, Brand::Tint::Faint);
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(pill, 10, 10);
    }
    if (hasFocus()) {
        p.setPen(QPen(Brand::secondary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 10, 10);
    }
    const QRect iconRect(int(pill.left()) + iconLeft, (height() - iconSide) / 2, iconSide, iconSide);
    icon().paint(&p, iconRect);

    const QFont f = titleFont(isChecked());
    const QStringList lines = titleLines(f, textWidth(width())).first;
    const QFontMetrics fm(f);
    int y = (height() - int(lines.size()) * fm.lineSpacing()) / 2;
    p.setFont(f);
    p.setPen(isChecked() ? brand : Brand::text);
    for (const QString& line : lines) {
        p.drawText(QRect(textLeft, y, textWidth(width()), fm.lineSpacing()), Qt::AlignVCenter | Qt::AlignLeading,
                   line);
        y += fm.lineSpacing();
    }
}

int MenuEntry::textWidth(int width)
{
    return qMax(1, width - inset - endGap - textLeft);
}

QPair<QStringList, bool> MenuEntry::titleLines(const QFont& font, int width) const
{
    const QString title = text();
    const QFontMetrics fm(font);
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool cut = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last line holds the rest; so does a line whose first word alone is too wide.
        if (lines.size() == maxLines - 1 || line.naturalTextWidth() > width) {
            const QString rest = title.mid(line.textStart()).trimmed();
            const QString shown = fm.elidedText(rest, Qt::ElideRight, width);
            cut = shown != rest;
            lines << shown;
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return {lines, cut};
}

void MenuEntry::updateToolTip()
{
    setToolTip(shownTitle().second ? text() : QString());
}

namespace {

QLabel* headingLabel(const QString& text, const QString& key, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("partner-heading-") + key);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.82);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(f);
    setRole(label, Role::Muted);
    label->setContentsMargins(12, 12, 12, 4);
    return label;
}

// A section whose screen has not been written yet: an empty content area.
QWidget* emptySection(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

} // namespace

// The narrow layout's menu: a panel sliding over the content from the left, above a
// scrim that closes it when clicked. While it is open it keeps the focus: Tab and
// Shift+Tab go round its entries, and Escape closes it.
class MenuDrawer : public QWidget {
public:
    explicit MenuDrawer(QWidget* parent, std::function<void()> dismiss)
        : QWidget(parent), m_dismiss(std::move(dismiss))
    {
        setObjectName(QStringLiteral("partner-drawer"));
        m_panel = new QWidget(this);
        m_panel->setObjectName(QStringLiteral("partner-drawer-panel"));
        setRole(m_panel, Role::Panel);
        auto* shadow = new QGraphicsDropShadowEffect(m_panel);
        shadow->setBlurRadius(24);
        shadow->setOffset(2, 0);
        shadow->setColor(Brand::shadow);
        m_panel->setGraphicsEffect(shadow);
        auto* layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(0, 0, 0, 0);
        hide();
    }

    QWidget* panel() const { return m_panel; }

    // The controls of the panel that Tab visits, in the order of the focus chain.
    QList<QWidget*> stops() const
    {
        QList<QWidget*> out;
        // The entries need not follow the panel directly in the window's focus chain.
        for (QWidget* w = m_panel->nextInFocusChain(); w && w != m_panel; w = w->nextInFocusChain())
            if (m_panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_panel)
                && w->isEnabled())
                out << w;
        return out;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_panel->setGeometry(0, 0, qMin(drawerMaxWidth, qMax(0, width() - 56)), height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Brand::scrim);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!m_panel->geometry().contains(e->position().toPoint()))
            m_dismiss();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            m_dismiss();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    bool focusNextPrevChild(bool next) override
    {
        const QList<QWidget*> all = stops();
        if (all.isEmpty())
            return false;
        qsizetype at = all.indexOf(QApplication::focusWidget());
        at = at < 0 ? (next ? 0 : all.size() - 1) : (at + (next ? 1 : all.size() - 1)) % all.size();
        all[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    QWidget* m_panel = nullptr;
    std::function<void()> m_dismiss;
};

bool financeAllowed(const Session& session)
{
    return FinanceService(session).allowed();
}

PartnerShell::PartnerShell(Session session, std::function<void()> signOut, SettingsMaker makeSettings,
                           QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_signOut(std::move(signOut))
    , m_makeSettings(std::move(makeSettings))
{
    setObjectName(QStringLiteral("partner-shell"));
    m_language = SessionView(m_session).language();

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(QStringLiteral("partner-side-panel"));
    m_sidePanel->setFixedWidth(menuWidth);
    setRole(m_sidePanel, Role::Panel);
    auto* sideLayout = new QHBoxLayout(m_sidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    auto* line = new QFrame(m_sidePanel);
    line->setFixedWidth(1);
    setRole(line, Role::Divider);
    sideLayout->addWidget(line); // the menu goes in front of it
    root->addWidget(m_sidePanel);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("partner-content-area"));
    setRole(column, Role::Page);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    m_titleBar = new TitleBar(QString(), TitleBar::Leading::Menu, column);
    m_titleBar->setObjectName(QStringLiteral("partner-title-bar"));
    connect(m_titleBar, &TitleBar::menuRequested, this, [this] { setDrawerOpen(true); });
    m_settingsButton = new QToolButton(m_titleBar);
    m_settingsButton->setObjectName(QStringLiteral("partner-settings-button"));
    m_settingsButton->setIcon(Icons::icon(Icons::Kind::Settings));
    m_titleBar->setMenuText(ClientTexts(m_language)[ClientText::openMenu]);
    m_settingsButton->setToolTip(ClientTexts(m_language)[ClientText::settings]);
    m_settingsButton->setAccessibleName(m_settingsButton->toolTip());
    m_settingsButton->setFocusPolicy(Qt::TabFocus);
    connect(m_settingsButton, &QToolButton::clicked, this, [this] { openSettings(false); });
    m_titleBar->addAction(m_settingsButton);
    columnLayout->addWidget(m_titleBar);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addLayout(m_contentLayout, 1);
    root->addWidget(column, 1);

    m_menu = new QScrollArea;
    m_menu->setObjectName(QStringLiteral("partner-menu"));
    m_menu->setFrameShape(QFrame::NoFrame);
    m_menu->setWidgetResizable(true);
    m_menu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_menu->setFocusPolicy(Qt::NoFocus); // its entries are the Tab stops
    // Into the shell before its entries get their tab order: Qt orders only widgets of
    // one window.
    sideLayout->insertWidget(0, m_menu, 1);
    setMenu();

    m_drawer = new MenuDrawer(this, [this] { setDrawerOpen(false); });

    m_state.wide = width() >= wideWidth;
    refresh();
}

PartnerShell::~PartnerShell() = default;

void PartnerShell::setMenu()
{
    m_menu->setWidget(buildMenu()); // a list there before goes
    orderTabs();
}

void PartnerShell::orderTabs()
{
    // Tab walks the menu from top to bottom, then the title bar from start to end.
    if (!m_entries.isEmpty()) {
        auto* logout = m_menu->widget()->findChild<QWidget*>(QStringLiteral("partner-menu-logout"));
        setTabOrder(logout, m_titleBar->leadingButton());
        setTabOrder(m_titleBar->leadingButton(), m_settingsButton);
    }
}

QWidget* PartnerShell::buildMenu()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("partner-menu-list"));
    setAccessibleRole(list, QAccessible::List);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);

    const ClientTexts client(m_language);
    const QLocale upper = texts::localeOf(m_language).locale();
    list->setAccessibleName(client[ClientText::main]);

    auto* header = new QLabel(QStringLiteral("Fretora"), list);
    header->setObjectName(QStringLiteral("partner-menu-header"));
    QFont hf = header->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.75);
    hf.setWeight(QFont::Bold);
    header->setFont(hf);
    setRole(header, Role::Heading);
    header->setContentsMargins(12, 10, 12, 6);
    layout->addWidget(header);

    m_entries.clear();
    auto addEntry = [&](int section) {
        auto* entry = new MenuEntry(Icons::icon(iconOf(section), brand), sectionTitle(section, m_language), list);
        entry->setObjectName(QStringLiteral("partner-menu-%1").arg(section));
        entry->setProperty("section", section);
        connect(entry, &QAbstractButton::clicked, this, [this, section] { choose(section); });
        layout->addWidget(entry);
        m_entries << entry;
    };
    auto addHeading = [&](ClientText key) {
        layout->addWidget(headingLabel(upper.toUpper(client[key]), ClientTexts::nameOf(key), list));
    };

    addHeading(ClientText::main);
    for (int section : {0, 4, 1, 2, 3, 10, 5})
        addEntry(section);
    if (financeAllowed(m_session)) {
        addHeading(ClientText::billing);
        addEntry(7);
        addEntry(8);
    }
    addHeading(ClientText::configuration);
    addEntry(6);
    addEntry(9);

    layout->addStretch(1);
    auto* rule = new QFrame(list);
    rule->setFixedHeight(1);
    setRole(rule, Role::Divider);
    layout->addSpacing(6);
    layout->addWidget(rule);
    layout->addSpacing(6);

    auto* logout = new MenuEntry(Icons::icon(Icons::Kind::Logout, brand), client[ClientText::logout], list);
    logout->setObjectName(QStringLiteral("partner-menu-logout"));
    // An action, not a section: a button.
    logout->setCheckable(false);
    setAccessibleRole(logout, QAccessible::Button);
    connect(logout, &QAbstractButton::clicked, this, [this] { signOut(); });
    layout->addWidget(logout);
    return list;
}

QString PartnerShell::sectionTitle(int section, const QString& language)
{
    switch (section) {
    case 0: return ClientTexts(language)[ClientText::home];
    case 1: return PartnerTexts(language)[PartnerText::assigned];
    case 2: return PartnerTexts(language)[PartnerText::new_];
    case 3: return ClientTexts(language)[ClientText::drafts];
    case 4: return ClientTexts(language)[ClientText::agenda];
    case 5: return ClientTexts(language)[ClientText::history];
    case 6: return ClientTexts(language)[ClientText::settings];
    case 7: return FinanceTexts(language)[FinanceText::statement];
    case 8: return FinanceTexts(language)[FinanceText::debt];
    case 9: return HelpTexts(language).title();
    case 10: return ClientTexts(language)[ClientText::confirmed];
    default: return {};
    }
}

QWidget* PartnerShell::createSection(int section)
{
    switch (section) {
    case 0:
        return new PartnerDashboard(m_session, [this] { open(10); });
    case 1:
    case 4: {
        auto* list = new PartnerList(m_session, section == 1 ? QStringLiteral("pedidos") : QStringLiteral("agendados"));
        list->setObjectName(QStringLiteral("partner-list-%1").arg(section));
        return list;
    }
    case 2: {
        // After a save: the confirmed requests when sent, the drafts otherwise.
        auto* form = new PartnerRequestForm(m_session, std::nullopt, [this] { open(3); },
                                            [this](bool sent) { open(sent ? 10 : 3); });
        form->setObjectName(QStringLiteral("partner-new"));
        return form;
    }
    case 3:
    case 10:
        return new PartnerRequestsPage(m_session, section == 3);
    case 5: {
        const Session session = m_session;
        return new ConfirmedHistoryPage([session] { return new PartnerConfirmedHistoryPage(session); });
    }
    case 7:
    case 8:
        return new FinancePage(m_session, section == 8);
    default:
        return emptySection(QString());
    }
}

void PartnerShell::open(int section)
{
    if (section == 6) {
        openSettings(true);
        return;
    }
    if (section == 9) {
        openHelp();
        return;
    }
    if (section < 0 || section > 10)
        return;
    if ((section == 7 || section == 8) && !financeAllowed(m_session))
        section = 0;
    m_state.section = section;
    refresh();
}

void PartnerShell::setSession(const Session& session)
{
    if (session == m_session)
        return;
    m_session = session;
    m_language = SessionView(m_session).language();
    m_titleBar->setMenuText(ClientTexts(m_language)[ClientText::openMenu]);
    m_settingsButton->setToolTip(ClientTexts(m_language)[ClientText::settings]);
    m_settingsButton->setAccessibleName(m_settingsButton->toolTip());
    setMenu(); // the entries in the new language
    refresh();
    nameViews();
    if (auto* screen = dynamic_cast<SectionScreen*>(m_content.data()))
        screen->setSession(m_session);
}

int PartnerShell::section() const
{
    return m_state.section;
}

QString PartnerShell::language() const
{
    return m_language;
}

QWidget* PartnerShell::content() const
{
    return m_content;
}

bool PartnerShell::isWide() const
{
    return m_state.wide;
}

bool PartnerShell::isDrawerOpen() const
{
    return m_state.drawerOpen;
}

QCoro::Task<void> PartnerShell::choose(int section)
{
    if (!m_state.wide)
        setDrawerOpen(false);
    if (section == 9) {
        openHelp();
    } else if (section == 6) {
        openSettings(true);
    } else {
        // Settings and help open above the section and keep it; another section replaces
        // its screen.
        if (section != m_state.section) {
            QPointer<PartnerShell> self = this;
            const bool go = co_await EditGuard::mayLeave(m_content);
            if (!go || !self)
                co_return;
        }
        open(section);
    }
}

QCoro::Task<void> PartnerShell::signOut()
{
    QPointer<PartnerShell> self = this;
    const bool go = co_await EditGuard::mayLeave(this);
    if (!go || !self)
        co_return;
    if (m_signOut)
        m_signOut();
}

void PartnerShell::openSettings(bool withSession)
{
    auto* stack = PageStack::of(this);
    if (!stack)
        return;
    std::optional<Session> session;
    if (withSession)
        session = m_session;
    if (m_makeSettings)
        stack->push(m_makeSettings(m_language, session));
}

void PartnerShell::openHelp()
{
    auto* stack = PageStack::of(this);
    if (!stack)
        return;
    const QHash<QString, QString> labels = {
        {QStringLiteral("assigned"), PartnerTexts(m_language)[PartnerText::assigned]},
        {QStringLiteral("scheduled"), ClientTexts(m_language)[ClientText::agenda]},
        {QStringLiteral("request"), PartnerTexts(m_language)[PartnerText::new_]},
    };
    stack->push(new HelpPage(m_language, labels));
}

void PartnerShell::setDrawerOpen(bool open)
{
    open = open && !m_state.wide;
    if (m_state.drawerOpen == open)
        return;
    m_state.drawerOpen = open;
    refresh();
}

void PartnerShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideWidth;
    if (wide != m_state.wide) {
        m_state.wide = wide;
        if (wide)
            m_state.drawerOpen = false;
        refresh();
    }
    m_drawer->setGeometry(rect());
}

void PartnerShell::refresh()
{
    QWidget* host = m_state.wide ? m_sidePanel : m_drawer->panel();
    if (m_menu->parentWidget() != host) {
        if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
            box->insertWidget(0, m_menu, 1);
        orderTabs(); // the move took the menu's widgets to the end of the focus chain
    }
    m_sidePanel->setVisible(m_state.wide);
    const bool wasOpen = m_drawer->isVisible();
    if (!m_state.wide && m_state.drawerOpen) {
        m_drawer->setGeometry(rect());
        m_drawer->show();
        m_drawer->raise();
    } else {
        m_drawer->hide();
    }

    if (auto* menuButton = m_titleBar->leadingButton()) {
        menuButton->setVisible(!m_state.wide);
        setAccessibleExpanded(menuButton, m_drawer->isVisible());
    }
    // The open drawer covers the page: a screen reader meets only the drawer.
    if (QWidget* column = m_titleBar->parentWidget())
        setHiddenFromReaders(column, m_drawer->isVisible());
    m_titleBar->setTitle(sectionTitle(m_state.section, m_language));

    for (QAbstractButton* entry : std::as_const(m_entries))
        entry->setChecked(entry->property("section").toInt() == m_state.section);

    // The focus goes into the drawer when it opens (to the current section's entry) and
    // back to the menu button when it closes.
    if (!wasOpen && m_drawer->isVisible()) {
        QWidget* target = nullptr;
        for (QAbstractButton* entry : std::as_const(m_entries))
            if (entry->isChecked())
                target = entry;
        if (!target && !m_entries.isEmpty())
            target = m_entries.first();
        if (target)
            target->setFocus(Qt::PopupFocusReason);
    } else if (wasOpen && !m_drawer->isVisible()) {
        if (auto* menuButton = m_titleBar->leadingButton(); menuButton && menuButton->isVisible())
            menuButton->setFocus(Qt::PopupFocusReason);
    }

    refreshContent();
}

void PartnerShell::nameViews()
{
    // A list, table or scrolling page (a Tab stop) that has no name of its own is read
    // with the section's title.
    if (!m_content)
        return;
    const QString title = sectionTitle(m_state.section, m_language);
    QList<QWidget*> views;
    for (auto* area : m_content->findChildren<QAbstractScrollArea*>())
        views << area;
    for (auto* calendar : m_content->findChildren<QCalendarWidget*>()) // read as a table
        views << calendar;
    for (QWidget* area : std::as_const(views))
        if ((area->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractItemView*>(area))
            && area->window() == window() // not a drop-down's list
            && (area->accessibleName().isEmpty() || area->property("fretoraNamedBySection").toBool())) {
            area->setAccessibleName(title);
            area->setProperty("fretoraNamedBySection", true);
        }
}

void PartnerShell::refreshContent()
{
    const int section = m_state.section;
    if (m_content && m_contentSection == section)
        return;
    if (m_content && isRequestsSection(m_contentSection) && isRequestsSection(section)) {
        static_cast<PartnerRequestsPage*>(m_content.data())->setDrafts(section == 3);
        m_contentSection = section;
        nameViews();
        landFocus(m_content);
        return;
    }
    if (m_content) {
        // The old screen may be the one whose handler asked for the change.
        m_content->hide();
        m_contentLayout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = createSection(section);
    m_contentSection = section;
    m_contentLayout->addWidget(m_content);
    m_content->show();
    nameViews();
    // The user works in the section now: its first field or list has the focus (not the
    // menu entry, the menu button or the gear), once it is there.
    landFocus(m_content);
}
