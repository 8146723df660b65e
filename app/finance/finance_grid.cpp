#include "finance/finance_grid.h"

#include "base/errors.h"
#include "finance/current_account_rows.h"
#include "texts/client_texts.h"
#include "texts/status_texts.h"
#include "ui/accessibility.h"
#include "ui/icons.h"
#include "ui/table_columns.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

using namespace FinanceGridRules;

namespace {

constexpr std::array<FinanceColumnSpec, 6> debtColumns{{
    {FinanceColumn::due, "Data_Vencimento", 112, FinanceColumnSpec::Date},
    {FinanceColumn::date, "Data_Documento", 112, FinanceColumnSpec::Date},
    {FinanceColumn::document, "Descricao", 230, FinanceColumnSpec::Text},
    {FinanceColumn::amount, "Valor_Total", 112, FinanceColumnSpec::Amount},
    {FinanceColumn::outstanding, "Valor_Divida", 112, FinanceColumnSpec::Amount},
    {FinanceColumn::running, "Subtotal", 128, FinanceColumnSpec::Amount},
}};

constexpr std::array<FinanceColumnSpec, 5> statementColumns{{
    {FinanceColumn::date, "Data_Movimento", 112, FinanceColumnSpec::Date},
    {FinanceColumn::description, "Descricao", 250, FinanceColumnSpec::Text},
    {FinanceColumn::debit, "Valor_Debito", 112, FinanceColumnSpec::Amount},
    {FinanceColumn::credit, "Valor_Credito", 112, FinanceColumnSpec::Amount},
    {FinanceColumn::balance, "Subtotal", 112, FinanceColumnSpec::Amount},
}};

const FinanceColumnSpec& specOf(bool debt, int column)
{
    return columns(debt)[std::size_t(column)];
}

// Left and right padding inside a column: together the 12 between two columns.
constexpr int cellPadding = gap / 2;
constexpr int maxLines = 2;
constexpr int scrollWidth = 10;

QColor bandColour()
{
    return Brand::background;
}

using TableColumns::wrapped;

// Cells: at most two lines, cut with an ellipsis; the band and the focus drawn here.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        // The row's own background, band or plain, over the style's selection colour
        // (which the band used to hide and a plain row did not).
        const QVariant background = index.data(Qt::BackgroundRole);
        p->fillRect(option.rect, background.canConvert<QColor>() ? background.value<QColor>()
                                                                 : option.palette.color(QPalette::Base));
        if (option.state & QStyle::State_Selected) {
            p->fillRect(option.rect, Brand::tinted(Brand::secondary, Brand::Tint::Strong));
            // The tint alone is too faint to find the current row by (1.2:1): a frame too.
            // The frame ends at the last column of text: the action cell is drawn beside.
            const auto* model = static_cast<const FinanceGridModel*>(index.model());
            paintRowFrame(p, option.rect, index.column() == 0, index.column() + 1 == model->actionColumn());
        }
        QFont font = option.font;
        if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>())
            font = f.value<QFont>();
        QRect area = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
        const QString text = index.data().toString();
        // An amount is never cut: where the sideways scrolling leaves only part of its cell
        // in sight, it shows whole in that part, or not at all (a cut "613." would read as
        // a real amount).
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && numeric(FinanceColumn(index.data(FinanceGridModel::KeyRole).toInt()))) {
            const QRect sight = view->viewport()->rect().adjusted(cellPadding, 0, -cellPadding, 0);
            if (area.left() < sight.left() || area.right() > sight.right()) {
                area.setLeft(std::max(area.left(), sight.left()));
                area.setRight(std::min(area.right(), sight.right()));
                if (QFontMetrics(font).horizontalAdvance(text) >= area.width()) {
                    p->restore();
                    return;
                }
            }
        }
        const QStringList lines = wrapped(text, font, area.width(), maxLines);
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        const QFontMetrics fm(font);
        p->setFont(font);
        p->setPen(Brand::text);
        int y = area.top() + (area.height() - int(lines.size()) * fm.lineSpacing()) / 2;
        for (const QString& line : lines) {
            p->drawText(QRect(area.left(), y, area.width(), fm.lineSpacing()), int(align | Qt::AlignVCenter), line);
            y += fm.lineSpacing();
        }
        p->restore();
    }
};

// A header of the grid's colours, its texts semi-bold and cut with an ellipsis; without
// texts over the action column, which shows icons.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent, bool titled = true)
        : QHeaderView(Qt::Horizontal, parent), m_titled(titled)
    {
        setFixedHeight(headerHeight);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        p->save();
        p->fillRect(rect, Brand::surface);
        p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), Brand::fieldBorder);
        if (model() && m_titled) {
            QFont f = font();
            f.setWeight(QFont::DemiBold);
            f.setPointSizeF(f.pointSizeF() * 0.92);
            p->setFont(f);
            p->setPen(Brand::fieldLabel);
            const QRect area = rect.adjusted(cellPadding, 0, -cellPadding, 0);
            const auto align = Qt::Alignment(model()->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            const QString text = model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            // A long title takes a second line rather than being cut.
            const QStringList lines = wrapped(text, f, area.width(), maxLines);
            const int lineHeight = QFontMetrics(f).lineSpacing();
            int y = area.top() + (area.height() - int(lines.size()) * lineHeight) / 2;
            for (const QString& line : lines) {
                p->drawText(QRect(area.left(), y, area.width(), lineHeight), int(align | Qt::AlignVCenter), line);
                y += lineHeight;
            }
        }
        p->restore();
    }

private:
    bool m_titled;
};

} // namespace

// The picture of the action column, beside the rows and outside their sideways
// scrolling: an empty header cell, then a copy button or nothing per row, in the row's
// tint. It shows the grid's own last column, takes no focus and is not offered to screen
// readers: the keyboard and a screen reader meet the action in its row of the table. A
// click presses the button it went down on and leaves the table's focus on that cell.
class FinanceActionView : public QTableView {
public:
    FinanceActionView(FinanceGrid* grid, const int* angle)
        : QTableView(grid), m_grid(grid), m_angle(angle)
    {
        setObjectName(QStringLiteral("finance-actions"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalHeader(new GridHeader(this, false));
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(FinanceGridRules::rowHeight);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setSelectionMode(QAbstractItemView::NoSelection);
        setShowGrid(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setTabKeyNavigation(false);
        setFixedWidth(actionWidth);
        setHiddenFromReaders(this, true);
    }
    // Room under the rows for the grid's sideways scroll bar, so both views end level.
    void setBottomMargin(int margin) { setViewportMargins(0, 0, 0, margin); }

protected:
    // A click presses the button it went down and came up on: what the pointer was over
    // when it went down is what the user chose, whatever moved meanwhile.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QModelIndex at = indexAt(e->position().toPoint());
        m_pressed = e->button() == Qt::LeftButton && at.isValid()
                            && buttonRect(visualRect(at)).contains(e->position().toPoint())
                        ? QPersistentModelIndex(at)
                        : QPersistentModelIndex();
        // The pressed row becomes the table's current one where it stands, even half in
        // sight, and the table takes the focus on that action cell.
        QTableView* table = m_grid->table();
        const bool autoScrolled = hasAutoScroll(), tableScrolled = table->hasAutoScroll();
        setAutoScroll(false);
        table->setAutoScroll(false);
        if (at.isValid())
            table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table->setFocus(Qt::MouseFocusReason);
        QTableView::mousePressEvent(e);
        table->setAutoScroll(tableScrolled);
        setAutoScroll(autoScrolled);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QModelIndex at = indexAt(e->position().toPoint());
        const QPersistentModelIndex pressed = std::exchange(m_pressed, QPersistentModelIndex());
        QTableView::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && pressed.isValid() && at == pressed
            && buttonRect(visualRect(at)).contains(e->position().toPoint()))
            m_grid->pressCopy(at.row());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        QTableView::mouseMoveEvent(e);
        const QModelIndex at = indexAt(e->position().toPoint());
        const bool pointing = at.isValid() && m_grid->model()->action(at.row()) == FinanceGridModel::Action::Copy
            && buttonRect(visualRect(at)).contains(e->position().toPoint());
        viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (at != m_hover) {
            m_hover = at;
            viewport()->update();
        }
    }
    void leaveEvent(QEvent* e) override
    {
        QTableView::leaveEvent(e);
        m_hover = {};
        viewport()->update();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        const FinanceGridModel* model = m_grid->model();
        const int first = rowAt(0);
        if (first < 0)
            return;
        int last = rowAt(viewport()->height() - 1);
        if (last < 0)
            last = model->rowCount() - 1;
        const QTableView* table = m_grid->table();
        const QModelIndex focused = table->hasFocus() ? table->currentIndex() : QModelIndex();
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model->index(r, model->actionColumn());
            const QRect cell = visualRect(index);
            if (band(r))
                p.fillRect(cell, bandColour());
            const auto action = model->action(r);
            if (action == FinanceGridModel::Action::None)
                continue;
            const QRect button = buttonRect(cell);
            if (action == FinanceGridModel::Action::Progress) {
                const QRectF arc = QRectF(button).adjusted(10, 10, -10, -10);
                p.setPen(QPen(Brand::secondary, 2.5, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawArc(arc, -*m_angle * 16, 270 * 16);
                continue;
            }
            const bool enabled = action == FinanceGridModel::Action::Copy;
            if (enabled && index == m_hover) {
                p.setPen(Qt::NoPen);
                p.setBrush(Brand::tinted(Brand::primary, Brand::Tint::Medium));
                p.drawEllipse(button);
            }
            if (index == focused) {
                p.setPen(QPen(Brand::secondary, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(button).adjusted(1, 1, -1, -1));
            }
            const QIcon icon = Icons::icon(Icons::Kind::Document, Brand::primary);
            icon.paint(&p, button.adjusted(8, 8, -8, -8), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        }
    }

private:
    static QRect buttonRect(const QRect& cell)
    {
        QRect r(0, 0, 40, 40);
        r.moveCenter(cell.center());
        return r;
    }

    FinanceGrid* m_grid;
    const int* m_angle;
    QModelIndex m_hover;
    QPersistentModelIndex m_pressed;
};

namespace {

// The table of the rows, the action cell last. That cell takes no width here: the
// picture beside the rows shows it, and is where a screen reader is told it stands.
// Enter or Space on it press the copy; reaching it never scrolls the amounts sideways.
class FinanceTableView : public QTableView {
public:
    explicit FinanceTableView(FinanceGrid* grid)
        : QTableView(grid), m_grid(grid)
    {
    }
    // The picture of the action column beside the table. Held apart from the grid: the
    // table loses the focus while the grid is being destroyed, and then repaints it.
    void setActions(QTableView* actions) { m_actions = actions; }

    QRect visualRect(const QModelIndex& index) const override
    {
        if (!onAction(index))
            return QTableView::visualRect(index);
        if (!m_actions)
            return QTableView::visualRect(index);
        const QTableView* actions = m_actions;
        QRect r = actions->visualRect(index);
        r.moveTopLeft(viewport()->mapFromGlobal(actions->viewport()->mapToGlobal(r.topLeft())));
        // From the rows' right edge, so that it is read as in sight while its row is.
        r.setLeft(std::min(r.left(), viewport()->width() - 1));
        return r;
    }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        if (onAction(index))
            horizontalScrollBar()->setValue(sideways);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
            && onAction(currentIndex())) {
            m_grid->pressCopy(currentIndex().row());
            return;
        }
        QTableView::keyPressEvent(e);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (onAction(current) || onAction(previous))
            updateActions();
    }
    // Taking the focus never moves the rows: a click acts on the row under the pointer,
    // and a Tab into the table starts at the first row in sight (Qt's own choice would
    // be the first row of all, wherever the rows stand).
    void focusInEvent(QFocusEvent* e) override
    {
        const bool autoScrolled = hasAutoScroll();
        setAutoScroll(false); // QAbstractItemView scrolls to a current row it is given
        if (!currentIndex().isValid() && model() && model()->rowCount() > 0 && e->reason() != Qt::MouseFocusReason) {
            int first = rowAt(0);
            if (first >= 0 && rowViewportPosition(first) < 0 && first + 1 < model()->rowCount())
                ++first; // the first row wholly in sight
            setCurrentIndex(model()->index(std::max(first, 0), std::max(columnAt(0), 0)));
        }
        QTableView::focusInEvent(e);
        setAutoScroll(autoScrolled);
        updateActions();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QTableView::focusOutEvent(e);
        updateActions();
    }

private:
    bool onAction(const QModelIndex& index) const
    {
        const auto* rows = qobject_cast<const FinanceGridModel*>(index.model());
        return rows && index.column() == rows->actionColumn();
    }
    void updateActions()
    {
        if (m_actions)
            m_actions->viewport()->update();
    }

    FinanceGrid* m_grid;
    QPointer<QTableView> m_actions;
};

} // namespace

namespace FinanceGridRules {

std::span<const FinanceColumnSpec> columns(bool debt)
{
    if (debt)
        return debtColumns;
    return statementColumns;
}

bool numeric(FinanceColumn key)
{
    switch (key) {
    case FinanceColumn::amount:
    case FinanceColumn::outstanding:
    case FinanceColumn::debit:
    case FinanceColumn::credit:
    case FinanceColumn::balance:
    case FinanceColumn::running:
        return true;
    default:
        return false;
    }
}

QString display(const Row& row, FinanceColumn key, const QString& rowKey, const AppFormats& formats)
{
    const QString value = row.value(rowKey);
    if (numeric(key)) {
        // The running balance is the client's own total, which may have more digits than
        // any one amount.
        const bool total = key == FinanceColumn::running || key == FinanceColumn::balance;
        try {
            return financialAmount(value, formats, total ? money::maxTotalDigits : money::maxWholeDigits);
        } catch (const FormatError&) {
            // Only amounts that were not summed reach this: show what the back office sent,
            // the start of it when it is longer than any amount.
            const QString sent = value.trimmed();
            constexpr qsizetype shown = 32;
            return sent.size() <= shown ? sent : sent.left(shown - 1) + QChar(0x2026);
        }
    }
    if (key == FinanceColumn::due || key == FinanceColumn::date) {
        static const QRegularExpression timePart(QStringLiteral("[T ]"));
        return value.trimmed().section(timePart, 0, 0);
    }
    return value;
}

QString title(FinanceColumn key, const FinanceTexts& texts)
{
    switch (key) {
    case FinanceColumn::due: return texts[FinanceText::due];
    case FinanceColumn::date: return texts[FinanceText::date];
    case FinanceColumn::document: return texts[FinanceText::document];
    case FinanceColumn::amount: return texts[FinanceText::amount];
    case FinanceColumn::outstanding: return texts[FinanceText::outstanding];
    case FinanceColumn::running: return texts.runningBalance();
    case FinanceColumn::description: return texts[FinanceText::description];
    case FinanceColumn::debit: return texts[FinanceText::debit];
    case FinanceColumn::credit: return texts[FinanceText::credit];
    case FinanceColumn::balance: return texts[FinanceText::balance];
    }
    return {};
}

QString cellText(const Row& row, const FinanceColumnSpec& spec, const AppFormats& formats, const QString& cancelledMark)
{
    QString text = display(row, spec.key, QLatin1String(spec.rowKey), formats);
    // A cancelled document says so beside its description: its amounts are blank.
    if (spec.kind == FinanceColumnSpec::Text && financeDocumentCancelled(row))
        text += cancelledMark;
    return text;
}

QString cancelledMark(const QString& language)
{
    return QStringLiteral(" · ") + StatusTexts(language)[StatusText::cancelled];
}

bool band(int index)
{
    return index % 2 == 0;
}

bool balanceRow(const Row& row)
{
    const QString system = row.value(QStringLiteral("Sistema"));
    return system == QLatin1String("1") || system == QLatin1String("true");
}

QList<int> widths(bool debt, int available)
{
    const auto cols = columns(debt);
    int sum = 0;
    for (const FinanceColumnSpec& c : cols)
        sum += c.width;
    const int n = int(cols.size());
    const int free = available - (sum + gap * (n - 1) + 2 * margin + actionArea);
    QList<int> out;
    for (const FinanceColumnSpec& c : cols) {
        int w = c.width;
        if (c.kind == FinanceColumnSpec::Text)
            w += free > 0 ? free : -qMin(-free, maxShrink);
        out << w;
    }
    return out;
}

} // namespace FinanceGridRules

FinanceGridModel::FinanceGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::make_shared<const Rows>()),
      m_formats(std::make_shared<const AppFormats>(m_texts.language()))
{
}

void FinanceGridModel::setRows(std::shared_ptr<const Rows> rows, bool debt, const FinanceTexts& texts)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_debt = debt;
    m_texts = texts;
    m_formats = std::make_shared<const AppFormats>(texts.language());
    m_cancelledMark = FinanceGridRules::cancelledMark(texts.language());
    m_cells.clear();
    m_cells.resize(static_cast<size_t>(m_rows->size()) * columns(m_debt).size());
    endResetModel();
}

int FinanceGridModel::actionColumn() const
{
    return int(columns(m_debt).size());
}

void FinanceGridModel::setOpening(std::optional<QString> document)
{
    if (document == m_opening)
        return;
    m_opening = std::move(document);
    if (!m_rows->isEmpty())
        Q_EMIT dataChanged(index(0, actionColumn()), index(rowCount() - 1, actionColumn()));
}

FinanceGridModel::Action FinanceGridModel::action(int row) const
{
    if (row < 0 || row >= m_rows->size() || !financeDocumentCanPrint(m_rows->at(row)))
        return Action::None;
    if (!m_opening)
        return Action::Copy;
    return m_rows->at(row).value(QStringLiteral("Documento")) == *m_opening ? Action::Progress : Action::CopyDisabled;
}

const QString& FinanceGridModel::cell(int row, int column) const
{
    std::optional<QString>& made = m_cells[static_cast<size_t>(row) * columns(m_debt).size() + static_cast<size_t>(column)];
    if (!made) {
        made = cellText(m_rows->at(row), specOf(m_debt, column), *m_formats, m_cancelledMark);
        ++m_cellsMade;
    }
    return *made;
}

int FinanceGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int FinanceGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : actionColumn() + 1;
}

QVariant FinanceGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows->size())
        return {};
    const Row& row = m_rows->at(index.row());
    if (index.column() == actionColumn()) {
        const Action a = action(index.row());
        switch (role) {
        case ActionRole:
            return int(a);
        // The button shows an icon: its name is what it is read and shown as.
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return a == Action::None ? QVariant() : QVariant(m_texts[FinanceText::copy]);
        case Qt::BackgroundRole:
            return band(index.row()) ? QVariant(bandColour()) : QVariant();
        default:
            return {};
        }
    }
    const FinanceColumnSpec& spec = specOf(m_debt, index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int((numeric(spec.key) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole: {
        QFont f = QApplication::font();
        f.setBold(balanceRow(row));
        return f;
    }
    case Qt::BackgroundRole:
        return band(index.row()) ? QVariant(bandColour()) : QVariant();
    case BalanceRole:
        return balanceRow(row);
    case KeyRole:
        return int(spec.key);
    default:
        return {};
    }
}

QVariant FinanceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (section == actionColumn())
        return role == Qt::DisplayRole ? QVariant(ClientTexts(m_texts.language())[ClientText::actions]) : QVariant();
    const FinanceColumnSpec& spec = specOf(m_debt, section);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return title(spec.key, m_texts);
    if (role == Qt::TextAlignmentRole)
        return int((numeric(spec.key) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

FinanceGrid::FinanceGrid(QWidget* parent)
    : QWidget(parent)
    , m_table(new FinanceTableView(this))
    , m_actions(new FinanceActionView(this, &m_angle))
    , m_scroll(new QScrollBar(Qt::Vertical, this))
    , m_model(new FinanceGridModel(this))
    , m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("finance-grid"));
    static_cast<FinanceTableView*>(m_table)->setActions(m_actions);
    auto* layout = new QHBoxLayout(this);
    // 8 of margin each side; the action area (64) holds a gap, the action column and the
    // scroll bar.
    layout->setContentsMargins(margin, 0, margin, 0);
    layout->setSpacing(0);

    m_table->setObjectName(QStringLiteral("finance-table"));
    m_table->setModel(m_model);
    m_table->setHorizontalHeader(new GridHeader(m_table));
    m_table->setItemDelegate(new CellDelegate(m_table));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setShowGrid(false);
    m_table->setWordWrap(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setMinimumSectionSize(0);
    m_table->setCornerButtonEnabled(false);
    m_table->setTabKeyNavigation(false);
    layout->addWidget(m_table, 1);

    layout->addSpacing(actionArea - actionWidth - scrollWidth);
    m_actions->setModel(m_model);
    layout->addWidget(m_actions);
    m_scroll->setFixedWidth(scrollWidth);
    layout->addWidget(m_scroll);

    // One vertical position for the rows and their actions.
    for (QScrollBar* bar : {m_table->verticalScrollBar(), m_actions->verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this] { syncScroll(); });
        connect(bar, &QScrollBar::valueChanged, m_scroll, &QScrollBar::setValue);
    }
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        m_table->verticalScrollBar()->setValue(v);
        m_actions->verticalScrollBar()->setValue(v);
    });
    m_table->horizontalScrollBar()->installEventFilter(this);

    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        m_actions->viewport()->update();
    });
}

void FinanceGrid::setRows(Rows rows, bool debt, const FinanceTexts& texts)
{
    auto shared = std::make_shared<const Rows>(std::move(rows));
    m_model->setRows(shared, debt, texts);
    showOnlyActions();
    applyWidths();
    syncScroll();
}

void FinanceGrid::setOpening(std::optional<QString> document)
{
    const bool spinning = document.has_value();
    m_model->setOpening(std::move(document));
    if (spinning)
        m_spin->start();
    else
        m_spin->stop();
    m_actions->viewport()->update();
}

QTableView* FinanceGrid::actions() const
{
    return m_actions;
}

void FinanceGrid::pressCopy(int row)
{
    if (m_model->action(row) != FinanceGridModel::Action::Copy || !m_open)
        return;
    m_open(m_model->row(row));
}

void FinanceGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidths();
}

bool FinanceGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->horizontalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, [this] { syncScroll(); });
    return QWidget::eventFilter(watched, event);
}

void FinanceGrid::applyWidths()
{
    const QList<int> w = widths(m_model->debt(), width());
    QHeaderView* header = m_table->horizontalHeader();
    for (int i = 0; i < w.size(); ++i)
        header->resizeSection(i, w[i] + (i + 1 < w.size() ? gap : 0));
    header->resizeSection(m_model->actionColumn(), 0); // shown beside the rows
}

void FinanceGrid::showOnlyActions()
{
    const int action = m_model->actionColumn();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_actions->setColumnHidden(c, c != action);
    m_actions->horizontalHeader()->resizeSection(action, actionWidth);
}

void FinanceGrid::syncScroll()
{
    QScrollBar* h = m_table->horizontalScrollBar();
    m_actions->setBottomMargin(h->isVisible() ? h->height() : 0);
    QScrollBar* v = m_table->verticalScrollBar();
    m_scroll->setRange(v->minimum(), v->maximum());
    m_scroll->setPageStep(v->pageStep());
    m_scroll->setSingleStep(v->singleStep());
    m_scroll->setVisible(true);
    m_scroll->setEnabled(v->maximum() > v->minimum());
    m_actions->verticalScrollBar()->setValue(v->value());
}
