/*
 * Builds the demo accounts, their freight, requests, finance documents and profiles, and the
 * option lists and texts in six languages. sampleData fills one account: freight comes first
 * because registered requests refer to freight numbers, then finance documents for level 7, then
 * the profile. The figures come from hashing the account's index with a running number, and the
 * dates are counted from the given day, so the same index and day give the same data again. The
 * text functions choose a language through langOf. approveProfile stands apart, as it changes an
 * existing profile in place.
 */
#include "sample_data.h"

#include <QHash>
#include <QRegularExpression>

namespace backoffice {

// Blank input and "BR" count as Portuguese, so "pt-BR" and "BR" agree. English has no test of its
// own: "EN", "GB" and an unlisted code such as "IT" all reach the last line.
Lang langOf(const QString& language)
{
    // "FI", "fi-FI", "fi_FI", "en-GB": the language is what comes before the country.
    const QString l = language.trimmed().toUpper().section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
    if (l.isEmpty() || l == QLatin1String("PT") || l == QLatin1String("BR"))
        return Lang::PT;
    if (l == QLatin1String("ES"))
        return Lang::ES;
    if (l == QLatin1String("FR"))
        return Lang::FR;
    if (l == QLatin1String("DE"))
        return Lang::DE;
    if (l == QLatin1String("FI"))
        return Lang::FI;
    return Lang::GB;
}

namespace {
// A text in each language the back office writes, in the order of Lang.
struct Text {
    const char* pt;
    const char* gb;
    const char* es;
    const char* fr;
    const char* de;
    const char* fi;

    QString in(const QString& language) const { return in(langOf(language)); }
    QString in(Lang lang) const
    {
        // The number of the enumerator is the index, so this list, the order of the fields and
        // Lang have to change together; a language missing here would read past the array.
        const char* const all[] = {pt, gb, es, fr, de, fi};
        return QString::fromUtf8(all[static_cast<int>(lang)]);
    }
};

// Deterministic mixing for the sample figures.
quint32 mix(quint32 a, quint32 b)
{
    // Unsigned arithmetic wraps around by definition, so the results are the same on every
    // platform. Changing a constant or a shift changes the sample figures as a whole.
    quint32 h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

struct Town {
    const char* country;
    const char* district;
    const char* code;
    const char* name;
};

// placeFor picks a row by the remainder of a seed divided by the number of rows, now 13. Adding,
// removing or moving a row here gives the generated freight other places; towns meant only for the
// option lists belong in moreTowns.
const Town townTable[] = {
    {"PT", "11", "1106", "Lisboa"},      {"PT", "11", "1111", "Sintra"},
    {"PT", "13", "1312", "Porto"},       {"PT", "13", "1317", "Vila Nova de Gaia"},
    {"PT", "06", "0603", "Coimbra"},     {"PT", "08", "0808", "Loulé"},
    {"ES", "MD", "28079", "Madrid"},     {"ES", "B", "08019", "Barcelona"},
    {"ES", "PO", "36057", "Vigo"},       {"FR", "75", "75056", "Paris"},
    {"FR", "69", "69123", "Lyon"},       {"DE", "BY", "09162", "München"},
    {"DE", "HH", "02000", "Hamburg"},
};

struct District {
    const char* country;
    const char* code;
    const char* name;
};

// A town belongs to the district with the same country and code, so each pair used in townTable
// needs a row here; otherwise the town could not be reached through the lists. Codes alone are not
// unique: "13" is a district in both Portugal and France.
const District districtTable[] = {
    {"PT", "11", "Lisboa"}, {"PT", "13", "Porto"},     {"PT", "06", "Coimbra"}, {"PT", "08", "Faro"},
    {"ES", "MD", "Madrid"}, {"ES", "B", "Barcelona"},  {"ES", "PO", "Pontevedra"},
    {"FR", "75", "Paris"},  {"FR", "69", "Rhône"},     {"DE", "BY", "Bayern"},  {"DE", "HH", "Hamburg"},
};

// Option texts by code.
struct Named {
    const char* code;
    Text name;

    QString in(const QString& language) const { return name.in(language); }
};

const Named countryTable[] = {
    {"PT", {"Portugal", "Portugal", "Portugal", "Portugal", "Portugal", "Portugali"}},
    {"ES", {"Espanha", "Spain", "España", "Espagne", "Spanien", "Espanja"}},
    {"FR", {"França", "France", "Francia", "France", "Frankreich", "Ranska"}},
    {"DE", {"Alemanha", "Germany", "Alemania", "Allemagne", "Deutschland", "Saksa"}},
};

// The cargo codes in makeFreights and makeRequests are written out separately and must match
// these; cargoName shows a code it cannot find here as it is.
const Named cargoTable[] = {
    {"PAL", {"Paletes", "Pallets", "Palés", "Palettes", "Paletten", "Lavat"}},
    {"GRN", {"Granel sólido", "Dry bulk", "Granel sólido", "Vrac solide", "Schüttgut", "Irtotavara"}},
    {"FRG", {"Carga refrigerada", "Refrigerated cargo", "Carga refrigerada", "Marchandises réfrigérées", "Kühlgut",
             "Kylmärahti"}},
    {"CNT", {"Contentor", "Container", "Contenedor", "Conteneur", "Container", "Kontti"}},
    {"MAD", {"Madeira", "Timber", "Madera", "Bois", "Holz", "Puutavara"}},
    {"ADR", {"Mercadorias perigosas (ADR)", "Dangerous goods (ADR)", "Mercancías peligrosas (ADR)",
             "Marchandises dangereuses (ADR)", "Gefahrgut (ADR)", "Vaaralliset aineet (ADR)"}},
};

// Districts and towns offered by the option lists beyond those of the sample freight
// (which keep their places).
const District moreDistricts[] = {
    {"PT", "01", "Aveiro"},        {"PT", "03", "Braga"},   {"PT", "10", "Leiria"},
    {"PT", "15", "Setúbal"},       {"ES", "SE", "Sevilla"}, {"ES", "V", "Valencia"},
    {"ES", "BI", "Bizkaia"},       {"FR", "13", "Bouches-du-Rhône"},
    {"FR", "33", "Gironde"},       {"FR", "59", "Nord"},
};

// Rows here appear in the option lists and are found by townPlace, but are not used for generated
// freight. Their districts must be in one of the two district tables.
const Town moreTowns[] = {
    {"PT", "11", "1110", "Oeiras"},          {"PT", "11", "1115", "Vila Franca de Xira"},
    {"PT", "13", "1308", "Matosinhos"},      {"PT", "13", "1306", "Maia"},
    {"PT", "06", "0605", "Figueira da Foz"}, {"PT", "08", "0815", "Portimão"},
    {"PT", "01", "0105", "Aveiro"},          {"PT", "01", "0119", "Ovar"},
    {"PT", "03", "0303", "Braga"},           {"PT", "03", "0308", "Guimarães"},
    {"PT", "10", "1009", "Leiria"},          {"PT", "10", "1010", "Marinha Grande"},
    {"PT", "15", "1512", "Setúbal"},         {"PT", "15", "1510", "Palmela"},
    {"ES", "MD", "28065", "Getafe"},         {"ES", "B", "08101", "L'Hospitalet de Llobregat"},
    {"ES", "PO", "36038", "Pontevedra"},     {"ES", "SE", "41091", "Sevilla"},
    {"ES", "SE", "41038", "Dos Hermanas"},   {"ES", "V", "46250", "València"},
    {"ES", "V", "46102", "Sagunt/Sagunto"},  {"ES", "BI", "48020", "Bilbao"},
    {"FR", "69", "69266", "Villeurbanne"},   {"FR", "13", "13055", "Marseille"},
    {"FR", "13", "13001", "Aix-en-Provence"}, {"FR", "33", "33063", "Bordeaux"},
    {"FR", "33", "33281", "Mérignac"},       {"FR", "59", "59350", "Lille"},
    {"FR", "59", "59183", "Dunkerque"},
};

// Every district and town of the option lists.
template <typename F>
void forDistricts(F f)
{
    // The order of the list is table order, the sample districts first, not alphabetical.
    for (const District& d : districtTable)
        f(d);
    for (const District& d : moreDistricts)
        f(d);
}
template <typename F>
void forTowns(F f)
{
    for (const Town& t : townTable)
        f(t);
    for (const Town& t : moreTowns)
        f(t);
}

// The last name contains markup characters, so it comes through only where the text is escaped on
// its way into XML.
const char* const companies[] = {
    "Armazéns do Tejo, S.A.", "Frutas Oeste, Lda.", "Cerâmica Douro", "Logística Ibérica S.L.",
    "Papelera del Norte", "Entrepôts Lyonnais", "Brauerei Südhang GmbH", "Madeiras & Filhos",
    "Hafen Logistik AG", "Conservas <Mar> & Sol",
};

Place placeFor(quint32 seed)
{
    const int n = int(std::size(townTable));
    // Seed 100 gives row 100 % 13 = 9, Paris, and company (100 / 7) % 10 = 4, "Papelera del
    // Norte". The division keeps town and company from moving in step as seeds rise. The rest is
    // "Rua Paris, 110", phone "+351 21 200 1033" and mobile "+351 91 200 1100".
    const Town& t = townTable[seed % quint32(n)];
    Place p;
    p.country = QString::fromLatin1(t.country);
    p.state = QString::fromLatin1(t.district);
    p.town = QString::fromLatin1(t.code);
    p.townName = QString::fromUtf8(t.name);
    p.name = QString::fromUtf8(companies[(seed / 7) % std::size(companies)]);
    p.street = QStringLiteral("Rua %1, %2").arg(QString::fromUtf8(t.name)).arg(10 + seed % 190);
    p.phone = QStringLiteral("+351 21 %1 %2").arg(100 + seed % 899).arg(1000 + (seed / 3) % 8999);
    // A seed divisible by three leaves the mobile number empty, so readers must cope with a place
    // that lacks one.
    p.mobile = seed % 3 == 0 ? QString() : QStringLiteral("+351 91 %1 %2").arg(100 + seed % 877).arg(1000 + seed % 8000);
    return p;
}

QString plateFor(quint32 seed)
{
    // Two digits, two letters, two digits, the numbers from 10 to 98. Seed 1000 gives 10 + 21 =
    // 31, letters 200 % 18 = 2 (C) and 90 % 18 = 0 (A), then 10 + 76 = 86: "31-CA-86". The size
    // less one leaves out the terminating zero.
    const char letters[] = "ABCDEGHJLMNPRSTVXZ";
    auto l = [&](quint32 s) { return QChar::fromLatin1(letters[s % (sizeof(letters) - 1)]); };
    return QStringLiteral("%1-%2%3-%4")
        .arg(10 + seed % 89)
        .arg(l(seed / 5))
        .arg(l(seed / 11))
        .arg(10 + (seed / 13) % 89);
}

QList<Freight> makeFreights(int index, const QDate& today)
{
    QList<Freight> out;
    const quint32 seed = quint32(index + 1) * 7919u;
    // Account 0 counts from 11500 and account 1 from 21500. An account gets fewer than 200
    // freights here, so the ranges stay apart.
    int next = 10000 * (index + 1) + 1500;
    const QString cargos[] = {"PAL", "GRN", "FRG", "CNT", "MAD", "ADR"};
    QHash<QString, int> spelling;

    // Completes a freight whose role, status and loading date are already set: the spelling, the
    // weights, the invoice, the attachments and the delivery date all depend on them. It also
    // takes the next number, so the order of the calls decides the numbering. A different k gives
    // different figures.
    auto fill = [&](Freight& f, quint32 k) {
        const quint32 h = mix(seed, k);
        f.agenda = next++;
        // Spelling variants in turn per role and status, so every window of a few
        // freights of one status shows more than one spelling.
        f.variant = spelling[f.role + QString::number(int(f.status))]++ % 5;
        f.origin = placeFor(h);
        // When both ends fall on the same town, the second seed is two higher and lands two rows
        // further in a table of 13, so the destination ends up in another town.
        f.destination = placeFor(h / 17 + 3);
        if (f.destination.town == f.origin.town)
            f.destination = placeFor(h / 17 + 5);
        // One to three days after loading.
        f.delivery = f.loading.addDays(1 + h % 3);
        f.cargo = cargos[h % 6];
        const int tons = 8 + int(h % 17);
        // With h = 1000 this is 8 + 1000 % 17 = 22, and as 1000 is divisible by four, "22,5". The
        // decimal sign is a comma, unlike in the price of a request.
        f.quantity = QString::number(tons) + (h % 4 == 0 ? QStringLiteral(",5") : QString());
        // Measured weights exist only for completed freight, on a scale a thousand times finer.
        // For h = 1000 they are "22100,0" at the origin and "22120,0" at the destination, so the
        // two can differ slightly.
        if (f.status == Completed) {
            f.quantityOrigin = QStringLiteral("%1,%2").arg(tons * 1000 + int(h % 900)).arg(h % 10);
            f.quantityDestination = QStringLiteral("%1,%2").arg(tons * 1000 + int(h % 880)).arg(h % 10);
        }
        f.plate = plateFor(h);
        f.trailer = QStringLiteral("L-%1").arg(100000 + h % 899999);
        f.trailer2 = h % 5 == 0 ? QStringLiteral("L-%1").arg(100000 + (h / 7) % 899999) : QString();
        // A sixth of the hash values leave the CMR number empty and a quarter leave the guide
        // empty, so both fields must be treated as optional.
        f.cmr = h % 6 == 0 ? QString() : QStringLiteral("CMR%1").arg(f.agenda);
        f.guide = h % 4 == 1 ? QString() : QStringLiteral("GT%1/%2").arg(f.loading.year()).arg(f.agenda % 1000);
        // Invoice and customer document numbers follow from the freight number: 11500 gives 711500
        // and 811500. In the other states the invoice keeps its default.
        if (f.status == Completed || f.status == CodeOnly)
            f.invoice = 700000 + f.agenda;
        f.customerDoc = 800000 + f.agenda;
        // Completed freight has two attachments, or three when its number is divisible by five;
        // freight in progress has one, the rest none.
        f.attachments = f.status == Completed ? (f.agenda % 5 == 0 ? 3 : 2) : f.status == InProgress ? 1 : 0;
    };

    // Two years of history, as supplier and as customer.
    for (quint32 k = 0; k < 146; ++k) {
        Freight f;
        // The steps of five days are wider than the shift of 0 to 2, so dates keep rising. The
        // last, k = 145, falls on day -5 at the earliest and -3 at the latest, so the history ends
        // before today.
        f.loading = today.addDays(-730 + qint64(k) * 5 + qint64(mix(seed, k) % 3));
        f.role = k % 3 == 0 ? QStringLiteral("C") : QStringLiteral("F");
        const qint64 age = f.loading.daysTo(today);
        if (age > 30) {
            // The first match wins: 13 is Cancelled, 25 Unrecognised and 11 CodeOnly, while 76
            // meets the first two tests and becomes Cancelled.
            f.status = k % 9 == 4 ? Cancelled : k % 17 == 8 ? Unrecognised : k % 23 == 11 ? CodeOnly : Completed;
        } else {
            // The last month: freight still open, two of them on the road as supplier.
            const FreightStatus open[] = {InProgress, InProgress, Pending, Confirmed, Planned};
            f.status = open[k % 5];
        }
        fill(f, k);
        out.append(f);
    }
    // This month's assigned freight, and the coming weeks.
    const QDate first(today.year(), today.month(), 1);
    const FreightStatus scheduled[] = {Confirmed, Planned, InProgress, Pending, Completed};
    for (int d = 0, i = 0; d < today.daysInMonth(); d += 3, ++i) {
        Freight f;
        f.loading = first.addDays(d);
        f.role = QStringLiteral("F");
        // Completed stands last in the list, so the remainder by four leaves it out. Only freight
        // loaded more than three days ago can be completed.
        f.status = f.loading < today.addDays(-3) ? scheduled[i % 5] : scheduled[i % 4];
        // Each group passes its own range of k (below 146, then from 1000, 2000, 3000 and 4000),
        // so no two freights of an account share a hash input.
        fill(f, 1000 + quint32(d));
        out.append(f);
        if (i % 3 == 0) {  // a customer freight now and then
            Freight c;
            c.loading = first.addDays(d + 1);
            c.role = QStringLiteral("C");
            c.status = scheduled[(i + 1) % 4];
            fill(c, 2000 + quint32(d));
            out.append(c);
        }
    }
    for (int d = 6; d <= 90; d += 6) {
        Freight f;
        f.loading = today.addDays(d);
        f.role = QStringLiteral("F");
        // The order counts for days divisible by both numbers: 36 becomes Planned, not Pending.
        // Day 18 is Pending and day 6 Confirmed.
        f.status = d % 12 == 0 ? Planned : d % 18 == 0 ? Pending : Confirmed;
        fill(f, 3000 + quint32(d));
        out.append(f);
    }
    // A busy day this month: eight freights load on the 12th, one in every status and
    // spelling, one without trailers, one with two, one from an unknown country code.
    const QDate busy = first.addDays(11);
    const FreightStatus every[] = {Confirmed, Planned, Pending, InProgress, Completed, Cancelled, Unrecognised, CodeOnly};
    for (int j = 0; j < 8; ++j) {
        Freight f;
        f.loading = busy;
        f.role = QStringLiteral("F");
        f.status = every[j];
        fill(f, 4000 + quint32(j));
        // These changes have to follow fill, which sets the variant, the trailers and the origin
        // itself and would overwrite them.
        f.variant = j % 5;
        if (j == 1) {
            f.trailer.clear();
            f.trailer2.clear();
        } else if (j == 2) {
            f.trailer2 = QStringLiteral("L-%1").arg(200000 + f.agenda);
        } else if (j == 3) {
            // Not a code of countryTable, so a lookup by country finds neither a name nor
            // districts for it.
            f.origin.country = QStringLiteral("QZ");
        }
        out.append(f);
    }
    return out;
}

QList<Request> makeRequests(int index, const QDate& today, const QList<Freight>& freights)
{
    QList<Request> out;
    const quint32 seed = quint32(index + 1) * 104729u;
    enum Kind { Draft, Requested, Registered, Rejected, CancelledReq, Voided };
    const Kind kinds[] = {Draft, Requested, Registered, Draft, Rejected, Requested, Registered, Draft,
                          CancelledReq, Registered, Requested, Rejected, Voided, Registered};
    const QString cargos[] = {"PAL", "GRN", "FRG", "CNT", "MAD", "ADR"};
    // Account 0 uses 5000 to 5013 for its 14 requests and account 1 starts at 5100. sampleData
    // lets new requests start at 5050, between the two.
    int number = 5000 + index * 100;
    int registeredSeen = 0;
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        const quint32 h = mix(seed, quint32(i));
        Request r;
        r.pedido = number++;
        // The remainder is filled up to five digits: request 5000 with 42 becomes "5000-00042".
        r.pedidoId = QStringLiteral("%1-%2").arg(r.pedido).arg(h % 100000, 5, 10, QLatin1Char('0'));
        r.cargo = cargos[h % 6];
        r.quantity = QString::number(5 + h % 20);
        r.freights = QString::number(1 + h % 4);
        // Written with a decimal point and two digits: h = 12345 gives 450 + 345 and 45, so
        // "795.45".
        r.price = QStringLiteral("%1.%2").arg(450 + h % 2000).arg(h % 100, 2, 10, QLatin1Char('0'));
        r.guide = h % 3 == 0 ? QString() : QStringLiteral("GT-%1").arg(r.pedido);
        // Every fourth request has a note with accents, a long dash, an ampersand and angle
        // brackets, which must survive being written to XML and read back.
        r.notes = i % 4 == 0 ? QStringLiteral("Cais 3 — descarga até às 12h & paletes <EUR>") : QString();
        r.origin = placeFor(h);
        r.destination = placeFor(h / 13 + 4);
        // Runs through 0, 1 and 2 in turn, independent of the kind of request.
        r.flagStyle = i % 3;
        // Each case sets the loading date, from which the delivery date is worked out after the
        // switch. Only a draft leaves marked untouched; a new kind has to settle both.
        switch (kinds[i]) {
        case Draft:
            r.loading = today.addDays(7 + i);
            break;
        case Requested:
            r.marked = true;
            r.loading = today.addDays(3 + i);
            break;
        case Registered: {
            r.marked = true;
            // The registered requests stand at positions 2, 6, 9 and 13, so they load 38, 74, 101
            // and 137 days ago.
            r.loading = today.addDays(-20 - i * 9);
            const int variant = registeredSeen++ % 3;
            // Validated with a freight number; a freight number alone; validated without one.
            r.validated = variant != 1;
            if (variant != 2)
                for (const Freight& f : freights)
                    if (f.role == QLatin1String("C") && f.loading <= r.loading) {
                        // There is no break, so the last match stays. The history at the head of
                        // the list rises by date, and the later freight is too recent to match, so
                        // this is the latest customer freight loaded on or before the request's
                        // day. With no match the number keeps its default.
                        r.agenda = f.agenda;
                    }
            break;
        }
        case Rejected:
            r.marked = true;
            r.rejected = true;
            // The rejected requests stand at positions 4 and 11, which gives reasons 0 and 1, so
            // both texts of rejectionReason occur.
            r.reason = i % 2;
            r.loading = today.addDays(-5 - i);
            break;
        case CancelledReq:
            r.marked = true;
            r.cancelled = true;
            r.loading = today.addDays(-2);
            break;
        case Voided:
            r.marked = true;
            r.voided = true;
            r.loading = today.addDays(-40);
            break;
        }
        // Has to follow the switch, since no loading date is set before it.
        r.delivery = r.loading.addDays(1 + h % 2);
        out.append(r);
    }
    return out;
}

QList<FinanceDoc> makeDocuments(int index, const QDate& today)
{
    QList<FinanceDoc> out;
    const quint32 seed = quint32(index + 1) * 15485863u;
    // Each document takes the next number when it is created, a receipt right after its invoice.
    // The numbers therefore do not rise with the dates in the sorted result.
    int number = 30000 + index * 5000;
    const QDate start = today.addDays(-760);
    int seq = 0;
    bool roundingDone = false;
    // From day -760 in steps of 12 this makes 64 rounds, seq 0 to 63, the last one four days ago.
    for (QDate d = start; d <= today; d = d.addDays(12), ++seq) {
        const quint32 h = mix(seed, quint32(seq));
        FinanceDoc ft;
        ft.number = number++;
        ft.type = QStringLiteral("FT");
        ft.date = d;
        ft.due = d.addDays(seq % 2 ? 30 : 60);
        // The codes are those of the addresses in sampleData. The first test wins: 13 meets both
        // and gets "2".
        ft.address = seq % 5 == 3 ? QStringLiteral("2") : seq % 7 == 6 ? QStringLiteral("3") : QStringLiteral("1");
        ft.total = 40000 + qint64(h % 450000);  // 400.00 .. 4899.99
        ft.debit = ft.total;
        ft.reference = QStringLiteral("FT %1/%2").arg(d.year()).arg(seq + 1);
        // Applies to rounds 13, 38 and 63. A cancelled invoice stays in the list with zero
        // amounts, and the continue keeps it from getting a receipt or notes.
        if (seq % 25 == 13) {
            ft.cancelled = true;
            ft.debit = 0;
            ft.total = 0;
            out.append(ft);
            continue;
        }
        // Invoices more than 75 days old are paid, except every seventh. Where seq % 11 is 5 only
        // half is paid, rounded down to a cent: of 40001, 20000 is paid and 20001 stays
        // outstanding. Newer invoices remain open in full.
        qint64 paid = 0;
        if (d < today.addDays(-75) && seq % 7 != 3)
            paid = seq % 11 == 5 ? ft.total / 2 : ft.total;
        ft.outstanding = ft.total - paid;
        out.append(ft);
        if (paid > 0) {
            FinanceDoc re;
            re.number = number++;
            re.type = QStringLiteral("RE");
            // The youngest paid invoice is 76 days old, so forty days later is still in the past.
            re.date = d.addDays(40);
            re.due = re.date;
            re.address = ft.address;
            re.credit = paid;
            re.total = paid;
            re.reference = QStringLiteral("RE %1/%2").arg(re.date.year()).arg(seq + 1);
            out.append(re);
        }
        if (seq % 10 == 4) {
            FinanceDoc nc;
            nc.number = number++;
            nc.type = QStringLiteral("NC");
            nc.date = d.addDays(3);
            nc.due = nc.date;
            nc.address = ft.address;
            // A tenth of the invoice in whole cents, the remainder dropped: 40009 gives 4000.
            nc.credit = ft.total / 10;
            nc.total = nc.credit;
            nc.reference = QStringLiteral("NC %1/%2").arg(nc.date.year()).arg(seq + 1);
            out.append(nc);
        }
        if (seq == 30) {
            FinanceDoc nd;  // a regularisation written as a negative debit
            nd.number = number++;
            nd.type = QStringLiteral("ND");
            nd.date = d.addDays(1);
            nd.due = nd.date;
            nd.address = ft.address;
            nd.debit = -3050;
            nd.total = -3050;
            nd.reference = QStringLiteral("ND %1/1").arg(nd.date.year());
            out.append(nd);
        }
        // A small charge written "+7", and, within the last month, a rounding adjustment
        // written "-0,05".
        const bool rounding = !roundingDone && d >= today.addDays(-30);
        // Adds two documents in all: the charge in round 20, and the adjustment at the first
        // invoice date of the last 30 days, round 61. The flag stops later rounds from adding
        // another.
        if (seq == 20 || rounding) {
            roundingDone = roundingDone || rounding;
            FinanceDoc fee;
            fee.number = number++;
            fee.type = QStringLiteral("ND");
            fee.date = rounding ? d : d.addDays(2);
            fee.due = fee.date;
            fee.address = ft.address;
            fee.debit = rounding ? -5 : 700;
            fee.total = fee.debit;
            // These are styles of amountText: style 7 writes 700 cents as "+7" and style 2 writes
            // -5 cents as "-0,05".
            fee.spelling = rounding ? 2 : 7;
            fee.reference = QStringLiteral("ND %1/%2").arg(fee.date.year()).arg(seq);
            out.append(fee);
        }
    }
    // Receipts and notes were added beside their invoice but carry later dates, so the list has to
    // be sorted. A stable sort keeps documents of one day in the order of their numbers.
    std::stable_sort(out.begin(), out.end(), [](const FinanceDoc& a, const FinanceDoc& b) { return a.date < b.date; });
    return out;
}

Profile makeProfile(const Account& account, int index)
{
    Profile p;
    // The same "yes" comes in several spellings: "TRUE" for the test account, "1" for other level
    // 7 accounts and "true" in the next field. "No" is "0" here and an empty text there.
    p.canEdit = account.level == QLatin1String("7") ? (account.test ? QStringLiteral("TRUE") : QStringLiteral("1"))
                                                    : QStringLiteral("0");
    p.requestOnly = account.level == QLatin1String("7") ? QStringLiteral("true") : QString();
    // Sixteen hexadecimal digits, raised by 16 for each account; index 0 gives 0x00000000000a3f20.
    // Every address, contact and number then appends its own digit from 1 to 9, so versions differ
    // within a profile.
    const QString v = QStringLiteral("0x%1").arg(0xA3F20 + index * 16, 16, 16, QLatin1Char('0'));
    ProfileAddress head;
    head.id = QStringLiteral("M%1-1").arg(account.entity);
    head.version = v + QLatin1Char('1');
    head.morada1 = QStringLiteral("Rua da Estação");
    head.numero = QStringLiteral("%1").arg(12 + index);
    // Texts beyond Latin-1 and beyond the basic plane, which must survive the round trip.
    head.morada2 = QStringLiteral("Armazém \U0001D538, Doca Cañada / Bjørvika");
    head.localidade = QStringLiteral("Alverca do Ribatejo");
    head.codigoPostal = QStringLiteral("2615-100");
    head.descricaoPostal = QStringLiteral("ALVERCA DO RIBATEJO");
    ProfileAddress shared;
    shared.id = QStringLiteral("M%1-2").arg(account.entity);
    shared.version = v + QLatin1Char('2');
    shared.editable = false;
    shared.morada1 = QStringLiteral("Zona Industrial da Maia, Lote 7");
    shared.localidade = QStringLiteral("Maia");
    shared.codigoPostal = QStringLiteral("4470-122");
    shared.descricaoPostal = QStringLiteral("MAIA");
    p.addresses = {head, shared};

    ProfileContact general;
    general.id = QStringLiteral("C%1-1").arg(account.entity);
    general.version = v + QLatin1Char('3');
    general.name = QStringLiteral("Tráfego");
    // approveProfile finds a number by its type, so each type should occur once in a contact; a
    // repeated one would receive the same value.
    general.numbers = {
        {QStringLiteral("Tel"), QStringLiteral("phone"), v + QLatin1Char('4'), QStringLiteral("+351 219 580 100"), QStringLiteral("21")},
        {QStringLiteral("Movel"), QStringLiteral("phone"), v + QLatin1Char('5'), QStringLiteral("+351 912 345 678"), QString()},
        {QStringLiteral("E_Mail"), QStringLiteral("email"), v + QLatin1Char('6'), account.email, QString()},
    };
    ProfileContact accounts;
    accounts.id = QStringLiteral("C%1-2").arg(account.entity);
    accounts.version = v + QLatin1Char('7');
    accounts.name = QStringLiteral("Contabilidade (sede)");
    accounts.editable = false;
    accounts.numbers = {
        {QStringLiteral("Tel"), QStringLiteral("phone"), v + QLatin1Char('8'), QStringLiteral("+351 219 580 190"), QString()},
        {QStringLiteral("E_Mail"), QStringLiteral("email"), v + QLatin1Char('9'), QStringLiteral("contas@example.com"), QString()},
    };
    p.contacts = {general, accounts};
    // One account has a change request waiting for approval from the start.
    p.pending = account.user == QLatin1String("frota");
    return p;
}
} // namespace

void approveProfile(Profile& profile)
{
    // Appending a letter gives a version that differs from the one a client read before: one
    // ending in 1 becomes 1a, then 1aa with the next approval.
    const auto bump = [](QString& version) { version += QLatin1Char('a'); };
    for (const ProfileAddress& proposed : std::as_const(profile.proposedAddresses))
        for (ProfileAddress& a : profile.addresses)
            if (a.id == proposed.id) {
                // The assignment replaces the whole address, version included. The stored version
                // is kept aside and put back, so the new one continues from it rather than from
                // what the proposal carried.
                const QString version = a.version;
                a = proposed;
                a.version = version;
                bump(a.version);
            }
    for (const ProfileContact& proposed : std::as_const(profile.proposedContacts))
        for (ProfileContact& c : profile.contacts)
            if (c.id == proposed.id) {
                // Unlike an address, a contact is changed field by field: name, value and
                // extension are taken over, while id, the editable mark and the versions stay its
                // own. A proposed id or number type that the profile lacks is passed over, so
                // approval adds and removes no entries.
                c.name = proposed.name;
                bump(c.version);
                for (const ProfileNumber& pn : proposed.numbers)
                    for (ProfileNumber& n : c.numbers)
                        if (n.type == pn.type) {
                            n.value = pn.value;
                            n.extension = pn.extension;
                            bump(n.version);
                        }
            }
    // Comes last because the loops above read these lists. With nothing proposed, approval only
    // takes back the pending mark.
    profile.proposedAddresses.clear();
    profile.proposedContacts.clear();
    profile.pending = false;
}

QList<Account> sampleAccounts()
{
    QList<Account> list;
    Account a;
    a.user = QStringLiteral("silva");
    a.email = QStringLiteral("trafego@transportes-silva.example");
    a.password = QStringLiteral("demo7");
    a.name = QStringLiteral("Transportes Silva & Filhos, Lda.");
    a.company = QStringLiteral("TSF");
    a.entity = 48213;
    // Levels are compared as text. Exactly "7" brings finance documents and an editable profile in
    // sampleData and makeProfile; "07" would not.
    a.level = QStringLiteral("7");
    a.country = QStringLiteral("PT");
    a.vat = QStringLiteral("PT509876543");
    a.language = QStringLiteral("PT");
    a.shows = QStringLiteral("partner of level 7: freight, requests, finance, profile (editable)");
    list.append(a);

    Account b;
    b.user = QStringLiteral("norte");
    b.email = QStringLiteral("ops@cargas-norte.example");
    b.password = QStringLiteral("demo5");
    b.name = QStringLiteral("Cargas del Norte S.L.");
    b.company = QStringLiteral("CDN");
    b.entity = 51877;
    b.level = QStringLiteral("5");
    b.country = QStringLiteral("ES");
    b.vat = QStringLiteral("ESB12345678");
    b.language = QStringLiteral("GB");
    b.shows = QStringLiteral("partner of level 5: freight and requests, no finance, read-only profile");
    list.append(b);

    Account c;
    c.user = QStringLiteral("cliente");
    c.email = QStringLiteral("compras@cliente.example");
    c.password = QStringLiteral("demo");
    c.name = QStringLiteral("Cliente Final, S.A.");
    c.company = QStringLiteral("CLF");
    c.entity = 60012;
    c.level = QStringLiteral("3");
    c.country = QStringLiteral("PT");
    c.language = QStringLiteral("PT");
    // Makes sampleData return an empty set for this account, without even a profile.
    c.partner = false;
    c.shows = QStringLiteral("signs in, but is not a partner (the partner check is refused)");
    list.append(c);

    Account d;
    d.user = QStringLiteral("bloqueado");
    d.email = QStringLiteral("bloqueado@example.com");
    d.password = QStringLiteral("demo");
    d.name = QStringLiteral("Conta Bloqueada");
    d.company = QStringLiteral("BLQ");
    d.entity = 60013;
    d.level = QStringLiteral("7");
    d.refused = true;
    d.shows = QStringLiteral("sign-in always refused (Error 1)");
    list.append(d);

    Account t;
    t.user = QStringLiteral("teste");
    // makeProfile copies this into the e-mail entry of the first contact, which is therefore empty
    // for the test partner.
    t.email = QString();
    t.name = QStringLiteral("Parceiro de Teste");
    t.company = QStringLiteral("x");
    t.entity = 99001;
    t.level = QStringLiteral("7");
    t.country = QStringLiteral("PT");
    t.language = QStringLiteral("PT");
    t.test = true;
    t.shows = QStringLiteral("the test partner (test button; Trans.Test.Login on the test endpoint)");
    list.append(t);

    Account f;
    // makeProfile looks for this exact name to set the pending mark, so a rename has to be made in
    // both places.
    f.user = QStringLiteral("frota");
    f.email = QStringLiteral("frota@frota-bjornstad.example");
    f.password = QStringLiteral("demo7");
    f.name = QStringLiteral("Frota Bjørnstad & Cañada, Lda.");
    f.company = QStringLiteral("FBC");
    f.entity = 48377;
    f.level = QStringLiteral("7");
    f.country = QStringLiteral("PT");
    f.vat = QStringLiteral("PT508765432");
    f.language = QStringLiteral("PT");
    f.shows = QStringLiteral("partner of level 7 whose profile change request is pending approval");
    list.append(f);
    return list;
}

AccountData sampleData(const Account& account, int index, QDate today)
{
    AccountData data;
    if (!account.partner)
        return data;
    // The order matters: makeRequests looks up freight numbers in the finished list.
    data.freights = makeFreights(index, today);
    data.requests = makeRequests(index, today, data.freights);
    data.nextRequest = 5000 + index * 100 + 50;
    // For other levels the documents and their addresses stay empty. The address codes are the
    // ones makeDocuments assigns.
    if (account.level == QLatin1String("7")) {
        data.documents = makeDocuments(index, today);
        data.addresses = {
            {QStringLiteral("1"), QStringLiteral("Sede — Rua da Estação 12, Alverca do Ribatejo")},
            {QStringLiteral("2"), QStringLiteral("Armazém — Zona Industrial da Maia, Lote 7")},
            {QStringLiteral("3"), QStringLiteral("Filial de Madrid — Calle de Alcalá 200")},
        };
    }
    data.profile = makeProfile(account, index);
    return data;
}

QList<Fields> countries(const QString& language)
{
    QList<Fields> out;
    for (const Named& n : countryTable)
        out.append({{QStringLiteral("Codigo"), QString::fromLatin1(n.code)},
                    {QStringLiteral("Descricao"), n.in(language)}});
    return out;
}

QList<Fields> districts(const QString& country, const QString& language)
{
    // District names are stored in one form only, so the list is the same for each language.
    Q_UNUSED(language);
    QList<Fields> out;
    forDistricts([&](const District& d) {
        // The country is compared without regard to case; an unknown one gives an empty list, not
        // an error.
        if (country.compare(QLatin1String(d.country), Qt::CaseInsensitive) == 0)
            out.append({{QStringLiteral("Codigo"), QString::fromLatin1(d.code)},
                        {QStringLiteral("Descricao"), QString::fromUtf8(d.name)}});
    });
    return out;
}

QList<Fields> towns(const QString& country, const QString& district)
{
    QList<Fields> out;
    forTowns([&](const Town& t) {
        // The country may come in either case, but the district must match exactly: "md" finds
        // nothing for Madrid.
        if (country.compare(QLatin1String(t.country), Qt::CaseInsensitive) == 0
            && district == QLatin1String(t.district))
            out.append({{QStringLiteral("Codigo"), QString::fromLatin1(t.code)},
                        {QStringLiteral("Descricao"), QString::fromUtf8(t.name)}});
    });
    return out;
}

QList<Fields> cargoTypes(const QString& language)
{
    QList<Fields> out;
    for (const Named& n : cargoTable)
        out.append({{QStringLiteral("Codigo"), QString::fromLatin1(n.code)},
                    {QStringLiteral("Descricao"), n.in(language)}});
    return out;
}

QString cargoName(const QString& code, const QString& language)
{
    for (const Named& n : cargoTable)
        if (code == QLatin1String(n.code))
            return n.in(language);
    return code;
}

Place townPlace(const QString& country, const QString& district, const QString& town)
{
    Place p;
    forTowns([&](const Town& t) {
        // forTowns cannot stop early, so an empty p.town serves as the sign that nothing has been
        // found yet. All three codes must match exactly, case included. Without a match the
        // returned Place has an empty town, which callers can test; name, street and phones are
        // not filled in either way.
        if (p.town.isEmpty() && country == QLatin1String(t.country) && district == QLatin1String(t.district)
            && town == QLatin1String(t.code)) {
            p.country = country;
            p.state = district;
            p.town = town;
            p.townName = QString::fromUtf8(t.name);
        }
    });
    return p;
}

QString statusCode(FreightStatus status)
{
    // Completed and CodeOnly share "F". What sets them apart is the description, which
    // statusDescription leaves empty for CodeOnly, so a reader has only the code to go by.
    switch (status) {
    case Confirmed: return QStringLiteral("C");
    case Planned: return QStringLiteral("P");
    case Pending: return QStringLiteral("E");
    case InProgress: return QStringLiteral("T");
    case Completed: return QStringLiteral("F");
    case Cancelled: return QStringLiteral("A");
    case Unrecognised: return QStringLiteral("D");
    case CodeOnly: return QStringLiteral("F");
    }
    return {};
}

QString statusDescription(FreightStatus status, int variant, const QString& language)
{
    // The back office's texts are not uniform: several spellings per status, and now
    // and then a description in another language (English for a Portuguese request,
    // Portuguese for every other).
    Lang lang = langOf(language);
    // Variant 4 swaps the language: Completed is written "Completed" for a Portuguese request and
    // "Finalizado" for a Finnish one.
    if (variant == 4)
        lang = lang == Lang::PT ? Lang::GB : Lang::PT;
    switch (lang) {
    // Portuguese leaves this switch and is answered by the one at the end, where most of the
    // spelling variants are.
    case Lang::PT: break;
    case Lang::GB:
        switch (status) {
        case Confirmed: return QStringLiteral("Confirmed");
        case Planned: return QStringLiteral("In planning");
        case Pending: return QStringLiteral("Pending");
        case InProgress: return variant == 2 ? QStringLiteral("IN PROGRESS") : QStringLiteral("In progress");
        case Completed: return QStringLiteral("Completed");
        case Cancelled: return QStringLiteral("Cancelled");
        case Unrecognised: return QStringLiteral("Awaiting paperwork");
        case CodeOnly: return QString();
        }
        return {};
    default: {
        // The status number is the row and the language the column, so the rows have to follow the
        // order of FreightStatus. The first two columns are empty because Portuguese and English
        // never get here.
        static const Text texts[] = {
            {"", "", "Confirmado", "Confirmé", "Bestätigt", "Vahvistettu"},
            {"", "", "En planificación", "En planification", "In Planung", "Suunnitteilla"},
            {"", "", "Pendiente", "En attente", "Ausstehend", "Odottaa"},
            {"", "", "En curso", "En cours", "In Bearbeitung", "Käynnissä"},
            {"", "", "Finalizado", "Terminé", "Abgeschlossen", "Valmis"},
            {"", "", "Anulado", "Annulé", "Storniert", "Peruttu"},
            {"", "", "Pendiente de documentación", "Documents en attente", "Wartet auf Papiere",
             "Odottaa asiakirjoja"},
        };
        // Has to come before the lookup, as the table has no row for this status and the index
        // would run past its end.
        if (status == CodeOnly)
            return QString();
        const QString text = texts[status].in(lang);
        return variant == 2 && status == InProgress ? text.toUpper() : text;
    }
    }
    switch (status) {
    case Confirmed: return QStringLiteral("Confirmado");
    // Odd variants, 1 and 3, take the first word, and the even ones 0 and 2 the second; variant 4
    // has become English by now.
    case Planned: return variant % 2 ? QStringLiteral("Planeado") : QStringLiteral("Em planeamento");
    case Pending: return QStringLiteral("Pendente");
    case InProgress:
        // Variant 1 has spaces around it and capitals, variant 3 is in small letters; a reader
        // that compares texts has to trim them and ignore case.
        return variant == 1 ? QStringLiteral(" EM EXECUÇÃO ") : variant == 3 ? QStringLiteral("em execução")
                                                                             : QStringLiteral("Em curso");
    case Completed:
        return variant == 1 ? QStringLiteral("Concluído") : variant == 3 ? QStringLiteral("FINALIZADO")
                                                                         : QStringLiteral("Finalizado");
    case Cancelled: return variant % 2 ? QStringLiteral("Cancelado") : QStringLiteral("Anulado");
    case Unrecognised: return QStringLiteral("Aguarda documentação");
    case CodeOnly: return QString();
    }
    return {};
}

QString rejectionReason(int reason, const QString& language)
{
    static const Text noVehicle{"Sem disponibilidade", "No availability", "Sin disponibilidad", "Pas de disponibilité",
                                "Keine Verfügbarkeit", "Ei kapasiteettia"};
    static const Text price{"Preço abaixo do mercado", "Price below market", "Precio por debajo del mercado",
                            "Prix inférieur au marché", "Preis unter Marktniveau", "Hinta alle markkinatason"};
    // Anything but 0 counts as the price reason, so an unexpected number still gets a text.
    // rejectionNote splits the same way, which keeps reason and note together.
    return (reason == 0 ? noVehicle : price).in(language);
}

QString rejectionNote(int reason, const QString& language)
{
    static const Text noVehicle{"Sem viaturas livres nas datas pedidas.", "No vehicles free on the requested dates.",
                                "Sin vehículos libres en las fechas solicitadas.",
                                "Aucun véhicule libre aux dates demandées.",
                                "Keine freien Fahrzeuge an den gewünschten Terminen.",
                                "Pyydettyinä päivinä ei ole vapaita ajoneuvoja."};
    static const Text price{"Reveja o valor proposto.", "Please review the proposed amount.",
                            "Revise el importe propuesto.", "Veuillez revoir le montant proposé.",
                            "Bitte prüfen Sie den vorgeschlagenen Betrag.", "Tarkista ehdotettu summa."};
    return (reason == 0 ? noVehicle : price).in(language);
}

QString documentDescription(const FinanceDoc& doc, const QString& language)
{
    static const Text invoice{"Fatura", "Invoice", "Factura", "Facture", "Rechnung", "Lasku"};
    static const Text receipt{"Recibo", "Receipt", "Recibo", "Reçu", "Quittung", "Kuitti"};
    static const Text credit{"Nota de crédito", "Credit note", "Nota de abono", "Avoir", "Gutschrift", "Hyvityslasku"};
    static const Text debit{"Nota de débito (regularização)", "Debit note (adjustment)",
                            "Nota de cargo (regularización)", "Note de débit (régularisation)",
                            "Belastungsanzeige (Korrektur)", "Veloituslasku (oikaisu)"};
    // The last choice also takes in types not named here, so an unknown type is described as a
    // debit note.
    const Text& kind = doc.type == QLatin1String("FT")   ? invoice
                       : doc.type == QLatin1String("RE") ? receipt
                       : doc.type == QLatin1String("NC") ? credit
                                                         : debit;
    return kind.in(language) + QLatin1Char(' ') + doc.reference;
}

QString balanceDescription(bool opening, const QString& language)
{
    static const Text first{"Saldo inicial", "Opening balance", "Saldo inicial", "Solde initial", "Anfangssaldo",
                            "Alkusaldo"};
    static const Text last{"Saldo final", "Closing balance", "Saldo final", "Solde final", "Endsaldo", "Loppusaldo"};
    return (opening ? first : last).in(language);
}

QString amountText(qint64 cents, int style)
{
    // The sign is taken off first, because division and remainder of a negative number would both
    // be negative. For -5 cents the parts are 0 and 5, and the sign returns at the end: "-0,05".
    const bool negative = cents < 0;
    const qint64 magnitude = negative ? -cents : cents;
    const QString whole = QString::number(magnitude / 100);
    const qint64 frac = magnitude % 100;
    auto grouped = [&](QChar sep) {
        QString g;
        for (qsizetype i = 0; i < whole.size(); ++i) {
            // A separator goes in wherever the digits still to come are a multiple of three:
            // 1234567 gets one before the 2 and one before the 5. The test for i > 0 keeps 123
            // from starting with one.
            if (i > 0 && (whole.size() - i) % 3 == 0)
                g += sep;
            g += whole.at(i);
        }
        return g;
    };
    const QString two = QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
    QString text;
    // One decimal when the second is zero, none when both are: "30,5", "125,0" as "125".
    const QString shortFraction = frac == 0 ? QString()
                                  : QLatin1Char(',') + (frac % 10 == 0 ? QString::number(frac / 10) : two);
    // 123450 cents in styles 0 to 7: "1.234,50", "1 234,50", "1234,50", "1234.50", "1234,5", "1
    // 234,5", "1234.5000" and "+1234,5". Style 4 has no case of its own and falls to the default;
    // higher numbers start over, so 8 is the same as 0.
    switch (style % 8) {
    case 0: text = grouped(QLatin1Char('.')) + QLatin1Char(',') + two; break;
    case 1: text = grouped(QLatin1Char(' ')) + QLatin1Char(',') + two; break;
    case 2: text = whole + QLatin1Char(',') + two; break;
    case 3: text = whole + QLatin1Char('.') + two; break;
    case 5: text = grouped(QLatin1Char(' ')) + shortFraction; break; // "1 234,5"
    case 6: text = whole + QLatin1Char('.') + two + QStringLiteral("00"); break; // "125.0000"
    case 7: // an explicit plus sign: "+7", "+30,5"
        // Returns by itself because this style writes a sign for positive amounts too; zero
        // becomes "+0".
        text = whole + shortFraction;
        return negative ? QLatin1Char('-') + text : QLatin1Char('+') + text;
    default:
        // Trailing zero dropped: "30,5", "125,0" is written "125".
        text = whole;
        if (frac != 0)
            text += QLatin1Char(',') + (frac % 10 == 0 ? QString::number(frac / 10) : two);
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace backoffice
