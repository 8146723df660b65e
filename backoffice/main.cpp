// fretora-backoffice: the demo back office. A SOAP 1.1 service on loopback that speaks
// every action of the Fretora client over sample data, plus an HTTPS server of printable
// documents and attachments.
#include "server.h"
#include "state.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace backoffice;

namespace {
// One stream for the whole program. Lines ended with "\n" may wait in its buffer until something
// flushes it, which the "ready" line does at the end of startup.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

void fail(const QString& message)
{
    // Ends the process with code 2 and does not return, so the checks in main need no else branch
    // after calling it.
    QTextStream(stderr) << "fretora-backoffice: " << message << Qt::endl;
    std::exit(2);
}

// A self-signed certificate for localhost, made with the openssl tool on first start
// and kept in the state folder; a new one is made when it is missing or about to expire.
bool ensureCertificate(const QString& dir, QSslCertificate& cert, QSslKey& key, QString& certPath, QString& error)
{
    certPath = QDir(dir).filePath(QStringLiteral("localhost-cert.pem"));
    const QString keyPath = QDir(dir).filePath(QStringLiteral("localhost-key.pem"));
    // Fills cert and key from the two files and tells whether they can be used. A missing file,
    // unreadable PEM or a certificate with a day or less left all count as "no", which leads to a
    // new pair.
    auto load = [&]() {
        QFile c(certPath), k(keyPath);
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return false;
        cert = QSslCertificate(c.readAll(), QSsl::Pem);
        key = QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem);
        return !cert.isNull() && !key.isNull() && cert.expiryDate() > QDateTime::currentDateTimeUtc().addDays(1);
    };
    if (load())
        return true;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"), keyPath,
                   QStringLiteral("-out"), certPath});
    // waitForFinished also returns false when the tool could not be started; errorString then
    // gives the reason, as standard error is empty.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError()).trimmed()
            + openssl.errorString();
        return false;
    }
    // The key is stored unencrypted, so only its owner may read it.
    QFile::setPermissions(keyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Reading the new files back fills the caller's cert and key and puts them through the same
    // checks as a stored pair.
    if (!load()) {
        error = QStringLiteral("the generated certificate could not be read");
        return false;
    }
    return true;
}

QString hostText(const QHostAddress& a)
{
    // Brackets keep the colons of the address apart from the one before the port: ::1 becomes
    // [::1].
    return a.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a.toString() + QLatin1Char(']') : a.toString();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fretora-backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo back office of Fretora (SOAP 1.1 on loopback)."));
    parser.addHelpOption();
    QCommandLineOption hostOpt(QStringLiteral("host"), QStringLiteral("Loopback address to listen on."),
                               QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("SOAP port (0: a free port)."), QStringLiteral("port"),
                               QStringLiteral("8080"));
    QCommandLineOption filesOpt(QStringLiteral("files-port"), QStringLiteral("HTTPS port of documents (0: a free port)."),
                                QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption stateOpt(QStringLiteral("state-dir"),
                                QStringLiteral("Folder for the localhost certificate (default: a temporary folder)."),
                                QStringLiteral("dir"));
    QCommandLineOption faultOpt(QStringLiteral("fault"),
                                QStringLiteral("Inject a failure by a rule ACTION=KIND[:ARG], KIND one of fault, "
                                               "http500, status, malformed, error, delay, hang, charset. Repeatable."),
                                QStringLiteral("rule"));
    QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("Print only the addresses."));
    QCommandLineOption actionsOpt(QStringLiteral("actions"),
                                  QStringLiteral("Append the action of every envelope received to a file, one a line."),
                                  QStringLiteral("file"));
    parser.addOptions({hostOpt, portOpt, filesOpt, stateOpt, faultOpt, quietOpt, actionsOpt});
    parser.process(app);

    QString hostArg = parser.value(hostOpt);
    // QHostAddress parses numeric addresses only and does no name lookup; "localhost" would give a
    // null address and be refused below.
    if (hostArg == QLatin1String("localhost"))
        hostArg = QStringLiteral("127.0.0.1");
    const QHostAddress host(hostArg);
    if (host.isNull() || !host.isLoopback())
        fail(QStringLiteral("--host must be a loopback address"));
    bool ok1 = false, ok2 = false;
    const uint port = parser.value(portOpt).toUInt(&ok1);
    const uint filesPort = parser.value(filesOpt).toUInt(&ok2);
    // The upper bound matters because both numbers are narrowed to 16 bits later, where 65536
    // would turn into 0 and ask for a free port.
    if (!ok1 || !ok2 || port > 65535 || filesPort > 65535)
        fail(QStringLiteral("invalid port"));

    State state(QDate::currentDate());
    // Rules are taken in command line order, and a malformed one ends the program before any port
    // is opened.
    for (const QString& rule : parser.values(faultOpt)) {
        const auto f = parseFault(rule);
        if (!f)
            fail(QStringLiteral("invalid --fault rule ") + rule);
        state.setFault(f->first, f->second);
    }

    // Declared in main so that the folder lasts as long as the event loop; its destructor removes
    // it. Without --state-dir each run therefore makes a new certificate.
    std::unique_ptr<QTemporaryDir> tempDir;
    QString stateDir = parser.value(stateOpt);
    if (stateDir.isEmpty()) {
        tempDir = std::make_unique<QTemporaryDir>();
        stateDir = tempDir->path();
    } else if (!QDir().mkpath(stateDir)) {
        fail(QStringLiteral("cannot create ") + stateDir);
    }

    SoapServer soap(state);
    // Opened before the server listens, so the first envelope can already be logged.
    if (parser.isSet(actionsOpt) && !soap.logActionsTo(parser.value(actionsOpt)))
        fail(QStringLiteral("cannot write ") + parser.value(actionsOpt));
    // The result is the port really in use, which differs from the argument when that is 0; a
    // result of 0 means failure.
    const quint16 soapPort = soap.listen(host, quint16(port));
    if (soapPort == 0)
        fail(QStringLiteral("cannot listen on %1:%2").arg(host.toString()).arg(port));

    FilesServer files(state);
    QSslCertificate cert;
    QSslKey key;
    QString certPath, certError;
    // Stays 0 when there is no certificate or the port cannot be opened. That does not stop the
    // program: the SOAP service runs on without documents.
    quint16 fport = 0;
    if (ensureCertificate(stateDir, cert, key, certPath, certError)) {
        files.sslSetup(cert, key);
        fport = files.listen(host, quint16(filesPort));
    }
    // Can only be set once the port is known, and is in place before the event loop handles a
    // request. The name localhost matches the certificate.
    state.filesBase = QStringLiteral("https://localhost:%1").arg(fport);

    const QString base = QStringLiteral("http://%1:%2").arg(hostText(host)).arg(soapPort);
    out() << "endpoint " << base << "/service.asmx\n";
    out() << "test-endpoint " << base << "/test/service.asmx\n";
    out() << "control " << base << "/control\n";
    if (fport) {
        out() << "files https://localhost:" << fport << "\n";
        out() << "ca " << certPath << "\n";
    } else {
        // An empty certError here means that the certificate was fine and listening failed.
        out() << "files unavailable (" << (certError.isEmpty() ? QStringLiteral("cannot listen") : certError) << ")\n";
    }
    if (!parser.isSet(quietOpt)) {
        for (const Account& a : state.accounts()) {
            if (a.test)
                out() << "account (test button) - " << a.shows << "\n";
            else
                out() << "account " << a.user << " " << a.password << " - " << a.shows
                      << (a.email.isEmpty() ? QString() : QStringLiteral(" (also: %1)").arg(a.email)) << "\n";
        }
    }
    // Printed after both servers have been set up, so a script that starts the program can wait
    // for this line. Qt::endl also flushes the lines before it.
    out() << "ready" << Qt::endl;
    return app.exec();
}
