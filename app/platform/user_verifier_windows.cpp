// Windows Hello through the user-consent verifier of the Windows Runtime, called through
// its binary interface: mingw-w64 has no C++/WinRT headers, so the few interfaces used
// are declared here, with the identifiers of the Windows SDK's metadata.
#include "platform/user_verifier.h"

#include "base/errors.h"

#include <QFuture>
#include <QPromise>
#include <QCoro/QCoroFuture>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <inspectable.h>
#include <roapi.h>
#include <windows.h>
#include <winstring.h>

#include <atomic>

namespace {

// ---- The interfaces ----

// The values of Windows.Foundation.AsyncStatus.
enum class OperationStatus : int { Started = 0, Completed = 1, Canceled = 2, Error = 3 };
// Windows.Security.Credentials.UI.UserConsentVerifierAvailability (Available = 0) and
// UserConsentVerificationResult, both 32-bit enumerations.
constexpr int available = 0;
enum Verification : int {
    Verified = 0,
    DeviceNotPresent = 1,
    NotConfiguredForUser = 2,
    DisabledByPolicy = 3,
    DeviceBusy = 4,
    RetriesExhausted = 5,
    Canceled = 6,
};

template <typename Result>
struct CompletedHandler;

// Windows.Foundation.IAsyncOperation<Result>.
template <typename Result>
struct AsyncOperation : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Completed(CompletedHandler<Result>* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(CompletedHandler<Result>** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(Result* results) = 0;
};

// Windows.Foundation.AsyncOperationCompletedHandler<Result>.
template <typename Result>
struct CompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(AsyncOperation<Result>* operation, OperationStatus status) = 0;
};

// Windows.Security.Credentials.UI.IUserConsentVerifierStatics.
struct UserConsentVerifierStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CheckAvailabilityAsync(AsyncOperation<int>** result) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestVerificationAsync(HSTRING message, AsyncOperation<int>** result) = 0;
};

// IUserConsentVerifierInterop (Windows 11): the prompt owned by a given window.
struct UserConsentVerifierInterop : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE RequestVerificationForWindowAsync(HWND window, HSTRING message, REFIID riid,
                                                                        void** operation) = 0;
};

constexpr GUID staticsId = {0xaf4f3f91, 0x564c, 0x4ddc, {0xb8, 0xb5, 0x97, 0x34, 0x47, 0x62, 0x7c, 0x65}};
constexpr GUID interopId = {0x39e050c3, 0x4e74, 0x441a, {0x8d, 0xc0, 0xb8, 0x11, 0x04, 0xdf, 0x94, 0x9c}};
// The identifiers of the parameterised interfaces, derived from their signatures as the
// Windows Runtime does ("pinterface({...};enum(Windows.Security.Credentials.UI.X;i4))").
constexpr GUID verificationOperationId = {0xfd596ffd, 0x2318, 0x558f, {0x9d, 0xbe, 0xd2, 0x1d, 0xf4, 0x37, 0x64, 0xa5}};
constexpr GUID availabilityHandlerId = {0x28988174, 0xace2, 0x5c15, {0xa0, 0xdf, 0x58, 0x0a, 0x26, 0xd9, 0x42, 0x94}};
constexpr GUID verificationHandlerId = {0x0cffc6c9, 0x4c2b, 0x5cd4, {0xb3, 0x8c, 0x7b, 0x8d, 0xf3, 0xff, 0x5a, 0xfb}};
// IAgileObject: the handler may be called on any thread.
constexpr GUID agileObjectId = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

// ---- Helpers ----

template <typename T>
struct Released {
    T* p = nullptr;
    Released() = default;
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    ~Released()
    {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

struct Text {
    HSTRING h = nullptr;
    explicit Text(const std::wstring& s) { WindowsCreateString(s.c_str(), static_cast<UINT32>(s.size()), &h); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { WindowsDeleteString(h); }
};

// The activation factory of the verifier class under the interface `id`; false when
// this Windows (or Wine) has none.
bool verifierFactory(REFIID id, void** factory)
{
    const Text name(L"Windows.Security.Credentials.UI.UserConsentVerifier");
    return name.h && SUCCEEDED(RoGetActivationFactory(name.h, id, factory)) && *factory;
}

// Hands the outcome of an operation to a future: its 32-bit result, or -1 when it was
// cancelled or failed. Called by the Windows Runtime, on any thread.
template <typename Result>
class Completion : public CompletedHandler<Result> {
public:
    explicit Completion(REFIID id) : m_id(id) { m_promise.start(); }
    QFuture<int> future() { return m_promise.future(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualGUID(riid, m_id) || IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, agileObjectId)) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(AsyncOperation<Result>* operation, OperationStatus status) override
    {
        Result result{};
        const bool done = status == OperationStatus::Completed && operation && SUCCEEDED(operation->GetResults(&result));
        m_promise.addResult(done ? static_cast<int>(result) : -1);
        m_promise.finish();
        return S_OK;
    }

private:
    virtual ~Completion() = default;
    GUID m_id;
    std::atomic<ULONG> m_references{1};
    QPromise<int> m_promise;
};

// Waits, without blocking the interface thread, for the result of `operation`; -1 when
// it did not complete.
QFuture<int> outcomeOf(AsyncOperation<int>* operation, REFIID handlerId)
{
    auto* completion = new Completion<int>(handlerId);
    QFuture<int> future = completion->future();
    if (FAILED(operation->put_Completed(completion)))
        completion->Invoke(nullptr, OperationStatus::Error);
    completion->Release();
    return future;
}

// The window that the prompt belongs to: the top-level window of this thread that is
// active, or none.
HWND promptOwner()
{
    const HWND active = GetActiveWindow();
    return active ? GetAncestor(active, GA_ROOTOWNER) : nullptr;
}

class WindowsHelloVerifier : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override { return isAvailable(); }
    QCoro::Task<bool> deviceSupported() override { return isAvailable(); }

    QCoro::Task<bool> confirm(QString reason) override
    {
        QFuture<int> outcome = request(reason.toStdWString());
        const int result = co_await outcome;
        switch (result) {
        case Verified:
            co_return true;
        case Canceled:
        case RetriesExhausted:
            co_return false;
        default:
            throw StateError(QStringLiteral("Windows Hello not available"));
        }
    }

private:
    static QCoro::Task<bool> isAvailable()
    {
        Released<UserConsentVerifierStatics> statics;
        Released<AsyncOperation<int>> operation;
        if (!verifierFactory(staticsId, reinterpret_cast<void**>(statics.out()))
            || FAILED(statics->CheckAvailabilityAsync(operation.out())) || !operation)
            co_return false;
        QFuture<int> outcome = outcomeOf(operation.p, availabilityHandlerId);
        const int availability = co_await outcome;
        co_return availability == available;
    }

    // Starts the prompt, owned by the active window where Windows can do that; a future
    // of -1 when it cannot be started.
    static QFuture<int> request(const std::wstring& reason)
    {
        const Text message(reason);
        Released<AsyncOperation<int>> operation;
        Released<UserConsentVerifierInterop> interop;
        const HWND owner = promptOwner();
        if (owner && verifierFactory(interopId, reinterpret_cast<void**>(interop.out())))
            interop->RequestVerificationForWindowAsync(owner, message.h, verificationOperationId,
                                                       reinterpret_cast<void**>(operation.out()));
        if (!operation) {
            Released<UserConsentVerifierStatics> statics;
            if (verifierFactory(staticsId, reinterpret_cast<void**>(statics.out())))
                statics->RequestVerificationAsync(message.h, operation.out());
        }
        if (!operation) {
            QPromise<int> failed;
            failed.start();
            failed.addResult(-1);
            failed.finish();
            return failed.future();
        }
        return outcomeOf(operation.p, verificationHandlerId);
    }
};

} // namespace

std::shared_ptr<UserVerifier> makeSystemUserVerifier()
{
    return std::make_shared<WindowsHelloVerifier>();
}
