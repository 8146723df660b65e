#include "service/api_endpoint.h"
#include "base/program_config.h"
#include "base/errors.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "support/test_fixture.h"
#include "support/run_task.h"
#include "support/scripted_http_client.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <cstdio>

// A tiny HTTP/1.1 server on loopback: records each request, with the number of the
// connection it came on, and answers from a script. Connections stay open between
// requests, as a keep-alive server's do.
class LoopbackServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body;
        bool hang = false; // never answer
    };
    struct Seen {
        QByteArray requestLine;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int connection = 0; // 1 for the first connection accepted, and so on
    };

    LoopbackServer()
    {
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connectionOf.insert(s, ++connections);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
            }
        });
    }
    QUrl url(const QString& path = QStringLiteral("/service.asmx")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }

    QList<Answer> answers;
    QList<Seen> seen;
    int connections = 0;

private:
    void onData(QTcpSocket* s)
    {
        QByteArray& buf = buffers[s];
        buf += s->readAll();
        if (buf.startsWith('\x16')) { // a TLS handshake: answer plain text, as a plain server does
            s->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        while (takeRequest(s, buf)) {
        }
    }

    // Takes one whole request off the front of the buffer and answers it.
    bool takeRequest(QTcpSocket* s, QByteArray& buf)
    {
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Seen req;
        req.connection = connectionOf.value(s);
        const QList<QByteArray> lines = buf.left(end).split('\n');
        req.requestLine = lines.first().trimmed();
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            req.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buf.size() < end + 4 + length)
            return false;
        req.body = buf.mid(end + 4, length);
        buf.remove(0, end + 4 + length);
        seen.append(req);
        const Answer a = answers.isEmpty() ? Answer{} : answers.takeFirst();
        if (!a.hang)
            s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
                     "\r\nContent-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
        return true;
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffers;
    QHash<QTcpSocket*, int> connectionOf;
};

class TestHttpLoopback : public QObject {
    Q_OBJECT

    std::optional<TestFixture> fx;

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        HttpClient::setContextFactory({}); // the real client, against the loopback server
    }
    void cleanup() { fx.reset(); }

    // Callers each make their own client, yet their requests share one connection.
    void connectionsAreReused()
    {
        LoopbackServer server;
        ApiEndpoint::set(server.url());
        for (int i = 0; i < 3; ++i)
            server.answers.append({200, "text/xml; charset=utf-8", soapReply("<Error>0</Error>"), false});
        CustomerSoap first;
        test_support::run(first.call(QStringLiteral("A"), {}));
        CustomerSoap second(std::make_shared<NetworkHttpClient>());
        test_support::run(second.call(QStringLiteral("B"), {}));
        PartnerBackend partner(Session{{"Sessao", "s"}});
        test_support::run(partner.call(QStringLiteral("Requests")));
        QCOMPARE(server.seen.size(), 3);
        QCOMPARE(server.connections, 1);
    }

    void mobOverHttp()
    {
        LoopbackServer server;
        ApiEndpoint::set(server.url());
        server.answers.append({200, "text/xml; charset=ISO-8859-1", soapReply("<Name>Jos\xe9</Name><Error>0</Error>"), false});
        CustomerSoap client(std::make_shared<NetworkHttpClient>());
        const ReplyDocument doc = test_support::run(client.call(QStringLiteral("A"), Params{{"P", "ção"}}));
        QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), QStringLiteral("José"));

        QCOMPARE(server.seen.size(), 1);
        const auto& req = server.seen.first();
        QCOMPARE(req.requestLine, QByteArray("POST /service.asmx HTTP/1.1"));
        auto header = [&req](const QByteArray& n) {
            for (const auto& [k, v] : req.headers)
                if (k.compare(n, Qt::CaseInsensitive) == 0)
                    return v;
            return QByteArray();
        };
        QCOMPARE(header("SOAPAction"), QByteArray("http://norvela.pt/services/Mob"));
        QCOMPARE(header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
        QVERIFY(req.body.contains("<P>\xc3\xa7\xc3\xa3o</P>"));
    }

    void sxOverHttpWithFaults()
    {
        LoopbackServer server;
        ApiEndpoint::set(server.url());
        server.answers.append({500, "text/xml; charset=utf-8", soapFault("x Sessao_Parceiro_Invalida"), false});
        server.answers.append({200, "text/xml; charset=utf-8", soapReply("<Name>\xff</Name>"), false});
        server.answers.append({503, "text/xml; charset=utf-8", soapReply("<Error>0</Error>"), false});
        // A proxy's page is no reply of the service, whatever its status.
        server.answers.append({503, "text/html", "<html><body>busy</body></html>", false});
        PartnerBackend backend(Session{{"Sessao", "s"}}, std::make_shared<NetworkHttpClient>());
        QVERIFY_THROWS_EXCEPTION(PartnerAccessDenied, test_support::run(backend.call(QStringLiteral("Requests"))));
        QVERIFY_THROWS_EXCEPTION(FormatError, test_support::run(backend.call(QStringLiteral("Requests"))));
        for (const QString& expected :
             {QStringLiteral("Partner operation not confirmed"), QStringLiteral("The service did not return a valid reply.")}) {
            try {
                test_support::run(backend.call(QStringLiteral("Requests")));
                QFAIL("status 503 should fail");
            } catch (const FormatError& e) {
                QCOMPARE(e.message(), expected);
            }
        }
        const auto& req = server.seen.first();
        bool sx = false;
        for (const auto& [k, v] : req.headers)
            sx = sx || (k == "SOAPAction" && v == "http://norvela.pt/services/SX");
        QVERIFY(sx);
    }

    void timeLimitFires()
    {
        LoopbackServer server;
        ApiEndpoint::set(server.url());
        server.answers.append({200, {}, {}, true});
        CustomerSoap client(std::make_shared<NetworkHttpClient>(std::chrono::milliseconds(300)));
        QElapsedTimer t;
        t.start();
        QVERIFY_THROWS_EXCEPTION(TimeoutError, test_support::run(client.call(QStringLiteral("A"), {})));
        QVERIFY(t.elapsed() < 10000); // a time-out, not a hang

        // The abandoned exchange leaves nothing behind: the next call is answered.
        server.answers.append({200, "text/xml; charset=utf-8", soapReply("<Name>x</Name>"), false});
        const ReplyDocument doc = test_support::run(client.call(QStringLiteral("A"), {}));
        QCOMPARE(CustomerSoap::value(doc, QStringLiteral("Name")), QStringLiteral("x"));
        QCOMPARE(server.seen.size(), 2);
    }

    void transportFailures()
    {
        // Nothing listens on this port once the server is gone.
        QUrl closed;
        {
            LoopbackServer gone;
            closed = gone.url();
        }
        ApiEndpoint::set(closed);
        CustomerSoap client(std::make_shared<NetworkHttpClient>(std::chrono::milliseconds(5000)));
        QVERIFY_THROWS_EXCEPTION(TransportError, test_support::run(client.call(QStringLiteral("A"), {})));

        // A plain-text server behind an https address is a transport failure, not a hang.
        // (Certificate checks are tested against the demo back office's HTTPS server.)
        LoopbackServer plain;
        QUrl https = plain.url();
        https.setScheme(QStringLiteral("https"));
        ApiEndpoint::set(https);
        QVERIFY_THROWS_EXCEPTION(TransportError, test_support::run(client.call(QStringLiteral("A"), {})));
    }
};

namespace {
// A request that the application's end overtakes: it must end, as a transport failure.
QCoro::Task<void> pendingAtExit(QUrl url, bool* ended, QString* error)
{
    NetworkHttpClient client;
    HttpHeaders headers;
    headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml")});
    try {
        co_await client.post(url, headers, QByteArray("<x/>"));
    } catch (const TransportError& e) {
        *error = e.message();
    }
    *ended = true;
}
} // namespace

// The tests, then checks of the shared manager's lifetime: it must go while the
// application object still exists (a manager outliving it tears down its connections
// without an event dispatcher), and go at all; a request still waiting for its reply
// then ends as failed (left suspended, it and its callers would never be freed).
int main(int argc, char** argv)
{
    int rc = 0;
    bool destroyed = false;
    bool appAlive = false;
    bool pendingEnded = false;
    QString pendingError;
    {
        QCoreApplication app(argc, argv);
        TestHttpLoopback test;
        rc = QTest::qExec(&test, argc, argv);
        LoopbackServer silent;
        LoopbackServer::Answer never;
        never.hang = true;
        silent.answers.append(never);
        pendingAtExit(silent.url(), &pendingEnded, &pendingError);
        QTest::qWait(100);
        QObject::connect(&NetworkHttpClient::manager(), &QObject::destroyed, [&destroyed, &appAlive] {
            destroyed = true;
            appAlive = QCoreApplication::instance() != nullptr;
        });
    }
    if (!pendingEnded || pendingError.isEmpty()) {
        std::fprintf(stderr, "FAIL!  : a request waiting when the application ended %s\n",
                     pendingEnded ? "did not fail" : "never ended");
        return 1;
    }
    if (!destroyed || !appAlive) {
        std::fprintf(stderr, "FAIL!  : the shared network manager %s\n",
                     destroyed ? "outlived the application object" : "was never destroyed");
        return 1;
    }
    return rc;
}
#include "tst_http_loopback.moc"
