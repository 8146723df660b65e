#pragma once

#include <QObject>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <optional>

// The current service endpoint: a process-wide observable value.
class ApiEndpoint : public QObject {
    Q_OBJECT
public:
    static ApiEndpoint& instance();
    static QUrl current() { return instance().m_current; }
    // Setting a different URI notifies every listener once; an equal URI notifies nobody.
    static void set(const QUrl& uri);
    // Turns a user's or a stored server text into an endpoint URI; FormatError "API".
    static QUrl parse(const QString& text, bool https = true);
    // Back to the production endpoint, without notifying (tests).
    static void resetForTests();

Q_SIGNALS:
    void changed(const QUrl& uri);

private:
    ApiEndpoint();
    QUrl m_current;
};

// True while the test service is in force; the stored settings then do not move the endpoint.
namespace TestMode {
bool get();
void set(bool on);
} // namespace TestMode

// The keys of the per-user preferences store. Screens do not name keys themselves:
// they go through `Config` (load, save, lastUser, rememberUser, storeLanguage).
namespace PreferenceKey {
inline const QString api = QStringLiteral("api");       // text: the endpoint URI, fully encoded
inline const QString server = QStringLiteral("server"); // text: the server text as the user gave it
inline const QString desc = QStringLiteral("desc");
inline const QString https = QStringLiteral("https");
inline const QString lang = QStringLiteral("lang");
inline const QString biometric = QStringLiteral("biometric");
inline const QString biometricAutomatic = QStringLiteral("biometricAutomatic");
inline const QString updates = QStringLiteral("updates");
inline const QString user = QStringLiteral("user"); // the login name of the last ordinary sign-in
} // namespace PreferenceKey

// The user's settings, read from and written to the preferences store.
struct Config {
    QString description = QStringLiteral("Fretora");
    QString server;
    bool https = true;
    QString language = QStringLiteral("pt-PT");
    bool biometric = true;
    bool biometricAutomatic = false;
    bool updates = true;

    QUrl uri() const { return ApiEndpoint::parse(server, https); }

    // Reads the settings (migrating a stored test endpoint to production) and, unless
    // the test mode is on, makes the record's endpoint the current one.
    static QCoro::Task<Config> load();
    // `load`, with a failure of the store read as "no settings".
    static QCoro::Task<std::optional<Config>> tryLoad();
    // Stores the settings; FormatError "API" and nothing stored when the server is unusable.
    QCoro::Task<void> save() const;

    // The single values that screens read or write outside a whole record. Failures of
    // the store propagate (StateError).
    // The login name of the last successful ordinary sign-in ("" when none).
    static QString lastUser();
    // Stores the login name after a successful ordinary sign-in.
    static void rememberUser(const QString& loginName);
    // Stores the interface language at once (the settings page's language chooser).
    static void storeLanguage(const QString& languageTag);

    bool operator==(const Config&) const = default;
};

inline const QString passwordKey = QStringLiteral("fretora.password");
