#include "service/http_client.h"

#include "base/program_config.h"
#include "base/errors.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <deque>
#include <utility>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

namespace {
std::function<std::shared_ptr<HttpClient>()>& contextFactory()
{
    static std::function<std::shared_ptr<HttpClient>()> f;
    return f;
}

// The program's one manager and the TLS settings its connections were opened with.
struct SharedNetwork {
    QNetworkAccessManager manager;
    bool tlsMade = false;
    QString trustedFrom; // the caCertificates file `tls` was made from
    QSslConfiguration tls;
};
SharedNetwork* g_network = nullptr;
bool g_closing = false; // while the manager goes

void destroyNetwork()
{
    SharedNetwork* net = std::exchange(g_network, nullptr);
    if (!net)
        return;
    // Requests still under way end now, as failed, and whoever awaits one is resumed
    // here and lets go of it: the awaiter resumes through a queued call, which the event
    // loop will no longer deliver, and a reply deleted with the manager would leave its
    // waiter suspended for ever. Nothing new starts meanwhile.
    g_closing = true;
    const auto replies = net->manager.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (const QPointer<QNetworkReply> reply : replies) {
        if (reply && !reply->isFinished())
            reply->abort();
        if (reply)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    }
    // QCoro from 0.10 on queues the resumption on a receiver of its own, not on the
    // reply: when a request was still under way, the queued calls of this thread go now.
    if (!replies.isEmpty())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    delete net;
    g_closing = false;
}

SharedNetwork& network()
{
    if (g_closing)
        throw TransportError(QStringLiteral("The program is closing."));
    if (!g_network) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            throw StateError(QStringLiteral("HTTP requests are sent from the interface thread only."));
        g_network = new SharedNetwork;
        // Runs at the start of the application object's destructor, so the manager and
        // its connections go while the event dispatcher and the application still exist.
        qAddPostRoutine(destroyNetwork);
    }
    return *g_network;
}

// What the blocks of all replies being read hold now, and the most they held at once
// since the last reset (interface thread only, like every request).
qint64 g_bodyBytesHeld = 0;
qint64 g_bodyBytesPeak = 0;

// A reply's body as it comes in: blocks of a fixed size, filled one after the other, so
// that taking more never copies what came before nor holds more than one block beyond
// it. A body whose length is announced goes into one block of that length.
class BodyBlocks {
public:
    static constexpr qint64 blockBytes = NetworkHttpClient::readPieceBytes;

    BodyBlocks() = default;
    BodyBlocks(const BodyBlocks&) = delete;
    BodyBlocks& operator=(const BodyBlocks&) = delete;
    ~BodyBlocks() { release(); }

    qint64 size() const { return m_size; }
    // The body will be `length` bytes: its first block is made that large.
    void expect(qint64 length)
    {
        if (m_blocks.empty() && length > 0)
            m_firstBlock = length;
    }
    // Where the next at most `wanted` bytes go, and how many fit there.
    std::pair<char*, qint64> room(qint64 wanted)
    {
        if (m_blocks.empty() || m_used == m_blocks.back().size()) {
            m_blocks.emplace_back(m_blocks.empty() && m_firstBlock > 0 ? m_firstBlock : blockBytes, Qt::Uninitialized);
            m_used = 0;
            m_held += m_blocks.back().size();
            g_bodyBytesHeld += m_blocks.back().size();
            g_bodyBytesPeak = std::max(g_bodyBytesPeak, g_bodyBytesHeld);
        }
        QByteArray& block = m_blocks.back();
        return {block.data() + m_used, std::min<qint64>(wanted, block.size() - m_used)};
    }
    void wrote(qint64 n)
    {
        m_used += n;
        m_size += n;
    }
    // The whole body in one array; the blocks go as they are copied.
    QByteArray take()
    {
        if (m_blocks.empty())
            return {};
        m_blocks.back().resize(m_used);
        QByteArray whole;
        if (m_blocks.size() == 1) {
            whole = std::exchange(m_blocks.front(), {});
        } else {
            whole = QByteArray(m_size, Qt::Uninitialized);
            char* to = whole.data();
            for (QByteArray& block : m_blocks) {
                std::memcpy(to, block.constData(), static_cast<size_t>(block.size()));
                to += block.size();
                block = QByteArray();
            }
        }
        release();
        return whole;
    }

private:
    void release()
    {
        m_blocks.clear();
        g_bodyBytesHeld -= std::exchange(m_held, 0);
    }

    qint64 m_held = 0; // the size of the blocks made
    std::deque<QByteArray> m_blocks;
    qint64 m_used = 0; // of the last block
    qint64 m_size = 0;
    qint64 m_firstBlock = 0;
};

// Peer verification on, with the system's certificates plus the extra trusted ones the
// configuration names. A cached connection keeps the TLS settings it was opened with,
// so when the extra certificates change, the open connections are dropped.
QSslConfiguration tlsConfiguration(SharedNetwork& net)
{
    const QString path = ProgramConfig::get().caCertificates;
    if (!net.tlsMade || path != net.trustedFrom) {
        if (net.tlsMade)
            net.manager.clearConnectionCache();
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!path.isEmpty())
            ssl.setCaCertificates(QSslConfiguration::systemCaCertificates() +
                                  QSslCertificate::fromPath(path, QSsl::Pem));
        net.tls = ssl;
        net.trustedFrom = path;
        net.tlsMade = true;
    }
    return net.tls;
}
} // namespace

QByteArray HttpReply::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

std::shared_ptr<HttpClient> HttpClient::contextClient()
{
    if (contextFactory())
        if (auto c = contextFactory()())
            return c;
    return std::make_shared<NetworkHttpClient>();
}

void HttpClient::setContextFactory(std::function<std::shared_ptr<HttpClient>()> factory)
{
    contextFactory() = std::move(factory);
}

NetworkHttpClient::NetworkHttpClient(std::chrono::milliseconds limit) : m_limit(limit) {}

NetworkHttpClient::~NetworkHttpClient() = default;

QNetworkAccessManager& NetworkHttpClient::manager() { return network().manager; }

qint64 NetworkHttpClient::peakBodyBytes() { return g_bodyBytesPeak; }

void NetworkHttpClient::resetPeakBodyBytes() { g_bodyBytesPeak = g_bodyBytesHeld; }

QCoro::Task<HttpReply> NetworkHttpClient::post(QUrl url, HttpHeaders headers, QByteArray body)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // Each call is exactly one request: no redirects followed, no cookies, no cache.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    SharedNetwork& net = network();
    if (url.scheme() == QLatin1String("https"))
        request.setSslConfiguration(tlsConfiguration(net));

    QNetworkReply* raw = net.manager.post(request, body);
    // The reply is the manager's child; the guard notices when the manager took it along.
    struct Release {
        QPointer<QNetworkReply> reply;
        ~Release()
        {
            if (reply) {
                reply->disconnect(); // nothing reaches this call's state once it is gone
                reply->deleteLater();
            }
        }
    } release{raw};

    // The body is taken as it comes, a piece at a time, so that the interface thread
    // never copies a whole large reply at once.
    bool tooLarge = false;
    // A large reply: Qt keeps no more than a megabyte of it unread, the rest waits in the
    // socket. Without that limit Qt's network thread reads ahead of the interface thread
    // without end (tens of megabytes of a quick reply). The limit is given once the reply
    // is known not to be small: its length is announced above a megabyte, or not at all,
    // or more than that came. (Qt's network thread takes the limit only once the request
    // has started there, and with it Qt lets go of the connection late, so that the next
    // request opens another one: the usual small reply goes without it.)
    bool limited = false;
    const auto limitReadAhead = [raw, &limited] {
        if (!limited) {
            limited = true;
            raw->setReadBufferSize(NetworkHttpClient::readPieceBytes);
        }
    };
    // Read straight into blocks of the body: one of the announced length when there is
    // one, else blocks of a fixed size, so that a body of unknown length never holds more
    // than what came plus one block.
    BodyBlocks received;
    // When more than a piece waits, the rest is taken on the event loop's next turn, so
    // that copying into fresh memory never holds the interface thread for long.
    QTimer nextPiece;
    nextPiece.setSingleShot(true);
    nextPiece.setInterval(0);
    const auto take = [raw, &received, &tooLarge, &nextPiece, &limitReadAhead] {
        const qint64 waiting = raw->bytesAvailable();
        if (received.size() + waiting > NetworkHttpClient::readPieceBytes)
            limitReadAhead();
        qint64 wanted = std::min<qint64>(waiting, NetworkHttpClient::readPieceBytes);
        if (wanted <= 0 || tooLarge)
            return;
        // What came, read or still waiting, is held to the bound.
        if (received.size() + waiting > NetworkHttpClient::maxReplyBytes) {
            tooLarge = true;
            raw->abort();
            return;
        }
        while (wanted > 0) {
            const auto [to, fits] = received.room(wanted);
            const qint64 n = raw->read(to, fits);
            if (n <= 0)
                break;
            received.wrote(n);
            wanted -= n;
        }
        if (raw->bytesAvailable() > 0)
            nextPiece.start();
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    QObject::connect(&nextPiece, &QTimer::timeout, raw, take);

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end the exchange up to 5 % early
    QObject::connect(&timer, &QTimer::timeout, raw, [raw, &timedOut] {
        timedOut = true;
        raw->abort();
    });
    // A reply over the bound is refused as soon as its length announces it, or once that
    // much has come, so the client never holds more than the bound of it.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, &tooLarge, &received, &limitReadAhead] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > NetworkHttpClient::maxReplyBytes && !tooLarge) {
            tooLarge = true;
            raw->abort();
        } else if (length.isValid()) {
            received.expect(length.toLongLong());
        }
        if (!length.isValid() || length.toLongLong() > NetworkHttpClient::readPieceBytes)
            limitReadAhead();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, &tooLarge](qint64 received, qint64) {
        if (received > NetworkHttpClient::maxReplyBytes && !tooLarge) {
            tooLarge = true;
            raw->abort();
        }
    });
    timer.start(m_limit);
    if (!raw->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);
    timer.stop();
    // What is still unread is taken in pieces too, one turn of the event loop each.
    for (qsizetype had = -1; raw->bytesAvailable() > 0 && !timedOut && !tooLarge && received.size() != had;) {
        had = received.size(); // a read that brings nothing ends the loop
        if (!nextPiece.isActive())
            nextPiece.start();
        co_await nextPiece; // `take` runs first, being connected first
    }

    if (timedOut)
        throw TimeoutError(QStringLiteral("The service did not answer within %1 seconds.")
                               .arg(static_cast<double>(m_limit.count()) / 1000.0));
    if (tooLarge)
        throw TransportError(QStringLiteral("The reply is larger than the client accepts."));

    HttpReply out;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto error = raw->error();
    // An HTTP error status with a reply is a reply, not a transport failure.
    if (!status.isValid() || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)) {
        throw TransportError(raw->errorString());
    }
    out.status = status.toInt();
    for (const auto& pair : raw->rawHeaderPairs())
        out.headers.append(pair);
    out.body = received.take();
    co_return out;
}
