/*
 * Turns the rows of a TransportHistoryModel into two export documents: a table of the listed rows
 * and calendar events for the whole period. Both builders take headings from the model and cell
 * values through the small helpers at the top, so a place or a vehicle is written alike in both.
 * The table copies rows and status labels first, because its row function runs after table() has
 * returned; the calendar is finished when calendar() returns. Event identifiers come from
 * eventUid, and owner() supplies the company for rows that name none.
 */
#include "transports/transport_export.h"

#include "texts/client_texts.h"
#include "texts/number_format.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "texts/text_table.h"
#include "transports/transport_history_model.h"

#include <QRegularExpression>

namespace {

QString value(const Row& row, const char* key)
{
    // Trimmed, so that a field of blanks counts as empty in the joins and tests below.
    return row.value(QLatin1String(key)).trimmed();
}

// Non-empty parts joined.
QString joined(QStringList parts, const QString& by)
{
    // A null QString equals an empty one, so both kinds go. Without this, {"PT", ""} joined by a
    // space would give "PT " with the separator left over.
    parts.removeAll(QString());
    return parts.join(by);
}

// A place as the table shows it without its date: the country code and the city, then
// the place's name on a line of its own.
QString place(const Row& row, const char* side)
{
    const QString s = QLatin1String(side);
    const QString country = row.value(QStringLiteral("Pais_") + s).trimmed().toUpper();
    const QString city = row.value(QStringLiteral("Cidade_") + s).trimmed();
    // Two joins, so that each separator depends on its own neighbours: "pt", "Porto" and "Cais 3"
    // give "PT Porto" above "Cais 3"; without the name there is no line break.
    return joined({joined({country, city}, QStringLiteral(" ")), row.value(QStringLiteral("Nome_") + s).trimmed()},
                  QStringLiteral("\n"));
}

// The place of a route: the city, or the country code where the city is missing.
QString routePlace(const Row& row, const char* side)
{
    const QString s = QLatin1String(side);
    const QString city = row.value(QStringLiteral("Cidade_") + s).trimmed();
    return city.isEmpty() ? row.value(QStringLiteral("Pais_") + s).trimmed().toUpper() : city;
}

// A date of the back office ("2026-03-10", also with a time after it) as yyyy-MM-dd;
// anything else as given, so that nothing the screen shows is lost.
QString dateCell(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The first ten characters drop a time: "2026-03-10 08:30" parses as "2026-03-10". A day that
    // does not exist, such as "2026-02-30", is invalid and comes back as text.
    const QDate day = QDate::fromString(trimmed.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(Qt::ISODate) : trimmed;
}

QString vehicle(const Row& row)
{
    // With one trailer the dot is left out, and with none the line break too.
    return joined({value(row, "Chave"), joined({value(row, "Reboque"), value(row, "Reboque2")}, QStringLiteral(" · "))},
                  QStringLiteral("\n"));
}

QString heading(const TransportHistoryModel& model, int column)
{
    return model.headerData(column, Qt::Horizontal).toString();
}

} // namespace

namespace TransportExport {

QString owner(const Session& session)
{
    const QString company = session.value(QStringLiteral("Empresa")).trimmed();
    // Blank in both fields gives an empty owner, which eventUid writes as "0".
    return company.isEmpty() ? session.value(QStringLiteral("Entity")).trimmed() : company;
}

QString eventUid(const Row& row, const QString& owner)
{
    const QString number = value(row, "Agenda");
    // calendar() skips a row by this empty result.
    if (number.isEmpty())
        return {};
    // The freight's company when the row names it, else the session's.
    QString who = value(row, "Empresa");
    if (who.isEmpty())
        who = owner.trimmed();
    // Agenda "1234" of company "7" gives "1234-7"; with neither a company nor an owner it gives
    // "1234-0".
    QString uid = number + QLatin1Char('-') + (who.isEmpty() ? QStringLiteral("0") : who);
    // Spaces and the characters of a mail address's syntax would make it ambiguous.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // Each character outside the set becomes one underscore, "A B" turning into "A_B". The suffix
    // follows afterwards because its @ would be replaced as well.
    uid.replace(unsafe, QStringLiteral("_"));
    return uid + QStringLiteral("@fretora.norvela");
}

ExportTable table(const TransportHistoryModel& model, const QString& language, const QString& title)
{
    const ClientTexts client(language);
    const RequestTexts request(language);
    ExportTable out;
    out.language = language;
    out.title = title;
    using M = TransportHistoryModel;
    // The order here is the order of the cells that out.row returns; a column added or moved in
    // one list must be added or moved in the other.
    out.columns = {
        {heading(model, M::TransportColumn), ExportKind::text},
        {client[ClientText::status], ExportKind::text},
        {request[RequestText::guide], ExportKind::text},
        {heading(model, M::OriginColumn), ExportKind::text},
        {request[RequestText::date], ExportKind::date},
        {heading(model, M::DestinationColumn), ExportKind::text},
        // The partners' table reads US as PT; the other titles read it as GB.
        {PartnerTexts(texts::code(language, texts::Fold::Yes))[PartnerText::arrival], ExportKind::date},
        {heading(model, M::CargoColumn), ExportKind::text},
        {heading(model, M::QuantityColumn), ExportKind::number},
        {heading(model, M::VehicleColumn), ExportKind::text},
    };
    // Rows and labels share one index. Both are copied, so a later load or filter in the model
    // leaves the export as it was.
    Rows rows;
    QStringList labels;
    rows.reserve(model.rowCount());
    labels.reserve(model.rowCount());
    for (int i = 0; i < model.rowCount(); ++i) {
        rows.append(model.rowAt(i));
        labels.append(model.statusLabelAt(i));
    }
    // Counted before the next statement moves the rows into the closure.
    out.rowCount = rows.size();
    out.row = [rows = std::move(rows), labels = std::move(labels)](qsizetype i) {
        const Row& row = rows.at(i);
        // Without a number the cell stays empty instead of showing a lone "#".
        const QString number = value(row, "Agenda");
        return QStringList{
            number.isEmpty() ? QString() : QLatin1Char('#') + number,
            labels.at(i),
            value(row, "Guia_Transporte"),
            place(row, "Origem"),
            dateCell(row.value(QStringLiteral("Data_Origem"))),
            place(row, "Destino"),
            dateCell(row.value(QStringLiteral("Data_Destino"))),
            value(row, "Tipo_Carga_Descricao"),
            NumberFormat::plain(value(row, "Quantidade")),
            vehicle(row),
        };
    };
    return out;
}

ExportCalendar calendar(const TransportHistoryModel& model, const QString& language, const QString& name,
                        const QString& owner)
{
    const ClientTexts client(language);
    using M = TransportHistoryModel;
    ExportCalendar out;
    out.language = language;
    out.name = name;
    // All rows, not the listed ones, so i is an index that statusLabelOf takes and statusLabelAt
    // does not.
    const Rows& rows = model.allRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        const QDate day = QDate::fromString(row.value(QStringLiteral("Data_Origem")).trimmed().left(10), Qt::ISODate);
        const QString uid = eventUid(row, owner);
        if (!day.isValid() || uid.isEmpty())
            continue;
        const QString number = QLatin1Char('#') + value(row, "Agenda");
        const QString arrow = QStringLiteral(" → ");
        ExportEvent event;
        event.uid = uid;
        event.day = day;
        // Reads "#1234 Porto → Madrid"; if one place is missing, the arrow goes with it.
        event.summary = joined({number, joined({routePlace(row, "Origem"), routePlace(row, "Destino")}, arrow)},
                               QStringLiteral(" "));
        // A heading without a value yields an empty string, which the outer join drops together
        // with its line.
        const auto line = [](const QString& title, const QString& text) {
            return text.isEmpty() ? QString() : title + QStringLiteral(": ") + text;
        };
        // The helpers break places and vehicles into lines; here each heading has to keep to one:
        // "PT Porto, Cais 3, 2026-03-10".
        const auto oneLine = [](QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral(", ")); };
        event.description = joined(
            {line(heading(model, M::TransportColumn), number),
             line(heading(model, M::OriginColumn),
                  oneLine(joined({place(row, "Origem"), dateCell(row.value(QStringLiteral("Data_Origem")))},
                                 QStringLiteral("\n")))),
             line(heading(model, M::DestinationColumn),
                  oneLine(joined({place(row, "Destino"), dateCell(row.value(QStringLiteral("Data_Destino")))},
                                 QStringLiteral("\n")))),
             line(heading(model, M::CargoColumn), value(row, "Tipo_Carga_Descricao")),
             line(heading(model, M::QuantityColumn), model.quantityOf(row)),
             line(heading(model, M::VehicleColumn), oneLine(vehicle(row))),
             line(client[ClientText::status], model.statusLabelOf(i))},
            QStringLiteral("\n"));
        out.events.append(std::move(event));
    }
    return out;
}

} // namespace TransportExport
