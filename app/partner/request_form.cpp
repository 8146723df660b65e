/*
 * Carries a freight request from stored row to editable state, and from there to the parameters of
 * a save. initialRequestForm builds the state, validateRequestForm judges it against the option
 * rows held in that same state, and requestSaveFields writes it out without checking anything. The
 * option lists therefore have to be in the state before validation can pass. The functions share
 * no data beyond the state passed to them, and text is trimmed or normalised on the way out while
 * the state keeps what was typed.
 */
#include "partner/request_form.h"

#include "partner/freight_count.h"
#include "service/client_service.h"
#include "texts/request_texts.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <array>
#include <cmath>

namespace {

// A code read from a request row: nothing when absent or blank.
std::optional<QString> codeOf(const Row& row, const char* key)
{
    const QString text = row.value(QLatin1String(key)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// An ISO 8601 date or date-time, or an invalid date.
QDate isoDateOf(const QString& text)
{
    // Only the calendar day survives; a time in the text is dropped. Text that cannot be read
    // gives an invalid date, which initialRequestForm tests before replacing a default.
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(t, Qt::ISODateWithMs).date();
    return date;
}

// Codes are trimmed and become unset when blank, while name, phone and address are taken as
// stored. The option lists of the place stay empty here, so its state and city fail validation
// until those lists are filled.
void readPlace(Place& place, const Row& row, const char* country, const char* state, const char* city,
               const char* name, const char* phone, const char* address)
{
    place.country = codeOf(row, country);
    place.state = codeOf(row, state);
    place.city = codeOf(row, city);
    place.name = row.value(QLatin1String(name));
    place.phone = row.value(QLatin1String(phone));
    place.address = row.value(QLatin1String(address));
}

bool isPositiveDecimal(const QString& text)
{
    bool ok = false;
    const double value = decimalText(text).toDouble(&ok);
    return ok && std::isfinite(value) && value > 0;
}

// An unset code becomes an empty value, so its parameter is still sent.
QString code(const std::optional<QString>& c)
{
    return c.value_or(QString());
}

void appendPlace(Params& p, const Place& place, const char* country, const char* state, const char* city,
                 const char* name, const char* phone, const char* address)
{
    p.append(QLatin1String(country), code(place.country));
    p.append(QLatin1String(state), code(place.state));
    p.append(QLatin1String(city), code(place.city));
    p.append(QLatin1String(name), place.name.trimmed());
    p.append(QLatin1String(phone), place.phone.trimmed());
    p.append(QLatin1String(address), place.address.trimmed());
}

} // namespace

QDate nextWorkingDay(QDate date)
{
    QDate day = date.addDays(1);
    // A Friday steps to Saturday and on to Monday. An invalid date stays invalid and ends the
    // loop, since its day of week is 0.
    while (day.dayOfWeek() == Qt::Saturday || day.dayOfWeek() == Qt::Sunday)
        day = day.addDays(1);
    return day;
}

QString partnerRequestId()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::array<uchar, 16> bytes{};
    // Each word yields four bytes, lowest first: byte 5 is word 1 shifted right by 8.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uchar(words[i / 4] >> (8 * (i % 4)));
    // The high four bits of byte 6 carry the version and the top two bits of byte 8 the variant;
    // the rest stays random. For example, 0xAB becomes 0x4B in byte 6, and 0xFF becomes 0xBF in
    // byte 8.
    bytes[6] = uchar((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uchar((bytes[8] & 0x3F) | 0x80);
    QString out;
    out.reserve(36);
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += QLatin1Char('-');
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return out;
}

RequestFormState initialRequestForm(QDate today, const std::optional<Row>& request)
{
    RequestFormState s;
    // A continued draft gets a new key too; what ties it to the stored request is requestNumber.
    s.requestKey = partnerRequestId();
    s.loadingDate = s.deliveryDate = nextWorkingDay(today);
    if (!request)
        return s;
    const Row& row = *request;
    readPlace(s.origin, row, "Pais_Origem", "Estado_Origem", "Origem_Codigo", "Nome_Origem", "Telefone_Origem",
              "Morada_Origem");
    readPlace(s.destination, row, "Pais_Destino", "Estado_Destino", "Destino_Codigo", "Nome_Destino",
              "Telefone_Destino", "Morada_Destino");
    s.cargoType = codeOf(row, "Tipo_Carga_Codigo");
    s.quantity = row.value(QStringLiteral("Quantidade"));
    const QString freights = row.value(QStringLiteral("Quantidade_Fretes")).trimmed();
    s.freights = freights.isEmpty() ? QStringLiteral("1") : freights;
    s.offer = row.value(QStringLiteral("Valor_Proposto"));
    s.guide = row.value(QStringLiteral("Guia_Transporte"));
    s.notes = row.value(QStringLiteral("Observacoes"));
    // A missing or unreadable date keeps the next working day set above.
    if (const QDate d = isoDateOf(row.value(QStringLiteral("Data_Origem"))); d.isValid())
        s.loadingDate = d;
    if (const QDate d = isoDateOf(row.value(QStringLiteral("Data_Destino"))); d.isValid())
        s.deliveryDate = d;
    s.requestNumber = codeOf(row, "Pedido");
    s.rejectionReason = row.value(QStringLiteral("Motivo_Rejeicao"));
    s.rejectionNote = row.value(QStringLiteral("Observacao_Rejeicao"));
    return s;
}

bool hasOption(const Rows& options, const std::optional<QString>& code)
{
    // An empty code never matches, even if an option row has an empty Codigo.
    if (!code || code->isEmpty())
        return false;
    for (const Row& option : options)
        if (option.value(QStringLiteral("Codigo")) == *code)
            return true;
    return false;
}

QString decimalText(const QString& text)
{
    return text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

// Address, guide, notes and dates are not checked. A code that is set still fails when its option
// list is empty or no longer contains it.
QHash<FormField, QString> validateRequestForm(const RequestFormState& s, const QString& language)
{
    const RequestTexts texts(language);
    const QString choose = texts[RequestText::choose];
    QHash<FormField, QString> errors;
    auto place = [&](const Place& p, FormField country, FormField state, FormField city, FormField name,
                     FormField phone) {
        if (!hasOption(s.countries, p.country))
            errors.insert(country, choose);
        if (!hasOption(p.states, p.state))
            errors.insert(state, choose);
        if (!hasOption(p.cities, p.city))
            errors.insert(city, choose);
        if (p.name.trimmed().isEmpty())
            errors.insert(name, choose);
        if (p.phone.trimmed().isEmpty())
            errors.insert(phone, choose);
    };
    place(s.origin, FormField::OriginCountry, FormField::OriginState, FormField::OriginCity, FormField::OriginName,
          FormField::OriginPhone);
    place(s.destination, FormField::DestinationCountry, FormField::DestinationState, FormField::DestinationCity,
          FormField::DestinationName, FormField::DestinationPhone);
    if (!hasOption(s.cargoTypes, s.cargoType))
        errors.insert(FormField::CargoType, choose);
    // Blank text gets the same message as a missing choice; text such as "0" or "abc" gets the one
    // about positive numbers.
    auto decimal = [&](const QString& text, FormField field) {
        if (text.trimmed().isEmpty())
            errors.insert(field, choose);
        else if (!isPositiveDecimal(text))
            errors.insert(field, texts[RequestText::positive]);
    };
    decimal(s.quantity, FormField::Quantity);
    decimal(s.offer, FormField::Offer);
    if (auto error = FreightCount::validate(s.freights, texts))
        errors.insert(FormField::Freights, *error);
    return errors;
}

Params requestSaveFields(const RequestFormState& s, bool send)
{
    Params p;
    p.append(QStringLiteral("Pedido_Id"), s.requestKey);
    // Left out for a request that has no number yet, unlike the other optional values, which are
    // sent empty.
    if (s.requestNumber)
        p.append(QStringLiteral("Pedido"), *s.requestNumber);
    p.append(QStringLiteral("Tipo_Carga"), code(s.cargoType));
    p.append(QStringLiteral("Quantidade"), decimalText(s.quantity));
    p.append(QStringLiteral("Quantidade_Fretes"), s.freights.trimmed());
    p.append(QStringLiteral("Preco"), decimalText(s.offer));
    p.append(QStringLiteral("Data_Origem"), isoDate(s.loadingDate));
    p.append(QStringLiteral("Data_Destino"), isoDate(s.deliveryDate));
    p.append(QStringLiteral("Guia_Transporte"), s.guide.trimmed());
    p.append(QStringLiteral("Observacoes"), s.notes.trimmed());
    p.append(QStringLiteral("Marcar"), send ? QStringLiteral("1") : QStringLiteral("0"));
    // The city goes out as "Origem" although it is read from "Origem_Codigo"; the destination and
    // the cargo type differ in the same way.
    appendPlace(p, s.origin, "Pais_Origem", "Estado_Origem", "Origem", "Nome_Origem", "Telefone_Origem",
                "Morada_Origem");
    appendPlace(p, s.destination, "Pais_Destino", "Estado_Destino", "Destino", "Nome_Destino", "Telefone_Destino",
                "Morada_Destino");
    return p;
}
