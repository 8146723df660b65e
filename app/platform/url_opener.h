#pragma once

#include <QList>
#include <QUrl>

// The operating system's opener for addresses; false when it could not open.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
