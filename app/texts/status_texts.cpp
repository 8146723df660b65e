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

constexpr texts::Table<6> kTable{
    {"confirmed", "planned", "pending", "inProgress", "completed", "cancelled"},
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

// Known freight status names, already normalised.
const QHash<QString, QString>& knownStatusNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("confirmado"), QStringLiteral("confirmed")},
        {QStringLiteral("confirmed"), QStringLiteral("confirmed")},
        {QStringLiteral("em planeamento"), QStringLiteral("planned")},
        {QStringLiteral("planeado"), QStringLiteral("planned")},
        {QStringLiteral("planeamento"), QStringLiteral("planned")},
        {QStringLiteral("in planning"), QStringLiteral("planned")},
        {QStringLiteral("pendente"), QStringLiteral("pending")},
        {QStringLiteral("pending"), QStringLiteral("pending")},
        {QStringLiteral("em curso"), QStringLiteral("inProgress")},
        {QStringLiteral("em execucao"), QStringLiteral("inProgress")},
        {QStringLiteral("in progress"), QStringLiteral("inProgress")},
        {QStringLiteral("finalizado"), QStringLiteral("completed")},
        {QStringLiteral("concluido"), QStringLiteral("completed")},
        {QStringLiteral("completed"), QStringLiteral("completed")},
        {QStringLiteral("anulado"), QStringLiteral("cancelled")},
        {QStringLiteral("cancelado"), QStringLiteral("cancelled")},
        {QStringLiteral("cancelled"), QStringLiteral("cancelled")},
    };
    return names;
}

// Known request state names, already normalised.
const QHash<QString, QString>& knownRequestStateNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("rascunho"), QStringLiteral("draft")},
        {QStringLiteral("draft"), QStringLiteral("draft")},
        {QStringLiteral("requerido"), QStringLiteral("required")},
        {QStringLiteral("solicitado"), QStringLiteral("required")},
        {QStringLiteral("requested"), QStringLiteral("required")},
        {QStringLiteral("registado"), QStringLiteral("registered")},
        {QStringLiteral("registrado"), QStringLiteral("registered")},
        {QStringLiteral("registered"), QStringLiteral("registered")},
        {QStringLiteral("rejeitado"), QStringLiteral("rejected")},
        {QStringLiteral("recusado"), QStringLiteral("rejected")},
        {QStringLiteral("rejected"), QStringLiteral("rejected")},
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
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(t).hasMatch())
        return t.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                              : std::numeric_limits<qint64>::max();
    return 0;
}

} // namespace

QString normaliseStatus(const QString& text)
{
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

QString requestState(const Row& row)
{
    if (flag(row.get(QStringLiteral("Rejeitado"))))
        return QStringLiteral("rejected");
    if (flag(row.get(QStringLiteral("Validado"))))
        return QStringLiteral("registered");
    if (wholeNumber(row.get(QStringLiteral("Agenda"))) < 1)
        return isDraft(row) ? QStringLiteral("draft") : QStringLiteral("required");
    return QStringLiteral("registered");
}

StatusTexts::StatusTexts(QString language) : m_language(std::move(language)) {}

QString StatusTexts::operator[](QStringView key) const
{
    return kTable.lookup(m_language, texts::Fold::Yes, key);
}

const texts::Table<6>& StatusTexts::table()
{
    return kTable;
}

const QHash<QString, QString>& StatusTexts::reverseIndex()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> out;
        for (std::size_t col = 0; col < texts::languageCount; ++col)
            for (std::size_t row = 0; row < kTable.rows; ++row)
                out.insert(normaliseStatus(kTable.at(static_cast<int>(col), row)),
                           QLatin1String(kTable.keys[row]));
        return out;
    }();
    return index;
}

QString StatusTexts::statusKey(const QString& normalised)
{
    const QString known = knownStatusNames().value(normalised);
    return known.isEmpty() ? reverseIndex().value(normalised) : known;
}

QString StatusTexts::requestStateKey(const QString& normalised)
{
    return knownRequestStateNames().value(normalised);
}

QString StatusTexts::label(const Row& row) const
{
    const QString description = row.value(QStringLiteral("Estado_Descricao"));
    const QString normalised = normaliseStatus(description);
    if (const QString key = statusKey(normalised); !key.isEmpty())
        return (*this)[key];
    if (const QString state = requestStateKey(normalised); !state.isEmpty())
        return ClientTexts(m_language)[state];
    if (!description.isEmpty())
        return description;
    return row.value(QStringLiteral("Estado"));
}
