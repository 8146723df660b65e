#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpReply {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    // The value of the first header of that name (case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const;
};

// One POST with exact headers; the whole exchange is bounded by the client's limit.
// Failures: TimeoutError when the limit runs out, TransportError for everything the
// transport reports (no connection, name not found, certificate rejected, a reply
// larger than the client accepts). An HTTP status other than 200 is not a failure here.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual QCoro::Task<HttpReply> post(QUrl url, HttpHeaders headers, QByteArray body) = 0;

    // The client of the current execution context: tests and the demo replace the
    // factory; by default every call makes a new NetworkHttpClient with the 30 s limit
    // (a light object: every NetworkHttpClient sends through the one shared manager).
    static std::shared_ptr<HttpClient> contextClient();
    static void setContextFactory(std::function<std::shared_ptr<HttpClient>()> factory);
};

class QNetworkAccessManager;

// HttpClient over QNetworkAccessManager. TLS peer verification is always on; extra
// trusted certificates can be named by the configuration (caCertificates). Every
// instance sends through the program's one manager, so connections (and their TLS
// sessions) are reused from call to call; an instance only holds its time limit.
class NetworkHttpClient : public HttpClient {
public:
    static constexpr std::chrono::milliseconds defaultLimit{30000};
    static constexpr qint64 maxReplyBytes = 256LL * 1024 * 1024;
    // The most of a reply's body read on one turn of the event loop.
    static constexpr qint64 readPieceBytes = 1024 * 1024;

    explicit NetworkHttpClient(std::chrono::milliseconds limit = defaultLimit);
    ~NetworkHttpClient() override;
    QCoro::Task<HttpReply> post(QUrl url, HttpHeaders headers, QByteArray body) override;

    // The program's one manager: made on first use, on the interface thread, once the
    // application object exists (StateError otherwise); destroyed among the
    // application object's clean-up routines, while that object still exists.
    static QNetworkAccessManager& manager();

    // The most that the bodies of the replies being read held at once, in bytes, since
    // resetPeakBodyBytes(): what the client keeps of replies before they are whole (Qt's
    // network thread holds what it has read and not yet handed over, besides).
    static qint64 peakBodyBytes();
    static void resetPeakBodyBytes();

private:
    std::chrono::milliseconds m_limit;
};
