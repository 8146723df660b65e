/*
 * Opens addresses by handing them to Qt's desktop services.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

// True does not prove that the address loaded.
bool DesktopUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }
