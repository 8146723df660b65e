/*
 * Builds the partner's shell: a menu, a title bar and one section screen at a time, with settings
 * and help pushed on the page stack above it. A menu click runs choose(), which asks the edit
 * guard before a change of section and then calls open(); open() stores the section in m_state,
 * and refresh() brings the widgets in line with that state. Resizing across the width limit and
 * moving the drawer work the same way, state first and refresh() after. A single menu widget moves
 * between side panel and drawer. A new session rebuilds the menu's list and is handed to the
 * current screen if that accepts one.
 */
#include "partner/partner_pages.h"

#include "base/session_view.h"
#include "partner/confirmed_history_page.h"
#include "partner/partner_confirmed_history.h"
#include "partner/partner_dashboard.h"
#include "partner/partner_list.h"
#include "partner/partner_menu.h"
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
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor& brand = Brand::primary;

// Sections 3 and 10 are the drafts and the confirmed requests on one page class. refreshContent()
// casts on the strength of this answer, so createSection() must build a PartnerRequestsPage for
// every section accepted here.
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

bool financeAllowed(const Session& session)
{
    return FinanceService(session).allowed();
}

// The order of the steps matters: the language comes before any text, the title bar's buttons
// before setMenu(), which puts them into the tab order, and the drawer before refresh(), which
// reads its panel.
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

// buildMenu() refills m_entries before setWidget() deletes the old list, so no pointer to a
// deleted entry stays behind. The new entries are unchecked until refresh() runs, so a call of it
// must follow.
void PartnerShell::setMenu()
{
    m_menu->setWidget(buildMenu()); // a list there before goes
    orderTabs();
}

void PartnerShell::orderTabs()
{
    // Tab walks the menu from top to bottom, then the title bar from start to end.
    if (!m_entries.isEmpty()) {
        // The logout entry is the menu's last stop, so linking it to the menu button joins the
        // menu to the title bar. The entries are not linked here; they follow the order in which
        // they were created.
        auto* logout = m_menu->widget()->findChild<QWidget*>(QStringLiteral("partner-menu-logout"));
        setTabOrder(logout, m_titleBar->leadingButton());
        setTabOrder(m_titleBar->leadingButton(), m_settingsButton);
    }
}

// Returns a list without a parent, which setMenu() hands to the scroll area. Titles and the
// finance group are settled at this moment, so a new language or session needs a whole new list.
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
        // refresh() reads this number back to decide which entry is checked.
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

    // Kept out of m_entries: it has no section number, and refresh() would read the missing
    // property as 0, the home section.
    auto* logout = new MenuEntry(Icons::icon(Icons::Kind::Logout, brand), client[ClientText::logout], list);
    logout->setObjectName(QStringLiteral("partner-menu-logout"));
    // An action, not a section: a button.
    logout->setCheckable(false);
    setAccessibleRole(logout, QAccessible::Button);
    connect(logout, &QAbstractButton::clicked, this, [this] { signOut(); });
    layout->addWidget(logout);
    return list;
}

// The title bar and the unnamed views of a section take their wording from here too, so they match
// the menu. A number without a section gives an empty title.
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

// The screen has no parent until refreshContent() adds it to the layout. It starts with the
// present session; a later one reaches it only if it is a SectionScreen. Callbacks that call
// open() change the section directly, without the question choose() asks.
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

// Settings and help leave m_state.section alone, so the section beneath stays as it was. The edit
// guard is not asked here; a caller that needs the question goes through choose().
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
    // Without finance access 7 and 8 lead to the home section, whereas a number out of range is
    // ignored.
    if ((section == 7 || section == 8) && !financeAllowed(m_session))
        section = 0;
    m_state.section = section;
    refresh();
}

// An equal session changes nothing, so the menu is not rebuilt needlessly. Otherwise the language
// is read first, since the menu, the title and the names of the views are all taken from it.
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
    // The section is the same, so refreshContent() returned early and the views still carry names
    // in the old language.
    nameViews();
    // SectionScreen is a base apart from QWidget, so the screen is asked at run time; one that
    // does not implement it is left alone.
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

// Runs for a click in the menu. The drawer closes first and stays closed even if the guard then
// refuses. Choosing the current section skips the question, and open() finds no screen to replace.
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
            // The shell can be destroyed while the guard waits for its answer; the pointer then
            // reads null and no member may be touched.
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

// The menu's entry passes the session on; the gear passes none, and the maker then gets an empty
// optional. Nothing opens when the shell is in no page stack or has no maker.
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
    // These are the titles of sections 1, 4 and 2 as sectionTitle() gives them; a change of
    // wording there has to be made here as well.
    const QHash<QString, QString> labels = {
        {QStringLiteral("assigned"), PartnerTexts(m_language)[PartnerText::assigned]},
        {QStringLiteral("scheduled"), ClientTexts(m_language)[ClientText::agenda]},
        {QStringLiteral("request"), PartnerTexts(m_language)[PartnerText::new_]},
    };
    stack->push(new HelpPage(m_language, labels));
}

void PartnerShell::setDrawerOpen(bool open)
{
    // In the wide layout a request to open turns into one to close, since the menu is in the side
    // panel there.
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
    // Only crossing wideWidth changes the arrangement. On the way to wide the drawer's flag is
    // dropped, or the drawer would open by itself when the shell becomes narrow again.
    if (wide != m_state.wide) {
        m_state.wide = wide;
        if (wide)
            m_state.drawerOpen = false;
        refresh();
    }
    m_drawer->setGeometry(rect());
}

// Leaves the side panel out of the least width in the wide layout. Counted in, it could hold a
// window that obeys the hint above wideWidth, and the narrow layout would be out of reach. If the
// whole needs 900 and the panel 240, the hint is 660.
QSize PartnerShell::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    if (m_state.wide && m_sidePanel->isVisibleTo(this))
        least.setWidth(std::max(0, least.width() - std::max(m_sidePanel->minimumWidth(), m_sidePanel->minimumSizeHint().width())
                                       - std::max(0, layout()->spacing())));
    return least;
}

// Applies m_state to the widgets; a repeated call with the same state keeps the menu's place and
// the screen. The menu moves first, because the focus can enter the drawer only once the entries
// are in it and visible.
void PartnerShell::refresh()
{
    QWidget* host = m_state.wide ? m_sidePanel : m_drawer->panel();
    if (m_menu->parentWidget() != host) {
        // Inserting into the other layout also gives the menu its new parent. Index 0 puts it in
        // front of the divider in the side panel.
        if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
            box->insertWidget(0, m_menu, 1);
        orderTabs(); // the move took the menu's widgets to the end of the focus chain
    }
    m_sidePanel->setVisible(m_state.wide);
    // Read before the drawer is shown or hidden, because the focus moves below only on a real
    // change.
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

    // Clicks do not toggle an entry, so the check has to be set here; the same loop clears the
    // mark of the section just left.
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

    // Comes last, so that the focus of a newly opened section wins over the one just given to the
    // menu button.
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
    // The property marks names given here: they may be replaced when the section or the language
    // changes, while a name the view brought with it is kept. Item views are taken even when they
    // accept no focus.
    for (QWidget* area : std::as_const(views))
        if ((area->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractItemView*>(area))
            && area->window() == window() // not a drop-down's list
            && (area->accessibleName().isEmpty() || area->property("fretoraNamedBySection").toBool())) {
            area->setAccessibleName(title);
            area->setProperty("fretoraNamedBySection", true);
        }
}

// Three cases: the same section keeps its screen and the user's work in it, a change between 3 and
// 10 switches the mode of the page already there, and any other change replaces the screen.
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
    // Kept apart from m_state.section, so that the next call can compare what the screen shows
    // with what is wanted.
    m_contentSection = section;
    m_contentLayout->addWidget(m_content);
    m_content->show();
    nameViews();
    // The user works in the section now: its first field or list has the focus (not the
    // menu entry, the menu button or the gear), once it is there.
    landFocus(m_content);
}
