/*
 * With FRETORA_FONTCONFIG defined, a helper thread initialises fontconfig, then blocks until
 * applicationReady() answers true or wait() answers false; m_told keeps it to one answer, since
 * setting a promise twice throws.
 */
#include "font_warmup.h"

#include <QFontDatabase>
#include <QStringList>

#if defined(FRETORA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

FontWarmUp::FontWarmUp()
{
#if defined(FRETORA_FONTCONFIG)
    m_thread = std::thread([application = m_application.get_future()]() mutable {
        FcInit();
        if (application.get())
            QFontDatabase::families();
    });
#endif
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::applicationReady()
{
    if (!m_told) {
        m_told = true;
        m_application.set_value(true);
    }
}

void FontWarmUp::wait()
{
    if (!m_told) {
        m_told = true;
        m_application.set_value(false);
    }
    if (m_thread.joinable())
        m_thread.join();
}
