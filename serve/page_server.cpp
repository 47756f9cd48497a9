#include "page_server.h"

#include "res/published_files.h"

#include "serve/emulated_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The eight published files, and the emulation beside them.
constexpr res::PublishedFile kEmulationFile {kEmulationScriptName, "text/javascript; charset=utf-8"};

constexpr const char* kPageName = res::kViewerPageFile;

const res::PublishedFile* FindServedFile(const QByteArray& name)
{
    if (name == kEmulationFile.name)
        return &kEmulationFile;
    const auto* file = std::ranges::find_if(res::kPublishedFiles, [&name](const res::PublishedFile& candidate) { return name == candidate.name; });
    return file == res::kPublishedFiles.end() ? nullptr : file;
}

// 128 bits from the system's generator, as 22 characters of base64url.
QByteArray MakeToken()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bits(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return bits.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString SystemReason()
{
    return QString::fromStdString(std::generic_category().message(errno));
}

// The file itself, opened without following a symbolic link, or -1 when it is missing, a link or
// no regular file. Not blocking on the open keeps a named pipe from stopping the server.
int OpenRegularFile(const QString& path, quint64& size)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    size = static_cast<quint64>(status.st_size);
    return descriptor;
}

// A request that says it carries a body: none is wanted, and it is neither read nor kept.
bool HasBody(MHD_Connection* connection)
{
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr ||
           (length != nullptr && std::strcmp(length, "0") != 0);
}

// What the connection's current request named, exactly as sent (libmicrohttpd hands the request
// handler the path with its percent-escapes already decoded), and whether its head is in.
struct ConnectionContext
{
    int socket = -1;
    QByteArray target;
    bool headReceived = false;
};

} // namespace

struct PageServer::Answer
{
    unsigned status;
    MHD_Response* response;
};

// libmicrohttpd calls these on its own thread, with the server as closure.
struct PageServer::Callbacks
{
    static MHD_Result Accept(void* server, const sockaddr*, socklen_t)
    {
        const auto* self = static_cast<const PageServer*>(server);
        return self->m_watch.Count() < self->m_connectionLimit ? MHD_YES : MHD_NO;
    }

    static void NotifyConnection(void* server, MHD_Connection* connection, void** socketContext,
                                 MHD_ConnectionNotificationCode code)
    {
        ConnectionWatch& watch = static_cast<PageServer*>(server)->m_watch;
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const int socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
            auto* context = new ConnectionContext{socket, {}};
            *socketContext = context;
            watch.Opened(context->socket);
        } else {
            auto* context = static_cast<ConnectionContext*>(*socketContext);
            watch.Closed(context->socket);
            delete context;
        }
    }

    // The context becomes the request's own, which the request handler then finds.
    static void* KeepTarget(void*, const char* target, MHD_Connection* connection)
    {
        auto* context = static_cast<ConnectionContext*>(
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
        context->target = target;
        context->headReceived = false;
        return context;
    }

    // Called once the head is in, and again at the end of the request. An answer given at the
    // first call ends the connection after it without reading on, which is what a request with a
    // body gets; any other is answered at the second, and the connection serves on.
    static MHD_Result Request(void* server, MHD_Connection* connection, const char*, const char* method, const char*,
                              const char*, size_t*, void** requestContext)
    {
        auto* self = static_cast<PageServer*>(server);
        auto* context = static_cast<ConnectionContext*>(*requestContext);
        if (context == nullptr)
            return MHD_NO;
        if (!context->headReceived) {
            context->headReceived = true;
            self->m_watch.HeadReceived(context->socket);
            if (!HasBody(connection))
                return MHD_YES;
        }
        const Answer answer = self->Respond(connection, method, context->target);
        if (answer.response == nullptr)
            return MHD_NO;
        const MHD_Result queued = MHD_queue_response(connection, answer.status, answer.response);
        MHD_destroy_response(answer.response);
        return queued;
    }

    static void Completed(void* server, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode)
    {
        if (const auto* context = static_cast<const ConnectionContext*>(*requestContext))
            static_cast<PageServer*>(server)->m_watch.ResponseSent(context->socket);
    }
};

namespace {

MHD_Response* WithHeaders(MHD_Response* response, const char* contentType)
{
    if (response == nullptr)
        return nullptr;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    return response;
}

} // namespace

PageServer::PageServer(const QString& folder, std::chrono::milliseconds idleLimit, std::chrono::milliseconds headDeadline)
    : m_folder(folder)
    , m_idleLimit(idleLimit)
    , m_token(MakeToken())
    , m_emulationScript(EmulationScript())
    , m_watch(headDeadline)
{
}

PageServer::~PageServer()
{
    if (m_daemon != nullptr)
        MHD_stop_daemon(m_daemon);
}

bool PageServer::HasPage(const QString& folder)
{
    return QFileInfo(QDir(folder), kPageName).isFile();
}

bool PageServer::Listen(quint16 port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t addressLength = sizeof(address);
    if (listener < 0 || ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0) {
        m_errorString = SystemReason();
        if (listener >= 0)
            ::close(listener);
        return false;
    }

    // The Host check on the server's thread reads the port, so it is set before that starts.
    m_port = ntohs(address.sin_port);
    m_connectionLimit = ConnectionLimit();
    const auto idleSeconds = static_cast<unsigned>(std::max<qint64>(1, (m_idleLimit.count() + 999) / 1000));
    // libmicrohttpd at its own connection limit stops accepting, and newcomers wait in the
    // listen queue, each to start its head deadline only when accepted at last; the accept
    // policy refuses them at once instead, so libmicrohttpd's limit is set where it is never met.
    m_daemon = MHD_start_daemon(
        MHD_USE_POLL_INTERNAL_THREAD, 0, &Callbacks::Accept, this, &Callbacks::Request, this,
        MHD_OPTION_LISTEN_SOCKET, listener,
        MHD_OPTION_CONNECTION_LIMIT, 2 * m_connectionLimit,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, std::max(1u, m_connectionLimit / 4),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,
        MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::NotifyConnection, this,
        MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::KeepTarget, this,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,
        MHD_OPTION_END);
    if (m_daemon == nullptr) {
        m_errorString = SystemReason();
        m_port = 0;
        ::close(listener);
        return false;
    }
    return true;
}

QString PageServer::ErrorString() const
{
    return m_errorString;
}

quint16 PageServer::Port() const
{
    return m_port;
}

QUrl PageServer::PageUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2/%3").arg(m_port).arg(QString::fromLatin1(m_token), kPageName));
}

unsigned PageServer::ConnectionLimit()
{
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY)
        return kConnectionLimit;
    return static_cast<unsigned>(std::clamp<rlim_t>(descriptors.rlim_cur / 4, 4, kConnectionLimit));
}

PageServer::Answer PageServer::Respond(MHD_Connection* connection, const char* method, const QByteArray& target) const
{
    const auto refuse = [](unsigned status) {
        const QByteArray body = QByteArray::number(status) + '\n';
        MHD_Response* response = WithHeaders(
            MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY),
            "text/plain; charset=utf-8");
        if (response != nullptr && status == MHD_HTTP_METHOD_NOT_ALLOWED)
            MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
        return Answer{status, response};
    };
    if (!IsOwnHost(connection))
        return refuse(MHD_HTTP_BAD_REQUEST);
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
        return refuse(MHD_HTTP_METHOD_NOT_ALLOWED);
    if (HasBody(connection))
        return refuse(MHD_HTTP_BAD_REQUEST);
    const QByteArray name = RequestedName(target);
    if (name.isEmpty())
        return refuse(MHD_HTTP_NOT_FOUND);
    const Answer answer = Serve(name);
    return answer.status == MHD_HTTP_OK ? answer : refuse(answer.status);
}

// Exactly one Host header, naming this server by its address or as localhost, with its port;
// browsers leave out port 80.
bool PageServer::IsOwnHost(MHD_Connection* connection) const
{
    QList<QByteArray> hosts;
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* found, MHD_ValueKind, const char* name, const char* value) {
            if (strcasecmp(name, MHD_HTTP_HEADER_HOST) == 0)
                static_cast<QList<QByteArray>*>(found)->append(QByteArray(value).toLower());
            return MHD_YES;
        },
        &hosts);
    if (hosts.size() != 1)
        return false;
    const QByteArray port = m_port == 80 ? QByteArray() : ':' + QByteArray::number(m_port);
    return hosts.front() == "127.0.0.1" + port || hosts.front() == "localhost" + port;
}

// The name after the token when the request target is exactly /TOKEN/NAME for a served name;
// empty otherwise. The target is compared as sent, so no dot segment, percent-escape, query,
// absolute form or other spelling reaches a file.
QByteArray PageServer::RequestedName(const QByteArray& target) const
{
    const QByteArray prefix = '/' + m_token + '/';
    if (!target.startsWith(prefix))
        return {};
    const QByteArray name = target.mid(prefix.size());
    return FindServedFile(name) ? name : QByteArray();
}

// A file goes out from its descriptor, read on only as fast as the client takes it; the page,
// small, is changed in memory.
PageServer::Answer PageServer::Serve(const QByteArray& name) const
{
    const char* contentType = FindServedFile(name)->contentType;
    if (name == kEmulationScriptName) {
        return {MHD_HTTP_OK, WithHeaders(MHD_create_response_from_buffer(m_emulationScript.size(),
                                                                         const_cast<char*>(m_emulationScript.constData()),
                                                                         MHD_RESPMEM_PERSISTENT),
                                         contentType)};
    }
    quint64 size = 0;
    const int descriptor = OpenRegularFile(QDir(m_folder).filePath(QString::fromLatin1(name)), size);
    if (descriptor < 0)
        return {MHD_HTTP_NOT_FOUND, nullptr};
    if (name == kPageName) {
        QFile file;
        file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        const QByteArray page = InsertEmulationElement(file.readAll());
        return {MHD_HTTP_OK, WithHeaders(MHD_create_response_from_buffer(page.size(), const_cast<char*>(page.constData()),
                                                                         MHD_RESPMEM_MUST_COPY),
                                         contentType)};
    }
    MHD_Response* response = MHD_create_response_from_fd64(size, descriptor);
    if (response == nullptr)
        ::close(descriptor);
    return {MHD_HTTP_OK, WithHeaders(response, contentType)};
}
