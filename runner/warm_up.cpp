#include "warm_up.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QStringList>

#include <utility>

#if defined(FRETORA_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

WarmUp::WarmUp(QString iconPath, QLibrary* logic)
{
#ifdef Q_OS_WIN
    // On Windows the picture is read by the caller of wait(): reading it on the helper
    // loads Qt's image plugins there, which crashed Qt Core now and then under Wine.
    m_iconPath = iconPath;
#endif
    m_thread = std::thread([this, iconPath = std::move(iconPath), logic, application = m_application.get_future()]() mutable {
#if defined(FRETORA_FONTCONFIG)
        FcInit();
#endif
        // The caller reads the outcome (isLoaded, errorString) after wait().
        if (logic)
            logic->load();
        if (!application.get()) {
            m_fonts.set_value();
            return;
        }
#if defined(FRETORA_FONTCONFIG)
        QFontDatabase::families();
        // Matching the application's font once fills what the font database shares
        // between threads (the family's styles and fallbacks); the interface thread
        // then only makes its own font engines.
        (void)QFontInfo(QGuiApplication::font()).family();
#endif
        m_fonts.set_value();
#ifndef Q_OS_WIN
        m_icon = QImage(iconPath);
#endif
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

void WarmUp::fontsReady()
{
    if (m_fontsRead.valid())
        m_fontsRead.get();
}

QImage WarmUp::wait()
{
    tell(false);
    if (m_thread.joinable())
        m_thread.join();
    if (m_icon.isNull() && !m_iconPath.isEmpty() && QCoreApplication::instance())
        m_icon = QImage(std::exchange(m_iconPath, QString()));
    return m_icon;
}
