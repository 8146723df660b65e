#pragma once

#include "base/ordered_map.h"
#include "export/export_document.h"
#include "transports/customer_requests_model.h"
#include "ui/table_columns.h"
#include "ui/async_action.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class ExportButton;
class LoadPane;
class QLabel;
class QListView;
class QPushButton;
class QTableView;
class QToolButton;
class TextField;
class TitleBar;

// The transport requests of the signed-in entity, in drafts mode (drafts, which can be
// continued or cancelled) or sent mode (requested, registered and rejected requests,
// which can be opened). It fetches and changes nothing itself: its creator hands it the
// loader and the callbacks.
class CustomerRequestsPage : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        Session session;
        std::function<void()> onBack;
        bool drafts = true;
        bool embedded = false; // no title bar of its own; refresh sits in the button row
        std::function<QCoro::Task<Rows>()> loader;
        std::function<QCoro::Task<void>(QString)> onCancel;
        std::function<QCoro::Task<void>(Row)> onContinue; // completes when the opened draft closes
        std::function<void(Row)> onView;
    };

    // Below this width of the list area the requests show as cards.
    static constexpr int wideWidth = 700;

    explicit CustomerRequestsPage(Inputs inputs, QWidget* parent = nullptr);
    ~CustomerRequestsPage() override;

    // The session was replaced: a new language reloads the list.
    void setSession(const Session& session);
    // Changes the mode over the requests already loaded (no new load); `embedded` goes
    // with it.
    void setMode(bool drafts, bool embedded);
    bool drafts() const { return m_state.drafts; }

    void reload();
    QCoro::Task<void> continueDraft(Row row);
    QCoro::Task<void> cancel(Row row);

    // The status label of a row in the page's language.
    QString statusLabel(const Row& row) const;
    // The rows shown now, after the filters.
    Rows shownRows() const;
    bool isWide() const { return m_state.wide; }
    bool isBusy() const { return m_cancelling.busy(); }
    CustomerRequestsModel* model() const { return m_model; }

    // The "Export" button of the mode: the listed requests to a spreadsheet file. In the
    // title bar beside refresh, or in the button row when embedded. Disabled while
    // nothing is listed.
    ExportButton* exportButton() const;
    // What an export takes now (nothing while loading, failed or empty), and the file
    // name it proposes: the section and today's date.
    std::optional<ExportDocument> exportDocument() const;
    QString exportStem() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Load { Pending, Failed, Loaded };
    struct State {
        bool drafts = true;
        bool embedded = false;
        QString language = QStringLiteral("PT");
        QString query;
        Load load = Load::Pending;
        bool started = false;
        Rows rows;            // everything the loader gave, in its order
        QStringList haystack; // per row: its values joined by spaces, lower case
        bool wide = true;
        quint64 loadCount = 0; // loads applied so far
    };
    // What the listed rows depend on: when it is unchanged, refresh() keeps the list.
    struct Shown {
        quint64 loadCount = 0;
        Load load = Load::Pending;
        bool drafts = true;
        QString language, query, number, guide;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;

    QCoro::Task<void> load();
    void act(const QModelIndex& index, RequestAction action);
    void actOnCurrent(RequestAction preferred);
    void clearFilters();
    void search();
    void fitColumns();
    // What the columns need for the loaded rows (listed or not) and the texts in force;
    // measured again only when the rows, the language or the mode change.
    QList<TableColumns::Need> m_columnNeeds;
    QString m_measuredFor;
    void refresh();
    QString sectionTitle() const;

    Inputs m_in;
    State m_state;

    TitleBar* m_titleBar = nullptr;
    QToolButton* m_titleRefresh = nullptr;
    ExportButton* m_titleExport = nullptr;
    ExportButton* m_rowExport = nullptr;
    QWidget* m_identifiers = nullptr;
    TextField* m_number = nullptr;
    TextField* m_guide = nullptr;
    TextField* m_search = nullptr;
    QToolButton* m_rowRefresh = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_searchButton = nullptr;
    LoadPane* m_area = nullptr;
    QTableView* m_table = nullptr;
    QListView* m_cards = nullptr;
    CustomerRequestsModel* m_model = nullptr;

    AsyncAction m_loading;
    AsyncAction m_cancelling;
    AsyncAction m_continuing;
};
