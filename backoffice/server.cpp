/*
 * Answers HTTP for two servers that share one State: a SOAP endpoint with control paths beside it,
 * and a server that builds PDFs on request. A SOAP post is parsed, logged and matched against the
 * fault set for its action; that fault, or its absence, decides whether the service runs and how
 * the reply is sent. The control paths change the same State, so a fault posted there affects
 * later SOAP calls. The PDF side looks up sessions and file titles in State and draws pages with
 * makePdf.
 */
#include "server.h"

#include "hostile.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace backoffice {

namespace {
using Status = QHttpServerResponder::StatusCode;
const QByteArray xmlType = "text/xml; charset=utf-8";

void send(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& type, int status)
{
    // The cast lets callers pass a plain int, which the "status" fault needs because its code
    // comes from text.
    responder.write(body, {{"Content-Type", type}}, Status(status));
}

QByteArray latin1Escaped(const QString& text)
{
    // PDF string literal: backslash, parentheses escaped; Latin-1 only.
    QByteArray out;
    // Works on UTF-16 units, so a character outside the basic plane becomes two question marks.
    // "a(b" becomes "a\(b"; a bare parenthesis could end the string early.
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '(' || u == ')')
            out += '\\';
        out += u < 256 ? char(u) : '?';
    }
    return out;
}
} // namespace

// Builds a one-page PDF in memory. The objects refer to each other by fixed numbers ("4 0 R"), and
// an object's number is its list position plus one, so reordering the list breaks those
// references.
QByteArray makePdf(const QString& title, const QStringList& lines)
{
    QByteArray content = "BT /F1 16 Tf 56 780 Td (" + latin1Escaped(title) + ") Tj /F1 11 Tf";
    // Td moves relative to the start of the previous line: the title sits at y 780, the first line
    // at 760, the next at 740.
    for (const QString& l : lines)
        content += " 0 -20 Td (" + latin1Escaped(l) + ") Tj";
    content += " ET";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the xref table must give the
        // byte where "N 0 obj" begins.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each xref entry must be exactly 20 bytes, counting the space before the newline: offset 9 is
    // written as "0000000009 00000 n ".
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

SoapServer::SoapServer(State& state, QObject* parent) : QAbstractHttpServer(parent), m_state(state), m_service(state) {}

// Appends to an existing log. On failure it returns false and the file stays closed, which soap()
// takes as logging being off.
bool SoapServer::logActionsTo(const QString& path)
{
    m_actions.setFileName(path);
    return m_actions.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Returning false hands the request to missingHandler, which makes its own responder; so one is
// made here only once the request is accepted.
bool SoapServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    if (path.startsWith(QLatin1String("/control/"))) {
        control(request, socket);
        return true;
    }
    const bool test = path == QLatin1String("/test/service.asmx");
    if (path != QLatin1String("/service.asmx") && !test)
        return false;
    if (request.method() != QHttpServerRequest::Method::Post) {
        auto r = makeResponder(request, socket);
        send(r, "POST a SOAP 1.1 envelope here.\n", "text/plain; charset=utf-8", 405);
        return true;
    }
    soap(request, socket, test);
    return true;
}

void SoapServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    auto r = makeResponder(request, socket);
    send(r, "Not found\n", "text/plain; charset=utf-8", 404);
}

void SoapServer::control(const QHttpServerRequest& request, QTcpSocket* socket)
{
    auto r = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Post) {
        send(r, "POST only\n", "text/plain", 405);
        return;
    }
    // "/control/fault" leaves "fault"; the bare "/control/" leaves an empty name and gets the 404
    // below.
    const QString what = request.url().path().mid(int(qstrlen("/control/")));
    if (what == QLatin1String("reset")) {
        m_state.resetFaults();
    } else if (what == QLatin1String("expire-sessions")) {
        m_state.expireSessions();
    } else if (what == QLatin1String("approve-profiles")) {
        m_state.approveProfiles();
    } else if (what == QLatin1String("fault")) {
        const QStringList lines = QString::fromUtf8(request.body()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Every rule is parsed before the first is set, so a bad third line answers 400 and leaves
        // the first two unapplied. An empty body sets nothing and still answers ok.
        QList<std::pair<QString, Fault>> parsed;
        for (const QString& l : lines) {
            const auto f = parseFault(l.trimmed());
            if (!f) {
                send(r, "bad fault rule: " + l.toUtf8() + "\n", "text/plain", 400);
                return;
            }
            parsed.append(*f);
        }
        for (const auto& [action, fault] : parsed)
            m_state.setFault(action, fault);
    } else {
        send(r, "unknown control\n", "text/plain", 404);
        return;
    }
    send(r, "ok\n", "text/plain", 200);
}

void SoapServer::soap(const QHttpServerRequest& request, QTcpSocket* socket, bool testEndpoint)
{
    Envelope env;
    // An envelope that can't be read is answered with status 500 and never reaches the log or the
    // fault lookup, since both need its action. Only EnvelopeError passes its own text to the
    // client.
    try {
        env = readEnvelope(request.body(), request.value("SOAPAction"));
    } catch (const EnvelopeError& e) {
        auto r = makeResponder(request, socket);
        send(r, faultEnvelope(e.text(), QStringLiteral("soap:Client")).toUtf8(), xmlType, 500);
        return;
    } catch (const std::exception& e) {
        auto r = makeResponder(request, socket);
        send(r, faultEnvelope(QStringLiteral("Erro interno")).toUtf8(), xmlType, 500);
        return;
    }

    // Logged before the fault is looked up, so calls that are left hanging appear too. The flush
    // lets a reader of the log see each action at once.
    if (m_actions.isOpen()) {
        m_actions.write(env.action.toUtf8() + '\n');
        m_actions.flush();
    }
    const std::optional<Fault> fault = m_state.fault(env.action);
    // Without a fault the kind is empty, so the named kinds below don't match and their branches
    // can dereference fault.
    const QString kind = fault ? fault->kind : QString();
    if (kind == QLatin1String("hang"))
        return;  // no answer at all; the connection stays open until the client gives up

    SoapAnswer answer;
    QByteArray type = xmlType;
    QByteArray body;
    // The service still runs first, so the call takes effect; the raw socket is then handed over
    // and no responder is made here.
    if (isHostileKind(kind)) {
        try {
            answer = m_service.handle(env, testEndpoint);
        } catch (const std::exception&) {
            answer = Service::fault(QStringLiteral("Erro interno"));
        }
        answerHostile(*fault, answer, socket, this);
        return;
    }
    // This kind and the next three answer without calling the service, so the request changes
    // nothing there.
    if (kind == QLatin1String("fault")) {
        answer = Service::fault(fault->arg.isEmpty() ? QStringLiteral("Erro simulado") : fault->arg);
    } else if (kind == QLatin1String("http500") || kind == QLatin1String("status")) {
        ReplyWriter w;
        // "status" with argument "503" answers 503, while "http500" ignores its argument. Both
        // carry an envelope with no result written into it.
        answer = {kind == QLatin1String("status") ? fault->arg.toInt() : 500, w.envelope(env.entry, env.ns)};
    } else if (kind == QLatin1String("malformed")) {
        // Sent with status 200 but cut inside the closing Error tag, so the client's XML parser
        // fails rather than its HTTP check.
        answer = {200, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:soap=\"")
                           + envelopeNamespace + QStringLiteral("\"><soap:Body><") + env.entry
                           + QStringLiteral("Response><Error>0</Err")};
    } else {
        try {
            // Only "error" passes its argument on. "delay" and "charset" get the ordinary answer
            // and alter just how it is sent.
            answer = m_service.handle(env, testEndpoint,
                                      kind == QLatin1String("error") ? std::optional<QString>(fault->arg) : std::nullopt);
        } catch (const std::exception&) {
            answer = Service::fault(QStringLiteral("Erro interno"));
        }
    }
    const bool latin1 = kind == QLatin1String("charset");
    body = encodeReply(answer.text, latin1);
    if (latin1)
        type = "text/xml; charset=ISO-8859-1";

    // The service has already run by now, so a delayed call takes effect even if the client leaves
    // before the reply. An argument that isn't a number reads as 0 and is sent at once.
    const int delay = kind == QLatin1String("delay") ? fault->arg.toInt() : 0;
    if (delay <= 0) {
        auto r = makeResponder(request, socket);
        send(r, body, type, answer.status);
        return;
    }
    // A responder can be moved but not copied; sharing it keeps the lambda copyable and the
    // responder alive until the timer fires.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> guard(socket);
    // Passing this as context drops the timer if the server is destroyed first, and guard turns
    // null if the socket is deleted.
    QTimer::singleShot(delay, this, [responder, guard, body, type, status = answer.status]() {
        // The client may have given up meanwhile.
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            send(*responder, body, type, status);
    });
}

FilesServer::FilesServer(State& state, QObject* parent) : QAbstractHttpServer(parent), m_state(state) {}

bool FilesServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Other methods, HEAD included, end in missingHandler's 404.
    if (request.method() != QHttpServerRequest::Method::Get)
        return false;
    const QString path = request.url().path();
    auto r = makeResponder(request, socket);
    if (path == QLatin1String("/print")) {
        const QUrlQuery q(request.url());
        const QString session = q.queryItemValue(QStringLiteral("s"), QUrl::FullyDecoded);
        const int account = m_state.sessionAccount(session);
        // The negative check must come first, because account then indexes the list. A valid
        // session is still refused when "e" differs from its account's company.
        if (account < 0 || q.queryItemValue(QStringLiteral("e"), QUrl::FullyDecoded) != m_state.accounts()[account].company) {
            send(r, "Sessao invalida ou expirada.\n", "text/plain; charset=utf-8", 403);
            return true;
        }
        QStringList lines;
        // A missing parameter still prints its line with an empty value. Both texts go into one
        // arg call, so a value containing "%1" is not expanded again.
        for (const char* key : {"e", "t", "d", "p", "c", "r"})
            lines << QStringLiteral("%1: %2").arg(QLatin1String(key), q.queryItemValue(QLatin1String(key), QUrl::FullyDecoded));
        lines << m_state.accounts()[account].name;
        send(r, makePdf(QStringLiteral("Norvela - documento %1").arg(q.queryItemValue(QStringLiteral("d"))), lines),
             "application/pdf", 200);
        return true;
    }
    // Matches names such as "/File/1a2b-3c_7.pdf"; a further slash can't match. A well-formed name
    // that State doesn't know falls through to the 404.
    static const QRegularExpression filePath(QStringLiteral("^/File/[0-9a-fA-F-]+_[0-9]+\\.pdf$"));
    if (filePath.match(path).hasMatch()) {
        if (const auto title = m_state.file(path)) {
            send(r, makePdf(*title, {QStringLiteral("Norvela - anexo de frete"), path}), "application/pdf", 200);
            return true;
        }
    }
    send(r, "Not found\n", "text/plain; charset=utf-8", 404);
    return true;
}

void FilesServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    auto r = makeResponder(request, socket);
    send(r, "Not found\n", "text/plain; charset=utf-8", 404);
}

} // namespace backoffice
