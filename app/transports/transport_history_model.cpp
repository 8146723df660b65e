/*
 * Holds the rows of one period and the indexes of those that pass the filter, and answers the
 * views from that index list. setRows extracts what the filter reads into m_prepared, one entry
 * per row at the same index, so setFilter walks short ready-made texts instead of the rows. A row
 * number from a view is a position in m_visible, whose value is the index into both m_rows and
 * m_prepared; statusLabelOf takes such an index directly. Status labels are fixed at load, while
 * headings and number symbols can change without one.
 */
#include "transports/transport_history_model.h"

#include "transports/transport_search.h"

namespace {
const QString agendaKey = QStringLiteral("Agenda");
const QString guideKey = QStringLiteral("Guia_Transporte");
const QString statusKey = QStringLiteral("Estado");
const QString dayKey = QStringLiteral("Data_Origem");
} // namespace

TransportHistoryModel::TransportHistoryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TransportHistoryModel::setRows(Rows rows, const std::function<QString(const Row&)>& statusLabel)
{
    // The reset spans the whole method, because m_rows, m_prepared and m_visible do not match each
    // other again until its end.
    beginResetModel();
    m_rows = std::move(rows);
    m_prepared.clear();
    m_prepared.reserve(size_t(m_rows.size()));
    for (const Row& row : std::as_const(m_rows)) {
        Prepared p;
        const QList<Row::Entry> entries = row.entries();
        // Sums each value plus one separator, so that the text is built in a single allocation.
        qsizetype length = 0;
        for (const auto& e : entries)
            length += e.second.size() + 1;
        p.search.reserve(length);
        for (const auto& e : entries) {
            // The space keeps neighbouring values apart: "12" and "34" become "12 34", which a
            // search for "1234" does not find.
            if (!p.search.isEmpty())
                p.search += QLatin1Char(' ');
            p.search += e.second;
        }
        // The filter's query arrives in lower case, so a plain contains() is enough later. The
        // text stays as long as the rows do, hence the release of spare capacity.
        p.search = std::move(p.search).toLower();
        p.search.squeeze();
        // Called once per row and not kept, so labels in another language need another setRows.
        p.label = statusLabel(row);
        p.status = row.value(statusKey);
        p.day = row.value(dayKey);
        p.agenda = row.value(agendaKey);
        p.guide = row.value(guideKey).toLower();
        m_prepared.push_back(std::move(p));
    }
    // The filter outlives the load and applies to the new rows at once. The loop is written out
    // here because refilter would open a second reset inside this one.
    m_visible.clear();
    const TransportIdentifierFilter ids(m_filter.guide, m_filter.number);
    m_dayText = m_filter.day ? m_filter.day->toString(Qt::ISODate) : QString();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (passes(i, ids))
            m_visible.push_back(int(i));
    endResetModel();
}

void TransportHistoryModel::setFilter(const Filter& filter)
{
    // A reset makes the views drop their current index, so an equal filter must not cause one.
    if (filter == m_filter)
        return;
    m_filter = filter;
    refilter();
}

void TransportHistoryModel::refilter()
{
    beginResetModel();
    m_visible.clear();
    const TransportIdentifierFilter ids(m_filter.guide, m_filter.number);
    // Set before the loop, as passes compares day texts and parses no dates.
    m_dayText = m_filter.day ? m_filter.day->toString(Qt::ISODate) : QString();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (passes(i, ids))
            m_visible.push_back(int(i));
    endResetModel();
}

// The criteria are combined with "and", an unset one letting the row through. Here i counts all
// rows, and `ids` and m_dayText must have been made from the present m_filter.
bool TransportHistoryModel::passes(qsizetype i, const TransportIdentifierFilter& ids) const
{
    const Prepared& p = m_prepared[size_t(i)];
    if (!m_filter.query.isEmpty() && !p.search.contains(m_filter.query))
        return false;
    if (!ids.passesAll() && !ids.matches(p.agenda, p.guide))
        return false;
    if (!m_filter.status.isEmpty() && p.status != m_filter.status)
        return false;
    if (m_filter.day && p.day != m_dayText)
        return false;
    return true;
}

void TransportHistoryModel::setHeadings(const QStringList& headings, const QString& viewTip)
{
    m_headings = headings;
    m_viewTip = viewTip;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void TransportHistoryModel::setLanguage(const QString& language)
{
    m_numbers = NumberFormat(language);
    // With no listed row the last index would be row -1, so the signal is left out.
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QList<std::pair<QString, QString>> TransportHistoryModel::statuses() const
{
    QList<std::pair<QString, QString>> out;
    for (const Prepared& p : m_prepared) {
        if (p.status.isEmpty())
            continue;
        // A linear search keeps the order of first appearance: codes B, A, B give B, A.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == p.status; });
        if (it == out.end())
            out.append({p.status, p.label});
        else
            it->second = p.label;
    }
    return out;
}

QList<QDate> TransportHistoryModel::loadingDays() const
{
    QList<QDate> out;
    QString last;
    for (const Prepared& p : m_prepared) {
        // Compares with the day just before, which spares parsing a run of equal days. The result
        // can still repeat a day: 10, 10, 11, 10 gives 10, 11, 10.
        if (p.day.isEmpty() || p.day == last)
            continue;
        last = p.day;
        const QDate d = QDate::fromString(p.day, Qt::ISODate);
        if (d.isValid())
            out.append(d);
    }
    return out;
}

const Row& TransportHistoryModel::rowAt(int row) const
{
    // With m_visible {2, 5}, row 1 is m_rows[5]. The reference points into the model and ends with
    // the next setRows.
    return m_rows.at(m_visible.at(size_t(row)));
}

QString TransportHistoryModel::statusLabelAt(int row) const
{
    return m_prepared.at(size_t(m_visible.at(size_t(row)))).label;
}

QString TransportHistoryModel::quantityAt(int row) const
{
    return quantityOf(rowAt(row));
}

QString TransportHistoryModel::statusLabelOf(qsizetype index) const
{
    return m_prepared.at(size_t(index)).label;
}

QString TransportHistoryModel::quantityOf(const Row& row) const
{
    return m_numbers.quantity(row.value(QStringLiteral("Quantidade")));
}

int TransportHistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_visible.size());
}

int TransportHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TransportHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rowAt(index.row());
    if (role == StatusLabelRole)
        return statusLabelAt(index.row());
    if (role == Qt::ToolTipRole)
        return index.column() == ViewColumn ? QVariant(m_viewTip) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // A plain summary of the cell (screen readers, tests); the delegates draw the cells.
    const auto v = [&](const char* key) { return row.value(QLatin1String(key)); };
    const QString space = QStringLiteral(" ");
    switch (index.column()) {
    case TransportColumn:
        if (role == Qt::AccessibleTextRole) {
            // Read alone (an entry of the cards or the schedule), it tells the route and
            // the dates too.
            const auto place = [&](const char* city, const char* country) {
                return v(city).isEmpty() ? v(country).trimmed().toUpper() : v(city);
            };
            const auto joined = [](QStringList parts, const QString& by) {
                parts.removeAll(QString());
                return parts.join(by);
            };
            // Empty parts vanish with their separators, giving for example "#1234, G-7, Porto →
            // Madrid, 2026-03-10" where the status label and the second date are empty.
            return joined({QLatin1Char('#') + v("Agenda"), statusLabelAt(index.row()), v("Guia_Transporte"),
                           joined({place("Cidade_Origem", "Pais_Origem"), place("Cidade_Destino", "Pais_Destino")},
                                  QStringLiteral(" → ")),
                           joined({v("Data_Origem"), v("Data_Destino")}, QStringLiteral(" — "))},
                          QStringLiteral(", "));
        }
        // Nothing is dropped here: an empty guide still leaves its line, so the parts keep their
        // positions.
        return QStringList{QLatin1Char('#') + v("Agenda"), statusLabelAt(index.row()), v("Guia_Transporte")}
            .join(QLatin1Char('\n'));
    case OriginColumn:
        return QStringList{v("Pais_Origem").trimmed().toUpper() + space + v("Cidade_Origem"), v("Nome_Origem"),
                           v("Data_Origem")}
            .join(QLatin1Char('\n'));
    case DestinationColumn:
        return QStringList{v("Pais_Destino").trimmed().toUpper() + space + v("Cidade_Destino"), v("Nome_Destino"),
                           v("Data_Destino")}
            .join(QLatin1Char('\n'));
    case CargoColumn: return v("Tipo_Carga_Descricao");
    case QuantityColumn: return quantityAt(index.row());
    case VehicleColumn: return v("Chave") + QLatin1Char('\n') + v("Reboque") + QStringLiteral(" · ") + v("Reboque2");
    case ViewColumn: return role == Qt::AccessibleTextRole ? QVariant(m_viewTip) : QVariant(); // an icon
    default: return {};
    }
}

QVariant TransportHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Also the way taken before setHeadings, when the list is empty.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The column of the view buttons is headed for screen readers only: its cells are icons.
    if (role == Qt::AccessibleTextRole || (role == Qt::DisplayRole && section != ViewColumn))
        return m_headings.at(section);
    // Just the view column gets this far with the display role.
    if (role == Qt::DisplayRole)
        return QString(); // not the section's number either
    return QAbstractTableModel::headerData(section, orientation, role);
}
