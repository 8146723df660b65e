#include "service/http_client.h"

#include "base/program_config.h"
#include "base/errors.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

namespace {
std::function<std::shared_ptr<HttpClient>()>& contextFactory()
{
    static std::function<std::shared_ptr<HttpClient>()> f;
    return f;
}

// The extra trusted certificates named by the configuration, read once per file name.
QList<QSslCertificate> extraCertificates()
{
    static QString loadedFrom;
    static QList<QSslCertificate> certs;
    const QString path = ProgramConfig::get().caCertificates;
    if (path != loadedFrom) {
        loadedFrom = path;
        certs = path.isEmpty() ? QList<QSslCertificate>{} : QSslCertificate::fromPath(path, QSsl::Pem);
    }
    return certs;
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

NetworkHttpClient::NetworkHttpClient(std::chrono::milliseconds limit)
    : m_limit(limit), m_manager(std::make_unique<QNetworkAccessManager>())
{
}

NetworkHttpClient::~NetworkHttpClient() = default;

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
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        const auto extra = extraCertificates();
        if (!extra.isEmpty())
            ssl.addCaCertificates(extra);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply* raw = m_manager->post(request, body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(raw, [](QNetworkReply* r) { r->deleteLater(); });

    bool timedOut = false;
    bool tooLarge = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, raw, [raw, &timedOut] {
        timedOut = true;
        raw->abort();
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
    out.body = raw->readAll();
    co_return out;
}
