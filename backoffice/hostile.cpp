/*
 * Sends deliberately damaged, oversized or slow versions of a normal SOAP reply, writing raw HTTP
 * bytes to the socket. answerHostile chooses a branch by the fault's kind; most branches build the
 * complete body in memory and send it at once behind a matching header. The two padding kinds hand
 * over to a PaddedWriter, which tops the socket up as it drains, and the trickle kind runs on a
 * timer. Both helpers are children of the socket, so nothing else has to track or delete them.
 */
#include "hostile.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace backoffice {

namespace {
constexpr qint64 megabyte = 1024 * 1024;

QByteArray head(int status, const QByteArray& type, qint64 length)
{
    QByteArray h = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") + "\r\n";
    h += "Content-Type: " + type + "\r\n";
    // A negative length leaves Content-Length out; the client then knows the reply is complete
    // only when the connection closes, so a caller passing -1 has to close it.
    if (length >= 0)
        h += "Content-Length: " + QByteArray::number(length) + "\r\n";
    h += "Connection: close\r\n\r\n";
    return h;
}

// The reply text with `inside` placed just before the end of the SOAP body.
QByteArray withInside(const SoapAnswer& normal, const QByteArray& inside)
{
    QByteArray text = normal.text.toUtf8();
    qsizetype at = text.lastIndexOf("</soap:Body>");
    // Without this exact closing tag, prefix included, the addition goes after the whole text.
    if (at < 0)
        at = text.size();
    text.insert(at, inside);
    return text;
}

// Writes `prefix`, then `filler` bytes of padding, then `suffix`, never holding more
// than a few megabytes in the connection's buffer; closes at the end when asked.
class PaddedWriter : public QObject {
public:
    PaddedWriter(QTcpSocket* socket, QByteArray prefix, qint64 filler, QByteArray suffix, bool closeAtEnd)
        : QObject(socket), m_socket(socket), m_prefix(std::move(prefix)), m_filler(filler), m_suffix(std::move(suffix)),
          m_close(closeAtEnd), m_chunk(megabyte, 'x')
    {
        // The call below fills the buffer the first time; from then on each bytesWritten signal
        // resumes the work where the members left it.
        connect(socket, &QTcpSocket::bytesWritten, this, &PaddedWriter::pump);
        pump();
    }

private:
    void pump()
    {
        // Each pass queues one piece. Under 4 MB waiting plus a chunk of at most 1 MB keeps the
        // padding from pushing the buffer past 5 MB, whatever total was asked for.
        while (m_socket->bytesToWrite() < 4 * megabyte) {
            if (!m_prefix.isEmpty()) {
                m_socket->write(m_prefix);
                m_prefix.clear();
            } else if (m_filler > 0) {
                const qint64 n = std::min<qint64>(m_filler, m_chunk.size());
                m_socket->write(m_chunk.constData(), n);
                m_filler -= n;
            } else if (!m_suffix.isEmpty()) {
                m_socket->write(m_suffix);
                m_suffix.clear();
            } else {
                // Reaching here means everything is queued, not sent. The close waits for a later
                // bytesWritten signal that finds the buffer empty.
                if (m_close && m_socket->bytesToWrite() == 0)
                    m_socket->disconnectFromHost();
                return;
            }
        }
    }

    QTcpSocket* m_socket;
    QByteArray m_prefix;
    qint64 m_filler;
    QByteArray m_suffix;
    bool m_close;
    QByteArray m_chunk;
};

void padded(const SoapAnswer& normal, qint64 total, bool withLength, QTcpSocket* socket)
{
    const QByteArray type = "text/xml; charset=utf-8";
    const QByteArray text = normal.text.toUtf8();
    qsizetype at = text.lastIndexOf("</soap:Body>");
    if (at < 0)
        at = text.size();
    QByteArray prefix = text.left(at) + "<Padding>";
    const QByteArray suffix = "</Padding>" + text.mid(at);
    // The total counts the body without its headers: for 1048576 bytes and 2000 bytes of prefix
    // and suffix, the filler is 1046576. A reply already longer than the total gets no filler and
    // keeps its own length.
    const qint64 filler = std::max<qint64>(0, total - prefix.size() - suffix.size());
    const qint64 length = prefix.size() + filler + suffix.size();
    // The header goes in front only after the length is computed; otherwise Content-Length would
    // count it too.
    prefix.prepend(head(normal.status, type, withLength ? length : -1));
    new PaddedWriter(socket, prefix, filler, suffix, !withLength);
}

void whole(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body)
{
    socket->write(head(status, type, body.size()) + body);
}
} // namespace

bool isHostileKind(const QString& kind)
{
    // Each name here needs a branch in answerHostile, which writes nothing for a kind it does not
    // know.
    static const QStringList kinds = {QStringLiteral("size"),   QStringLiteral("stream"),  QStringLiteral("nested"),
                                      QStringLiteral("records"),
                                      QStringLiteral("laughs"), QStringLiteral("external"), QStringLiteral("nul"),
                                      QStringLiteral("badutf8"), QStringLiteral("utf16"),  QStringLiteral("truncate"),
                                      QStringLiteral("trickle")};
    return kinds.contains(kind);
}

void answerHostile(const Fault& fault, const SoapAnswer& normal, QTcpSocket* socket, QObject* context)
{
    const QByteArray utf8Type = "text/xml; charset=utf-8";
    const QString& kind = fault.kind;
    if (kind == QLatin1String("size") || kind == QLatin1String("stream")) {
        padded(normal, fault.arg.toLongLong() * megabyte, kind == QLatin1String("size"), socket);
    } else if (kind == QLatin1String("records")) {
        // What the result element holds, repeated: the records, and the rest with them.
        const QByteArray text = normal.text.toUtf8();
        const qsizetype bodyEnd = text.lastIndexOf("</soap:Body>");
        const qsizetype bodyStart = text.indexOf("<soap:Body>");
        // The 11 is the length of the opening Body tag, so this finds the end of the first tag
        // inside the body.
        const qsizetype from = bodyStart < 0 ? -1 : text.indexOf('>', bodyStart + 11) + 1;
        const qsizetype to = bodyEnd < 0 ? -1 : text.lastIndexOf("</", bodyEnd - 1);
        // A missing Body gives -1 and a missing '>' gives 0; in both cases the normal reply goes
        // out unchanged.
        if (from <= 0 || to < from) {
            whole(socket, normal.status, utf8Type, text);
            return;
        }
        const QByteArray records = text.mid(from, to - from);
        const qint64 wanted = fault.arg.toLongLong() * megabyte;
        // Rounds down, but to one copy at least. With 1048576 bytes wanted, a text of 3000 and
        // records of 2000, it is (1048576 - 1000) / 2000 = 523 copies, 1047000 bytes in all. The
        // inner max avoids dividing by zero when there are no records.
        const qint64 times = std::max<qint64>(1, (wanted - (text.size() - records.size())) / std::max<qsizetype>(1, records.size()));
        whole(socket, normal.status, utf8Type, text.left(from) + records.repeated(times) + text.mid(to));
    } else if (kind == QLatin1String("nested")) {
        const int depth = std::max(1, fault.arg.toInt());
        QByteArray deep;
        // An opening and a closing tag take 6 + 7 = 13 bytes a level.
        deep.reserve(depth * 13);
        for (int i = 0; i < depth; ++i)
            deep += "<Deep>";
        deep += "x";
        for (int i = 0; i < depth; ++i)
            deep += "</Deep>";
        whole(socket, normal.status, utf8Type, withInside(normal, deep));
    } else if (kind == QLatin1String("laughs") || kind == QLatin1String("external")) {
        QByteArray dtd = "<!DOCTYPE soap:Envelope [\n";
        if (kind == QLatin1String("laughs")) {
            dtd += "<!ENTITY lol0 \"lol\">\n";
            // Each level refers ten times to the one below, so lol9 stands for a billion copies of
            // "lol".
            for (int i = 1; i <= 9; ++i)
                dtd += "<!ENTITY lol" + QByteArray::number(i) + " \"" +
                       QByteArray("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
        } else {
            dtd += "<!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n";
        }
        dtd += "]>\n";
        QByteArray text = withInside(normal, kind == QLatin1String("laughs") ? "<Name>&lol9;</Name>" : "<Name>&xxe;</Name>");
        // A DOCTYPE is only allowed after the XML declaration and before the root element.
        const qsizetype declEnd = text.startsWith("<?xml") ? text.indexOf("?>") + 2 : 0;
        text.insert(declEnd, "\n" + dtd);
        whole(socket, normal.status, utf8Type, text);
    } else if (kind == QLatin1String("nul")) {
        // The explicit 16 keeps the bytes after the NUL, where a plain C string would end.
        whole(socket, normal.status, utf8Type, withInside(normal, QByteArray("<Name>a\0b</Name>", 16)));
    } else if (kind == QLatin1String("badutf8")) {
        // C3 must be followed by a continuation byte, which 28 is not, and FF occurs nowhere in
        // UTF-8.
        whole(socket, normal.status, utf8Type, withInside(normal, "<Name>a\xC3\x28z\xFF</Name>"));
    } else if (kind == QLatin1String("utf16")) {
        QString text = normal.text;
        text.replace(QLatin1String("encoding=\"utf-8\""), QLatin1String("encoding=\"utf-16\""));
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        for (const QChar c : std::as_const(text)) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        whole(socket, normal.status, "text/xml; charset=utf-16", bytes);
    } else if (kind == QLatin1String("truncate")) {
        const QByteArray body = normal.text.toUtf8();
        socket->write(head(normal.status, utf8Type, body.size()) + body.left(body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
    } else if (kind == QLatin1String("trickle")) {
        // The headers are part of the slow text, so 200 bytes of them alone take over three
        // minutes.
        const QByteArray all = head(normal.status, utf8Type, normal.text.toUtf8().size()) + normal.text.toUtf8();
        auto timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QPointer<QTcpSocket> guard(socket);
        QObject::connect(timer, &QTimer::timeout, context, [timer, sent, guard, all] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState || *sent >= all.size()) {
                timer->stop();
                return;
            }
            guard->write(all.mid((*sent)++, 1));
        });
        timer->start(1000);
    }
}

} // namespace backoffice
