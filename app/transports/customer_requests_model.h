#pragma once

#include "base/ordered_map.h"
#include "texts/number_format.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// What a user can do with one listed request.
enum class RequestAction { Continue, Cancel, View };

// The actions a row offers: continue and cancel for a draft listed as a draft, view
// for everything else.
QList<RequestAction> requestActions(const Row& row, bool drafts);

// Whether a row is listed: drafts mode keeps the drafts; sent mode keeps what left the
// draft state (Marcado, Validado, Rejeitado set, or an Agenda of 1 or more). A request
// that was cancelled or voided (Anulado or Cancelado set) is in neither.
bool listedAs(const Row& row, bool drafts);

// What an action button does, in a language: its tooltip and the name a screen reader
// reads.
QString requestActionTip(RequestAction action, const QString& language);

// The listed requests of a CustomerRequestsPage, one row per request. Both layouts show
// it: the table reads its columns, the cards read the whole request (RowRole).
class CustomerRequestsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Origin, Destination, Cargo, Quantity, Guide, Status, Actions, ColumnCount };
    enum Roles {
        CountryRole = Qt::UserRole + 1, // origin and destination in sent mode: the country code
        StatusRole,                     // the status label
        ActionsRole,                    // QList<int> of RequestAction
        PlaceLineRole,                  // cards: the places line (drafts: "A → B")
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setContent(Rows rows, bool drafts, const QString& language, bool busy);
    // Only the busy flag changed: the action buttons repaint, the list stays as it is.
    void setBusy(bool busy);
    const Row& rowAt(int row) const { return m_rows.at(row); }
    bool drafts() const { return m_drafts; }
    bool busy() const { return m_busy; }
    QString language() const { return m_language; }
    // The text of a cell of `row` in a column of texts (number, places, cargo, quantity,
    // transport document), and in sent mode the country code shown before a place.
    QString cellText(const Row& row, int column) const;
    QString placeCountry(const Row& row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Rows m_rows;
    bool m_drafts = true;
    bool m_busy = false;
    QString m_language = QStringLiteral("PT");
    NumberFormat m_numbers{m_language}; // quantities in the language's symbols
};
