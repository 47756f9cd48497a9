/*
 * Accepts each connection into a socket owned by the server, with a single-shot timer that aborts
 * it once the idle limit passes with nothing read or written. Every readyRead or bytesWritten
 * restarts the timer, so only silence counts. A descriptor that cannot be taken is deleted and
 * never queued.
 */
#include "idle_closing_tcp_server.h"

#include <QTcpSocket>
#include <QTimer>

IdleClosingTcpServer::IdleClosingTcpServer(std::chrono::milliseconds idleLimit, QObject* parent)
    : QTcpServer(parent)
    , m_idleLimit(idleLimit)
{
}

void IdleClosingTcpServer::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    // Parented to the socket, so the timer goes when the socket is deleted.
    auto* idleTimer = new QTimer(socket);
    idleTimer->setSingleShot(true);
    idleTimer->setInterval(m_idleLimit);
    connect(idleTimer, &QTimer::timeout, socket, &QAbstractSocket::abort);
    connect(socket, &QIODevice::readyRead, idleTimer, qOverload<>(&QTimer::start));
    connect(socket, &QIODevice::bytesWritten, idleTimer, qOverload<>(&QTimer::start));
    idleTimer->start();
    addPendingConnection(socket);
}
