#pragma once

#include <QAbstractHttpServer>
#include <QString>
#include <QUrl>

#include <chrono>

class QHttpServerResponder;

// Serves the page that Finish published in one folder to browsers on this computer, at
// http://127.0.0.1:PORT/TOKEN/db.htm. Only GET and HEAD of the eight published files and of
// the legacy-browser emulation are answered; each file is read from the folder at the request,
// so a later Finish shows on the next reload. The page goes out with the emulation's element
// inserted, every other file byte for byte. The token, 128 random bits, keeps other users and
// web pages that cannot read the address away from the folder; the Host check keeps out pages
// that reach 127.0.0.1 through a name of their own (DNS rebinding).
class PageServer : public QAbstractHttpServer
{
public:
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{30'000};

    explicit PageServer(const QString& folder, std::chrono::milliseconds idleLimit = kDefaultIdleLimit,
                        QObject* parent = nullptr);

    // Whether the folder holds a published page to serve.
    static bool HasPage(const QString& folder);

    // Listens on 127.0.0.1 at the port, or at one the system chooses when the port is 0. On
    // failure returns false, and ErrorString() gives the system's reason.
    bool Listen(quint16 port = 0);
    QString ErrorString() const;
    quint16 Port() const;
    QUrl PageUrl() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    bool IsOwnHost(const QHttpServerRequest& request) const;
    QString RequestedName(const QHttpServerRequest& request) const;
    void Serve(const QHttpServerRequest& request, QHttpServerResponder& responder, const QString& name) const;

    QString m_folder;
    std::chrono::milliseconds m_idleLimit;
    QByteArray m_token;
    quint16 m_port = 0;
    QString m_errorString;
};
