#pragma once

#include "base/ordered_map.h"
#include "finance/app_formats.h"
#include "finance/finance_texts.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QScrollBar;
class QTableView;
class QTimer;
class FinanceActionView;

// The columns of the two finance grids. Each but `running` is headed by the finance text
// of the same name.
enum class FinanceColumn { due, date, document, amount, outstanding, running, description, debit, credit, balance };

struct FinanceColumnSpec {
    FinanceColumn key;
    const char* rowKey; // the row's element shown in the column
    int width;          // logical pixels, before the free width is shared out
    enum Kind { Date, Text, Amount } kind;
};

namespace FinanceGridRules {
// The columns in order: six for the outstanding documents (debt), five for the statement.
std::span<const FinanceColumnSpec> columns(bool debt);
// True for the amount columns: header and cells aligned right.
bool numeric(FinanceColumn key);
// The text of one cell: an amount in the language's symbols (blank for zero; a text that
// is not an amount is shown as the back office wrote it), the date part of a date or
// date-time, or the text itself.
QString display(const Row& row, FinanceColumn key, const QString& rowKey, const AppFormats& formats);
// The title of a column in the language of `texts`, as its header shows it.
QString title(FinanceColumn key, const FinanceTexts& texts);
// The text of a cell as the grid shows it: display() of its element, and after a text
// of a cancelled document, `cancelledMark` (" · Anulado").
QString cellText(const Row& row, const FinanceColumnSpec& spec, const AppFormats& formats, const QString& cancelledMark);
// The mark after the text of a cancelled document in a language.
QString cancelledMark(const QString& language);
// Alternate rows are tinted, the first one included.
bool band(int index);
// The back office's balance rows, shown in bold: Sistema exactly "1" or "true".
bool balanceRow(const Row& row);
// The width of each column for `available` logical pixels of grid: the text column takes
// the free width, or gives up at most 50 when the columns do not fit.
QList<int> widths(bool debt, int available);
// Space that is not column: 12 between columns, 8 each side, 64 for the action column.
constexpr int gap = 12, margin = 8, actionArea = 64, actionWidth = 48;
constexpr int headerHeight = 44, rowHeight = 56;
constexpr int maxShrink = 50;
} // namespace FinanceGridRules

// The rows of a finance grid: one column per FinanceColumnSpec, then the row's action
// (headed "Ações"): the copy of a printable row, named for a screen reader, which the
// grid shows as a button beside the rows. Cell texts are made when a cell is first shown,
// so a long statement costs nothing until it is scrolled to, and kept until the next rows
// come, so that a repaint costs no formatting.
class FinanceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum { BalanceRole = Qt::UserRole + 1, KeyRole, ActionRole };
    enum class Action { None, Copy, CopyDisabled, Progress };

    explicit FinanceGridModel(QObject* parent = nullptr);
    void setRows(std::shared_ptr<const Rows> rows, bool debt, const FinanceTexts& texts);
    const Rows& rows() const { return *m_rows; }
    const Row& row(int row) const { return m_rows->at(row); }
    bool debt() const { return m_debt; }
    // The last column: the row's action.
    int actionColumn() const;
    // The Documento being opened: every copy is disabled, and those of that document
    // show progress.
    void setOpening(std::optional<QString> document);
    const std::optional<QString>& opening() const { return m_opening; }
    Action action(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // How many cell texts were made since the model was created (each at most once per
    // set of rows).
    qint64 cellsMade() const { return m_cellsMade; }

private:
    const QString& cell(int row, int column) const;

    std::shared_ptr<const Rows> m_rows;
    bool m_debt = false;
    FinanceTexts m_texts;
    std::shared_ptr<const AppFormats> m_formats;
    QString m_cancelledMark;
    std::optional<QString> m_opening;
    mutable std::vector<std::optional<QString>> m_cells; // by row, then column
    mutable qint64 m_cellsMade = 0;
};

// The finance table: the columns of the section, a running balance, bold balance rows,
// banded rows, and each row's action as its last cell. The table shows that column to
// the right, outside the sideways scrolling: a picture of it drawn beside the rows, which
// takes no focus and is not offered to screen readers (they read the cell in its row).
// Clicks on the picture press the button they went down on; arrows reach the action cell
// and Enter or Space there press it. One vertical scroll bar moves both.
class FinanceGrid : public QWidget {
    Q_OBJECT
public:
    explicit FinanceGrid(QWidget* parent = nullptr);

    void setRows(Rows rows, bool debt, const FinanceTexts& texts);
    // The Documento being opened: every copy button is disabled, and those of that
    // document turn into a progress indicator.
    void setOpening(std::optional<QString> document);
    // Called with the row whose copy button was pressed.
    void setOpener(std::function<void(const Row&)> open) { m_open = std::move(open); }

    QTableView* table() const { return m_table; }
    // The picture of the action column.
    QTableView* actions() const;
    FinanceGridModel* model() const { return m_model; }
    QScrollBar* scrollBar() const { return m_scroll; }
    // Presses the copy button of a row, as a click or Enter on it does.
    void pressCopy(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWidths();
    void showOnlyActions();
    void syncScroll();

    std::function<void(const Row&)> m_open;
    QTableView* m_table;
    FinanceActionView* m_actions;
    QScrollBar* m_scroll;
    FinanceGridModel* m_model;
    QTimer* m_spin;
    int m_angle = 0;
};
