#pragma once

#include "base/errors.h"
#include "service/http_client.h"

#include <QList>
#include <QString>
#include <functional>

// An HttpClient that records every request and answers from a script.
class ScriptedHttpClient : public HttpClient {
public:
    struct Request {
        QUrl url;
        HttpHeaders headers;
        QByteArray body;
        QString text() const { return QString::fromUtf8(body); }
    };
    // One scripted answer: a reply, or a failure to throw.
    struct Answer {
        HttpReply reply;
        std::function<void()> fail; // throws when set
    };

    static Answer ok(const QByteArray& body, int status = 200,
                     const QByteArray& contentType = "text/xml; charset=utf-8")
    {
        Answer a;
        a.reply.status = status;
        a.reply.body = body;
        a.reply.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
        return a;
    }
    static Answer timeout()
    {
        Answer a;
        a.fail = [] { throw TimeoutError(QStringLiteral("time-out")); };
        return a;
    }
    static Answer transport()
    {
        Answer a;
        a.fail = [] { throw TransportError(QStringLiteral("connection refused")); };
        return a;
    }

    QCoro::Task<HttpReply> post(QUrl url, HttpHeaders headers, QByteArray body) override
    {
        requests.append({url, headers, body});
        if (answers.isEmpty())
            throw TransportError(QStringLiteral("no scripted answer"));
        Answer a = answers.takeFirst();
        if (a.fail)
            a.fail();
        co_return a.reply;
    }

    QList<Answer> answers;
    QList<Request> requests;
};

// A SOAP 1.1 reply whose body holds `inner`.
inline QByteArray soapReply(const QByteArray& inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Response xmlns=\"urn:t\">" +
           inner + "</Response></soap:Body></soap:Envelope>";
}

inline QByteArray soapFault(const QByteArray& text)
{
    return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
           text + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}
