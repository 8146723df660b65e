/*
 * Holds the sign-in page's wording in fifteen languages as compile-time constants and hands it
 * out. Eleven texts form a table of language columns, which tableOf() opens to code outside this
 * unnamed namespace; two further messages stand alone and are looked up directly with the language
 * an instance inherits from its base class. Position is what ties a text to its language, as no
 * language tag is stored beside the strings. The three constants list the languages in the same
 * order, from Portuguese to Norwegian Bokmål, and have to stay in step.
 */
#include "core/login_texts.h"

// Translation terms: see the glossary at the top of texts/request_texts.cpp.

namespace {

using Col = std::array<const char*, 11>;

using K = LoginText;
// The key list comes first, then one Col per language, with its strings in the order of the keys.
// For example, emptyFields is row 10, so its German text is the eleventh string of the DE column,
// "Geben Sie Benutzername und Passwort ein." A new row means a new enum value, a key entry, a
// string at the same place in all fifteen columns, and 12 instead of 11 in Col, here and in the
// declarations. A twelfth string alone would not compile, but a column that is one short would:
// std::array fills the gap with a null pointer.
constexpr texts::Table<LoginText, 11> kTable{
    {{
        {K::transport, "transport"}, {K::subtitle, "subtitle"}, {K::userName, "userName"},
        {K::password, "password"}, {K::showPassword, "showPassword"}, {K::hidePassword, "hidePassword"},
        {K::signIn, "signIn"}, {K::biometric, "biometric"}, {K::biometricReason, "biometricReason"},
        {K::biometricFailed, "biometricFailed"}, {K::emptyFields, "emptyFields"},
    }},
    {
        // PT
        Col{"Transportes", "Entre com os seus dados de acesso", "Utilizador", "Senha",
            "Mostrar senha", "Ocultar senha", "Entrar", "Entrar com biometria",
            "Identifique-se para entrar nos Transportes", "Não foi possível usar a biometria.",
            "Indique o utilizador e a senha."},
        // GB
        Col{"Transport", "Sign in with your access details", "User name", "Password",
            "Show password", "Hide password", "Sign in", "Sign in with biometrics",
            "Verify your identity to sign in", "Biometric authentication is unavailable.",
            "Enter your user name and password."},
        // ES
        Col{"Transportes", "Inicie sesión con sus datos de acceso", "Usuario", "Contraseña",
            "Mostrar contraseña", "Ocultar contraseña", "Iniciar sesión",
            "Iniciar sesión con biometría", "Identifíquese para iniciar sesión",
            "No se ha podido usar la biometría.", "Introduzca el usuario y la contraseña."},
        // GL
        Col{"Transportes", "Inicie sesión cos seus datos de acceso", "Usuario", "Contrasinal",
            "Amosar contrasinal", "Ocultar contrasinal", "Iniciar sesión",
            "Iniciar sesión con biometría", "Identifíquese para iniciar sesión",
            "Non foi posible usar a biometría.", "Indique o usuario e o contrasinal."},
        // CA
        Col{"Transports", "Inicieu la sessió amb les vostres dades d'accés", "Usuari",
            "Contrasenya", "Mostra la contrasenya", "Amaga la contrasenya", "Inicia la sessió",
            "Inicia la sessió amb biometria", "Identifiqueu-vos per iniciar la sessió",
            "No s'ha pogut utilitzar la biometria.", "Introduïu l'usuari i la contrasenya."},
        // EU
        Col{"Garraioak", "Hasi saioa zure sarbide-datuekin", "Erabiltzailea", "Pasahitza",
            "Erakutsi pasahitza", "Ezkutatu pasahitza", "Hasi saioa", "Hasi saioa biometriarekin",
            "Egiaztatu zure identitatea saioa hasteko", "Ezin izan da biometria erabili.",
            "Idatzi erabiltzailea eta pasahitza."},
        // FR
        Col{"Transports", "Connectez-vous avec vos identifiants", "Nom d'utilisateur",
            "Mot de passe", "Afficher le mot de passe", "Masquer le mot de passe",
            "Se connecter", "Se connecter par biométrie",
            "Vérifiez votre identité pour vous connecter", "Impossible d'utiliser la biométrie.",
            "Saisissez votre nom d'utilisateur et votre mot de passe."},
        // DE
        Col{"Transporte", "Melden Sie sich mit Ihren Zugangsdaten an", "Benutzername",
            "Passwort", "Passwort anzeigen", "Passwort verbergen", "Anmelden",
            "Mit Biometrie anmelden", "Bestätigen Sie Ihre Identität, um sich anzumelden",
            "Biometrie konnte nicht verwendet werden.",
            "Geben Sie Benutzername und Passwort ein."},
        // IT
        Col{"Trasporti", "Accedi con i tuoi dati di accesso", "Nome utente", "Password",
            "Mostra password", "Nascondi password", "Accedi", "Accedi con biometria",
            "Verifica la tua identità per accedere", "Impossibile utilizzare la biometria.",
            "Inserisci nome utente e password."},
        // NL
        Col{"Transport", "Log in met uw toegangsgegevens", "Gebruikersnaam", "Wachtwoord",
            "Wachtwoord tonen", "Wachtwoord verbergen", "Inloggen", "Inloggen met biometrie",
            "Bevestig uw identiteit om in te loggen", "Biometrie kan niet worden gebruikt.",
            "Voer uw gebruikersnaam en wachtwoord in."},
        // GA
        Col{"Iompar", "Sínigh isteach le do shonraí rochtana", "Ainm úsáideora", "Pasfhocal",
            "Taispeáin an pasfhocal", "Folaigh an pasfhocal", "Sínigh isteach",
            "Sínigh isteach le bithmhéadracht", "Deimhnigh d'aitheantas chun síniú isteach",
            "Níorbh fhéidir bithmhéadracht a úsáid.",
            "Cuir isteach d'ainm úsáideora agus do phasfhocal."},
        // SV
        Col{"Transporter", "Logga in med dina inloggningsuppgifter", "Användarnamn", "Lösenord",
            "Visa lösenord", "Dölj lösenord", "Logga in", "Logga in med biometri",
            "Verifiera din identitet för att logga in", "Det gick inte att använda biometri.",
            "Ange användarnamn och lösenord."},
        // DA
        Col{"Transport", "Log ind med dine adgangsoplysninger", "Brugernavn", "Adgangskode",
            "Vis adgangskode", "Skjul adgangskode", "Log ind", "Log ind med biometri",
            "Bekræft din identitet for at logge ind", "Biometri kunne ikke bruges.",
            "Angiv brugernavn og adgangskode."},
        // FI
        Col{"Kuljetukset", "Kirjaudu sisään käyttäjätunnuksillasi", "Käyttäjätunnus",
            "Salasana", "Näytä salasana", "Piilota salasana", "Kirjaudu sisään",
            "Kirjaudu biometriikalla", "Vahvista henkilöllisyytesi kirjautuaksesi",
            "Biometriikkaa ei voitu käyttää.", "Anna käyttäjätunnus ja salasana."},
        // NB
        Col{"Transport", "Logg inn med tilgangsopplysningene dine", "Brukernavn", "Passord",
            "Vis passord", "Skjul passord", "Logg inn", "Logg inn med biometri",
            "Bekreft identiteten din for å logge inn", "Kunne ikke bruke biometri.",
            "Angi brukernavn og passord."},
    }};
// The enum value doubles as the row number, so the build stops here if the key check fails, for
// instance after an enum value was inserted without moving its entry. The check cannot judge the
// wording: two strings swapped within a column still compile and would show under each other's
// key.
static_assert(kTable.keysInOrder());

// Kept outside the table because its lookup follows other rules than the rows do. The fifteen
// strings use the column order of kTable. The separate last string is not a sixteenth language: it
// is English too, but shorter than the English entry in second place, so the two can be told apart
// on screen.
constexpr texts::Single kFailed{
    {"Não foi possível entrar. Verifique os dados de acesso e a API.",
     "Unable to sign in. Check your credentials and API address.",
     "No se ha podido iniciar sesión. Compruebe los datos de acceso y la API.",
     "Non foi posible iniciar sesión. Comprobe os datos de acceso e a API.",
     "No s'ha pogut iniciar la sessió. Comproveu les dades d'accés i l'API.",
     "Ezin izan da saioa hasi. Egiaztatu sarbide-datuak eta APIa.",
     "Connexion impossible. Vérifiez vos identifiants et l'adresse de l'API.",
     "Anmeldung nicht möglich. Prüfen Sie Ihre Zugangsdaten und die API-Adresse.",
     "Impossibile accedere. Verifica i dati di accesso e l'indirizzo API.",
     "Inloggen is niet gelukt. Controleer uw toegangsgegevens en het API-adres.",
     "Níorbh fhéidir síniú isteach. Seiceáil do shonraí rochtana agus seoladh an API.",
     "Det gick inte att logga in. Kontrollera dina inloggningsuppgifter och API-adressen.",
     "Kunne ikke logge ind. Kontrollér dine adgangsoplysninger og API-adressen.",
     "Kirjautuminen ei onnistunut. Tarkista tunnuksesi ja API-osoite.",
     "Kunne ikke logge inn. Kontroller tilgangsopplysningene og API-adressen."},
    "Unable to sign in."};

// Same layout as kFailed: fifteen strings by language, then the separate English one. Repeated
// words such as "Test" have to stay, since leaving one out would move the later languages up a
// place; without the first "Test", Spanish would sit where English belongs.
constexpr texts::Single kTest{
    {"Teste", "Test", "Prueba", "Proba", "Prova", "Proba", "Test", "Test", "Prova", "Test",
     "Tástáil", "Test", "Test", "Testi", "Test"},
    "Test"};

} // namespace

// The parameter has no name because its value is not used: its type alone selects this overload
// among functions of the same name for other text enums. The result refers to a constant with
// static storage, so callers may keep the reference for the whole run of the program.
const texts::Table<LoginText, 11>& tableOf(LoginText)
{
    return kTable;
}

// Takes the language from the inherited m_language and searches kFailed on each call, so nothing
// is cached here that could go stale.
QString LoginTexts::failed() const
{
    return kFailed.lookup(m_language);
}

// Works as failed() does, but on kTest; neither text has a LoginText key, so they cannot be
// reached by row.
QString LoginTexts::test() const
{
    return kTest.lookup(m_language);
}

// Static, so the message can be had in all its languages without choosing one or creating a
// LoginTexts. It returns the same constant that failed() searches, not a copy.
const texts::Single& LoginTexts::failedTable()
{
    return kFailed;
}

// The counterpart of failedTable() for the text that test() looks up.
const texts::Single& LoginTexts::testTable()
{
    return kTest;
}
