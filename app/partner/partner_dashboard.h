#pragma once

#include "base/ordered_map.h"
#include "partner/partner_queries.h"
#include "ui/async_action.h"
#include "ui/section_screen.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// The Home section: the partner's freight as supplier and as customer for a period of
// loading dates, and the requests it sent, each group with its counts and when it was
// last brought up to date. A group whose refresh fails keeps its last good figures and
// says so. From here the partner opens the freight history of either perspective and
// the confirmed requests (the shell's callback).
class PartnerDashboard : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    // From this width (logical pixels) on, the three request tiles stand in one row.
    static constexpr int tilesInRowWidth = 500;

    // One group's last load (partner_queries.h).
    using Group = DashboardGroup;
    enum GroupIndex { Supplier = 0, Customer = 1, Requests = 2 };

    PartnerDashboard(Session session, std::function<void()> openConfirmed, QWidget* parent = nullptr);
    ~PartnerDashboard() override;

    // A session whose Lingua or Sessao differs forgets every group and refreshes.
    void setSession(const Session& session) override;

    // Loads the three groups together; the newest refresh alone applies its results.
    void reload();
    // Asks for a new period; a chosen one forgets the freight groups and refreshes.
    void pickPeriod();
    // The freight history of a perspective ("F" or "C") on a page above the shell.
    void openHistory(const QString& role);

    QDate start() const { return m_state.start; }
    QDate end() const { return m_state.end; }
    bool isLoading() const;
    const Group& group(GroupIndex index) const { return m_state.groups[index]; }
    bool tilesInRow() const { return m_state.tilesInRow; }

    // The default period on `today`: the 30 days that end today.
    static std::pair<QDate, QDate> defaultPeriod(QDate today);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct State {
        QDate start, end;
        std::array<Group, 3> groups;
        bool tilesInRow = true;
    };
    struct GroupView;

    QCoro::Task<void> refreshGroups();
    QCoro::Task<void> choosePeriod();
    QWidget* buildFreightGroup(GroupView& view, const QString& key, bool large);
    QWidget* buildTile(const QString& name, bool large, QLabel** number, QLabel** label, bool success = false);
    void refreshGroup(const GroupView& view, const Group& group);
    void refresh();
    QString language() const;

    Session m_session;
    std::function<void()> m_openConfirmed;
    State m_state;

    QLabel* m_title = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QLabel* m_name = nullptr;
    QPushButton* m_periodButton = nullptr;
    QLabel* m_periodNote = nullptr;
    QProgressBar* m_progress = nullptr;
    std::unique_ptr<GroupView> m_views[3];
    QBoxLayout* m_requestTiles = nullptr;
    QLabel* m_requestsHeading = nullptr;
    QLabel* m_requestsNote = nullptr;
    QPushButton* m_confirmedButton = nullptr;

    AsyncAction m_refreshing{this, [this] { refresh(); }};
    AsyncAction m_picking{this};
};
