#pragma once

#include "base/ordered_map.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

// The request form without widgets: its state, the reading of a stored request, the
// rules that check it and the fields that a save sends.

// One end of the transport: the origin or the destination.
struct Place {
    std::optional<QString> country; // code
    std::optional<QString> state;   // district/region code
    std::optional<QString> city;    // town/city code
    Rows states;                    // option rows (Codigo, Descricao) for `state`
    Rows cities;                    // option rows for `city`
    QString name;
    QString phone;
    QString address;
};

enum class PlaceKind { Origin, Destination };

// The fields that validation speaks about; each shows its own text under it.
enum class FormField {
    OriginCountry, OriginState, OriginCity, OriginName, OriginPhone,
    DestinationCountry, DestinationState, DestinationCity, DestinationName, DestinationPhone,
    CargoType, Quantity, Freights, Offer,
};
inline size_t qHash(FormField f, size_t seed = 0) noexcept { return ::qHash(int(f), seed); }

// The longest input of each text field.
namespace FieldLength {
inline constexpr int address = 100, name = 50, phone = 50, quantity = 14, freights = 2, guide = 25, offer = 30,
                     notes = 4000;
}

struct RequestFormState {
    Place origin, destination;
    QString quantity;
    QString freights = QStringLiteral("1");
    QString offer;
    QString guide;
    QString notes;
    QString requestKey;  // Pedido_Id: the same for every save of one form
    QDate loadingDate, deliveryDate;
    Rows countries, cargoTypes;
    std::optional<QString> cargoType;
    bool loading = true;
    bool saving = false, saved = false, failed = false;
    QString message;

    // Read from the request being continued or viewed.
    std::optional<QString> requestNumber;   // Pedido
    QString rejectionReason, rejectionNote; // Motivo_Rejeicao, Observacao_Rejeicao

    Place& place(PlaceKind kind) { return kind == PlaceKind::Origin ? origin : destination; }
    const Place& place(PlaceKind kind) const { return kind == PlaceKind::Origin ? origin : destination; }
};

// The next day after `date` that is not a Saturday or a Sunday (holidays not considered).
QDate nextWorkingDay(QDate date);

// A random (version 4) UUID, lower-case, 36 characters, from the system's secure source.
QString partnerRequestId();

// A fresh form: start values, a new request key, both dates the next working day after
// `today`; then, when given, the request row read into it.
RequestFormState initialRequestForm(QDate today, const std::optional<Row>& request);

// Whether `code` is the Codigo of one of `options`.
bool hasOption(const Rows& options, const std::optional<QString>& code);

// A decimal text as sent: trimmed, every "," replaced by ".".
QString decimalText(const QString& text);

// Every failing field with its text, in the form's language (empty: all pass).
QHash<FormField, QString> validateRequestForm(const RequestFormState& state, const QString& language);

// The Save elements after Language, in their order. `send` sets Marcar.
Params requestSaveFields(const RequestFormState& state, bool send);
