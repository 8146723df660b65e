// The entry point of the logic library: data/app.so, loaded by the fretora executable.
#include "core/app.h"
#include "ui/accessibility.h"
#include "ui/input_rules.h"
#include "ui/keyboard.h"
#include "ui/theme.h"
#include "platform/platform.h"
#include "platform/user_verifier.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>
#include <QMainWindow>
#include <functional>
#include <stdexcept>

namespace {

void registerFacility(const char* name, const std::function<void()>& registration)
{
    try {
        registration();
    } catch (const std::exception& e) {
        qDebug().noquote() << "Could not register" << name << "(" << e.what()
                           << "); the program may not work as expected.";
    } catch (...) {
        qDebug().noquote() << "Could not register" << name << "; the program may not work as expected.";
    }
}

} // namespace

// Registers the platform facilities one after the other, then shows App in `window`.
// Command-line arguments are accepted and not used. 0 on success.
extern "C" Q_DECL_EXPORT int fretora_main(QMainWindow* window, int argc, char** argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!window || !qApp)
        return 1;
    registerFacility("protected storage", [] { Platform::setSecrets(std::make_shared<KeychainSecretStore>()); });
    registerFacility("user authentication", [] { Platform::setUserVerifier(makeSystemUserVerifier()); });
    registerFacility("package info", [] { Platform::setPackageInfo(std::make_shared<BuiltInPackageInfo>()); });
    registerFacility("standard folders", [] {
        // The per-user configuration folder that the preferences live in.
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (dir.isEmpty() || !QDir().mkpath(dir))
            throw std::runtime_error("no writable configuration folder");
    });
    registerFacility("preferences", [] { Platform::setPreferences(std::make_shared<SettingsPreferences>()); });
    registerFacility("url opener", [] { Platform::setUrlOpener(std::make_shared<DesktopUrlOpener>()); });

    applyTransportTheme(*qApp);
    installKeyboardRules();
    installInputRules();
    installAccessibility();
    auto* app = new App(window);
    window->setCentralWidget(app);
    return 0;
}
