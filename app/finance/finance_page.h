#pragma once

#include "base/ordered_map.h"
#include "export/export_document.h"
#include "finance/finance_texts.h"
#include "ui/async_action.h"
#include "ui/section_screen.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class Card;
class ExportButton;
class ElidedComboBox;
class FinanceGrid;
class LoadPane;
class QLabel;
class QPushButton;
class TextField;

// The current account statement (debt false) or the outstanding documents (debt true):
// a period and an address to filter by, and the rows in a FinanceGrid with a running
// balance and a printable copy of each document. Only for sessions that may see
// finance; others see the refusal text and nothing is asked of the back office.
class FinancePage : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    enum class Field { start, end };

    FinancePage(Session session, bool debt, QWidget* parent = nullptr);

    void setSession(const Session& session) override;

    // Reads the rows of the period and address filter; a newer load overtakes an older one.
    QCoro::Task<void> load();
    // Reads the addresses of the filter.
    QCoro::Task<void> loadAddresses();
    // Lets the user choose the date of one of the period's fields (no load).
    QCoro::Task<void> pick(Field field);
    // Opens the printable copy of a row's document in the system's browser.
    QCoro::Task<void> printRow(Row row);

    struct State {
        QString start, end;
        Rows rows;
        Rows addressRows;
        QString address = QStringLiteral("%");
        std::optional<QString> error;
        std::optional<QString> opening; // the Documento being opened
        bool addressesFailed = false;
    };
    const State& state() const { return m_state; }
    bool loading() const { return m_loading.busy(); }
    // Loads started: the number that tells the latest load's reply from older ones.
    quint64 requestCounter() const { return m_loading.generation(); }
    bool debt() const { return m_debt; }
    FinanceGrid* grid() const { return m_grid; }
    // The Export button of the filter: the rows shown to a spreadsheet (CSV) or a PDF.
    ExportButton* exportButton() const { return m_export; }

private:
    QString language() const;
    FinanceTexts texts() const;
    void build();
    void refresh();
    void refreshTexts();
    void refreshAddresses();
    void applyRows(Rows rows);
    void chooseAddress(int index);
    // What the grid shows, for the Export button; nothing while loading, failed or empty.
    std::optional<ExportDocument> exportDocument() const;
    bool exportable() const;

    // The filter the rows shown were read with (the fields may have changed since).
    struct Shown {
        QString start, end, address;
    };

    Session m_session;
    Shown m_shown;
    const bool m_debt;
    const bool m_allowed;
    State m_state;

    QLabel* m_denied = nullptr;
    QWidget* m_body = nullptr;
    TextField* m_startField = nullptr;
    TextField* m_endField = nullptr;
    QLabel* m_addressLabel = nullptr;
    ElidedComboBox* m_address = nullptr;
    QPushButton* m_search = nullptr;
    ExportButton* m_export = nullptr;
    QPushButton* m_addressRetry = nullptr;
    LoadPane* m_results = nullptr;
    QLabel* m_caption = nullptr;
    FinanceGrid* m_grid = nullptr;

    // Declared after the widgets that their refresh touches.
    AsyncAction m_loading{this, [this] { refresh(); }};
    AsyncAction m_addressing{this, [this] { refresh(); }};
    AsyncAction m_picking{this};
    AsyncAction m_printing{this, [this] { refresh(); }};
};
