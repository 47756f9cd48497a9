/*
 * Test clients that speak raw HTTP to a server on loopback. ExchangeRaw uses a blocking QTcpSocket
 * and writes the whole request first. For each expected response it reads up to the blank line
 * that ends the head, parses the status, and then reads Content-Length body bytes while hashing
 * them. Bytes read past one response stay in a pending buffer for the next. RawSocket wraps a
 * POSIX descriptor bound to a chosen source address, giving non-blocking sends and poll-based
 * reads and close detection; a descriptor of -1 marks a socket that never connected.
 */
#include "raw_http_client.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits for more bytes; false when the server closed the connection or the time ran out.
bool ReadMore(QTcpSocket& socket, QByteArray& buffer, std::chrono::milliseconds timeout)
{
    // Bytes already buffered are taken without waiting; the timeout applies to each wait, not to
    // the whole exchange.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(timeout.count())))
        return false;
    buffer += socket.readAll();
    return true;
}

} // namespace

QByteArray RawResponse::Header(const QByteArray& name) const
{
    // Lines still end in '\r', which trimmed() removes; the first matching line wins, and colon >
    // 0 skips the status line and lines without a name.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    // A missing Content-Length thus reads as 0, so no body is read.
    return {};
}

RawExchange ExchangeRaw(quint16 port, const QByteArray& request, const std::vector<Expect>& expected, bool keepBodies,
                        std::chrono::milliseconds timeout)
{
    RawExchange exchange;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A failed connect gives no responses and closedByServer false.
    if (!socket.waitForConnected(static_cast<int>(timeout.count())))
        return exchange;
    socket.write(request);
    // Stops once everything is written or a wait times out.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(static_cast<int>(timeout.count()))) {
    }

    // Holds bytes read but not yet assigned to a response, since pipelined responses can arrive in
    // one read.
    QByteArray pending;
    for (const Expect expect : expected) {
        qsizetype headEnd = -1;
        while ((headEnd = pending.indexOf("\r\n\r\n")) < 0) {
            if (!ReadMore(socket, pending, timeout))
                break;
        }
        // Appends all of pending, then the chop below removes what lies past the head, so received
        // keeps the byte order of the stream.
        exchange.received += pending;
        // No complete head: the server closed or the timeout ran out; the socket state tells
        // which.
        if (headEnd < 0) {
            exchange.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
            return exchange;
        }
        RawResponse& response = exchange.responses.emplace_back();
        response.head = pending.left(headEnd);
        // "HTTP/1.1 404 Not Found": the first space is at 8, so mid(9, 3) is "404"; without a
        // space this yields "HTT", which is 0.
        response.status = response.head.mid(response.head.indexOf(' ') + 1, 3).toInt();
        pending.remove(0, headEnd + 4);
        exchange.received.chop(pending.size());

        // NoBody responses, such as HEAD, read no body even when Content-Length is present.
        const qint64 length = expect == Expect::Body ? response.Header("Content-Length").toLongLong() : 0;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        while (response.bodyLength < length) {
            if (pending.isEmpty() && !ReadMore(socket, pending, timeout))
                break;
            // With length 10, bodyLength 4 and 20 pending bytes, the piece is 6 bytes and 14 stay
            // for the next response.
            const QByteArray piece = pending.left(length - response.bodyLength);
            pending.remove(0, piece.size());
            response.bodyLength += piece.size();
            digest.addData(piece);
            exchange.received += piece;
            if (keepBodies)
                response.body += piece;
        }
        // The digest covers only the bytes that arrived, so a cut-off body shows in both
        // bodyLength and bodyDigest.
        response.bodyDigest = digest.result();
    }
    // Whatever else comes at once after the expected responses belongs to none of them.
    if (pending.isEmpty())
        ReadMore(socket, pending, std::chrono::milliseconds(0));
    exchange.received += pending;
    exchange.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
    return exchange;
}

RawSocket::RawSocket(quint16 port, const QByteArray& fromAddress)
{
    // SOCK_CLOEXEC keeps this descriptor out of child processes started later.
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress.constData(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding before connect fixes the source address, and the zero port lets the kernel choose
    // one. On any failure m_descriptor stays -1.
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<const sockaddr*>(&from), sizeof(from)) != 0 ||
        ::connect(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
        if (descriptor >= 0)
            ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
}

RawSocket::~RawSocket()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

qint64 RawSocket::SendSome(const QByteArray& data)
{
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of SIGPIPE;
    // MSG_DONTWAIT never blocks.
    const ssize_t sent = ::send(m_descriptor, data.constData(), static_cast<size_t>(data.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0)
        return sent;
    // A full send buffer reads as 0 taken; any other error reads as -1.
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

bool RawSocket::WaitForClose(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    char buffer[65536];
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        pollfd readable{m_descriptor, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // The +1 ms keeps a sub-millisecond remainder, truncated to 0, from spinning poll. recv of
        // 0 (orderly close) or less (error) counts as closed; data is dropped and waiting goes on.
        if (::poll(&readable, 1, static_cast<int>(left.count()) + 1) > 0 && ::recv(m_descriptor, buffer, sizeof(buffer), 0) <= 0)
            return true;
    }
    return false;
}

QByteArray RawSocket::Receive(std::chrono::milliseconds timeout)
{
    pollfd readable{m_descriptor, POLLIN, 0};
    // A timeout or poll error gives empty.
    if (::poll(&readable, 1, static_cast<int>(timeout.count())) <= 0)
        return {};
    QByteArray buffer(65536, Qt::Uninitialized);
    const ssize_t received = ::recv(m_descriptor, buffer.data(), static_cast<size_t>(buffer.size()), MSG_DONTWAIT);
    // One recv of up to 64 KiB; a close (0) or error (-1) both become empty.
    return buffer.left(std::max<ssize_t>(received, 0));
}
