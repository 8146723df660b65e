// Hostile replies through the client's real service layer (NetworkHttpClient,
// CustomerSoap, PartnerBackend) against the demo back office's fault injection over
// loopback: huge, deeply nested, entity-laden, NUL-carrying, mis-encoded, cut-off,
// silent and trickling replies. Each call ends within the 30 s limit with the text the
// caller shows, memory stays bounded, and the event loop keeps turning meanwhile (a
// heartbeat timer never waits longer than 200 ms, except while a reply of the size
// bound is read).
#include "backoffice_process.h"

#include "base/errors.h"
#include "base/program_config.h"
#include "service/api_endpoint.h"
#include "service/http_client.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "support/run_task.h"
#include "support/sanitizers.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <malloc.h>

namespace {

using test_support::settle;

QString describe(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const PartnerAccessDenied&) {
        return QStringLiteral("PartnerAccessDenied");
    } catch (const TimeoutError&) {
        return QStringLiteral("TimeoutError");
    } catch (const TransportError& e) {
        return QStringLiteral("TransportError: ") + e.message();
    } catch (const GeneralError& e) {
        return QStringLiteral("GeneralError: ") + e.message();
    } catch (const FormatError& e) {
        return QStringLiteral("FormatError: ") + e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("exception: ") + QString::fromUtf8(e.what());
    }
}

// A /proc/self/status value in kilobytes ("VmHWM", "VmRSS").
qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts counting the peak resident size afresh (Linux: "5" to clear_refs).
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The processor time of the calling thread, in milliseconds.
qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Ticks every 10 ms on the interface thread and keeps the longest time that thread was
// busy between two ticks: how long the event loop was kept from turning by the
// program's own work. (Measured as the thread's processor time, so that a machine busy
// with other processes does not count as the program's stall.)
class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_cpu = threadCpuMs();
        m_timer.start();
    }
    qint64 stop()
    {
        tick();
        m_timer.stop();
        return m_longest;
    }

private:
    void tick()
    {
        const qint64 now = threadCpuMs();
        m_longest = std::max(m_longest, now - m_cpu);
        m_cpu = now;
    }
    QTimer m_timer;
    qint64 m_cpu = 0;
    qint64 m_longest = 0;
};

const QString invalidMob = QStringLiteral("GeneralError: O serviço não devolveu uma resposta válida.");
const QString invalidSx = QStringLiteral("FormatError: The service did not return a valid reply.");
const QString tooLarge = QStringLiteral("TransportError: The reply is larger than the client accepts.");
constexpr qint64 limitMs = 30000;
} // namespace

class HostileReplyTest : public QObject {
    Q_OBJECT

    BackofficeProcess m_server;
    QTemporaryDir m_stateDir;
    Session m_session;
    Rows m_requests; // the partner's requests as the normal reply gives them
    Heartbeat m_heartbeat;

    // Runs `task` with the heartbeat on; the outcome, the time it took and the longest
    // stall of the event loop.
    template <typename T>
    std::tuple<test_support::Outcome<T>, qint64, qint64> timed(QCoro::Task<T>&& task)
    {
        QElapsedTimer t;
        t.start();
        m_heartbeat.start();
        auto out = settle(std::move(task));
        const qint64 stall = m_heartbeat.stop();
        return {std::move(out), t.elapsed(), stall};
    }

    PartnerBackend backend() { return PartnerBackend(m_session, std::make_shared<NetworkHttpClient>()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig config = ProgramConfig::defaults();
        config.productionEndpoint = m_server.endpoint;
        config.testEndpoint = m_server.testEndpoint;
        ProgramConfig::setForTests(config);
        ApiEndpoint::set(m_server.endpoint);
        auto login = settle(PartnerBackend::login(QStringLiteral("silva"), QStringLiteral("demo7"), QStringLiteral("PT")));
        QVERIFY2(login.value, qPrintable(describe(login.error)));
        m_session = *login.value;
        auto requests = settle(backend().requests());
        QVERIFY2(requests.value && !requests.value->isEmpty(), qPrintable(describe(requests.error)));
        m_requests = *requests.value;
    }

    void init() { QVERIFY(m_server.controlPost(QStringLiteral("reset"))); }

    // Bodies beyond the client's bound are refused without being kept: announced by
    // their length, or streamed without one until the bound is reached.
    void replyOverTheBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("300 MB with its length") << "size:300";
        QTest::newRow("300 MB without a length") << "stream:300";
    }

    void replyOverTheBound()
    {
        QFETCH(QString, kind);
        QVERIFY(m_server.inject(("Trans.Partner.Requests=" + kind).toUtf8()));
        PartnerBackend partner = backend();
        // Memory that the process freed earlier goes back first, so that what the reply
        // takes shows as growth, whichever pages it lands on.
        malloc_trim(0);
        const qint64 before = statusKb("VmRSS");
        QVERIFY(resetPeak());
        NetworkHttpClient::resetPeakBodyBytes();
        auto [requests, ms, stall] = timed(partner.requests());
        const qint64 peak = statusKb("VmHWM");
        // Refused at the bound, or, on a machine too slow to bring the bound's worth
        // within the limit, ended by the limit.
        QVERIFY2(describe(requests.error) == tooLarge ||
                     (kind.startsWith("stream") && describe(requests.error) == QLatin1String("TimeoutError")),
                 qPrintable(describe(requests.error)));
        const qint64 growthMb = (peak - before) / 1024;
        constexpr qint64 mb = 1024 * 1024;
        const qint64 heldMb = NetworkHttpClient::peakBodyBytes() / mb;
        qInfo("%s: refused in %lld ms, the client held %lld MB at most, peak resident size %lld MB above the %lld "
              "MB before (bound %lld MB), event loop stalled %lld ms at most",
              qPrintable(kind), ms, heldMb, growthMb, before / 1024, NetworkHttpClient::maxReplyBytes / mb, stall);
        QVERIFY(ms < limitMs + 2000);
        // What the client holds of a reply never exceeds the bound plus the one block it is
        // filling, whether the reply's length is known or not; announced over the bound,
        // nothing of it is held.
        const qint64 heldAllowed = kind.startsWith("size") ? 0
                                                           : NetworkHttpClient::maxReplyBytes
                                                                 + NetworkHttpClient::readPieceBytes;
        QVERIFY2(NetworkHttpClient::peakBodyBytes() <= heldAllowed,
                 qPrintable(QStringLiteral("the client held %1 bytes").arg(NetworkHttpClient::peakBodyBytes())));
        // The whole process: the rest is Qt's. Its network thread reads what the socket
        // brings while the interface thread has not yet taken what came before, so how much
        // that is depends on how the two threads are scheduled: 0 to 14 MB here alone, 29 MB
        // on a 2-core machine beside other tests (the test runs alone since), 66 MB with the
        // interface thread kept busy on purpose. When bodies grew by reallocation, the peak
        // was 271 to 396 MB. (AddressSanitizer holds freed memory back for a while, up to
        // 256 MB, before reusing it.)
        const qint64 allowedMb = NetworkHttpClient::maxReplyBytes / mb + NetworkHttpClient::readPieceBytes / mb
                                 + 40 + (test_support::underSanitizers ? 256 : 0);
        QVERIFY2(growthMb <= allowedMb,
                 qPrintable(QStringLiteral("peak grew by %1 MB").arg(growthMb)));
        // Read in one go, what had come of the stream held the interface thread 750 ms.
        // (A body of unknown length grows by reallocation, which the C library does by
        // moving pages and AddressSanitizer by copying: 800 ms at 128 MB there.)
        if (!test_support::underSanitizers || !kind.startsWith("stream"))
            QVERIFY2(stall <= 200 * test_support::sanitizerSlowdown,
                     qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(stall)));
    }

    // The same hostile bytes through both entry points: the general sign-in (Mob) and a
    // partner operation (SX). "ok" means the normal result comes through unchanged.
    // `stall` bounds the longest the interface thread may be kept busy at one stretch.
    void hostileBytes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mob");
        QTest::addColumn<QString>("sx");
        QTest::addColumn<qint64>("stall");
        // A 50 MB body arrives quicker than the interface thread copies it into fresh
        // memory; read in one go it held that thread for 100 to 230 ms here.
        QTest::newRow("50 MB body") << "size:50" << "ok" << "ok" << qint64(50);
        // 50 MB of records: checked and read into rows on the interface thread, they held
        // it for 60 to 160 ms.
        QTest::newRow("50 MB of records") << "records:50" << "ok" << "records" << qint64(50);
        // The sign-in's checks walk all 100,000 elements on the interface thread (40-55 ms).
        QTest::newRow("100,000 nested elements") << "nested:100000" << "ok" << "ok" << qint64(200);
        QTest::newRow("billion laughs") << "laughs" << invalidMob << invalidSx << qint64(100);
        QTest::newRow("external entity") << "external" << invalidMob << invalidSx << qint64(100);
        QTest::newRow("NUL byte") << "nul" << invalidMob << invalidSx << qint64(100);
        QTest::newRow("invalid UTF-8") << "badutf8" << invalidMob << invalidSx << qint64(100);
        QTest::newRow("UTF-16 without BOM") << "utf16" << "ok" << "ok" << qint64(100);
        QTest::newRow("stops half-way") << "truncate" << "TransportError" << "TransportError" << qint64(100);
    }

    void hostileBytes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mob);
        QFETCH(QString, sx);
        QFETCH(qint64, stall);
        QVERIFY(m_server.inject(("Entity.User.Login=" + kind + "\nTrans.Partner.Requests=" + kind).toUtf8()));

        CustomerSoap soapClient(std::make_shared<NetworkHttpClient>());
        auto [login, loginMs, loginStall] = timed(soapClient.login(QStringLiteral("silva"), QStringLiteral("demo7")));
        if (mob == QLatin1String("ok")) {
            QVERIFY2(login.value, qPrintable(describe(login.error)));
            QCOMPARE(login.value->value("Empresa"), m_session.value("Empresa"));
            QCOMPARE(login.value->value("Name"), QStringLiteral("Transportes Silva & Filhos, Lda."));
        } else {
            QVERIFY(describe(login.error).startsWith(mob));
        }

        PartnerBackend partner = backend();
        auto [requests, requestsMs, requestsStall] = timed(partner.requests());
        if (sx == QLatin1String("ok")) {
            QVERIFY2(requests.value, qPrintable(describe(requests.error)));
            QVERIFY(*requests.value == m_requests);
        } else if (sx == QLatin1String("records")) {
            // The requests, over and over.
            QVERIFY2(requests.value, qPrintable(describe(requests.error)));
            QVERIFY(requests.value->size() > 100 * m_requests.size());
            QCOMPARE(requests.value->size() % m_requests.size(), 0);
            QVERIFY(requests.value->mid(requests.value->size() - m_requests.size()) == m_requests);
        } else {
            QVERIFY2(describe(requests.error).startsWith(sx), qPrintable(describe(requests.error)));
        }
        qInfo("%s: Mob %lld ms (event loop stalled %lld ms at most), SX %lld ms (%lld ms)", qPrintable(kind),
              loginMs, loginStall, requestsMs, requestsStall);
        QVERIFY(loginMs < limitMs && requestsMs < limitMs);
        // A large body is read a piece at a time, a turn of the event loop each, and parsed
        // on a worker thread, so the interface thread is never held for long.
        const qint64 allowed = stall * test_support::sanitizerSlowdown;
        QVERIFY2(loginStall <= allowed && requestsStall <= allowed,
                 qPrintable(QStringLiteral("the event loop stalled %1 ms").arg(std::max(loginStall, requestsStall))));

        // The back office is still there and the client still works.
        QVERIFY(m_server.controlPost(QStringLiteral("reset")));
        QVERIFY(*settle(backend().requests()).value == m_requests);
    }

    // A server that never answers and one that sends a byte a second: both end at the
    // 30 s limit with the time-out, side by side, while the event loop keeps turning.
    void silentAndTricklingServersTimeOut()
    {
        QVERIFY(m_server.inject("Trans.Partner.Requests=hang\nTrans.Partner.Combos=trickle"));
        PartnerBackend silent = backend();
        PartnerBackend trickling = backend();
        QElapsedTimer t;
        t.start();
        m_heartbeat.start();
        auto hang = silent.requests();
        auto trickle = trickling.combos(QStringLiteral("pais"));
        auto hangOut = settle(std::move(hang));
        const qint64 hangMs = t.elapsed();
        auto trickleOut = settle(std::move(trickle));
        const qint64 trickleMs = t.elapsed();
        const qint64 stall = m_heartbeat.stop();
        qInfo("never answers: %lld ms; one byte a second: %lld ms; event loop stalled %lld ms at most", hangMs,
              trickleMs, stall);
        QCOMPARE(describe(hangOut.error), QStringLiteral("TimeoutError"));
        QCOMPARE(describe(trickleOut.error), QStringLiteral("TimeoutError"));
        QVERIFY(hangMs >= limitMs && trickleMs >= limitMs);
        QVERIFY(hangMs < limitMs + 2000 && trickleMs < limitMs + 2000);
        QVERIFY(stall <= 200);
    }
};

QTEST_GUILESS_MAIN(HostileReplyTest)
#include "tst_hostile_reply.moc"
