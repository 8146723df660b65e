/*
 * Holds the labels of the settings page as one constant table: eight texts in each of fifteen
 * languages. Its first part pairs each row of the enum with the row's key, and its second has one
 * column per language with the texts in that same row order, so a language and a row together lead
 * to one text. The table is built at compile time and does not change afterwards; tableOf() is the
 * way to it from outside, since the table itself is local to this source.
 */
#include "core/client_settings_texts.h"

// Translation terms: see the glossary at the top of texts/request_texts.cpp.

namespace {

using Col = std::array<const char*, 8>;

using K = ClientSettingsText;
// Inside a Col the position alone ties a text to its row. Row 4, automaticTitle, is the fifth text
// of each column: "Pedir ao abrir" for PT, "Ask on opening" for GB. A new row needs its enum
// value, its key, a text at the same position in all the columns, and the 8 raised here, in Col
// and in tableOf(). A column with a text too many does not compile, but one with a text too few
// does, and its last entry is then a null pointer.
constexpr texts::Table<ClientSettingsText, 8> kTable{
    {{
        {K::save, "save"}, {K::language, "language"}, {K::biometricTitle, "biometricTitle"},
        {K::biometricSubtitle, "biometricSubtitle"}, {K::automaticTitle, "automaticTitle"},
        {K::automaticSubtitle, "automaticSubtitle"}, {K::updatesTitle, "updatesTitle"},
        {K::updatesSubtitle, "updatesSubtitle"},
    }},
    {
        // PT
        Col{"Guardar", "Idioma", "Entrada com biometria", "Face ID, Touch ID ou impressão digital",
            "Pedir ao abrir", "Iniciar a autenticação automaticamente", "Atualizações",
            "Avisar quando existir uma nova versão"},
        // GB
        Col{"Save", "Language", "Biometric login", "Face ID, Touch ID or fingerprint",
            "Ask on opening", "Start authentication automatically", "Updates",
            "Notify when a new version is available"},
        // ES
        Col{"Guardar", "Idioma", "Inicio de sesión biométrico",
            "Face ID, Touch ID o huella digital", "Preguntar al abrir",
            "Iniciar la autenticación automáticamente", "Actualizaciones",
            "Avisar cuando haya una nueva versión"},
        // GL
        Col{"Gardar", "Idioma", "Inicio de sesión biométrico",
            "Face ID, Touch ID ou pegada dixital", "Preguntar ao abrir",
            "Iniciar a autenticación automaticamente", "Actualizacións",
            "Avisar cando exista unha nova versión"},
        // CA
        Col{"Desa", "Idioma", "Inici de sessió biomètric", "Face ID, Touch ID o empremta digital",
            "Demana-ho en obrir", "Inicia l'autenticació automàticament", "Actualitzacions",
            "Avisa quan hi hagi una versió nova"},
        // EU
        Col{"Gorde", "Hizkuntza", "Saio-hasiera biometrikoa", "Face ID, Touch ID edo hatz-marka",
            "Galdetu irekitzean", "Hasi autentifikazioa automatikoki", "Eguneratzeak",
            "Jakinarazi bertsio berri bat dagoenean"},
        // FR
        Col{"Enregistrer", "Langue", "Connexion biométrique",
            "Face ID, Touch ID ou empreinte digitale", "Demander à l'ouverture",
            "Lancer l'authentification automatiquement", "Mises à jour",
            "Signaler une nouvelle version disponible"},
        // DE
        Col{"Speichern", "Sprache", "Biometrische Anmeldung", "Face ID, Touch ID oder Fingerabdruck",
            "Beim Öffnen fragen", "Authentifizierung automatisch starten", "Updates",
            "Benachrichtigen, wenn eine neue Version verfügbar ist"},
        // IT
        Col{"Salva", "Lingua", "Accesso biometrico", "Face ID, Touch ID o impronta digitale",
            "Chiedi all'apertura", "Avvia automaticamente l'autenticazione", "Aggiornamenti",
            "Avvisa quando è disponibile una nuova versione"},
        // NL
        Col{"Opslaan", "Taal", "Biometrisch inloggen", "Face ID, Touch ID of vingerafdruk",
            "Vragen bij openen", "Verificatie automatisch starten", "Updates",
            "Melden wanneer er een nieuwe versie is"},
        // GA
        Col{"Sábháil", "Teanga", "Síniú isteach bithmhéadrach", "Face ID, Touch ID nó méarlorg",
            "Fiafraigh ag oscailt", "Tosaigh an fíordheimhniú go huathoibríoch", "Nuashonruithe",
            "Cuir in iúl nuair a bhíonn leagan nua ar fáil"},
        // SV
        Col{"Spara", "Språk", "Biometrisk inloggning", "Face ID, Touch ID eller fingeravtryck",
            "Fråga vid start", "Starta autentiseringen automatiskt", "Uppdateringar",
            "Meddela när en ny version finns"},
        // DA
        Col{"Gem", "Sprog", "Biometrisk login", "Face ID, Touch ID eller fingeraftryk",
            "Spørg ved åbning", "Start godkendelse automatisk", "Opdateringer",
            "Giv besked, når der er en ny version"},
        // FI
        Col{"Tallenna", "Kieli", "Biometrinen kirjautuminen", "Face ID, Touch ID tai sormenjälki",
            "Kysy avattaessa", "Aloita tunnistus automaattisesti", "Päivitykset",
            "Ilmoita, kun uusi versio on saatavilla"},
        // NB
        Col{"Lagre", "Språk", "Biometrisk pålogging", "Face ID, Touch ID eller fingeravtrykk",
            "Spør ved åpning", "Start autentisering automatisk", "Oppdateringer",
            "Varsle når en ny versjon er tilgjengelig"},
    }};
// Evaluated by the compiler, which the constexpr table allows: a key list that fails the check
// stops the build.
static_assert(kTable.keysInOrder());

} // namespace

// The parameter has no name because only its type counts: it selects this overload, and the whole
// table comes back whichever row is passed.
const texts::Table<ClientSettingsText, 8>& tableOf(ClientSettingsText)
{
    // The table has static storage, so the reference needs no owner and can be kept.
    return kTable;
}
