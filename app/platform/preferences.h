#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// The per-user key-value preferences store (texts and booleans).
// Failures throw StateError.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::optional<QString> text(const QString& key) = 0;
    virtual std::optional<bool> boolean(const QString& key) = 0;
    virtual void setText(const QString& key, const QString& value) = 0;
    virtual void setBoolean(const QString& key, bool value) = 0;
    virtual void remove(const QString& key) = 0;
};

// QSettings in the user's configuration folder (or in the folder the configuration
// value settingsDir names, as the demo does).
class SettingsPreferences : public Preferences {
public:
    SettingsPreferences();
    explicit SettingsPreferences(const QString& iniPath);
    ~SettingsPreferences() override;
    std::optional<QString> text(const QString& key) override;
    std::optional<bool> boolean(const QString& key) override;
    void setText(const QString& key, const QString& value) override;
    void setBoolean(const QString& key, bool value) override;
    void remove(const QString& key) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
