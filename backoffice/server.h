#pragma once

#include "service.h"
#include "state.h"

#include <QAbstractHttpServer>
#include <QFile>

namespace backoffice {

// The SOAP service over HTTP on loopback: "/service.asmx", the same service under
// "/test/service.asmx", and the fault-injection control under "/control/".
class SoapServer : public QAbstractHttpServer {
public:
    SoapServer(State& state, QObject* parent = nullptr);
    // Every envelope's action is appended to `path` as it arrives; false when the file
    // cannot be opened.
    bool logActionsTo(const QString& path);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void control(const QHttpServerRequest& request, QTcpSocket* socket);
    void soap(const QHttpServerRequest& request, QTcpSocket* socket, bool testEndpoint);

    State& m_state;
    Service m_service;
    QFile m_actions;
};

// Printable documents ("/print?s=...") and attachments ("/File/<hex>_<n>.pdf") over HTTPS.
class FilesServer : public QAbstractHttpServer {
public:
    FilesServer(State& state, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    State& m_state;
};

// A small one-page PDF showing the given lines.
QByteArray makePdf(const QString& title, const QStringList& lines);

} // namespace backoffice
