/*
 * Turns the status text of a reply row into one of six freight statuses or four request states,
 * and turns those back into words in the user's language. label() ties the parts together: it
 * normalises the row's description, looks it up among the freight statuses and then the request
 * states, and falls back to the raw description or to two other fields. requestState() is a
 * separate path that works a state out from the row's flags and its Agenda number. The lookup maps
 * are local statics, built on first use and then only read.
 */
#include "texts/status_texts.h"

#include "service/client_service.h"
#include "texts/client_texts.h"

#include <QRegularExpression>

#include <limits>
#include <optional>

// Translation terms: see the glossary at the top of request_texts.cpp. No two rows may
// share a normalised label in any column, and no label may be a request state name.

namespace {

using Col = std::array<const char*, 6>;

using K = StatusText;
// Columns follow texts::tableKeys and labels follow the enum, by position alone: a swapped pair
// compiles and shows the wrong status. Two columns may share a label for the same status ("Pågår"
// is inProgress in both SV and NB), but a label shared by two statuses would leave reverseIndex()
// with only the one inserted last.
constexpr texts::Table<StatusText, 6> kTable{
    {{
        {K::confirmed, "confirmed"}, {K::planned, "planned"}, {K::pending, "pending"},
        {K::inProgress, "inProgress"}, {K::completed, "completed"}, {K::cancelled, "cancelled"},
    }},
    {
        Col{"Confirmado", "Em planeamento", "Pendente", "Em curso", "Finalizado", "Anulado"},
        Col{"Confirmed", "In planning", "Pending", "In progress", "Completed", "Cancelled"},
        Col{"Confirmado", "En planificación", "Pendiente", "En curso", "Finalizado", "Anulado"},
        Col{"Confirmado", "En planificación", "Pendente", "En curso", "Finalizado", "Anulado"},
        Col{"Confirmat", "En planificació", "Pendent", "En curs", "Finalitzat", "Anul·lat"},
        Col{"Berretsia", "Planifikatzen", "Zain", "Abian", "Amaitua", "Bertan behera"},
        Col{"Confirmé", "En planification", "En attente", "En cours", "Terminé", "Annulé"},
        Col{"Bestätigt", "In Planung", "Ausstehend", "In Bearbeitung", "Abgeschlossen",
            "Storniert"},
        Col{"Confermato", "In pianificazione", "In attesa", "In corso", "Completato",
            "Annullato"},
        Col{"Bevestigd", "In planning", "In afwachting", "Onderweg", "Afgerond", "Geannuleerd"},
        Col{"Deimhnithe", "Á phleanáil", "Ar feitheamh", "Ar siúl", "Críochnaithe", "Cealaithe"},
        Col{"Bekräftad", "Under planering", "Väntande", "Pågår", "Slutförd", "Avbokad"},
        Col{"Bekræftet", "Under planlægning", "Afventer", "I gang", "Afsluttet", "Annulleret"},
        Col{"Vahvistettu", "Suunnitteilla", "Odottaa", "Käynnissä", "Valmis", "Peruttu"},
        Col{"Bekreftet", "Under planlegging", "Venter", "Pågår", "Fullført", "Kansellert"},
    }};
// at() uses the enum value as the row index, so the keys must stand in enum order. This checks the
// keys and their names, not the labels.
static_assert(kTable.keysInOrder());

// Known freight status names, already normalised.
const QHash<QString, StatusText>& knownStatusNames()
{
    // Keys must be written as normaliseStatus() returns them, so "concluido" without its accent,
    // or they are never found. Synonyms that the table lacks, such as "planeado" and "cancelado",
    // can only be recognised here.
    static const QHash<QString, StatusText> names{
        {QStringLiteral("confirmado"), StatusText::confirmed},
        {QStringLiteral("confirmed"), StatusText::confirmed},
        {QStringLiteral("em planeamento"), StatusText::planned},
        {QStringLiteral("planeado"), StatusText::planned},
        {QStringLiteral("planeamento"), StatusText::planned},
        {QStringLiteral("in planning"), StatusText::planned},
        {QStringLiteral("pendente"), StatusText::pending},
        {QStringLiteral("pending"), StatusText::pending},
        {QStringLiteral("em curso"), StatusText::inProgress},
        {QStringLiteral("em execucao"), StatusText::inProgress},
        {QStringLiteral("in progress"), StatusText::inProgress},
        {QStringLiteral("finalizado"), StatusText::completed},
        {QStringLiteral("concluido"), StatusText::completed},
        {QStringLiteral("completed"), StatusText::completed},
        {QStringLiteral("anulado"), StatusText::cancelled},
        {QStringLiteral("cancelado"), StatusText::cancelled},
        {QStringLiteral("cancelled"), StatusText::cancelled},
    };
    return names;
}

// Known request state names, already normalised.
const QHash<QString, RequestState>& knownRequestStateNames()
{
    // Request states have no reverse index over the languages: a name is recognised only if it is
    // listed here.
    static const QHash<QString, RequestState> names{
        {QStringLiteral("rascunho"), RequestState::draft},
        {QStringLiteral("draft"), RequestState::draft},
        {QStringLiteral("requerido"), RequestState::required},
        {QStringLiteral("solicitado"), RequestState::required},
        {QStringLiteral("requested"), RequestState::required},
        {QStringLiteral("registado"), RequestState::registered},
        {QStringLiteral("registrado"), RequestState::registered},
        {QStringLiteral("registered"), RequestState::registered},
        {QStringLiteral("rejeitado"), RequestState::rejected},
        {QStringLiteral("recusado"), RequestState::rejected},
        {QStringLiteral("rejected"), RequestState::rejected},
    };
    return names;
}

// The whole number in a text: 0 when absent, empty or not a whole number; a number too
// large for 64 bits keeps its sign.
qint64 wholeNumber(const std::optional<QString>& text)
{
    if (!text)
        return 0;
    const QString t = text->trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    // toLongLong() fails alike for text that is no number and for one that overflows; the pattern
    // tells them apart. "99999999999999999999" gives the largest value, with a minus sign the
    // smallest, and "12a" gives 0.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(t).hasMatch())
        return t.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                              : std::numeric_limits<qint64>::max();
    return 0;
}

} // namespace

// The argument only selects the overload: TextTable calls tableOf(K{}) to find the rows that
// belong to its enum.
const texts::Table<StatusText, 6>& tableOf(StatusText)
{
    return kTable;
}

QString normaliseStatus(const QString& text)
{
    // Lower case comes first because the switch lists only small letters: " Em Execução" becomes
    // "em execucao". Letters outside the list stay, as in "bestätigt", and still match because
    // reverseIndex() passes its labels through this same function.
    QString out = text.trimmed().toLower();
    for (QChar& c : out) {
        switch (c.unicode()) {
        case u'á': case u'à': case u'ã': case u'â': c = u'a'; break;
        case u'é': case u'ê': c = u'e'; break;
        case u'í': c = u'i'; break;
        case u'ó': case u'õ': case u'ô': c = u'o'; break;
        case u'ú': c = u'u'; break;
        case u'ç': c = u'c'; break;
        default: break;
        }
    }
    return out;
}

RequestState requestState(const Row& row)
{
    // The order decides: a rejected request stays rejected even when it is also validated.
    if (flag(row.get(QStringLiteral("Rejeitado"))))
        return RequestState::rejected;
    if (flag(row.get(QStringLiteral("Validado"))))
        return RequestState::registered;
    // A missing, empty or non-numeric Agenda counts as 0, so the request is a draft or required;
    // "12" makes it registered. A number too large for 64 bits keeps its sign and so falls on the
    // right side of 1.
    if (wholeNumber(row.get(QStringLiteral("Agenda"))) < 1)
        return isDraft(row) ? RequestState::draft : RequestState::required;
    return RequestState::registered;
}

ClientText textOf(RequestState state)
{
    switch (state) {
    case RequestState::draft: return ClientText::draft;
    case RequestState::required: return ClientText::required;
    case RequestState::registered: return ClientText::registered;
    case RequestState::rejected: return ClientText::rejected;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new state is not handled.
    return ClientText::draft;
}

const QHash<QString, StatusText>& StatusTexts::reverseIndex()
{
    static const QHash<QString, StatusText> index = [] {
        QHash<QString, StatusText> out;
        // Goes through 15 languages times 6 statuses. The map ends up with fewer than 90 entries,
        // because equal labels of one status fall together.
        for (std::size_t col = 0; col < texts::languageCount; ++col)
            for (const auto& key : kTable.keys)
                out.insert(normaliseStatus(kTable.at(static_cast<int>(col), key.key)), key.key);
        return out;
    }();
    return index;
}

std::optional<StatusText> StatusTexts::statusKey(const QString& normalised)
{
    // Each call returns the same static map, so the iterators from constFind() and constEnd() can
    // be compared.
    if (const auto it = knownStatusNames().constFind(normalised); it != knownStatusNames().constEnd())
        return *it;
    if (const auto it = reverseIndex().constFind(normalised); it != reverseIndex().constEnd())
        return *it;
    return std::nullopt;
}

std::optional<RequestState> StatusTexts::requestStateKey(const QString& normalised)
{
    if (const auto it = knownRequestStateNames().constFind(normalised); it != knownRequestStateNames().constEnd())
        return *it;
    return std::nullopt;
}

QString StatusTexts::label(const Row& row) const
{
    const QString description = row.value(QStringLiteral("Estado_Descricao"));
    const QString normalised = normaliseStatus(description);
    // For example "Concluído" normalises to "concluido", maps to completed and reads "Terminé" in
    // French. Freight statuses are tried before request states, so a name in both would count as a
    // freight status.
    if (const auto key = statusKey(normalised))
        return (*this)[*key];
    // The words for request states live in ClientTexts, so a table for the same language is made
    // for this one lookup.
    if (const auto state = requestStateKey(normalised))
        return ClientTexts(m_language)[textOf(*state)];
    if (!description.isEmpty())
        return description;
    // Without a description the row still says what it knows, in words: a cancelled
    // freight (Anulado), or a finished one (the code "F"). Another code is all there is.
    if (flag(row.get(QStringLiteral("Anulado"))))
        return (*this)[StatusText::cancelled];
    // Trimmed only for the comparison; a code other than "F" is returned as received.
    const QString code = row.value(QStringLiteral("Estado"));
    if (code.trimmed() == QLatin1String("F"))
        return (*this)[StatusText::completed];
    return code;
}
