#include "warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#if defined(FRETORA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

WarmUp::WarmUp(QString iconPath)
{
    m_thread = std::thread([this, iconPath = std::move(iconPath), application = m_application.get_future()]() mutable {
#if defined(FRETORA_FONTCONFIG)
        FcInit();
#endif
        if (!application.get())
            return;
#if defined(FRETORA_FONTCONFIG)
        QFontDatabase::families();
#endif
        m_icon = QImage(iconPath);
    });
}

WarmUp::~WarmUp()
{
    wait();
}

void WarmUp::tell(bool applicationExists)
{
    if (!m_told) {
        m_told = true;
        m_application.set_value(applicationExists);
    }
}

void WarmUp::applicationReady()
{
    tell(true);
}

QImage WarmUp::wait()
{
    tell(false);
    if (m_thread.joinable())
        m_thread.join();
    return m_icon;
}
