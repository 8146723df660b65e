/*
 * Stores preferences in an INI file through QSettings and turns its silent error status into
 * exceptions. Reads and writes reach the settings through Impl::s(), which checks access first;
 * changes then go through written(), so a failed save reaches the caller at once.
 */
#include "platform/preferences.h"

#include "base/program_config.h"
#include "base/errors.h"

#include <QDir>
#include <QSettings>

struct SettingsPreferences::Impl {
    std::unique_ptr<QSettings> settings;

    QSettings& s()
    {
        if (settings->status() == QSettings::AccessError)
            throw StateError(QStringLiteral("The preferences store cannot be read."));
        return *settings;
    }
    void written()
    {
        // Writes now instead of at some later point, since the status would not yet tell of a
        // failed save.
        settings->sync();
        if (settings->status() != QSettings::NoError)
            throw StateError(QStringLiteral("The preferences store cannot be written."));
    }
};

SettingsPreferences::SettingsPreferences() : d(std::make_unique<Impl>())
{
    // A configured folder is created when missing and holds the file; otherwise the user's
    // standard settings location is used.
    const QString dir = ProgramConfig::get().settingsDir;
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        d->settings = std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("fretora.ini")), QSettings::IniFormat);
    } else {
        d->settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Norvela"),
                                                  QStringLiteral("Fretora"));
    }
}

SettingsPreferences::SettingsPreferences(const QString& iniPath) : d(std::make_unique<Impl>())
{
    d->settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

// Defined here because Impl must be complete where its unique_ptr is destroyed.
SettingsPreferences::~SettingsPreferences() = default;

// An absent key gives nothing, which callers can tell apart from a stored empty text.
std::optional<QString> SettingsPreferences::text(const QString& key)
{
    QSettings& s = d->s();
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key).toString();
}

std::optional<bool> SettingsPreferences::boolean(const QString& key)
{
    QSettings& s = d->s();
    if (!s.contains(key))
        return std::nullopt;
    const QVariant v = s.value(key);
    // A value set in this process is still a bool, but one loaded from the INI file comes back as
    // text, such as "true".
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed().toLower();
    // Any other text, "yes" or "0" for example, reads as false and not as absent.
    return t == QLatin1String("true") || t == QLatin1String("1");
}

void SettingsPreferences::setText(const QString& key, const QString& value)
{
    d->s().setValue(key, value);
    d->written();
}

void SettingsPreferences::setBoolean(const QString& key, bool value)
{
    d->s().setValue(key, value);
    d->written();
}

// QSettings also removes the keys below this one: removing "a" takes "a/b" with it. An absent key
// is no error.
void SettingsPreferences::remove(const QString& key)
{
    d->s().remove(key);
    d->written();
}
