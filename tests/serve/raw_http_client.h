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
