/*
 * Holds the wording of the unsaved-edits question in fifteen languages as one compile-time table,
 * and hands it out by reference through tableOf. Each language row carries its three texts in the
 * order of the keys.
 */
#include "texts/edit_guard_texts.h"

namespace {

using Col = std::array<const char*, 3>;

using K = EditGuardText;
// A text's place in its row is its key's enum value: discard is 1, so the PT row gives
// "Descartar". A new key therefore needs a text at the same place in every row.
constexpr texts::Table<EditGuardText, 3> kTable{
    {{
        {K::question, "question"}, {K::discard, "discard"}, {K::keepEditing, "keepEditing"},
    }},
    {
        // PT
        Col{"Descartar as alterações?", "Descartar", "Continuar a editar"},
        // GB
        Col{"Discard the changes?", "Discard", "Keep editing"},
        // ES
        Col{"¿Descartar los cambios?", "Descartar", "Seguir editando"},
        // GL
        Col{"Descartar os cambios?", "Descartar", "Seguir editando"},
        // CA
        Col{"Voleu descartar els canvis?", "Descarta", "Continua editant"},
        // EU
        Col{"Aldaketak baztertu?", "Baztertu", "Editatzen jarraitu"},
        // FR
        Col{"Abandonner les modifications\u00a0?", "Abandonner", "Continuer la saisie"},
        // DE
        Col{"Änderungen verwerfen?", "Verwerfen", "Weiter bearbeiten"},
        // IT
        Col{"Scartare le modifiche?", "Scarta", "Continua a modificare"},
        // NL
        Col{"Wijzigingen verwerpen?", "Verwerpen", "Verder bewerken"},
        // GA
        Col{"Na hathruithe a chaitheamh uait?", "Caith uait", "Lean ort ag eagarthóireacht"},
        // SV
        Col{"Förkasta ändringarna?", "Förkasta", "Fortsätt redigera"},
        // DA
        Col{"Kassér ændringerne?", "Kassér", "Fortsæt redigeringen"},
        // FI
        Col{"Hylätäänkö muutokset?", "Hylkää", "Jatka muokkausta"},
        // NB
        Col{"Forkaste endringene?", "Forkast", "Fortsett redigeringen"},
    }};
// Stops the build when the key check fails, rather than letting labels be mixed up at run time.
static_assert(kTable.keysInOrder());

} // namespace

// The unnamed argument only selects this overload by its type; its value is ignored.
const texts::Table<EditGuardText, 3>& tableOf(EditGuardText)
{
    return kTable;
}
