#pragma once

#include "ui/table_columns.h"

#include <QStyledItemDelegate>

class TransportHistoryModel;

// How the history's rows are drawn: the multi-line cells of the wide table and the cards
// of the narrow list. Both paint straight from the model (no widget per row).
namespace HistoryLook {
constexpr int rowHeight = 100; // wide table, between 90 and 110
constexpr int cardGap = 8;
} // namespace HistoryLook

// The cells of the wide table. In calendar mode the place blocks show the city alone.
class TransportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TransportCellDelegate(QObject* parent = nullptr);
    void setCalendar(bool calendar) { m_calendar = calendar; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // What each column needs to show its heading (in `header`) and the values of the
    // rows of the period, listed or not (in `font`, as the cells draw them), without
    // cutting them; so the columns stay put while the filters change.
    QList<TableColumns::Need> needs(const TransportHistoryModel& model, const QFont& font, const QFont& header) const;

private:
    bool m_calendar = false;
};

// One card per row, 8 px apart.
class TransportCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TransportCardDelegate(QObject* parent = nullptr);
    void setCalendar(bool calendar) { m_calendar = calendar; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The forward button of a card whose rectangle is `card`.
    static QRect forwardRect(const QRect& card);

private:
    bool m_calendar = false;
};
