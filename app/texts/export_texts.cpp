/*
 * Holds the wording for exporting in fifteen languages as one compile-time table and hands it out
 * through tableOf. A text is found by two positions: the ExportText value gives the row and the
 * language gives the column. The key list at the head of the table names the rows in enum order,
 * and each Col below it holds one language's fourteen texts in that same order. The table is
 * constant and needs no setup, so readers can share it without locking. A new text means changing
 * the enum, the size 14, the key list and the fifteen columns together.
 */
#include "texts/export_texts.h"

namespace {

using Col = std::array<const char*, 14>;

using K = ExportText;
// Position is what ties a text to its key, so a text added or left out in mid-column shifts the
// later ones by a row. K::failed is 8 and takes the ninth text: "Could not save %1. %2" in GB, "%1
// konnte nicht gespeichert werden. %2" in DE. Columns wrap differently, so count texts, not source
// lines. A fifteenth text in a Col does not compile, but a short Col does, with null pointers at
// its end. A row keeps the same %1 and %2 in every language, while their place in the sentence is
// free.
constexpr texts::Table<ExportText, 14> kTable{
    {{
        {K::exportButton, "exportButton"}, {K::exportTip, "exportTip"}, {K::csv, "csv"},
        {K::pdf, "pdf"}, {K::ics, "ics"}, {K::exporting, "exporting"}, {K::cancel, "cancel"},
        {K::saved, "saved"}, {K::failed, "failed"}, {K::page, "page"}, {K::total, "total"},
        {K::period, "period"}, {K::nothing, "nothing"}, {K::printed, "printed"},
    }},
    {
        // PT
        Col{"Exportar", "Guardar num ficheiro o que está no ecrã", "Folha de cálculo (CSV)",
            "Documento PDF", "Calendário (ICS)", "A exportar…", "Cancelar", "Guardado: %1",
            "Não foi possível guardar %1. %2", "Página %1 de %2", "Total", "%1 a %2",
            "Não há nada para exportar.", "Emitido em %1"},
        // GB
        Col{"Export", "Save what is shown to a file", "Spreadsheet (CSV)", "PDF document",
            "Calendar (ICS)", "Exporting…", "Cancel", "Saved: %1", "Could not save %1. %2",
            "Page %1 of %2", "Total", "%1 to %2", "There is nothing to export.", "Printed on %1"},
        // ES
        Col{"Exportar", "Guardar en un archivo lo que se muestra", "Hoja de cálculo (CSV)",
            "Documento PDF", "Calendario (ICS)", "Exportando…", "Cancelar", "Guardado: %1",
            "No se pudo guardar %1. %2", "Página %1 de %2", "Total", "%1 a %2",
            "No hay nada que exportar.", "Emitido el %1"},
        // GL
        Col{"Exportar", "Gardar nun ficheiro o que se mostra", "Folla de cálculo (CSV)",
            "Documento PDF", "Calendario (ICS)", "Exportando…", "Cancelar", "Gardado: %1",
            "Non se puido gardar %1. %2", "Páxina %1 de %2", "Total", "%1 a %2",
            "Non hai nada que exportar.", "Emitido o %1"},
        // CA
        Col{"Exporta", "Desa en un fitxer el que es mostra", "Full de càlcul (CSV)",
            "Document PDF", "Calendari (ICS)", "S'està exportant…", "Cancel·la", "Desat: %1",
            "No s'ha pogut desar %1. %2", "Pàgina %1 de %2", "Total", "%1 a %2",
            "No hi ha res per exportar.", "Emès el %1"},
        // EU
        Col{"Esportatu", "Gorde fitxategi batean erakusten dena", "Kalkulu-orria (CSV)",
            "PDF dokumentua", "Egutegia (ICS)", "Esportatzen…", "Utzi", "Gordeta: %1",
            "Ezin izan da %1 gorde. %2", "%1. orria / %2", "Guztira", "%1 - %2",
            "Ez dago ezer esportatzeko.", "Jaulkipen-data: %1"},
        // FR
        Col{"Exporter", "Enregistrer dans un fichier ce qui est affiché", "Tableur (CSV)",
            "Document PDF", "Calendrier (ICS)", "Exportation…", "Annuler", "Enregistré\u00a0: %1",
            "Impossible d'enregistrer %1. %2", "Page %1 sur %2", "Total", "%1 au %2",
            "Il n'y a rien à exporter.", "Émis le %1"},
        // DE
        Col{"Exportieren", "Das Angezeigte in einer Datei speichern", "Tabelle (CSV)",
            "PDF-Dokument", "Kalender (ICS)", "Wird exportiert…", "Abbrechen", "Gespeichert: %1",
            "%1 konnte nicht gespeichert werden. %2", "Seite %1 von %2", "Summe", "%1 bis %2",
            "Es gibt nichts zu exportieren.", "Erstellt am %1"},
        // IT
        Col{"Esporta", "Salva in un file ciò che è mostrato", "Foglio di calcolo (CSV)",
            "Documento PDF", "Calendario (ICS)", "Esportazione…", "Annulla", "Salvato: %1",
            "Impossibile salvare %1. %2", "Pagina %1 di %2", "Totale", "%1 - %2",
            "Non c'è niente da esportare.", "Emesso il %1"},
        // NL
        Col{"Exporteren", "Het getoonde in een bestand opslaan", "Spreadsheet (CSV)",
            "PDF-document", "Agenda (ICS)", "Bezig met exporteren…", "Annuleren",
            "Opgeslagen: %1", "%1 kon niet worden opgeslagen. %2", "Pagina %1 van %2", "Totaal",
            "%1 t/m %2", "Er is niets om te exporteren.", "Afgedrukt op %1"},
        // GA
        Col{"Easpórtáil", "Sábháil an méid atá ar taispeáint i gcomhad", "Scarbhileog (CSV)",
            "Cáipéis PDF", "Féilire (ICS)", "Á easpórtáil…", "Cealaigh", "Sábháilte: %1",
            "Níorbh fhéidir %1 a shábháil. %2", "Leathanach %1 de %2", "Iomlán", "%1 go %2",
            "Níl aon rud le heaspórtáil.", "Eisithe ar %1"},
        // SV
        Col{"Exportera", "Spara det som visas i en fil", "Kalkylblad (CSV)", "PDF-dokument",
            "Kalender (ICS)", "Exporterar…", "Avbryt", "Sparad: %1", "Det gick inte att spara %1. %2",
            "Sida %1 av %2", "Summa", "%1 till %2", "Det finns inget att exportera.",
            "Utskriven %1"},
        // DA
        Col{"Eksportér", "Gem det viste i en fil", "Regneark (CSV)", "PDF-dokument",
            "Kalender (ICS)", "Eksporterer…", "Annuller", "Gemt: %1", "%1 kunne ikke gemmes. %2",
            "Side %1 af %2", "I alt", "%1 til %2", "Der er intet at eksportere.", "Udskrevet %1"},
        // FI
        Col{"Vie", "Tallenna näkyvät tiedot tiedostoon", "Laskentataulukko (CSV)",
            "PDF-asiakirja", "Kalenteri (ICS)", "Viedään…", "Peruuta", "Tallennettu: %1",
            "Tiedostoa %1 ei voitu tallentaa. %2", "Sivu %1/%2", "Yhteensä", "%1–%2",
            "Ei mitään vietävää.", "Tulostettu %1"},
        // NB
        Col{"Eksporter", "Lagre det som vises, i en fil", "Regneark (CSV)", "PDF-dokument",
            "Kalender (ICS)", "Eksporterer…", "Avbryt", "Lagret: %1", "Kunne ikke lagre %1. %2",
            "Side %1 av %2", "Sum", "%1 til %2", "Det er ingenting å eksportere.", "Skrevet ut %1"},
    }};
// The compiler evaluates this, so a key list that fails the check stops the build instead of
// putting wrong labels on the screen. The order matters because the enum values serve as row
// numbers, from exportButton at 0 to printed at 13.
static_assert(kTable.keysInOrder());

} // namespace

// The parameter has no name because its value is not used: its type alone picks this overload
// among the tableOf functions of the other text enums. The reference is to a constant with static
// storage, so it stays valid for the whole run and callers need not copy the table.
const texts::Table<ExportText, 14>& tableOf(ExportText)
{
    return kTable;
}
