#pragma once

#include "serve/connection_watch.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

struct MHD_Connection;
struct MHD_Daemon;

// Serves the page that Finish published in one folder to browsers on this computer, at
// http://127.0.0.1:PORT/TOKEN/db.htm. Only GET and HEAD of the eight published files and of
// the legacy-browser emulation are answered; each file is read from the folder at the request,
// so a later Finish shows on the next reload. The page goes out with the emulation's element
// inserted, every other file byte for byte. The token, 128 random bits, keeps other users and
// web pages that cannot read the address away from the folder; the Host check keeps out pages
// that reach 127.0.0.1 through a name of their own (DNS rebinding).
//
// libmicrohttpd serves on a thread of its own, so no client ever waits on the caller's event
// loop, nor the loop on a client. Each connection holds at most kConnectionMemory, files go out
// as the client takes them, and the number of connections is bounded, in all and per address.
class PageServer
{
public:
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{30'000};
    static constexpr std::chrono::milliseconds kDefaultHeadDeadline{10'000};
    // A request head that does not fit is answered with 431 (or 414 for the request line).
    static constexpr std::size_t kConnectionMemory = 64 * 1024;
    // At most this many connections, never more than a quarter of the descriptors the process
    // may open, and a quarter of them from any one address.
    static constexpr unsigned kConnectionLimit = 256;

    // The idle limit closes a connection on which nothing moves, counted in whole seconds; the
    // head deadline closes one whose request head is not complete in time, however it trickles.
    explicit PageServer(const QString& folder, std::chrono::milliseconds idleLimit = kDefaultIdleLimit,
                        std::chrono::milliseconds headDeadline = kDefaultHeadDeadline);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Whether the folder holds a published page to serve.
    static bool HasPage(const QString& folder);

    // Listens on 127.0.0.1 at the port, or at one the system chooses when the port is 0. On
    // failure returns false, and ErrorString() gives the system's reason.
    bool Listen(quint16 port = 0);
    QString ErrorString() const;
    quint16 Port() const;
    QUrl PageUrl() const;

private:
    struct Answer;
    struct Callbacks;

    static unsigned ConnectionLimit();
    Answer Respond(MHD_Connection* connection, const char* method, const QByteArray& target) const;
    bool IsOwnHost(MHD_Connection* connection) const;
    QByteArray RequestedName(const QByteArray& target) const;
    Answer Serve(const QByteArray& name) const;

    const QString m_folder;
    const std::chrono::milliseconds m_idleLimit;
    const QByteArray m_token;
    const QByteArray m_emulationScript;
    ConnectionWatch m_watch;
    quint16 m_port = 0;
    unsigned m_connectionLimit = kConnectionLimit;
    QString m_errorString;
    MHD_Daemon* m_daemon = nullptr;
};
