#pragma once

#include "soap_writer.h"

#include <QDate>
#include <QList>
#include <QString>

// The demo back office's sample data: accounts, freights, requests, option lists,
// finance documents and profiles. Everything is deterministic; dates are relative to
// the day the data are made.
namespace backoffice {

// The languages the back office writes its descriptions in. A request's language text
// ("FI", "fi-FI", "en_GB") picks one: PT and BR (and no language at all) Portuguese, GB,
// US and EN English, ES, FR, DE and FI their own; every other language reads English.
enum class Lang { PT, GB, ES, FR, DE, FI };
Lang langOf(const QString& language);

struct Account {
    QString user;       // login name (the e-mail address is accepted too)
    QString email;
    QString password;
    QString name;       // Name
    QString company;    // Enterprise
    int entity = 0;
    QString level;
    QString country;
    QString vat;
    QString language;   // Langue
    bool partner = true;
    bool refused = false;  // sign-in refused with Error "1"
    bool test = false;     // the test partner of Trans.Test.Login
    QString shows;         // what the account shows (printed at start)
};

struct Place {
    QString country, state, town, townName, name, street, phone, mobile;
};

// Freight statuses: the six canonical ones, then a description the client does not
// know, then no description at all (the code alone).
enum FreightStatus { Confirmed, Planned, Pending, InProgress, Completed, Cancelled, Unrecognised, CodeOnly };

struct Freight {
    int agenda = 0;
    QString role;        // "F" supplier, "C" customer
    QDate loading, delivery;
    FreightStatus status = Confirmed;
    int variant = 0;     // spelling variant of the description
    Place origin, destination;
    QString cargo;       // cargo code
    QString quantity, quantityOrigin, quantityDestination;
    QString plate, trailer, trailer2, cmr, guide;
    int invoice = 0;       // the entity's invoice document (0: none yet)
    int customerDoc = 0;   // the customer's invoice reference (Agenda rows only)
    int attachments = 0;
};

struct Request {
    int pedido = 0;
    QString pedidoId;
    QString cargo, quantity, freights, price, guide, notes;
    QDate loading, delivery;
    Place origin, destination;
    bool marked = false, validated = false, rejected = false, cancelled = false, voided = false;
    int agenda = 0;
    int reason = 0;          // rejection reason index
    int flagStyle = 0;       // how the flags are written ("1", "true", "True")
};

struct FinanceDoc {
    int number = 0;
    QString type;            // FT, RE, NC, ND
    QDate date, due;
    QString address;         // Codigo_Morada
    qint64 debit = 0, credit = 0;     // cents
    qint64 total = 0, outstanding = 0;
    bool cancelled = false;
    QString reference;       // e.g. "FT 2024/31"
    int spelling = -1;       // the amountText style of its amounts; -1: chosen by number
    int style() const { return spelling >= 0 ? spelling : number; }
};

struct ProfileAddress {
    QString id, version;
    bool editable = true;
    QString morada1, numero, morada2, localidade, codigoPostal, descricaoPostal;
};

struct ProfileNumber {
    QString type, kind, version, value, extension;
};

struct ProfileContact {
    QString id, version, name;
    bool editable = true;
    QList<ProfileNumber> numbers;
};

struct Profile {
    QString canEdit;         // text of CanEdit
    QString requestOnly;     // text of RequestOnly ("" = absent)
    bool pending = false;
    QList<ProfileAddress> addresses;
    QList<ProfileContact> contacts;
    // The change request waiting for approval: the records as the request gives them
    // (numbers only those it names).
    QList<ProfileAddress> proposedAddresses;
    QList<ProfileContact> proposedContacts;
};

// Applies the change request waiting for approval: the records take the proposed
// texts, each changed record (and number) gets a new version, and nothing is pending.
void approveProfile(Profile& profile);

struct AccountData {
    QList<Freight> freights;
    QList<Request> requests;
    QList<FinanceDoc> documents;
    QList<std::pair<QString, QString>> addresses;  // Codigo_Morada, Morada
    Profile profile;
    int nextRequest = 0;
};

QList<Account> sampleAccounts();
AccountData sampleData(const Account& account, int index, QDate today);

// Option lists (rows keyed Codigo, with Descricao).
QList<Fields> countries(const QString& language);
QList<Fields> districts(const QString& country, const QString& language);
QList<Fields> towns(const QString& country, const QString& district);
QList<Fields> cargoTypes(const QString& language);
QString cargoName(const QString& code, const QString& language);
// The town of a code, or an empty place.
Place townPlace(const QString& country, const QString& district, const QString& town);

QString statusCode(FreightStatus status);
QString statusDescription(FreightStatus status, int variant, const QString& language);
QString rejectionReason(int reason, const QString& language);
QString rejectionNote(int reason, const QString& language);
QString documentDescription(const FinanceDoc& doc, const QString& language);
QString balanceDescription(bool opening, const QString& language);

// An amount of cents as the back office writes it; `style` picks one of the accepted
// spellings (decimal comma with thousands points or spaces, plain, decimal point, four
// decimals, a leading plus, trailing zeros dropped).
QString amountText(qint64 cents, int style);

} // namespace backoffice
