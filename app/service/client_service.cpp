/*
 * Formats dates for requests, reads the state of request rows and vets freight attachment
 * addresses. The row tests rest on `flag`, so a missing field counts as not set. The functions
 * share no state and can be called in any order.
 */
#include "service/client_service.h"

#include "base/program_config.h"
#include "base/errors.h"
#include "service/soap_client.h"

#include <QRegularExpression>

QString isoDate(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

bool flag(const std::optional<QString>& text)
{
    if (!text)
        return false;
    const QString t = text->trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true");
}

bool isDraft(const Row& row)
{
    if (flag(row.get(QStringLiteral("Marcado"))) || flag(row.get(QStringLiteral("Validado"))) ||
        flag(row.get(QStringLiteral("Rejeitado"))))
        return false;
    // With none of the three flags set, Agenda decides: 0 keeps the row a draft, 57 does not.
    // Anulado and Cancelado play no part here.
    return soap::wholeNumber(row.value(QStringLiteral("Agenda"))) == 0;
}

bool isCancelledRequest(const Row& row)
{
    return flag(row.get(QStringLiteral("Anulado"))) || flag(row.get(QStringLiteral("Cancelado")));
}

QUrl attachmentUri(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw FormatError(url.errorString());
    static const QRegularExpression path(QStringLiteral("^/File/[0-9a-fA-F-]+_[0-9]+\\.pdf$"));
    // An empty attachmentHost refuses every address, since the host must both equal it and not be
    // empty. The path is matched in its encoded form: a percent sign fits nowhere in the pattern,
    // so an escaped slash is refused.
    const bool ok = url.scheme() == QLatin1String("https") && url.host() == ProgramConfig::get().attachmentHost &&
                    !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
                    path.match(url.path(QUrl::FullyEncoded)).hasMatch();
    if (!ok)
        throw FormatError(QStringLiteral("Invalid freight attachment"));
    return url;
}
