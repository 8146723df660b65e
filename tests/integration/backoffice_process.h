/*
 * Runs the back office as a child process and turns asynchronous HTTP traffic into plain blocking
 * calls for a test. start() has to succeed first, because it fills the addresses and the
 * certificate path from the lines the process prints, and the requests are built on those fields.
 * post() and get() both end in wait(), which runs a local event loop until the reply or the time
 * limit, so other events of the thread are still handled meanwhile. Destroying the object kills
 * the process, so a test that returns early leaves none behind.
 */
#pragma once

// Starts the demo back office for a test and talks to it over plain HTTP(S).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <memory>

struct RawReply {
    int status = 0;            // 0: no reply (transport failure or time-out)
    QByteArray contentType;
    QByteArray body;
    // Also set for an HTTP 4xx or 5xx answer, whose status and body are still filled in.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

class BackofficeProcess {
public:
    ~BackofficeProcess() { stop(); }

    // Starts fretora-backoffice on free ports; waits for its "ready" line.
    bool start(const QStringList& extra = {})
    {
        m_process.setProgram(QStringLiteral(FRETORA_BACKOFFICE));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--files-port"),
                                           QStringLiteral("0")} + extra);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        QByteArray text;
        // A wait that brings nothing ends the loop only once the process has exited, so a slow
        // start gets up to 60 seconds while a refused one is noticed early.
        while (!text.contains("ready\n") && t.elapsed() < 60000) {
            if (!m_process.waitForReadyRead(1000) && m_process.state() != QProcess::Running)
                break;
            text += m_process.readAllStandardOutput();
        }
        // Decoded in one go, since a single read can end in the middle of a UTF-8 character.
        output = QString::fromUtf8(text);
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            // Everything after the first space, so a path with spaces stays whole: "ca /tmp/a
            // b.pem" gives "/tmp/a b.pem".
            const QString value = line.section(QLatin1Char(' '), 1);
            if (line.startsWith(QLatin1String("endpoint ")))
                endpoint = QUrl(value);
            else if (line.startsWith(QLatin1String("test-endpoint ")))
                testEndpoint = QUrl(value);
            else if (line.startsWith(QLatin1String("control ")))
                control = QUrl(value);
            else if (line.startsWith(QLatin1String("files https")))
                files = QUrl(value);
            else if (line.startsWith(QLatin1String("ca ")))
                caFile = value;
        }
        return text.contains("ready\n") && endpoint.isValid() && files.isValid();
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    // POST to the control endpoint ("fault", "reset", "expire-sessions").
    bool controlPost(const QString& what, const QByteArray& body = {})
    {
        QUrl u = control;
        u.setPath(control.path() + QLatin1Char('/') + what);
        return post(u, body, {}).status == 200;
    }
    // Adds a fault rule ("ACTION=KIND[:ARG]") to the running back office.
    bool inject(const QByteArray& rule) { return controlPost(QStringLiteral("fault"), rule); }

    RawReply post(const QUrl& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                  int limitMs = 60000)
    {
        QNetworkRequest request(url);
        for (const auto& [k, v] : headers)
            request.setRawHeader(k, v);
        if (!request.hasRawHeader("Content-Type"))
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/xml; charset=utf-8"));
        return wait(m_manager.post(request, body), limitMs);
    }

    // GET over HTTPS, trusting the back office's own certificate.
    RawReply get(const QUrl& url, int limitMs = 20000)
    {
        QNetworkRequest request(url);
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Applies to this request only. A certificate that leads to no known authority ends the
        // handshake, and the caller sees status 0.
        ssl.addCaCertificates(QSslCertificate::fromPath(caFile, QSsl::Pem));
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(ssl);
        return wait(m_manager.get(request), limitMs);
    }

    QString output;
    QUrl endpoint, testEndpoint, control, files;
    QString caFile;

private:
    RawReply wait(QNetworkReply* reply, int limitMs)
    {
        std::unique_ptr<QNetworkReply> owner(reply);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context object, so a timer still pending when wait() returns is
        // dropped with it.
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        // A reply that has already finished won't signal again, and exec() would then run to the
        // time limit.
        if (!reply->isFinished())
            loop.exec();
        RawReply r;
        if (!reply->isFinished()) {
            reply->abort();
            r.error = QNetworkReply::TimeoutError;
            return r;
        }
        // Without an HTTP answer the attribute is an invalid QVariant, which toInt() turns into 0.
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.contentType = reply->rawHeader("Content-Type");
        r.body = reply->readAll();
        r.error = reply->error();
        return r;
    }

    QProcess m_process;
    QNetworkAccessManager m_manager;
};
