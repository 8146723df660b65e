#pragma once

#include "base/errors.h"
#include "service/http_client.h"
#include "support/gate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QScopeGuard>
#include <QString>
#include <functional>

// An HttpClient for tests: records every request and answers from a script, the way a
// network does: by default on a later turn of the event loop, or after a delay, or
// only when the test releases the reply (held), or at once without suspending.
class FakeHttpClient : public HttpClient {
public:
    enum class When { AtOnce, Later, Held };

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
        std::optional<When> when;   // the client's `timing` when not set
        int delayMs = 0;            // with When::Later

        Answer atOnce() const { return with(When::AtOnce, 0); }
        Answer after(int ms) const { return with(When::Later, ms); }
        Answer held() const { return with(When::Held, 0); }

    private:
        Answer with(When w, int ms) const
        {
            Answer a = *this;
            a.when = w;
            a.delayMs = ms;
            return a;
        }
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
        ++m_inFlight;
        const auto done = qScopeGuard([this] { --m_inFlight; });
        // The answer is taken when the request is sent, so answers pair with requests
        // in the order they were sent, whatever order they are released in.
        const Answer a = answers.isEmpty() ? unanswered() : answers.takeFirst();
        switch (a.when.value_or(timing)) {
        case When::AtOnce:
            break;
        case When::Later:
            co_await test_support::later{a.delayMs};
            break;
        case When::Held:
            if (!co_await gate.wait())
                throw TransportError(QStringLiteral("the test ended before the reply"));
            break;
        }
        if (a.fail)
            a.fail();
        co_return a.reply;
    }

    int requestCount() const { return int(requests.size()); }
    // Replies held back (When::Held) and not yet released.
    int heldCount() const { return gate.count(); }
    // Lets the oldest held reply (or the one at `index`) arrive.
    void release(int index = 0) { gate.release(index); }
    void releaseAll() { gate.releaseAll(); }
    // Ends the calls still waiting when the test ends: held replies fail at once, and
    // replies on a timer come as the event loop turns (for at most `limitMs`).
    void finishPending(int limitMs = 2000)
    {
        gate.abandonAll();
        if (!QCoreApplication::instance())
            return;
        QElapsedTimer t;
        t.start();
        while (m_inFlight > 0 && t.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    int inFlight() const { return m_inFlight; }

    QList<Answer> answers;
    QList<Request> requests;
    When timing = When::Later; // for answers that name none

private:
    static Answer unanswered()
    {
        Answer a;
        a.fail = [] { throw TransportError(QStringLiteral("no scripted answer")); };
        return a;
    }
    test_support::Gate gate;
    int m_inFlight = 0;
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
