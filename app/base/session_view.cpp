/*
 * Each reader looks its key up in the held session when called; languageCode() builds on
 * language(), so the "PT" fallback reaches the code too.
 */
#include "base/session_view.h"

#include "base/language.h"

QString SessionView::language() const
{
    const QString language = m_session.value(QStringLiteral("Lingua"));
    return language.isEmpty() ? QStringLiteral("PT") : language;
}

QString SessionView::languageCode() const
{
    return ::languageCode(language());
}

QString SessionView::sessionId() const
{
    return m_session.value(QStringLiteral("Sessao"));
}

QString SessionView::level() const
{
    return m_session.value(QStringLiteral("Level"));
}
