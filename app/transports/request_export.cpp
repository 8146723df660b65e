/*
 * Builds the export of the listed requests: first the headings, with the quantity marked as a
 * number and the other columns as text, then copies of the rows, then a function that makes the
 * cells of one row on demand. That function owns the copies, so it still works after the model has
 * changed or gone; the model is read during the call alone.
 */
#include "transports/request_export.h"

#include "texts/number_format.h"
#include "transports/customer_requests_model.h"

namespace RequestExport {

ExportTable table(const CustomerRequestsModel& model, const QString& title)
{
    using M = CustomerRequestsModel;
    // The cells made further down must stand in this same order, or values land under the wrong
    // headings.
    static const QList<int> columns = {M::Number, M::Origin, M::Destination, M::Cargo, M::Quantity, M::Guide, M::Status};
    ExportTable out;
    out.language = model.language();
    out.title = title;
    for (int c : columns)
        out.columns.append({model.headerData(c, Qt::Horizontal).toString(),
                            c == M::Quantity ? ExportKind::number : ExportKind::text});
    // Copies of the rows with what only the model knows (the country codes shown, the
    // status labels); the cells are made row by row from them.
    struct Listed {
        Row row;
        QString origin, destination, status; // country codes and the status label
    };
    QList<Listed> listed;
    listed.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        const Row& row = model.rowAt(r);
        listed.append({row, model.placeCountry(row, M::Origin), model.placeCountry(row, M::Destination),
                       model.data(model.index(r, M::Status)).toString()});
    }
    // Taken before the move below, after which the local list can't be relied on for its size.
    out.rowCount = listed.size();
    out.row = [listed = std::move(listed)](qsizetype i) {
        const Listed& l = listed.at(i);
        const auto v = [&l](const char* key) { return l.row.value(QLatin1String(key)).trimmed(); };
        // With both parts, PT and Porto give "PT Porto"; with one part empty the other stands
        // alone, without a stray space.
        const auto place = [](const QString& code, const QString& name) {
            return code.isEmpty() ? name : name.isEmpty() ? code : code + QLatin1Char(' ') + name;
        };
        return QStringList{QLatin1Char('#') + v("Pedido"),
                           place(l.origin, v("Nome_Origem")),
                           place(l.destination, v("Nome_Destino")),
                           v("Tipo_Carga_Descricao"),
                           NumberFormat::plain(v("Quantidade")),
                           v("Guia_Transporte"),
                           l.status};
    };
    return out;
}

} // namespace RequestExport
