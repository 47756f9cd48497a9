#include "raw_http_client.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpSocket>

namespace {

// Waits for more bytes; false when the server closed the connection or the time ran out.
bool ReadMore(QTcpSocket& socket, QByteArray& buffer, std::chrono::milliseconds timeout)
{
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(timeout.count())))
        return false;
    buffer += socket.readAll();
    return true;
}

} // namespace

QByteArray RawResponse::Header(const QByteArray& name) const
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

RawExchange ExchangeRaw(quint16 port, const QByteArray& request, const std::vector<Expect>& expected, bool keepBodies,
                        std::chrono::milliseconds timeout)
{
    RawExchange exchange;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(static_cast<int>(timeout.count())))
        return exchange;
    socket.write(request);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(static_cast<int>(timeout.count()))) {
    }

    QByteArray pending;
    for (const Expect expect : expected) {
        qsizetype headEnd = -1;
        while ((headEnd = pending.indexOf("\r\n\r\n")) < 0) {
            if (!ReadMore(socket, pending, timeout))
                break;
        }
        exchange.received += pending;
        if (headEnd < 0) {
            exchange.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
            return exchange;
        }
        RawResponse& response = exchange.responses.emplace_back();
        response.head = pending.left(headEnd);
        response.status = response.head.mid(response.head.indexOf(' ') + 1, 3).toInt();
        pending.remove(0, headEnd + 4);
        exchange.received.chop(pending.size());

        const qint64 length = expect == Expect::Body ? response.Header("Content-Length").toLongLong() : 0;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        while (response.bodyLength < length) {
            if (pending.isEmpty() && !ReadMore(socket, pending, timeout))
                break;
            const QByteArray piece = pending.left(length - response.bodyLength);
            pending.remove(0, piece.size());
            response.bodyLength += piece.size();
            digest.addData(piece);
            exchange.received += piece;
            if (keepBodies)
                response.body += piece;
        }
        response.bodyDigest = digest.result();
    }
    // Whatever else comes at once after the expected responses belongs to none of them.
    if (pending.isEmpty())
        ReadMore(socket, pending, std::chrono::milliseconds(0));
    exchange.received += pending;
    exchange.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
    return exchange;
}
