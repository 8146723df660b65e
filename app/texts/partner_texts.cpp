/*
 * Keeps the partners' labels in fifteen languages in a constant table, which tableOf exposes to
 * the lookup class PartnerTexts. Each language is one Col of twelve texts, and a PartnerText value
 * is the index into it. The key list repeats the enum in the same order, so that the compiler can
 * check the rows before the program is built. Nothing here is changed at run time, and nothing
 * here chooses a language or a fallback; the table is plain data for the code that does.
 */
#include "texts/partner_texts.h"

// Translation terms: see the glossary at the top of request_texts.cpp.

namespace {

using Col = std::array<const char*, 12>;

using K = PartnerText;
// The texts carry no key of their own, so check a translation by counting from 0. In DE, "Land" is
// entry 4 (country) and "Ort" entry 6 (city); in DA the short "By" is also entry 6. An entry
// inserted before them would put each later label on the wrong field. The array type rejects a
// thirteenth text but accepts eleven, leaving a null pointer for eligibility, the last row. The
// enumerator new_ is paired with the string "new", without the underscore, since just the C++ name
// has to avoid the keyword.
constexpr texts::Table<PartnerText, 12> kTable{
    {{
        {K::assigned, "assigned"}, {K::new_, "new"}, {K::requests, "requests"}, {K::scheduled, "scheduled"},
        {K::country, "country"}, {K::state, "state"}, {K::city, "city"}, {K::address, "address"},
        {K::arrival, "arrival"}, {K::notes, "notes"}, {K::offer, "offer"}, {K::eligibility, "eligibility"},
    }},
    {
        // PT
        Col{"Fretes para realizar", "Pedir frete", "Meus pedidos", "Agendados", "País",
            "Distrito/Comunidade", "Localidade", "Morada", "Data de descarga", "Observações",
            "Valor a pagar à transportadora",
            "Acesso reservado a parceiros com viaturas registadas."},
        // GB
        Col{"Assigned freight", "Request freight", "My requests", "Scheduled", "Country",
            "District/Region", "Town/City", "Address", "Delivery date", "Notes",
            "Amount payable to the carrier",
            "Access is restricted to partners with registered vehicles."},
        // ES
        Col{"Portes por realizar", "Solicitar porte", "Mis solicitudes", "Programados", "País",
            "Provincia/Comunidad", "Localidad", "Dirección", "Fecha de descarga",
            "Observaciones", "Importe a pagar al transportista",
            "Acceso reservado a socios con vehículos registrados."},
        // GL
        Col{"Portes por realizar", "Solicitar porte", "As miñas solicitudes", "Programados",
            "País", "Provincia/Comunidade", "Localidade", "Enderezo", "Data de descarga",
            "Observacións", "Importe que se debe pagar ao transportista",
            "Acceso reservado a socios con vehículos rexistrados."},
        // CA
        Col{"Transports per fer", "Sol·licita un transport", "Les meves sol·licituds", "Programats", "País",
            "Província/Comunitat", "Localitat", "Adreça", "Data de descàrrega", "Observacions",
            "Import a pagar al transportista",
            "Accés reservat a socis amb vehicles registrats."},
        // EU
        Col{"Egiteko bidalketak", "Eskatu bidalketa", "Nire eskaerak", "Programatuak",
            "Herrialdea", "Probintzia/Erkidegoa", "Herria", "Helbidea", "Deskarga-data",
            "Oharrak", "Garraiolariari ordaindu beharreko zenbatekoa",
            "Ibilgailu erregistratuak dituzten bazkideentzat soilik."},
        // FR
        Col{"Transports à réaliser", "Demander un transport", "Mes demandes", "Planifiés", "Pays",
            "Département/Région", "Localité", "Adresse", "Date de livraison", "Remarques",
            "Montant à payer au transporteur",
            "Accès réservé aux partenaires disposant de véhicules enregistrés."},
        // DE
        Col{"Zugewiesene Frachtaufträge", "Frachtauftrag anfragen", "Meine Anfragen", "Geplant",
            "Land", "Bezirk/Region", "Ort", "Adresse", "Lieferdatum", "Bemerkungen",
            "An den Frachtführer zu zahlender Betrag",
            "Zugang nur für Partner mit registrierten Fahrzeugen."},
        // IT
        Col{"Spedizioni da effettuare", "Richiedi spedizione", "Le mie richieste", "Programmati",
            "Paese", "Provincia/Regione", "Località", "Indirizzo", "Data di consegna", "Note",
            "Importo da pagare al vettore",
            "Accesso riservato ai partner con veicoli registrati."},
        // NL
        Col{"Toegewezen vrachtopdrachten", "Vrachtopdracht aanvragen", "Mijn aanvragen",
            "Gepland", "Land", "District/Regio", "Plaats", "Adres", "Leverdatum", "Opmerkingen",
            "Aan de vervoerder te betalen bedrag",
            "Toegang alleen voor partners met geregistreerde voertuigen."},
        // GA
        Col{"Coinsíneachtaí sannta", "Iarr coinsíneacht", "Mo chuid iarratas", "Sceidealaithe",
            "Tír", "Ceantar/Réigiún", "Baile/Cathair", "Seoladh", "Dáta seachadta", "Nótaí",
            "Méid iníoctha leis an iompróir",
            "Rochtain do chomhpháirtithe a bhfuil feithiclí cláraithe acu amháin."},
        // SV
        Col{"Tilldelade fraktuppdrag", "Begär fraktuppdrag", "Mina förfrågningar",
            "Schemalagda", "Land", "Län/Region", "Ort", "Adress", "Leveransdatum",
            "Anteckningar", "Belopp att betala till transportören",
            "Åtkomst endast för partner med registrerade fordon."},
        // DA
        Col{"Tildelte fragtopgaver", "Anmod om fragtopgave", "Mine anmodninger", "Planlagte",
            "Land", "Distrikt/Region", "By", "Adresse", "Leveringsdato", "Bemærkninger",
            "Beløb til betaling til transportøren",
            "Adgang kun for partnere med registrerede køretøjer."},
        // FI
        Col{"Toteutettavat rahdit", "Pyydä rahtia", "Omat pyynnöt", "Aikataulutetut", "Maa",
            "Piiri/Alue", "Paikkakunta", "Osoite", "Toimituspäivä", "Huomautukset",
            "Rahdinkuljettajalle maksettava summa",
            "Pääsy vain kumppaneille, joilla on rekisteröityjä ajoneuvoja."},
        // NB
        Col{"Tildelte fraktoppdrag", "Be om fraktoppdrag", "Mine forespørsler", "Planlagt",
            "Land", "Distrikt/Region", "Sted", "Adresse", "Leveringsdato", "Merknader",
            "Beløp som skal betales til transportøren",
            "Tilgang kun for partnere med registrerte kjøretøy."},
    }};
// Works at compile time because kTable is constexpr. When a row is added or moved, the enum and
// the key list have to change in step or the build stops here. The columns have to follow the same
// move by hand, as their texts are bare strings without a key.
static_assert(kTable.keysInOrder());

} // namespace

// Lets other sources reach kTable, which the unnamed namespace hides from them. A call such as
// tableOf(PartnerText::city) returns the whole table, not the city row, because the argument
// serves just to select the overload by type. The row count 12 is part of the return type, so it
// has to match the declaration in the header and the table above.
const texts::Table<PartnerText, 12>& tableOf(PartnerText)
{
    return kTable;
}
