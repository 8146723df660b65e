#pragma once

#include <QString>

// The installed package's version text, such as "1.0.21+22".
class PackageInfo {
public:
    virtual ~PackageInfo() = default;
    virtual QString version() = 0;
};

class BuiltInPackageInfo : public PackageInfo {
public:
    QString version() override;
};
