/*
 * Decides which transport requests a mode lists, what can be done with each, and serves the listed
 * ones to the views as a table model. The rules work on a bare Row, so they hold for rows that are
 * in no model. The model stores what setContent hands it without filtering. From then on, data()
 * derives texts, country codes, status and actions afresh at each call from the stored rows, mode
 * and language. Mode and language change only in a full reset, while the busy flag can also change
 * alone.
 */
#include "transports/customer_requests_model.h"

#include "service/client_service.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"

namespace {

bool isSet(const Row& row, const char* key)
{
    return flag(row.get(QString::fromLatin1(key)));
}

// Agenda as a whole number; 0 when absent or not a number.
qlonglong agendaOf(const Row& row)
{
    // Blank or non-numeric text falls back to 0, which listedAs reads as not scheduled: " 3 "
    // gives 3, "" and "abc" give 0.
    bool ok = false;
    const qlonglong n = row.value(QStringLiteral("Agenda")).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString field(const Row& row, const char* key)
{
    return row.value(QString::fromLatin1(key));
}

// Normalised before use as a flag key or as text, so " pt " becomes "PT".
QString countryCode(const Row& row, const char* key)
{
    return field(row, key).trimmed().toUpper();
}

} // namespace

// The order of the list is the order of the buttons on screen, from left to right.
QList<RequestAction> requestActions(const Row& row, bool drafts)
{
    if (drafts && isDraft(row))
        return {RequestAction::Continue, RequestAction::Cancel};
    return {RequestAction::View};
}

bool listedAs(const Row& row, bool drafts)
{
    // Tested before the mode, so a row with both Marcado and Anulado set is dropped even though
    // Marcado alone would list it.
    if (isCancelledRequest(row))
        return false; // a cancelled or voided request has left both lists
    if (drafts)
        return isDraft(row);
    // One of the four is enough: an Agenda of "2" lists a row with no flag set, an Agenda of "0"
    // does not.
    return isSet(row, "Marcado") || isSet(row, "Validado") || agendaOf(row) >= 1 || isSet(row, "Rejeitado");
}

QString requestActionTip(RequestAction action, const QString& language)
{
    const ClientTexts texts(language);
    switch (action) {
    case RequestAction::Continue: return texts[ClientText::continue_];
    case RequestAction::Cancel: return texts[ClientText::cancelDraft];
    case RequestAction::View: return texts[ClientText::view];
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return {};
}

// Everything changes between begin and end of one reset, so that no view reads new rows with the
// old mode or language. Indexes taken before the call are invalid after it. m_numbers is built
// from the language and must change together with it.
void CustomerRequestsModel::setContent(Rows rows, bool drafts, const QString& language, bool busy)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_drafts = drafts;
    m_language = language;
    m_numbers = NumberFormat(language);
    m_busy = busy;
    endResetModel();
}

void CustomerRequestsModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    // Set before the signal, because views may repaint from it and the delegates read busy() then.
    m_busy = busy;
    // With no rows, index(0, 0) would be invalid and there is no button to repaint.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {ActionsRole});
}

int CustomerRequestsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustomerRequestsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The status, action and place line roles ignore the column, so a view that shows a single column
// gets them from whichever index it holds.
QVariant CustomerRequestsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case Number:
        case Origin:
        case Destination:
        case Cargo:
        case Quantity:
        case Guide: return cellText(row, index.column());
        case Status: return data(index, StatusRole);
        case Actions: {
            // The buttons are icons; a screen reader reads what they do.
            if (role != Qt::AccessibleTextRole)
                return {};
            QStringList names;
            for (RequestAction a : requestActions(row, m_drafts))
                names << requestActionTip(a, m_language);
            return names.join(QStringLiteral(", "));
        }
        default: return {};
        }
    case CountryRole:
        return placeCountry(row, index.column());
    case StatusRole:
        return ClientTexts(m_language)[textOf(requestState(row))];
    case ActionsRole: {
        QVariantList out;
        for (RequestAction a : requestActions(row, m_drafts))
            out << int(a);
        return out;
    }
    case PlaceLineRole:
        return field(row, "Nome_Origem") + QStringLiteral(" → ") + field(row, "Nome_Destino");
    default:
        return {};
    }
}

QString CustomerRequestsModel::cellText(const Row& row, int column) const
{
    switch (column) {
    case Number: return QStringLiteral("#") + field(row, "Pedido");
    case Origin: return field(row, "Nome_Origem");
    case Destination: return field(row, "Nome_Destino");
    case Cargo: return field(row, "Tipo_Carga_Descricao");
    case Quantity: return m_numbers.quantity(field(row, "Quantidade"));
    case Guide: return field(row, "Guia_Transporte");
    default: return QString();
    }
}

QString CustomerRequestsModel::placeCountry(const Row& row, int column) const
{
    // An empty code tells the table's delegate to draw the place without a flag, so drafts show
    // names only.
    if (m_drafts)
        return QString();
    if (column == Origin)
        return countryCode(row, "Pais_Origem");
    if (column == Destination)
        return countryCode(row, "Pais_Destino");
    return QString();
}

QVariant CustomerRequestsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // The column of the action buttons is headed for screen readers only: its cells are icons.
    if (section == Actions)
        return role == Qt::AccessibleTextRole ? ClientTexts(m_language)[ClientText::actions] : QString();
    const RequestTexts rt(m_language);
    switch (section) {
    case Number: return QStringLiteral("#");
    case Origin: return rt[RequestText::origin];
    case Destination: return rt[RequestText::destination];
    case Cargo: return rt[RequestText::cargo];
    case Quantity: return rt[RequestText::quantity];
    case Guide: return rt[RequestText::guide];
    case Status: return ClientTexts(m_language)[ClientText::status];
    default: return QString();
    }
}
