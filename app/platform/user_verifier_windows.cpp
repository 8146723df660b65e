// Windows Hello through the user-consent verifier of the Windows Runtime.
#include "platform/user_verifier_fprintd.h"

#include "base/errors.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Security.Credentials.UI.h>

namespace {

using winrt::Windows::Security::Credentials::UI::UserConsentVerificationResult;
using winrt::Windows::Security::Credentials::UI::UserConsentVerifier;
using winrt::Windows::Security::Credentials::UI::UserConsentVerifierAvailability;

class WindowsHelloVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return available(); }
    QCoro::Task<bool> deviceSupported() override { co_return available(); }
    QCoro::Task<bool> confirm(QString reason) override
    {
        const std::wstring text = reason.toStdWString();
        const auto result = UserConsentVerifier::RequestVerificationAsync(text).get();
        switch (result) {
        case UserConsentVerificationResult::Verified:
            co_return true;
        case UserConsentVerificationResult::Canceled:
        case UserConsentVerificationResult::RetriesExhausted:
            co_return false;
        default:
            throw StateError(QStringLiteral("Windows Hello not available"));
        }
    }

private:
    static bool available()
    {
        try {
            return UserConsentVerifier::CheckAvailabilityAsync().get() == UserConsentVerifierAvailability::Available;
        } catch (...) {
            return false;
        }
    }
};

} // namespace

std::shared_ptr<UserVerifier> makeSystemUserVerifier()
{
    return std::make_shared<WindowsHelloVerifier>();
}
