/*
 * Checks a count in two stages: a loose filter on each edit, then a strict check that picks the
 * error text.
 */
#include "partner/freight_count.h"

#include "texts/request_texts.h"

#include <QRegularExpression>

std::optional<QString> FreightCount::validate(const QString& text, const RequestTexts& texts)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return texts[RequestText::integer];
    if (n < 1)
        return texts[RequestText::positive];
    if (n > maximum)
        return texts[RequestText::freights] + QStringLiteral(": 1\u2013%1").arg(maximum);
    return std::nullopt;
}

bool FreightCount::inputFormatter(const QString& next)
{
    // "0" and "00" match here; validate refuses them, as 0 is below 1.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    return next.isEmpty() || digits.match(next).hasMatch();
}
