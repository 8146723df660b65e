/*
 * Asks fprintd on the system D-Bus to match a finger and turns its signals into one awaited
 * answer. A check looks up the default reader and asks for the user's enrolled fingers. A
 * confirmation claims the reader, subscribes to its status signal, starts the verification, waits
 * for a final status, then stops and releases before it judges the outcome. That order matters:
 * the claim is held across several waits, so nothing between claim and release returns or throws
 * on an error reply.
 */
#include "platform/user_verifier_fprintd.h"

#include "base/errors.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QCoro/QCoroSignal>

namespace {

const QString service = QStringLiteral("net.reactivated.Fprint");
const QString managerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString managerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
const QString deviceInterface = QStringLiteral("net.reactivated.Fprint.Device");
const QString getDefaultDevice = QStringLiteral("GetDefaultDevice");
const QString listEnrolledFingers = QStringLiteral("ListEnrolledFingers");
const QString claimMethod = QStringLiteral("Claim");
const QString verifyStart = QStringLiteral("VerifyStart");
const QString verifyStop = QStringLiteral("VerifyStop");
const QString releaseMethod = QStringLiteral("Release");
// Covers the whole wait for a final status; a request to scan the finger again does not restart
// it.
constexpr std::chrono::seconds verifyLimit{30};

QString userName()
{
    return qEnvironmentVariable("USER");
}

// One asynchronous method call; the reply, or an error reply.
QCoro::Task<QDBusMessage> callAsync(QString path, QString interface, QString method, QVariantList args)
{
    // The parameters are taken by value, so they stay alive in the coroutine while it is
    // suspended.
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    // After 5000 ms without an answer the call finishes with an error reply, so callers handle a
    // timeout like any other error.
    QDBusPendingCall pending = QDBusConnection::systemBus().asyncCall(message, 5000);
    QDBusPendingCallWatcher watcher(pending);
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

// The object path of the default reader; empty when the bus is not connected, the manager answers
// with an error or the reply holds no argument.
QCoro::Task<QString> defaultDevice()
{
    if (!QDBusConnection::systemBus().isConnected())
        co_return QString();
    const QDBusMessage reply = co_await callAsync(managerPath, managerInterface, getDefaultDevice, QVariantList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return QString();
    co_return qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
}

// Receives the device's VerifyStatus signal.
class StatusListener : public QObject {
    Q_OBJECT
public:
    QString result;
Q_SIGNALS:
    void finished();
public Q_SLOTS:
    void verifyStatus(const QString& status, bool done)
    {
        // An interim status, such as a request to try again, is dropped and the wait goes on.
        if (!done)
            return;
        // Stored before the signal, because confirm() reads it as soon as it resumes.
        result = status;
        Q_EMIT finished();
    }
};

} // namespace

QCoro::Task<bool> FprintdUserVerifier::canCheckBiometrics()
{
    const QString device = co_await defaultDevice();
    if (device.isEmpty())
        co_return false;
    const QVariantList args{userName()};
    // An error reply counts as no enrolled fingers and gives false; it does not throw.
    const QDBusMessage reply = co_await callAsync(device, deviceInterface, listEnrolledFingers, args);
    co_return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && !reply.arguments().first().toStringList().isEmpty();
}

QCoro::Task<bool> FprintdUserVerifier::deviceSupported()
{
    // A reader without enrolled fingers cannot confirm anybody: not available.
    co_return co_await canCheckBiometrics();
}

QCoro::Task<bool> FprintdUserVerifier::confirm(QString)
{
    const QString device = co_await defaultDevice();
    if (device.isEmpty())
        throw StateError(QStringLiteral("no fingerprint reader"));
    QDBusConnection bus = QDBusConnection::systemBus();
    const QVariantList user{userName()};
    const QDBusMessage claim = co_await callAsync(device, deviceInterface, claimMethod, user);
    if (claim.type() != QDBusMessage::ReplyMessage)
        throw StateError(claim.errorMessage());

    StatusListener listener;
    // Connected before VerifyStart, since a signal sent before the subscription would not be
    // delivered.
    bus.connect(service, device, deviceInterface, QStringLiteral("VerifyStatus"), &listener,
                SLOT(verifyStatus(QString, bool)));
    const QVariantList finger{QStringLiteral("any")};
    const QDBusMessage start = co_await callAsync(device, deviceInterface, verifyStart, finger);
    // Stays empty when VerifyStart failed and when the time ran out; the type of the start reply
    // tells the two apart below.
    std::optional<std::tuple<>> done;
    if (start.type() == QDBusMessage::ReplyMessage)
        done = co_await qCoro(&listener, &StatusListener::finished, verifyLimit);
    const QVariantList none;
    // Runs after a failed start and a timeout too, so that the claimed reader is given back. The
    // replies are ignored: the outcome is already decided.
    co_await callAsync(device, deviceInterface, verifyStop, none);
    co_await callAsync(device, deviceInterface, releaseMethod, none);
    bus.disconnect(service, device, deviceInterface, QStringLiteral("VerifyStatus"), &listener,
                   SLOT(verifyStatus(QString, bool)));
    if (start.type() != QDBusMessage::ReplyMessage)
        throw StateError(start.errorMessage());
    if (!done)
        co_return false; // nobody touched the reader in time
    if (listener.result == QStringLiteral("verify-match"))
        co_return true;
    if (listener.result == QStringLiteral("verify-no-match"))
        co_return false;
    // Any other final status, such as a reader that was unplugged, is a failure and not a refusal;
    // the status itself becomes the message.
    throw StateError(listener.result);
}

// Chosen when compiling. The Windows file defines the same function, so a program can link only
// one of the two.
std::shared_ptr<UserVerifier> makeSystemUserVerifier()
{
#ifdef Q_OS_LINUX
    return std::make_shared<FprintdUserVerifier>();
#else
    return std::make_shared<UnavailableUserVerifier>();
#endif
}

#include "user_verifier_fprintd.moc"
