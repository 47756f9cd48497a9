#pragma once

#include <QByteArray>

#include <chrono>
#include <vector>

// One response as it came over the socket. The body is kept only when asked for; its length and
// SHA-256 are always there, so many large bodies can be compared without holding them.
struct RawResponse
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    qint64 bodyLength = 0;
    QByteArray bodyDigest;

    // The value of a header of the head, or nothing when it is missing.
    QByteArray Header(const QByteArray& name) const;
};

// What one connection brought back: the responses read in order, whether the server then closed
// the connection, and every byte received.
struct RawExchange
{
    std::vector<RawResponse> responses;
    bool closedByServer = false;
    QByteArray received;
};

enum class Expect
{
    Body,
    NoBody,
};

// A blocking client for raw request bytes, meant to run off the thread of the server under test.
// It connects to 127.0.0.1:port, sends the bytes as they are and reads one response for each
// entry of expected (HEAD responses have no body), stopping early when the server closes the
// connection or nothing arrives within the timeout.
RawExchange ExchangeRaw(quint16 port, const QByteArray& request, const std::vector<Expect>& expected,
                        bool keepBodies = true, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A plain socket to 127.0.0.1:port from a loopback address of its own choosing, for clients that
// misbehave on purpose: what they send is never held beyond the kernel's buffers, nothing they are
// sent is read unless asked for, and they need no event loop.
class RawSocket
{
public:
    explicit RawSocket(quint16 port, const QByteArray& fromAddress = "127.0.0.1");
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool IsConnected() const { return m_descriptor >= 0; }
    // Sends what the kernel takes without waiting: the number of bytes taken, or -1 once the
    // connection is gone.
    qint64 SendSome(const QByteArray& data);
    // Waits up to the timeout for the connection to end, reading and dropping what comes
    // meanwhile; whether the server closed it.
    bool WaitForClose(std::chrono::milliseconds timeout);
    // Waits up to the timeout for bytes and returns them; empty when none came or it closed.
    QByteArray Receive(std::chrono::milliseconds timeout);

private:
    int m_descriptor = -1;
};
