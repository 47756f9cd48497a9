#include "page_server.h"

#include "serve/emulated_page.h"
#include "serve/idle_closing_tcp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

struct ServedFile
{
    const char* name;
    const char* contentType;
};

constexpr ServedFile kServedFiles[] = {
    {"db.xml", "application/xml"},
    {"by1.xsl", "application/xml"},
    {"by2.xsl", "application/xml"},
    {"by3.xsl", "application/xml"},
    {"by4.xsl", "application/xml"},
    {"db.htm", "text/html; charset=utf-8"},
    {"findT.js", "text/javascript; charset=utf-8"},
    {"db.css", "text/css; charset=utf-8"},
    {kEmulationScriptName, "text/javascript; charset=utf-8"},
};

constexpr char kPageName[] = "db.htm";

const ServedFile* FindServedFile(const QString& name)
{
    const auto* file = std::find_if(std::begin(kServedFiles), std::end(kServedFiles),
                                    [&name](const ServedFile& candidate) { return name == QLatin1String(candidate.name); });
    return file == std::end(kServedFiles) ? nullptr : file;
}

// 128 bits from the system's generator, as 22 characters of base64url.
QByteArray MakeToken()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bits(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return bits.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The file itself, opened without following a symbolic link, or nothing when it is missing, a
// link or no regular file. Not blocking on the open keeps a named pipe from stopping the server.
std::unique_ptr<QFile> OpenRegularFile(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    auto file = std::make_unique<QFile>();
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return nullptr;
    }
    return file;
}

void WriteHead(QHttpServerResponder& responder, StatusCode status, const QByteArray& contentType, qint64 length)
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", contentType);
    responder.writeHeader("Content-Length", QByteArray::number(length));
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    if (status == StatusCode::MethodNotAllowed)
        responder.writeHeader("Allow", "GET, HEAD");
}

// A HEAD request gets the head that GET would get, without the body.
void Send(QHttpServerResponder& responder, const QHttpServerRequest& request, StatusCode status,
          const QByteArray& contentType, const QByteArray& body)
{
    WriteHead(responder, status, contentType, body.size());
    responder.writeBody(request.method() == QHttpServerRequest::Method::Head ? QByteArray() : body);
}

void Refuse(QHttpServerResponder& responder, const QHttpServerRequest& request, StatusCode status)
{
    Send(responder, request, status, "text/plain; charset=utf-8", QByteArray::number(static_cast<int>(status)) + '\n');
}

// Files can be large; the responder reads them on as the client takes the bytes.
void SendFile(QHttpServerResponder& responder, const QHttpServerRequest& request, const QByteArray& contentType,
              std::unique_ptr<QFile> file)
{
    if (request.method() == QHttpServerRequest::Method::Head) {
        WriteHead(responder, StatusCode::Ok, contentType, file->size());
        responder.writeBody(QByteArray());
        return;
    }
    responder.write(file.release(), {{"Content-Type", contentType},
                                     {"X-Content-Type-Options", "nosniff"},
                                     {"Cache-Control", "no-store"},
                                     {"Referrer-Policy", "no-referrer"}});
}

} // namespace

PageServer::PageServer(const QString& folder, std::chrono::milliseconds idleLimit, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_folder(folder)
    , m_idleLimit(idleLimit)
    , m_token(MakeToken())
{
}

bool PageServer::HasPage(const QString& folder)
{
    return QFileInfo(QDir(folder), kPageName).isFile();
}

bool PageServer::Listen(quint16 port)
{
    auto* tcpServer = new IdleClosingTcpServer(m_idleLimit, this);
    if (!tcpServer->listen(QHostAddress::LocalHost, port)) {
        m_errorString = tcpServer->errorString();
        delete tcpServer;
        return false;
    }
    m_port = tcpServer->serverPort();
    bind(tcpServer);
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

bool PageServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const auto method = request.method();
    if (!IsOwnHost(request)) {
        Refuse(responder, request, StatusCode::BadRequest);
    } else if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
        Refuse(responder, request, StatusCode::MethodNotAllowed);
    } else {
        const QString name = RequestedName(request);
        if (name.isEmpty())
            Refuse(responder, request, StatusCode::NotFound);
        else
            Serve(request, responder, name);
    }
    return true;
}

void PageServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    Refuse(responder, request, StatusCode::NotFound);
}

// Exactly one Host header, naming this server by its address or as localhost, with its port;
// browsers leave out port 80.
bool PageServer::IsOwnHost(const QHttpServerRequest& request) const
{
    QList<QByteArray> hosts;
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("host", Qt::CaseInsensitive) == 0)
            hosts.append(value.toLower());
    }
    if (hosts.size() != 1)
        return false;
    const QByteArray port = m_port == 80 ? QByteArray() : ':' + QByteArray::number(m_port);
    return hosts.front() == "127.0.0.1" + port || hosts.front() == "localhost" + port;
}

// The name after the token when the path is exactly /TOKEN/NAME for a served name; empty
// otherwise. The path is compared as sent, still encoded, so no dot segment, encoded slash or
// other spelling reaches a file.
QString PageServer::RequestedName(const QHttpServerRequest& request) const
{
    const QString path = request.url().path(QUrl::FullyEncoded);
    const QString prefix = '/' + QString::fromLatin1(m_token) + '/';
    if (!path.startsWith(prefix))
        return {};
    const QString name = path.mid(prefix.size());
    return FindServedFile(name) ? name : QString();
}

void PageServer::Serve(const QHttpServerRequest& request, QHttpServerResponder& responder, const QString& name) const
{
    const QByteArray contentType = FindServedFile(name)->contentType;
    if (name == QLatin1String(kEmulationScriptName)) {
        Send(responder, request, StatusCode::Ok, contentType, EmulationScript());
        return;
    }
    std::unique_ptr<QFile> file = OpenRegularFile(QDir(m_folder).filePath(name));
    if (!file)
        Refuse(responder, request, StatusCode::NotFound);
    else if (name == QLatin1String(kPageName))
        Send(responder, request, StatusCode::Ok, contentType, InsertEmulationElement(file->readAll()));
    else
        SendFile(responder, request, contentType, std::move(file));
}
