#pragma once

#include <QStyledItemDelegate>
#include <functional>

enum class RequestAction;

// The measures of the drawn request cells, which the table's column widths allow for.
namespace RequestCell {
inline constexpr int actionSide = 32;
inline constexpr int actionGap = 4;
inline constexpr int flagWidth = 20, flagHeight = 14, flagGap = 7;
} // namespace RequestCell

// Called with the row and the action of a clicked action button.
using RequestActionHandler = std::function<void(const QModelIndex&, RequestAction)>;

// The delegates of the listed requests (a CustomerRequestsModel), owned by `parent`:
// the table's cells (places with their flags, the status chip, the action buttons)
// and, for the narrow layout, one request as a card.
QStyledItemDelegate* requestCellDelegate(RequestActionHandler handler, QObject* parent);
QStyledItemDelegate* requestCardDelegate(RequestActionHandler handler, QObject* parent);
