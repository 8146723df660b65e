#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTest>

// Runs an independent reader on a written file and returns what it printed; fails the
// test (empty result) when the reader is missing or rejects the file.
inline QByteArray runReader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << "failed:" << process.errorString()
                             << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

inline QByteArray runPython(const char* script, const QStringList& arguments)
{
    return runReader(QStringLiteral(FRETORA_PYTHON),
                     QStringList{QStringLiteral(FRETORA_EXPORT_TEST_DIR "/") + QLatin1String(script)} + arguments);
}
