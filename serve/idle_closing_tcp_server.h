#pragma once

#include <QTcpServer>

#include <chrono>

// A TCP server whose connections are closed once nothing has been read from or written to them
// for the idle limit: a client that connects and then stays silent, or stops in the middle of a
// request, gives its connection back instead of holding it for ever.
class IdleClosingTcpServer : public QTcpServer
{
public:
    explicit IdleClosingTcpServer(std::chrono::milliseconds idleLimit, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    std::chrono::milliseconds m_idleLimit;
};
