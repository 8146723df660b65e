/*
 * Both constructors tally rows in one pass: a set of numbers already seen skips repeats, then a
 * chain of tests puts a remaining row in at most one counter. The order of the tests therefore
 * decides where a row that matches several of them goes.
 */
#include "partner/dashboard_counts.h"

#include "service/client_service.h"
#include "texts/status_texts.h"

#include <QSet>

PartnerFreightCounts::PartnerFreightCounts(const Rows& rows)
{
    // Labels are built and compared in one fixed language, so the counts do not depend on the
    // user's.
    const StatusTexts gb(QStringLiteral("GB"));
    const QString cancelledLabel = gb[StatusText::cancelled];
    const QString completedLabel = gb[StatusText::completed];
    const QString outstandingLabels[] = {gb[StatusText::confirmed], gb[StatusText::planned], gb[StatusText::pending],
                                         gb[StatusText::inProgress]};
    QSet<QString> seen;
    for (const Row& row : rows) {
        const QString agenda = row.value(QStringLiteral("Agenda"));
        if (agenda.isEmpty() || seen.contains(agenda))
            continue;
        seen.insert(agenda);
        const QString label = gb.label(row);
        // Tested first: a row with Anulado set and Estado "F" counts as cancelled, not completed.
        if (flag(row.get(QStringLiteral("Anulado"))) || label == cancelledLabel)
            ++cancelled;
        else if (row.value(QStringLiteral("Estado")) == QLatin1String("F") || label == completedLabel)
            ++completed;
        else if (std::find(std::begin(outstandingLabels), std::end(outstandingLabels), label) != std::end(outstandingLabels))
            ++outstanding;
        else
            ++unidentified;
    }
}

PartnerRequestCounts::PartnerRequestCounts(const Rows& rows)
{
    QSet<QString> seen;
    for (const Row& row : rows) {
        const QString number = row.value(QStringLiteral("Pedido"));
        if (number.isEmpty() || seen.contains(number))
            continue;
        // Recorded before the test below, so a cancelled or draft first row also hides later rows
        // of its number.
        seen.insert(number);
        if (isCancelledRequest(row) || isDraft(row))
            continue;
        bool ok = false;
        const qlonglong agenda = row.value(QStringLiteral("Agenda")).toLongLong(&ok);
        if (flag(row.get(QStringLiteral("Rejeitado"))))
            ++rejected;
        else if (flag(row.get(QStringLiteral("Validado"))) || (ok && agenda >= 1))
            ++registered;
        else
            ++waiting;
    }
}
