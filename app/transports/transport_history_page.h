#pragma once

#include "base/ordered_map.h"
#include "export/export_document.h"
#include "ui/async_action.h"
#include "ui/section_screen.h"
#include "ui/table_columns.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QTableView;
class QToolButton;
class ExportButton;
class LoadPane;
class TextField;
class TransportHistoryModel;

// Fetches the transports of a period: start and end as "yyyy-MM-dd" texts, for the
// page's session as it is when the load starts (a language change hands the page a new
// one). A host writes it as a plain lambda that calls a named coroutine with copied
// arguments (never a coroutine lambda with captures):
//   [](Session session, QString start, QString end) { return loadAgenda(session, start, end); }
using TransportLoader = std::function<QCoro::Task<Rows>(Session session, QString start, QString end)>;
// Opens one transport (the host's detail page); the history page does not wait for it.
using TransportOpener = std::function<void(const Row& row)>;

// How a host first shows the history page.
struct TransportHistoryOptions {
    bool calendar = false;      // calendar mode (one month at a time) instead of list mode
    std::optional<QDate> start; // the first period; the mode's default when absent
    std::optional<QDate> end;
    QString role;               // reload key ("C", "F" or empty)
    QString initialStatus;      // status code preset in list mode ("F" or empty)
    // The section's title in a language: the start of an exported file's name and the
    // name of an exported calendar. "History" when absent.
    std::function<QString(const QString& language)> title;
};

// The transports of a period as a searchable, filterable list (list mode) or beside a
// month calendar (calendar mode). It fetches nothing of its own: the host's loader gives
// the rows of a period and the host's opener shows one transport. Wide (>= 700 px) it
// is a table, narrow a list of cards; both are views over one model.
class TransportHistoryPage : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    TransportHistoryPage(Session session, TransportLoader loader, TransportOpener onOpen,
                         TransportHistoryOptions options = {}, QWidget* parent = nullptr);
    ~TransportHistoryPage() override;

    // A session whose Lingua differs reloads the rows and the texts in that language.
    void setSession(const Session& session) override;
    const Session& session() const { return m_session; }
    // A different role reloads.
    void setRole(const QString& role);

    // Fetches the current period again (the newest fetch wins).
    void reload();
    // Asks for the start date (true) or the end date (false) and reloads.
    QCoro::Task<void> pick(bool start);
    // Opens the transport (the host's opener).
    void detail(const Row& row);

    QDate start() const { return m_state.start; }
    QDate end() const { return m_state.end; }
    std::optional<QDate> selectedDay() const { return m_state.selectedDay; }
    QString statusFilter() const { return m_state.statusFilter; }

    // The default period of a mode on `today`: list mode from the same day three months
    // earlier to tomorrow, calendar mode the month of today.
    static std::pair<QDate, QDate> defaultPeriod(bool calendar, QDate today);

    // The "Export" button: the listed rows to a spreadsheet file; in calendar mode also
    // the month's freights to a calendar file. Disabled while nothing is listed.
    ExportButton* exportButton() const { return m_export; }
    // What an export of `format` takes now (nothing while loading, failed or empty),
    // and the file name it proposes.
    std::optional<ExportDocument> exportDocument(ExportFormat format) const;
    QString exportStem() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Phase { loading, loaded, failed };
    struct State {
        QDate start, end;
        QString query, number, guide; // the applied filters (trimmed; query in lower case)
        QString statusFilter;
        std::optional<QDate> selectedDay;
        Phase phase = Phase::loading;
        QString language;
        QString role;
    };

    void build();
    void retranslate();
    void refresh();
    void rebuildStatusChoice();
    void applyFilters();
    void placeCalendar();
    // What the columns need, measured when the rows or the texts change; the widths
    // from it for the list's width.
    void measureColumns();
    void fitColumns();
    QCoro::Task<void> load();
    QCoro::Task<void> pickCompact();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setFilterFromFields();
    void clearFilters();
    void applySearchButton();
    void setMonth(int year, int month);
    bool exportable() const;
    QString sectionTitle() const;

    Session m_session;
    TransportLoader m_loader;
    TransportOpener m_onOpen;
    TransportHistoryOptions m_options;
    State m_state;
    bool m_started = false;

    TransportHistoryModel* m_model = nullptr;
    QWidget* m_filters = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    TextField* m_numberField = nullptr;
    TextField* m_guideField = nullptr;
    QLabel* m_statusLabel = nullptr;
    QComboBox* m_statusChoice = nullptr;
    TextField* m_searchField = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QWidget* m_calendarHeader = nullptr;
    QLabel* m_periodLabel = nullptr;
    QPushButton* m_allButton = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QWidget* m_calendarPanel = nullptr;
    QToolButton* m_periodButton = nullptr;
    ExportButton* m_export = nullptr;
    QWidget* m_listArea = nullptr;
    LoadPane* m_views = nullptr;
    QTableView* m_table = nullptr;
    QListView* m_cards = nullptr;
    QBoxLayout* m_mainLayout = nullptr;
    class TransportCellDelegate* m_cellDelegate = nullptr;
    QList<TableColumns::Need> m_columnNeeds;
    class TransportCardDelegate* m_cardDelegate = nullptr;
    bool m_building = false; // the widgets are being set from the state: no handlers

    AsyncAction m_loading;
    AsyncAction m_picking;
};
