/*
 * Holds the finance wording of each language in compile-time tables and picks the entry for the
 * language a FinanceTexts carries. Fixed labels sit in one table keyed by FinanceText; balance
 * captions and counted nouns sit in smaller tables searched by language code, where an unknown
 * code gets the Portuguese text. The code is taken folded or unfolded, and each table has to suit
 * its lookup: those searched unfolded list BR and US, the one searched folded does not.
 * recordCount joins a number and a noun, with word forms of its own for Finnish and Irish.
 */
#include "finance/finance_texts.h"

#include <array>
#include <utility>

namespace {

using K = FinanceText;
// The first block pairs each FinanceText with its key name; the second holds one row of 24 strings
// per language, in the same order as the keys. Position alone ties a string to its key: K::debt is
// the second key, so the second string of the GB row, "Outstanding documents", is its English
// text. A new text therefore needs its key and one string at the same position in all 15 rows, and
// the size 24 has to grow with it. BR and US have no rows here.
constexpr texts::Table<FinanceText, 24> kTable{
    {{
        {K::statement, "statement"}, {K::debt, "debt"}, {K::start, "start"}, {K::end, "end"},
        {K::address, "address"}, {K::all, "all"}, {K::search, "search"}, {K::date, "date"},
        {K::description, "description"}, {K::debit, "debit"}, {K::credit, "credit"},
        {K::balance, "balance"}, {K::due, "due"}, {K::document, "document"}, {K::amount, "amount"},
        {K::outstanding, "outstanding"}, {K::copy, "copy"}, {K::empty, "empty"}, {K::error, "error"},
        {K::retry, "retry"}, {K::denied, "denied"}, {K::dates, "dates"}, {K::demo, "demo"},
        {K::back, "back"},
    }},
    {{
        /* PT */ {"Conta corrente", "Documentos em dívida", "Início", "Fim", "Morada", "Todas", "Pesquisar",
                  "Data", "Descrição", "Débito", "Crédito", "Saldo", "Vencimento", "Documento", "Valor",
                  "Em dívida", "Ver segunda via", "Não existem movimentos neste período.",
                  "Não foi possível consultar os dados.", "Tentar novamente",
                  "Esta opção está disponível apenas para clientes de nível 7.",
                  "Indique um intervalo de datas válido.", "Modo de demonstração", "Voltar"},
        /* GB */ {"Current account", "Outstanding documents", "Start", "End", "Address", "All", "Search",
                  "Date", "Description", "Debit", "Credit", "Balance", "Due date", "Document", "Amount",
                  "Outstanding", "View copy", "There are no movements in this period.",
                  "Unable to retrieve the data.", "Try again",
                  "This option is only available to level 7 customers.", "Choose a valid date range.",
                  "Demo mode", "Back"},
        /* ES */ {"Cuenta corriente", "Documentos pendientes de pago", "Inicio", "Fin", "Dirección", "Todas",
                  "Buscar", "Fecha", "Descripción", "Debe", "Haber", "Saldo", "Vencimiento", "Documento",
                  "Importe", "Pendiente", "Ver copia", "No hay movimientos en este período.",
                  "No se han podido consultar los datos.", "Reintentar",
                  "Esta opción solo está disponible para clientes de nivel 7.",
                  "Indique un intervalo de fechas válido.", "Modo de demostración", "Volver"},
        /* GL */ {"Conta corrente", "Documentos pendentes de pagamento", "Inicio", "Fin", "Enderezo", "Todos",
                  "Buscar", "Data", "Descrición", "Debe", "Haber", "Saldo", "Vencemento", "Documento",
                  "Importe", "Pendente", "Ver copia", "Non hai movementos neste período.",
                  "Non foi posible consultar os datos.", "Tentar de novo",
                  "Esta opción só está dispoñible para clientes de nivel 7.",
                  "Indique un intervalo de datas válido.", "Modo de demostración", "Volver"},
        /* CA */ {"Compte corrent", "Documents pendents de pagament", "Inici", "Fi", "Adreça", "Totes",
                  "Cerca", "Data", "Descripció", "Deure", "Haver", "Saldo", "Venciment", "Document",
                  "Import", "Pendent", "Mostra la còpia", "No hi ha moviments en aquest període.",
                  "No s'han pogut consultar les dades.", "Torna-ho a provar",
                  "Aquesta opció només està disponible per a clients de nivell 7.",
                  "Indiqueu un interval de dates vàlid.", "Mode de demostració", "Enrere"},
        /* EU */ {"Kontu korrontea", "Ordaintzeke dauden dokumentuak", "Hasiera", "Amaiera", "Helbidea",
                  "Guztiak", "Bilatu", "Data", "Deskribapena", "Zorra", "Hartzekoa", "Saldoa", "Epemuga",
                  "Dokumentua", "Zenbatekoa", "Ordaintzeke", "Ikusi kopia",
                  "Ez dago mugimendurik aldi honetan.", "Ezin izan dira datuak kontsultatu.",
                  "Saiatu berriro", "Aukera hau 7. mailako bezeroentzat soilik dago erabilgarri.",
                  "Adierazi baliozko data-tarte bat.", "Demo modua", "Itzuli"},
        /* FR */ {"Compte courant", "Documents impayés", "Début", "Fin", "Adresse", "Toutes", "Rechercher",
                  "Date", "Description", "Débit", "Crédit", "Solde", "Échéance", "Document", "Montant",
                  "Restant dû", "Voir le duplicata", "Aucun mouvement sur cette période.",
                  "Impossible de consulter les données.", "Réessayer",
                  "Cette option est réservée aux clients de niveau 7.",
                  "Choisissez une plage de dates valide.", "Mode démonstration", "Retour"},
        /* DE */ {"Kontokorrent", "Offene Posten", "Beginn", "Ende", "Adresse", "Alle", "Suchen", "Datum",
                  "Beschreibung", "Soll", "Haben", "Saldo", "Fälligkeit", "Beleg", "Betrag", "Offen",
                  "Kopie anzeigen", "In diesem Zeitraum gibt es keine Buchungen.",
                  "Die Daten konnten nicht abgerufen werden.", "Erneut versuchen",
                  "Diese Option steht nur Kunden der Stufe 7 zur Verfügung.",
                  "Wählen Sie einen gültigen Datumsbereich.", "Demomodus", "Zurück"},
        /* IT */ {"Estratto conto", "Documenti insoluti", "Inizio", "Fine", "Indirizzo", "Tutti", "Cerca",
                  "Data", "Descrizione", "Dare", "Avere", "Saldo", "Scadenza", "Documento", "Importo",
                  "Insoluto", "Visualizza copia", "Non ci sono movimenti in questo periodo.",
                  "Impossibile consultare i dati.", "Riprova",
                  "Questa opzione è disponibile solo per i clienti di livello 7.",
                  "Indica un intervallo di date valido.", "Modalità dimostrativa", "Indietro"},
        /* NL */ {"Rekening-courant", "Openstaande documenten", "Begin", "Einde", "Adres", "Alle", "Zoeken",
                  "Datum", "Omschrijving", "Debet", "Credit", "Saldo", "Vervaldatum", "Document", "Bedrag",
                  "Openstaand", "Kopie bekijken", "Er zijn geen boekingen in deze periode.",
                  "De gegevens konden niet worden opgehaald.", "Opnieuw proberen",
                  "Deze optie is alleen beschikbaar voor klanten van niveau 7.",
                  "Kies een geldig datumbereik.", "Demomodus", "Terug"},
        /* GA */ {"Cuntas reatha", "Doiciméid gan íoc", "Tús", "Deireadh", "Seoladh", "Gach seoladh",
                  "Cuardaigh", "Dáta", "Cur síos", "Dochar", "Creidmheas", "Iarmhéid", "Dáta dlite",
                  "Doiciméad", "Méid", "Gan íoc", "Féach ar chóip", "Níl aon idirbhearta sa tréimhse seo.",
                  "Níorbh fhéidir na sonraí a fháil.", "Bain triail eile as",
                  "Níl an rogha seo ar fáil ach do chustaiméirí ar leibhéal 7.",
                  "Roghnaigh raon dátaí bailí.", "Mód taispeána", "Siar"},
        /* SV */ {"Kontoutdrag", "Obetalda dokument", "Start", "Slut", "Adress", "Alla", "Sök", "Datum",
                  "Beskrivning", "Debet", "Kredit", "Saldo", "Förfallodatum", "Dokument", "Belopp",
                  "Obetalt", "Visa kopia", "Det finns inga transaktioner under perioden.",
                  "Det gick inte att hämta uppgifterna.", "Försök igen",
                  "Det här alternativet är endast tillgängligt för kunder på nivå 7.",
                  "Välj ett giltigt datumintervall.", "Demoläge", "Tillbaka"},
        /* DA */ {"Kontoudtog", "Ubetalte dokumenter", "Start", "Slut", "Adresse", "Alle", "Søg", "Dato",
                  "Beskrivelse", "Debet", "Kredit", "Saldo", "Forfaldsdato", "Dokument", "Beløb",
                  "Udestående", "Vis kopi", "Der er ingen posteringer i denne periode.",
                  "Dataene kunne ikke hentes.", "Prøv igen",
                  "Denne mulighed er kun tilgængelig for kunder på niveau 7.",
                  "Vælg et gyldigt datointerval.", "Demotilstand", "Tilbage"},
        /* FI */ {"Tiliote", "Maksamattomat asiakirjat", "Alku", "Loppu", "Osoite", "Kaikki", "Hae", "Päivämäärä",
                  "Kuvaus", "Veloitus", "Hyvitys", "Saldo", "Eräpäivä", "Asiakirja", "Summa", "Avoinna",
                  "Näytä kopio", "Tällä jaksolla ei ole tapahtumia.", "Tietoja ei voitu hakea.",
                  "Yritä uudelleen", "Tämä vaihtoehto on vain tason 7 asiakkaiden käytettävissä.",
                  "Valitse kelvollinen päivämääräväli.", "Esittelytila", "Takaisin"},
        /* NB */ {"Kontoutskrift", "Ubetalte dokumenter", "Start", "Slutt", "Adresse", "Alle", "Søk", "Dato",
                  "Beskrivelse", "Debet", "Kredit", "Saldo", "Forfallsdato", "Dokument", "Beløp",
                  "Utestående", "Vis kopi", "Det finnes ingen transaksjoner i denne perioden.",
                  "Kunne ikke hente dataene.", "Prøv igjen",
                  "Dette alternativet er bare tilgjengelig for kunder på nivå 7.",
                  "Velg et gyldig datointervall.", "Demomodus", "Tilbake"},
    }},
};
// Checked while compiling, so a table whose keysInOrder() is false doesn't build. The translations
// carry no key of their own, so two strings swapped within a language row still have to be caught
// by reading.
static_assert(kTable.keysInOrder());

// In each entry the first text is the balance before the period and the second the one after it.
// The lookup uses the unfolded code, which is why BR and US have their own entries: without the US
// one, entryOf would fall back to PT and an American user would read "Saldo anterior".
constexpr std::array<FinanceTexts::Pair, 17> kBalance{{
    {"PT", "Saldo anterior", "Saldo posterior"},
    {"BR", "Saldo anterior", "Saldo posterior"},
    {"GB", "Previous balance", "Closing balance"},
    {"US", "Previous balance", "Closing balance"},
    {"ES", "Saldo anterior", "Saldo final"},
    {"GL", "Saldo anterior", "Saldo final"},
    {"CA", "Saldo anterior", "Saldo final"},
    {"EU", "Aurreko saldoa", "Amaierako saldoa"},
    {"FR", "Solde antérieur", "Solde final"},
    {"DE", "Anfangssaldo", "Endsaldo"},
    {"IT", "Saldo precedente", "Saldo finale"},
    {"NL", "Vorig saldo", "Eindsaldo"},
    {"GA", "Iarmhéid roimhe seo", "Iarmhéid deiridh"},
    {"SV", "Ingående saldo", "Utgående saldo"},
    {"DA", "Forrige saldo", "Slutsaldo"},
    {"FI", "Edellinen saldo", "Loppusaldo"},
    {"NB", "Inngående saldo", "Utgående saldo"},
}};

// Nouns as they follow a count ("1 movimento", "12 documentos"). Basque leaves the noun
// unmarked after a numeral, Finnish takes the partitive.
constexpr std::array<FinanceTexts::Pair, 15> kSingular{{
    {"PT", "movimento", "documento"},
    {"GB", "movement", "document"},
    {"ES", "movimiento", "documento"},
    {"GL", "movemento", "documento"},
    {"CA", "moviment", "document"},
    {"EU", "mugimendu", "dokumentu"},
    {"FR", "mouvement", "document"},
    {"DE", "Buchung", "Beleg"},
    {"IT", "movimento", "documento"},
    {"NL", "boeking", "document"},
    {"GA", "idirbheart", "doiciméad"},
    {"SV", "transaktion", "dokument"},
    {"DA", "postering", "dokument"},
    {"FI", "tapahtuma", "asiakirja"},
    {"NB", "transaksjon", "dokument"},
}};

// The first text counts movements and the second documents, as in kSingular. This table is
// searched with the unfolded code, so it needs BR and US. The FI nouns are also spelled out in
// recordCount, so a change to them has to be made in both places; the GA nouns appear there too,
// with a capital letter.
constexpr std::array<FinanceTexts::Pair, 17> kPlural{{
    {"PT", "movimentos", "documentos"},
    {"BR", "movimentos", "documentos"},
    {"GB", "movements", "documents"},
    {"US", "movements", "documents"},
    {"ES", "movimientos", "documentos"},
    {"GL", "movementos", "documentos"},
    {"CA", "moviments", "documents"},
    {"EU", "mugimendu", "dokumentu"},
    {"FR", "mouvements", "documents"},
    {"DE", "Buchungen", "Belege"},
    {"IT", "movimenti", "documenti"},
    {"NL", "boekingen", "documenten"},
    {"GA", "idirbhearta", "doiciméid"},
    {"SV", "transaktioner", "dokument"},
    {"DA", "posteringer", "dokumenter"},
    {"FI", "tapahtumaa", "asiakirjaa"},
    {"NB", "transaksjoner", "dokumenter"},
}};

// One text per code, so the entries are Single rather than Pair. The PT text is repeated as the
// fallback at the end of runningBalance and has to be kept the same there.
constexpr std::array<FinanceTexts::Single, 17> kRunning{{
    {"PT", "Saldo acumulado"},
    {"BR", "Saldo acumulado"},
    {"GB", "Running balance"},
    {"US", "Running balance"},
    {"ES", "Saldo acumulado"},
    {"GL", "Saldo acumulado"},
    {"CA", "Saldo acumulat"},
    {"EU", "Saldo metatua"},
    {"FR", "Solde cumulé"},
    {"DE", "Laufender Saldo"},
    {"IT", "Saldo progressivo"},
    {"NL", "Lopend saldo"},
    {"GA", "Iarmhéid reatha"},
    {"SV", "Löpande saldo"},
    {"DA", "Løbende saldo"},
    {"FI", "Juokseva saldo"},
    {"NB", "Løpende saldo"},
}};

// The entry of a code, or the PT entry when the table lacks the code (PT is always first).
template <typename Entry, std::size_t N>
const Entry& entryOf(const std::array<Entry, N>& table, const QString& code)
{
    // The comparison is exact and case-sensitive, so "gb" would not find "GB" and would end in the
    // fallback. The first match wins, which makes a second entry with the same code unreachable.
    for (const Entry& e : table)
        if (code == QLatin1String(e.code))
            return e;
    // This relies on PT staying the first entry of the table. Sorting a table by code would put
    // another language here and change the fallback without any error.
    return table.front();
}

QString pick(const FinanceTexts::Pair& pair, bool second)
{
    // The table texts are UTF-8, so accented letters as in "Solde antérieur" need fromUtf8; read
    // as Latin-1 they would come out garbled. The language codes are plain ASCII, which is why
    // entryOf can compare them as Latin-1.
    return QString::fromUtf8(second ? pair.second : pair.first);
}

} // namespace

// The parameter has no name because its value is not used: its type alone selects this overload.
// The table is in the unnamed namespace, so code elsewhere reaches it through this function, and
// the reference stays valid for the whole run.
const texts::Table<FinanceText, 24>& tableOf(FinanceText)
{
    return kTable;
}

QString FinanceTexts::balance(bool previous) const
{
    // The flag is inverted because the previous balance is the first text of the pair. For GB,
    // balance(true) asks for second = false and gives "Previous balance", while balance(false)
    // gives "Closing balance".
    return pick(entryOf(kBalance, texts::code(m_language, texts::Fold::No)), !previous);
}

QString FinanceTexts::recordCount(bool debt, int count) const
{
    // Folded, because kSingular has no BR or US entry. With an unfolded US code a count of 1 would
    // fall back to PT and read "1 movimento".
    const QString code = texts::code(m_language, texts::Fold::Yes);
    // Finnish uses the partitive after every number but 1, zero included: 0 gives "0 tapahtumaa",
    // and 12 with debt gives "12 asiakirjaa". A count of 1 passes on to the singular below and
    // gives "1 asiakirja".
    if (code == QLatin1String("FI") && count != 1)
        return QString::number(count) + (debt ? QStringLiteral(" asiakirjaa") : QStringLiteral(" tapahtumaa"));
    // Irish nouns change form with the numeral before them, so the plural is written as a label
    // with the number after it: 3 with debt gives "Doiciméid: 3". The noun starts the text here,
    // hence the capital letter that kPlural doesn't have.
    if (code == QLatin1String("GA") && count != 1)
        return (debt ? QStringLiteral("Doiciméid") : QStringLiteral("Idirbhearta")) + QStringLiteral(": ")
            + QString::number(count);
    // Finnish and Irish also arrive here for 1, since their branches above leave it out. The debt
    // flag selects the second noun, so GB gives "1 movement" or, with debt, "1 document".
    if (count == 1)
        return QStringLiteral("1 ") + pick(entryOf(kSingular, code), debt);
    // Every count other than 1 takes the plural, so 0 in PT gives "0 movimentos". records() looks
    // the code up again, this time unfolded, which works because kPlural lists BR and US itself.
    return QString::number(count) + QLatin1Char(' ') + records(debt);
}

QString FinanceTexts::records(bool debt) const
{
    // Returns the bare noun without a number. For FI that is still the form used after a numeral,
    // "tapahtumaa", because kPlural holds no other plural for it.
    return pick(entryOf(kPlural, texts::code(m_language, texts::Fold::No)), debt);
}

QString FinanceTexts::runningBalance() const
{
    const QString code = texts::code(m_language, texts::Fold::No);
    for (const Single& e : kRunning)
        if (code == QLatin1String(e.code))
            return QString::fromUtf8(e.text);
    // Reached when no entry matches the code. This is the PT text, so the result agrees with what
    // entryOf would return from the first entry.
    return QStringLiteral("Saldo acumulado");
}

texts::LanguageLocale FinanceTexts::localeInfo() const
{
    // The pairs of the print locale table are the interface locales of the language codes.
    return texts::localeOf(m_language);
}

// Built from localeInfo(), so the QLocale and the language and region pair always come from the
// same lookup.
QLocale FinanceTexts::locale() const
{
    return localeInfo().locale();
}

// The span refers to the constexpr array itself, which has static storage, so a caller may keep it
// and nothing is copied. The same holds for the three tables below.
std::span<const FinanceTexts::Pair> FinanceTexts::balanceTable()
{
    return kBalance;
}

// This table has 15 entries and the plural one 17, so the two must be matched by code and not by
// index: index 1 is GB here but BR in the plural table.
std::span<const FinanceTexts::Pair> FinanceTexts::singularTable()
{
    return kSingular;
}

std::span<const FinanceTexts::Pair> FinanceTexts::pluralTable()
{
    return kPlural;
}

// The entries are in the same code order as the balance and plural tables, though lookups search
// by code and depend on the order only for the PT fallback of entryOf.
std::span<const FinanceTexts::Single> FinanceTexts::runningBalanceTable()
{
    return kRunning;
}
