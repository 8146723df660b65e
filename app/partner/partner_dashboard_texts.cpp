/*
 * Holds the dashboard's wording in fifteen languages and answers a request for one text by its
 * key. The table is the single store: a list of keys, then one row of translations for each
 * language, built once and not changed afterwards. A PartnerDashboardTexts object adds the
 * language to it and passes language and key on to the table's lookup. PartnerDashboard makes such
 * objects while it draws, so a session in another language shows its texts at the next refresh()
 * without a separate loading step.
 */
#include "partner/partner_dashboard_texts.h"

#include <utility>

namespace {

// The first list names the keys and the rows give the texts in the same order, so position alone
// ties a text to its key: "pending" is the fourth key, and "Outstanding" is the fourth GB text. A
// text left out in the middle would put the ones after it under the wrong keys. The language codes
// are comments, not data, so a row's place also tells its language, and rows must not be reordered
// here alone. The 18 is the number of keys; a new key needs a text at the same place in all
// fifteen rows.
const texts::Table<18> kTable{
    {"title", "supplier", "customer", "pending", "completed", "requests", "waiting", "registered",
     "rejected", "period", "allRequests", "updated", "unavailable", "previous", "unknown",
     "cancelled", "viewSupplier", "viewCustomer"},
    {{
        /* PT */ {"Resumo de atividade", "Como fornecedor", "Como cliente", "Por concluir", "Realizados",
                  "Pedidos na área de cliente", "Por registar", "Registados", "Recusados",
                  "Fretes com data de carga no período",
                  "Todos os pedidos enviados · sem rascunhos nem anulados", "Atualizado",
                  "Não foi possível atualizar estes dados.", "A mostrar a última consulta concluída.",
                  "Estado por identificar", "Anulados", "Ver fretes como fornecedor", "Ver fretes como cliente"},
        /* GB */ {"Activity overview", "As supplier", "As customer", "Outstanding", "Completed",
                  "Requests in the customer area", "Awaiting registration", "Registered", "Rejected",
                  "Freight with loading date in this period",
                  "All submitted requests · no drafts or cancellations", "Updated",
                  "These data could not be refreshed.", "Showing the last successful query.",
                  "Unidentified status", "Cancelled", "View freight as supplier", "View freight as customer"},
        /* ES */ {"Resumen de actividad", "Como proveedor", "Como cliente", "Por finalizar", "Finalizados",
                  "Solicitudes en el área de cliente", "Por registrar", "Registradas", "Rechazadas",
                  "Portes con fecha de carga en el período",
                  "Todas las solicitudes enviadas · sin borradores ni anuladas", "Actualizado",
                  "No se han podido actualizar estos datos.", "Se muestra la última consulta completada.",
                  "Estado sin identificar", "Anulados", "Ver portes como proveedor", "Ver portes como cliente"},
        /* GL */ {"Resumo de actividade", "Como provedor", "Como cliente", "Por finalizar", "Finalizados",
                  "Solicitudes na área de cliente", "Por rexistrar", "Rexistradas", "Rexeitadas",
                  "Portes con data de carga no período",
                  "Todas as solicitudes enviadas · sen borradores nin anuladas", "Actualizado",
                  "Non foi posible actualizar estes datos.", "Móstrase a última consulta completada.",
                  "Estado sen identificar", "Anulados", "Ver portes como provedor", "Ver portes como cliente"},
        /* CA */ {"Resum d'activitat", "Com a proveïdor", "Com a client", "Per finalitzar", "Finalitzats",
                  "Sol·licituds a l'àrea de client", "Per registrar", "Registrades", "Rebutjades",
                  "Ports amb data de càrrega en el període",
                  "Totes les sol·licituds enviades · sense esborranys ni anul·lades", "Actualitzat",
                  "No s'han pogut actualitzar aquestes dades.", "Es mostra l'última consulta completada.",
                  "Estat sense identificar", "Anul·lats", "Mostra els ports com a proveïdor",
                  "Mostra els ports com a client"},
        /* EU */ {"Jardueraren laburpena", "Hornitzaile gisa", "Bezero gisa", "Amaitzeko", "Amaituak",
                  "Bezeroaren eremuko eskaerak", "Erregistratzeko", "Erregistratuak", "Baztertuak",
                  "Karga-data aldi honetan duten bidalketak",
                  "Bidalitako eskaera guztiak · zirriborrorik eta bertan behera utzitakorik gabe",
                  "Eguneratua", "Ezin izan dira datu hauek eguneratu.",
                  "Ongi amaitutako azken kontsulta erakusten da.", "Identifikatu gabeko egoera",
                  "Bertan behera", "Ikusi bidalketak hornitzaile gisa", "Ikusi bidalketak bezero gisa"},
        /* FR */ {"Aperçu de l'activité", "En tant que fournisseur", "En tant que client", "À réaliser",
                  "Terminés", "Demandes dans l'espace client", "En attente d'enregistrement", "Enregistrées",
                  "Refusées", "Frets dont la date de chargement est dans la période",
                  "Toutes les demandes envoyées · hors brouillons et annulations", "Mis à jour",
                  "Impossible d'actualiser ces données.", "Affichage de la dernière consultation réussie.",
                  "Statut non identifié", "Annulés", "Voir les frets en tant que fournisseur",
                  "Voir les frets en tant que client"},
        /* DE */ {"Aktivitätsübersicht", "Als Lieferant", "Als Kunde", "Offen", "Abgeschlossen",
                  "Anfragen im Kundenbereich", "Registrierung ausstehend", "Registriert", "Abgelehnt",
                  "Frachtaufträge mit Ladedatum im Zeitraum",
                  "Alle gesendeten Anfragen · ohne Entwürfe und Stornierungen", "Aktualisiert",
                  "Diese Daten konnten nicht aktualisiert werden.",
                  "Angezeigt wird die letzte erfolgreiche Abfrage.", "Status nicht ermittelt", "Storniert",
                  "Frachtaufträge als Lieferant anzeigen", "Frachtaufträge als Kunde anzeigen"},
        /* IT */ {"Riepilogo attività", "Come fornitore", "Come cliente", "Da completare", "Completate",
                  "Richieste nell'area clienti", "Da registrare", "Registrate", "Rifiutate",
                  "Spedizioni con data di carico nel periodo",
                  "Tutte le richieste inviate · escluse bozze e annullate", "Aggiornato",
                  "Impossibile aggiornare questi dati.", "Viene mostrata l'ultima consultazione riuscita.",
                  "Stato non identificato", "Annullate", "Visualizza spedizioni come fornitore",
                  "Visualizza spedizioni come cliente"},
        /* NL */ {"Activiteitenoverzicht", "Als leverancier", "Als klant", "Nog uit te voeren", "Afgerond",
                  "Aanvragen in de klantenomgeving", "Wacht op registratie", "Geregistreerd", "Afgewezen",
                  "Vrachtopdrachten met laaddatum in deze periode",
                  "Alle verzonden aanvragen · zonder concepten of annuleringen", "Bijgewerkt",
                  "Deze gegevens konden niet worden bijgewerkt.",
                  "De laatste geslaagde opvraging wordt getoond.", "Status niet vastgesteld", "Geannuleerd",
                  "Vrachtopdrachten als leverancier bekijken", "Vrachtopdrachten als klant bekijken"},
        /* GA */ {"Forbhreathnú ar an ngníomhaíocht", "Mar sholáthraí", "Mar chustaiméir", "Le críochnú",
                  "Críochnaithe", "Iarratais i limistéar an chustaiméara", "Ag feitheamh ar chlárú",
                  "Cláraithe", "Diúltaithe", "Coinsíneachtaí a bhfuil a ndáta lódála sa tréimhse seo",
                  "Gach iarratas a seoladh · gan dréachtaí ná cealuithe", "Nuashonraithe",
                  "Níorbh fhéidir na sonraí seo a nuashonrú.",
                  "An fiosrú rathúil is déanaí á thaispeáint.", "Stádas gan aithint", "Cealaithe",
                  "Féach ar choinsíneachtaí mar sholáthraí", "Féach ar choinsíneachtaí mar chustaiméir"},
        /* SV */ {"Aktivitetsöversikt", "Som leverantör", "Som kund", "Ej slutförda", "Slutförda",
                  "Förfrågningar i kundområdet", "Väntar på registrering", "Registrerade", "Avvisade",
                  "Fraktuppdrag med lastningsdatum i perioden",
                  "Alla skickade förfrågningar · utan utkast och avbokade", "Uppdaterad",
                  "Det gick inte att uppdatera de här uppgifterna.",
                  "Visar den senaste lyckade sökningen.", "Oidentifierad status", "Avbokade",
                  "Visa fraktuppdrag som leverantör", "Visa fraktuppdrag som kund"},
        /* DA */ {"Aktivitetsoversigt", "Som leverandør", "Som kunde", "Ikke afsluttet", "Afsluttede",
                  "Anmodninger i kundeområdet", "Afventer registrering", "Registrerede", "Afviste",
                  "Fragtopgaver med læssedato i perioden",
                  "Alle sendte anmodninger · uden kladder og annullerede", "Opdateret",
                  "Disse data kunne ikke opdateres.", "Viser den seneste gennemførte søgning.",
                  "Uidentificeret status", "Annullerede", "Se fragtopgaver som leverandør",
                  "Se fragtopgaver som kunde"},
        /* FI */ {"Toiminnan yhteenveto", "Toimittajana", "Asiakkaana", "Kesken", "Valmiit",
                  "Pyynnöt asiakasalueella", "Odottaa rekisteröintiä", "Rekisteröidyt", "Hylätyt",
                  "Rahdit, joiden lastauspäivä on jaksolla",
                  "Kaikki lähetetyt pyynnöt · ilman luonnoksia ja peruttuja", "Päivitetty",
                  "Näitä tietoja ei voitu päivittää.", "Näytetään viimeisin onnistunut haku.",
                  "Tunnistamaton tila", "Perutut", "Näytä rahdit toimittajana", "Näytä rahdit asiakkaana"},
        /* NB */ {"Aktivitetsoversikt", "Som leverandør", "Som kunde", "Ikke fullført", "Fullførte",
                  "Forespørsler i kundeområdet", "Venter på registrering", "Registrerte", "Avviste",
                  "Fraktoppdrag med lastedato i perioden",
                  "Alle sendte forespørsler · uten utkast og kansellerte", "Oppdatert",
                  "Disse dataene kunne ikke oppdateres.", "Viser det siste vellykkede søket.",
                  "Uidentifisert status", "Kansellerte", "Vis fraktoppdrag som leverandør",
                  "Vis fraktoppdrag som kunde"},
    }},
};

} // namespace

// The language is taken by value and moved, so a temporary string from the caller is not copied.
// It is kept as given, without a check here; matching it to a row is left to each lookup. No texts
// are copied either, which keeps it cheap to make an object for a single refresh. An object
// already made keeps its language when the session changes, so the dashboard makes a new one for
// each drawing.
PartnerDashboardTexts::PartnerDashboardTexts(QString language)
    : m_language(std::move(language))
{
}

// Returns a string of its own, so a caller may extend it without touching the table:
// PartnerDashboard::refreshGroup() appends the "previous" sentence to the "unavailable" one. New
// translations have to fit such joins. "unavailable" ends with a full stop because another
// sentence can follow it, while "updated", "cancelled" and "unknown" carry no colon, since the
// dashboard adds one before the time or the count. "supplier" and "customer" must also read well
// alone, as they serve both as group headings and in the history's titles.
QString PartnerDashboardTexts::operator[](QStringView key) const
{
    // The key's place in the first list selects the text within the language's row. For GB and
    // "viewCustomer", the last of the eighteen keys, that is the last GB text, "View freight as
    // customer"; for DE it is "Frachtaufträge als Kunde anzeigen". The key arrives here as plain
    // text, so its spelling has to match the list exactly as written there, and the compiler does
    // not check that at this point.
    return kTable.lookup(m_language, texts::Fold::No, key);
}

// Gives access to the whole table, where the operator above gives one text in one language. The 18
// is part of the type, so adding a key changes it here and in kTable together.
const texts::Table<18>& PartnerDashboardTexts::table()
{
    // Handed out by reference, not as a copy. The table has static storage, so the reference does
    // not depend on a PartnerDashboardTexts object, and because it is const, callers can read the
    // texts but not change them.
    return kTable;
}
