#pragma once

#include "base/ordered_map.h"

#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QScrollArea;
class QToolButton;
class TitleBar;
class MenuDrawer;

// Whether the finance sections (current account, outstanding documents) are open to
// this session: the finance service's own rule (the access level "7").
bool financeAllowed(const Session& session);

// The partner's workspace: the menu of sections, a title bar and the content area
// showing one section at a time. Settings (6) and help (9) open as pages of their own
// on top of the shell; the current section stays as it was.
//
// The user leaves the current section's screen (another section, signing out) only after
// the unsaved-edits question, when its screen holds any (EditGuard).
//
// Sections: 0 home, 1 assigned freight, 2 request freight, 3 drafts, 4 agenda,
// 5 history, 6 settings, 7 current account, 8 outstanding documents, 9 help,
// 10 confirmed requests.
class PartnerShell : public QWidget {
    Q_OBJECT
public:
    // From this width (logical pixels) on, the menu stands permanently at the left.
    static constexpr int wideWidth = 900;
    static constexpr int menuWidth = 220;

    // Makes the settings page for a language, with the session when the page may lead
    // to the entity profile. The root supplies it: the settings page belongs to the root.
    using SettingsMaker = std::function<QWidget*(QString language, std::optional<Session> session)>;

    PartnerShell(Session session, std::function<void()> signOut, SettingsMaker makeSettings,
                 QWidget* parent = nullptr);
    ~PartnerShell() override;

    // The session was replaced within the same sign-in (a language change): the shell
    // keeps its section and screen, shows its texts in the new language and hands the
    // session to the current section's screen (SectionScreen), which reloads.
    void setSession(const Session& session);
    const Session& session() const { return m_session; }

    // Shows `section`. Sections 7 and 8 show home instead when finance is not allowed;
    // 6 and 9 open their pages on top and keep the current section.
    void open(int section);
    int section() const;

    // The shell's language: the session's Lingua, or "PT".
    QString language() const;
    // The title of a section in a language.
    static QString sectionTitle(int section, const QString& language);

    // The screen of the current section (owned by the shell).
    QWidget* content() const;
    bool isWide() const;
    bool isDrawerOpen() const;

    // Below wideWidth the side menu folds into the drawer, so the shell's least width is
    // that of its content alone: a window made narrow in one step (a snap, a restore) is
    // not held at the width of the menu and the content side by side.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct State {
        int section = 0;
        bool wide = true;
        bool drawerOpen = false;
    };

    QWidget* buildMenu();
    void setMenu();
    void orderTabs();
    QWidget* createSection(int section);
    // A menu entry chosen: leaving a screen with unsaved edits asks first.
    QCoro::Task<void> choose(int section);
    QCoro::Task<void> signOut();
    void openSettings(bool withSession);
    void openHelp();
    void setDrawerOpen(bool open);
    void refresh();
    void refreshContent();
    void nameViews();

    Session m_session;
    std::function<void()> m_signOut;
    SettingsMaker m_makeSettings;
    QString m_language;
    State m_state;

    QWidget* m_sidePanel = nullptr;
    QScrollArea* m_menu = nullptr;
    MenuDrawer* m_drawer = nullptr;
    TitleBar* m_titleBar = nullptr;
    QToolButton* m_settingsButton = nullptr;
    QBoxLayout* m_contentLayout = nullptr;
    QPointer<QWidget> m_content;
    int m_contentSection = -1;
    QList<QAbstractButton*> m_entries;
};
