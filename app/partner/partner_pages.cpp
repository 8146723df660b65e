#include "partner/partner_pages.h"

#include "ui/theme.h"
#include "finance/finance_texts.h"
#include "help/help_page.h"
#include "help/help_texts.h"
#include "ui/menu_icons.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
#include "texts/text_table.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/title_bar.h"

#include <QAbstractButton>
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
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor& brand = Brand::primary;
const QColor divider(0xDC, 0xE6, 0xEE);

constexpr int drawerMaxWidth = 280;

QString dividerStyle()
{
    return QStringLiteral("background: %1; border: none;").arg(divider.name());
}

bool isRequestsSection(int section)
{
    return section == 3 || section == 10;
}

MenuIcon iconOf(int section)
{
    switch (section) {
    case 0: return MenuIcon::House;
    case 1: return MenuIcon::Lorry;
    case 2: return MenuIcon::PlusCircle;
    case 3: return MenuIcon::Document;
    case 4: return MenuIcon::Calendar;
    case 5: return MenuIcon::History;
    case 6: return MenuIcon::Gear;
    case 7: return MenuIcon::Wallet;
    case 8: return MenuIcon::Receipt;
    case 9: return MenuIcon::QuestionCircle;
    default: return MenuIcon::CheckedList;
    }
}

// One entry of the menu: icon and title in a rounded row; the current section's entry
// is checked and drawn highlighted. Clicking does not toggle the check: the shell sets it.
class MenuEntry : public QAbstractButton {
public:
    MenuEntry(const QIcon& icon, const QString& text, QWidget* parent)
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
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 0.96);
        setFont(f);
    }

    QSize sizeHint() const override { return {180, 40}; }
    QSize minimumSizeHint() const override { return {96, 40}; }

protected:
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pill = QRectF(rect()).adjusted(8, 2, -8, -2);
        QColor fill = Qt::transparent;
        if (isChecked())
            fill = QColor(brand.red(), brand.green(), brand.blue(), 28);
        else if (isDown())
            fill = QColor(brand.red(), brand.green(), brand.blue(), 22);
        else if (underMouse())
            fill = QColor(brand.red(), brand.green(), brand.blue(), 12);
        if (fill.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(pill, 10, 10);
        }
        if (hasFocus()) {
            p.setPen(QPen(QColor(brand.red(), brand.green(), brand.blue(), 150), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(pill.adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        }
        const int iconSide = 20;
        const QRect iconRect(int(pill.left()) + 10, (height() - iconSide) / 2, iconSide, iconSide);
        icon().paint(&p, iconRect);

        const int left = iconRect.right() + 13;
        const QRect textRect(left, 0, int(pill.right()) - left - 6, height());
        QFont f = font();
        if (isChecked()) {
            // The current entry in semi-bold when its title still fits.
            QFont bold = f;
            bold.setWeight(QFont::DemiBold);
            if (QFontMetrics(bold).horizontalAdvance(text()) <= textRect.width())
                f = bold;
        }
        p.setFont(f);
        p.setPen(isChecked() ? brand : Brand::text);
        const QString shown = QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
        // The full title when the entry is too narrow for it.
        if (toolTip().isEmpty() != (shown == text()))
            setToolTip(shown == text() ? QString() : text());
    }
};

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
    label->setProperty("role", QStringLiteral("muted"));
    label->setContentsMargins(18, 12, 12, 4);
    return label;
}

// The requests page of sections 3 (drafts) and 10 (confirmed requests). The drafts mode
// carries its own title bar with a back arrow to Home; the confirmed mode stands under
// the shell's title bar. Switching mode keeps the page and what it holds.
class RequestsSection : public QWidget {
public:
    RequestsSection(const QString& language, bool drafts, std::function<void()> back, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("partner-requests"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_titleBar = new TitleBar(ClientTexts(language)[ClientText::drafts], TitleBar::Leading::Back, this);
        m_titleBar->setObjectName(QStringLiteral("partner-drafts-title"));
        m_titleBar->setBackHandler(std::move(back));
        layout->addWidget(m_titleBar);
        layout->addStretch(1);
        setDrafts(drafts);
    }

    void setDrafts(bool drafts)
    {
        m_drafts = drafts;
        m_titleBar->setVisible(drafts);
    }
    bool drafts() const { return m_drafts; }

private:
    TitleBar* m_titleBar = nullptr;
    bool m_drafts = true;
};

// A section whose screen has not been written yet: an empty content area.
QWidget* emptySection(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

} // namespace

// The narrow layout's menu: a panel sliding over the content from the left, above a
// scrim that closes it when clicked.
class MenuDrawer : public QWidget {
public:
    explicit MenuDrawer(QWidget* parent, std::function<void()> dismiss)
        : QWidget(parent), m_dismiss(std::move(dismiss))
    {
        setObjectName(QStringLiteral("partner-drawer"));
        setFocusPolicy(Qt::StrongFocus);
        m_panel = new QWidget(this);
        m_panel->setObjectName(QStringLiteral("partner-drawer-panel"));
        m_panel->setAttribute(Qt::WA_StyledBackground);
        m_panel->setStyleSheet(QStringLiteral("#partner-drawer-panel { background: white; }"));
        auto* shadow = new QGraphicsDropShadowEffect(m_panel);
        shadow->setBlurRadius(24);
        shadow->setOffset(2, 0);
        shadow->setColor(QColor(0, 0, 0, 70));
        m_panel->setGraphicsEffect(shadow);
        auto* layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(0, 0, 0, 0);
        hide();
    }

    QWidget* panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_panel->setGeometry(0, 0, qMin(drawerMaxWidth, qMax(0, width() - 56)), height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(9, 24, 38, 110));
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

private:
    QWidget* m_panel = nullptr;
    std::function<void()> m_dismiss;
};

bool financeAllowed(const Session& session)
{
    return session.value(QStringLiteral("Level")) == QLatin1String("7");
}

PartnerShell::PartnerShell(Session session, std::function<void()> signOut, SettingsMaker makeSettings,
                           QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_signOut(std::move(signOut))
    , m_makeSettings(std::move(makeSettings))
{
    setObjectName(QStringLiteral("partner-shell"));
    m_language = m_session.value(QStringLiteral("Lingua"));
    if (m_language.isEmpty())
        m_language = QStringLiteral("PT");

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(QStringLiteral("partner-side-panel"));
    m_sidePanel->setFixedWidth(menuWidth);
    m_sidePanel->setAttribute(Qt::WA_StyledBackground);
    m_sidePanel->setStyleSheet(QStringLiteral("#partner-side-panel { background: white; }"));
    auto* sideLayout = new QHBoxLayout(m_sidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    auto* line = new QFrame(m_sidePanel);
    line->setFixedWidth(1);
    line->setStyleSheet(dividerStyle());
    sideLayout->addWidget(line); // the menu goes in front of it
    root->addWidget(m_sidePanel);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("partner-content-area"));
    column->setAttribute(Qt::WA_StyledBackground);
    column->setStyleSheet(QStringLiteral("#partner-content-area { background: %1; }").arg(Brand::background.name()));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    m_titleBar = new TitleBar(QString(), TitleBar::Leading::Menu, column);
    m_titleBar->setObjectName(QStringLiteral("partner-title-bar"));
    connect(m_titleBar, &TitleBar::menuRequested, this, [this] { setDrawerOpen(true); });
    m_settingsButton = new QToolButton(m_titleBar);
    m_settingsButton->setObjectName(QStringLiteral("partner-settings-button"));
    m_settingsButton->setIcon(Icons::icon(Icons::Kind::Settings));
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
    m_menu->setWidget(buildMenu());
    sideLayout->insertWidget(0, m_menu, 1);

    m_drawer = new MenuDrawer(this, [this] { setDrawerOpen(false); });

    m_state.wide = width() >= wideWidth;
    refresh();
}

PartnerShell::~PartnerShell() = default;

QWidget* PartnerShell::buildMenu()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("partner-menu-list"));
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);

    const ClientTexts client(m_language);
    const QLocale upper = texts::localeOf(m_language).locale();

    auto* header = new QLabel(QStringLiteral("Fretora"), list);
    header->setObjectName(QStringLiteral("partner-menu-header"));
    QFont hf = header->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.75);
    hf.setWeight(QFont::Bold);
    header->setFont(hf);
    header->setProperty("role", QStringLiteral("heading"));
    header->setContentsMargins(18, 10, 12, 6);
    layout->addWidget(header);

    m_entries.clear();
    auto addEntry = [&](int section) {
        auto* entry = new MenuEntry(menuIcon(iconOf(section), brand), sectionTitle(section, m_language), list);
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
    rule->setStyleSheet(dividerStyle());
    layout->addSpacing(6);
    layout->addWidget(rule);
    layout->addSpacing(6);

    auto* logout = new MenuEntry(menuIcon(MenuIcon::SignOut, brand), client[ClientText::logout], list);
    logout->setObjectName(QStringLiteral("partner-menu-logout"));
    connect(logout, &QAbstractButton::clicked, this, [this] {
        if (m_signOut)
            m_signOut();
    });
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
        return emptySection(QStringLiteral("partner-dashboard"));
    case 1:
    case 4:
        return emptySection(QStringLiteral("partner-list-%1").arg(section));
    case 2:
        return emptySection(QStringLiteral("partner-new"));
    case 3:
    case 10:
        return new RequestsSection(m_language, section == 3, [this] { open(0); });
    case 5:
        return emptySection(QStringLiteral("partner-history"));
    case 7:
    case 8:
        return emptySection(QStringLiteral("partner-finance-%1").arg(section));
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

void PartnerShell::choose(int section)
{
    if (!m_state.wide)
        setDrawerOpen(false);
    if (section == 9)
        openHelp();
    else if (section == 6)
        openSettings(true);
    else
        open(section);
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
    }
    m_sidePanel->setVisible(m_state.wide);
    if (!m_state.wide && m_state.drawerOpen) {
        m_drawer->setGeometry(rect());
        m_drawer->show();
        m_drawer->raise();
        m_drawer->setFocus(Qt::OtherFocusReason);
    } else {
        m_drawer->hide();
    }

    if (auto* menuButton = m_titleBar->leadingButton())
        menuButton->setVisible(!m_state.wide);
    m_titleBar->setTitle(sectionTitle(m_state.section, m_language));
    m_titleBar->setVisible(m_state.section != 3);

    for (QAbstractButton* entry : std::as_const(m_entries))
        entry->setChecked(entry->property("section").toInt() == m_state.section);

    refreshContent();
}

void PartnerShell::refreshContent()
{
    const int section = m_state.section;
    if (m_content && m_contentSection == section)
        return;
    if (m_content && isRequestsSection(m_contentSection) && isRequestsSection(section)) {
        static_cast<RequestsSection*>(m_content.data())->setDrafts(section == 3);
        m_contentSection = section;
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
}
