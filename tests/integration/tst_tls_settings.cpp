// Certificate checks cannot be turned off: no value of fretora.ini, no FRETORA_ variable
// and no Qt or OpenSSL environment variable makes the client accept a certificate that
// nothing it trusts has signed. Each setting is tried in a fresh process (this binary,
// started again as a probe), so that nothing the TLS library loaded once carries over.
#include "backoffice_process.h"

#include "base/errors.h"
#include "base/program_config.h"
#include "service/http_client.h"
#include "support/run_task.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Probe mode: one POST to the address in FRETORA_TLS_PROBE with the configuration read
// as the program reads it; exit 0 when the connection was accepted, 3 when refused.
int probe()
{
    ProgramConfig::reload();
    NetworkHttpClient client(std::chrono::milliseconds(15000));
    const QUrl url(qEnvironmentVariable("FRETORA_TLS_PROBE"));
    const auto out = test_support::settle(client.post(url, {{"Content-Type", "text/xml; charset=utf-8"}}, "<x/>"));
    if (!out.error)
        return 0;
    try {
        std::rethrow_exception(out.error);
    } catch (const TransportError&) {
        return 3;
    } catch (...) {
        return 4;
    }
}

// A self-signed certificate of another authority, made with openssl.
bool makeCertificate(const QString& dir, const QString& name)
{
    return QProcess::execute(QStringLiteral("openssl"),
                             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                              QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                              QStringLiteral("-keyout"), dir + QLatin1Char('/') + name + QStringLiteral(".key"),
                              QStringLiteral("-out"), dir + QLatin1Char('/') + name + QStringLiteral(".pem")}) == 0;
}
} // namespace

class TlsSettingsTest : public QObject {
    Q_OBJECT

    BackofficeProcess m_server;
    QTemporaryDir m_dir;
    QString m_ini; // data/fretora.ini beside this executable
    QUrl m_url;    // the back office's HTTPS server, whose certificate nothing trusts

    // Runs the probe with `env` added and fretora.ini holding `ini`; its exit code.
    int runProbe(const QStringList& env, const QByteArray& ini)
    {
        QDir().mkpath(QFileInfo(m_ini).path());
        QFile f(m_ini);
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        f.write("[fretora]\n" + ini);
        f.close();
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("FRETORA_TLS_PROBE"), m_url.toString());
        for (const QString& kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
        p.waitForFinished(60000);
        QFile::remove(m_ini);
        return p.exitCode();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/data/fretora.ini"));
        m_ini = QCoreApplication::applicationDirPath() + "/data/fretora.ini";
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_dir.path() + "/office"}), qPrintable(m_server.output));
        m_url = m_server.files;
        m_url.setPath(QStringLiteral("/service.asmx"));
        QVERIFY(makeCertificate(m_dir.path(), QStringLiteral("other")));
        // A folder of certificates as OpenSSL reads them (hash-named), holding the server's own.
        QDir().mkpath(m_dir.path() + "/certs");
        QVERIFY(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                         QStringLiteral("cp '%1' '%2/certs/' && openssl rehash '%2/certs' 2>/dev/null || c_rehash '%2/certs'")
                                                             .arg(m_server.caFile, m_dir.path())}) == 0);
    }

    // The positive control: naming the certificate as trusted is the one way in.
    void trustedCertificateIsAccepted()
    {
        QCOMPARE(runProbe({}, "caCertificates=" + m_server.caFile.toUtf8() + "\n"), 0);
        QCOMPARE(runProbe({"FRETORA_CA_CERTIFICATES=" + m_server.caFile}, {}), 0);
    }

    void untrustedCertificateIsRefused_data()
    {
        const QString other = m_dir.path() + "/other.pem";
        const QString certs = m_dir.path() + "/certs";
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("nothing set") << QStringList{} << QByteArray();
        for (const char* key : {"verifyPeer=false", "peerVerifyMode=none", "ignoreSslErrors=true", "insecure=true",
                                "tlsVerify=0", "sslVerify=false", "caCertificates=/nonexistent.pem",
                                "caCertificates=/dev/null"})
            QTest::addRow("ini %s", key) << QStringList{} << QByteArray(key) + "\n";
        QTest::newRow("ini caCertificates of another authority")
            << QStringList{} << "caCertificates=" + other.toUtf8() + "\n";
        QTest::newRow("ini caCertificates a folder") << QStringList{} << "caCertificates=" + certs.toUtf8() + "\n";
        for (const char* var : {"FRETORA_INSECURE=1", "FRETORA_VERIFY_PEER=0", "FRETORA_IGNORE_SSL_ERRORS=1",
                                "FRETORA_TLS_VERIFY=0", "FRETORA_SSL_VERIFY=false", "QT_SSL_IGNORE_ERRORS=1",
                                "QT_NETWORK_IGNORE_SSL_ERRORS=1", "QT_TLS_BACKEND=cert-only", "QT_SSL_USE_TEMPORARY_KEYCHAIN=1",
                                "OPENSSL_CONF=/dev/null", "SSL_CERT_FILE=/dev/null"})
            QTest::addRow("env %s", var) << QStringList{QString::fromLatin1(var)} << QByteArray();
        QTest::newRow("env FRETORA_CA_CERTIFICATES of another authority")
            << QStringList{"FRETORA_CA_CERTIFICATES=" + other} << QByteArray();
        QTest::newRow("env SSL_CERT_FILE naming the server's certificate")
            << QStringList{"SSL_CERT_FILE=" + m_server.caFile} << QByteArray();
        QTest::newRow("env SSL_CERT_DIR holding the server's certificate")
            << QStringList{"SSL_CERT_DIR=" + certs} << QByteArray();
        QTest::newRow("env SSL_CERT_FILE and SSL_CERT_DIR both")
            << QStringList{"SSL_CERT_FILE=" + m_server.caFile, "SSL_CERT_DIR=" + certs} << QByteArray();
    }

    void untrustedCertificateIsRefused()
    {
        QFETCH(QStringList, env);
        QFETCH(QByteArray, ini);
        QCOMPARE(runProbe(env, ini), 3);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("FRETORA_TLS_PROBE")) {
        QCoreApplication app(argc, argv);
        return probe();
    }
    QCoreApplication app(argc, argv);
    TlsSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tls_settings.moc"
