/*
 * Stores the date picker's own texts in fifteen languages as a constant table of five rows,
 * reached through tableOf. The PickerText value is the row and each Col is one language, so both
 * the key list and the texts follow the enum's order.
 */
#include "texts/picker_texts.h"

namespace {

using Col = std::array<const char*, 5>;

using K = PickerText;
// The month names of the arrows, entries 0 and 1, stand alone and start with a capital. Entries 2
// to 4 start in lower case because they are added to a day's name. PickerText::periodEnd is 3,
// which gives "end of the period" in GB and "Ende des Zeitraums" in DE.
constexpr texts::Table<PickerText, 5> kTable{
    {{
        {K::previousMonth, "previousMonth"}, {K::nextMonth, "nextMonth"}, {K::periodStart, "periodStart"},
        {K::periodEnd, "periodEnd"}, {K::inPeriod, "inPeriod"},
    }},
    {
        // PT
        Col{"Mês anterior", "Mês seguinte", "início do período", "fim do período", "dentro do período"},
        // GB
        Col{"Previous month", "Next month", "start of the period", "end of the period", "within the period"},
        // ES
        Col{"Mes anterior", "Mes siguiente", "inicio del período", "fin del período", "dentro del período"},
        // GL
        Col{"Mes anterior", "Mes seguinte", "inicio do período", "fin do período", "dentro do período"},
        // CA
        Col{"Mes anterior", "Mes següent", "inici del període", "final del període", "dins del període"},
        // EU
        Col{"Aurreko hilabetea", "Hurrengo hilabetea", "aldiaren hasiera", "aldiaren amaiera", "aldiaren barruan"},
        // FR
        Col{"Mois précédent", "Mois suivant", "début de la période", "fin de la période", "dans la période"},
        // DE
        Col{"Vorheriger Monat", "Nächster Monat", "Beginn des Zeitraums", "Ende des Zeitraums", "im Zeitraum"},
        // IT
        Col{"Mese precedente", "Mese successivo", "inizio del periodo", "fine del periodo", "nel periodo"},
        // NL
        Col{"Vorige maand", "Volgende maand", "begin van de periode", "einde van de periode", "binnen de periode"},
        // GA
        Col{"An mhí roimhe seo", "An chéad mhí eile", "tús na tréimhse", "deireadh na tréimhse",
            "laistigh den tréimhse"},
        // SV
        Col{"Föregående månad", "Nästa månad", "periodens början", "periodens slut", "inom perioden"},
        // DA
        Col{"Forrige måned", "Næste måned", "periodens start", "periodens slutning", "inden for perioden"},
        // FI
        Col{"Edellinen kuukausi", "Seuraava kuukausi", "jakson alku", "jakson loppu", "jakson sisällä"},
        // NB
        Col{"Forrige måned", "Neste måned", "periodens start", "periodens slutt", "innenfor perioden"},
    }};
static_assert(kTable.keysInOrder());

} // namespace

// Chosen by the argument's type; its value is ignored. The table lives as long as the program, so
// the reference can be kept.
const texts::Table<PickerText, 5>& tableOf(PickerText)
{
    return kTable;
}
