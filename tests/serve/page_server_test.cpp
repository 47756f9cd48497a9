/*
 * Starts a PageServer over a folder filled by Publish, with one extra file beside the published
 * ones, and speaks raw HTTP to it from client threads while the test thread runs the event loop.
 * Every address carries the token taken from PageUrl. The tests compare the served bytes, headers
 * and inserted emulation element with the disk, check the listening address and port handling, and
 * check that refused, malformed, slow, oversized or pipelined requests get the expected status or
 * a closed connection. After each bad request they confirm that no file bytes went out and that
 * the server still answers. Parameter structs hold the cases of each table, and the helpers build
 * their requests.
 */
#include "serve/page_server.h"

#include "publish/publish.h"
#include "raw_http_client.h"
#include "serve/emulated_page.h"
#include "tests/support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// A file beside the eight in the served folder; no request may ever bring back its bytes.
constexpr char kSecretName[] = "secret.txt";
// Every refused or cut-off exchange is searched for this text, so finding it in what came back
// means the server sent a file that is not one of the published names.
constexpr char kSecretText[] = "the secret beside the published files";

// Runs blocking clients, each on a thread of its own, while this thread serves; returns what
// each brought back, in order. The event loop runs freely meanwhile, so the server is not slowed.
std::vector<RawExchange> WhileServing(const std::vector<std::function<RawExchange()>>& clients)
{
    // The tests send requests and run this loop on the same thread, so the loop must turn while
    // the clients block. Waiting on the futures first would leave every request unanswered.
    QEventLoop loop;
    std::atomic<std::size_t> finished = 0;
    std::vector<std::future<RawExchange>> results;
    for (const auto& client : clients) {
        results.push_back(std::async(std::launch::async, [&, client] {
            RawExchange exchange = client();
            // The client that finishes last quits the loop. The quit is queued so that it runs on
            // the loop's own thread and not on the client thread that asks for it.
            if (++finished == clients.size())
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            return exchange;
        }));
    }
    // This caps the wait so a hung client cannot stall the suite. When it fires, finished is short
    // of the count and the expectation below reports it.
    QTimer::singleShot(5min, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(finished, clients.size()) << "clients still waiting";
    std::vector<RawExchange> exchanges;
    // get waits for any client that was still running when the cap fired.
    for (auto& result : results)
        exchanges.push_back(result.get());
    return exchanges;
}

// The local addresses, as /proc/net/tcp writes them, of the sockets that listen on the port.
std::vector<QByteArray> ListeningAddresses(quint16 port)
{
    // The file exists only on Linux. When it cannot be opened the list comes back empty, and the
    // loopback check in the address test fails.
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    std::vector<QByteArray> addresses;
    // The table writes ports as four upper-case hex digits. For example, port 8080 becomes "1F90"
    // and is matched as the ":1F90" ending of the local address field.
    const QByteArray portInHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        // simplified collapses the column padding, so the fields come out as slot, local address,
        // remote address and state, at indexes 0 to 3.
        const QList<QByteArray> fields = line.simplified().split(' ');
        constexpr char kListening[] = "0A";
        if (fields.size() > 3 && fields[1].endsWith(':' + portInHex) && fields[3] == kListening)
            addresses.push_back(fields[1].left(fields[1].indexOf(':')));
    }
    return addresses;
}

QByteArray Request(const QByteArray& method, const QByteArray& target, const QByteArray& host)
{
    // Builds the smallest well-formed request: a request line, a Host header and the empty line
    // that ends the head.
    return method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

class PageServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Two records under the four column names below. Publish writes the eight served files:
        // db.htm, db.xml, by1.xsl to by4.xsl, findT.js and db.css.
        PublishInto({{"Ann", "Elm Street", "", ""}, {"Bob", "http://example.org/", "", ""}});
        WriteFile(m_folder / kSecretName, kSecretText);
        StartServer(PageServer::kDefaultIdleLimit);
    }

    void PublishInto(const std::vector<Record>& rows)
    {
        const PublishResult result = Publish(rows, {"Name", "Address", "", ""}, m_folder.Path());
        // notWritten lists the files Publish could not write, and any entry would leave a served
        // name missing from the folder.
        ASSERT_TRUE(result.notWritten.empty());
    }

    void StartServer(std::chrono::milliseconds idleLimit,
                     std::chrono::milliseconds headDeadline = PageServer::kDefaultHeadDeadline)
    {
        // Assigning here destroys any server started before, so a test can restart it with shorter
        // limits on a fresh port.
        m_server = std::make_unique<PageServer>(QString::fromStdString(m_folder.Path().string()), idleLimit, headDeadline);
        ASSERT_TRUE(m_server->Listen());
        // The token is the first path segment of the page address. For example, "/abc/db.htm"
        // gives "abc", and every Target is built under it.
        m_token = m_server->PageUrl().path().section('/', 1, 1).toLatin1();
    }

    // The Host value the server must accept: the loopback address with the server's own port.
    QByteArray Host() const { return "127.0.0.1:" + QByteArray::number(m_server->Port()); }
    QByteArray Target(const char* name) const { return '/' + m_token + '/' + name; }
    std::string Disk(const char* name) const { return ReadFile(m_folder / name); }

    RawExchange Exchange(const QByteArray& request, std::vector<Expect> expected = {Expect::Body})
    {
        const quint16 port = m_server->Port();
        // The single client still goes through WhileServing, so the event loop turns while it
        // blocks.
        return WhileServing({[=] { return ExchangeRaw(port, request, expected); }}).front();
    }

    RawResponse Get(const char* name)
    {
        RawExchange exchange = Exchange(Request("GET", Target(name), Host()));
        // When nothing came back, callers get a default response and fail on its status, rather
        // than calling front on an empty vector.
        return exchange.responses.empty() ? RawResponse() : exchange.responses.front();
    }

    void ExpectStillServing()
    {
        // db.xml serves as the probe that the server still answers normal requests after a bad
        // one.
        const RawResponse records = Get("db.xml");
        EXPECT_EQ(records.status, 200) << "the server no longer serves";
        EXPECT_EQ(records.body.toStdString(), Disk("db.xml"));
    }

    // After a request that is refused or cut off: neither the file beside the folder nor the page
    // went out, and the server serves on.
    void ExpectNoFileSentAndStillServing(const RawExchange& exchange)
    {
        EXPECT_EQ(exchange.received.indexOf(kSecretText), -1);
        EXPECT_EQ(exchange.received.indexOf("<HTML>"), -1);
        ExpectStillServing();
    }

    TemporaryFolder m_folder;
    std::unique_ptr<PageServer> m_server;
    QByteArray m_token;
};

TEST_F(PageServerTest, PageAddressIsOnLoopbackWithAFreshTokenOf128BitsOrMore)
{
    const QString url = m_server->PageUrl().toString();
    // The token must be at least 22 characters from the URL-safe base64 alphabet. That is 22 × 6 =
    // 132 bits, enough for the 128 in the test's name.
    const QRegularExpression form(R"(^http://127\.0\.0\.1:(\d+)/([A-Za-z0-9_-]{22,})/db\.htm$)");
    const QRegularExpressionMatch match = form.match(url);
    ASSERT_TRUE(match.hasMatch()) << url.toStdString();
    EXPECT_EQ(match.captured(1).toUInt(), m_server->Port());
    EXPECT_EQ(ListeningAddresses(m_server->Port()), std::vector<QByteArray>{"0100007F"}) << "127.0.0.1 in the kernel's order";

    PageServer other(QString::fromStdString(m_folder.Path().string()));
    ASSERT_TRUE(other.Listen());
    // A second server over the same folder must get a different path, so the token does not come
    // from the folder.
    EXPECT_NE(other.PageUrl().path(), m_server->PageUrl().path());
}

TEST_F(PageServerTest, PortInUseIsRefusedWithTheSystemsReason)
{
    PageServer second(QString::fromStdString(m_folder.Path().string()));
    // With a port given, Listen tries that exact port. The first server already holds it, so
    // Listen fails, and ErrorString must not be empty.
    EXPECT_FALSE(second.Listen(m_server->Port()));
    EXPECT_FALSE(second.ErrorString().isEmpty());
}

TEST_F(PageServerTest, StoppedServerGivesItsPortBack)
{
    const quint16 port = m_server->Port();
    // Destroying the server must release its listening socket, so a new server can bind the same
    // port at once.
    m_server.reset();
    PageServer next(QString::fromStdString(m_folder.Path().string()));
    EXPECT_TRUE(next.Listen(port)) << next.ErrorString().toStdString();
}

struct ServedCase
{
    const char* name;
    const char* contentType;
};

void PrintTo(const ServedCase& servedCase, std::ostream* out)
{
    *out << servedCase.name;
}

class ServedFileTest : public PageServerTest, public testing::WithParamInterface<ServedCase>
{
};

TEST_P(ServedFileTest, GoesOutByteForByteWithItsTypeAndTheSafetyHeaders)
{
    const ServedCase& c = GetParam();
    const RawResponse response = Get(c.name);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body.toStdString(), Disk(c.name));
    // Each served extension maps to its own type. The XSL files go out as application/xml, and the
    // script and style sheet carry a utf-8 charset.
    EXPECT_EQ(response.Header("Content-Type"), c.contentType);
    EXPECT_EQ(response.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(response.Header("Cache-Control"), "no-store");
    EXPECT_EQ(response.Header("Referrer-Policy"), "no-referrer");
}

TEST_P(ServedFileTest, HeadGivesTheHeadOfGetAndNoBody)
{
    const ServedCase& c = GetParam();
    // A body after the HEAD response would be read as the start of the next response.
    const RawExchange exchange = Exchange(Request("HEAD", Target(c.name), Host()) + Request("GET", Target("db.css"), Host()),
                                          {Expect::NoBody, Expect::Body});
    // Two responses mean the GET's response was found directly after the HEAD's headers.
    ASSERT_EQ(exchange.responses.size(), 2u);
    const RawResponse& head = exchange.responses[0];
    EXPECT_EQ(head.status, 200);
    // HEAD carries the Content-Length a GET would have, which is the file's size on disk.
    EXPECT_EQ(head.Header("Content-Length").toLongLong(), static_cast<qint64>(Disk(c.name).size()));
    EXPECT_EQ(head.Header("Content-Type"), c.contentType);
    EXPECT_EQ(head.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(exchange.responses[1].status, 200);
    EXPECT_EQ(exchange.responses[1].body.toStdString(), Disk("db.css"));
}

INSTANTIATE_TEST_SUITE_P(Files, ServedFileTest,
                         testing::Values(ServedCase{"db.xml", "application/xml"}, ServedCase{"by1.xsl", "application/xml"},
                                         ServedCase{"by2.xsl", "application/xml"}, ServedCase{"by3.xsl", "application/xml"},
                                         ServedCase{"by4.xsl", "application/xml"},
                                         ServedCase{"findT.js", "text/javascript; charset=utf-8"},
                                         ServedCase{"db.css", "text/css; charset=utf-8"}),
                         [](const testing::TestParamInfo<ServedCase>& info) {
                             std::string name = info.param.name;
                             // gtest parameter names allow only letters, digits and underscores,
                             // so the dot is replaced. For example, "db.xml" becomes "db_xml".
                             name[name.find('.')] = '_';
                             return name;
                         });

TEST_F(PageServerTest, PageGoesOutWithOneEmulationElementBeforeItsFirstScript)
{
    const QByteArray disk = QByteArray::fromStdString(Disk("db.htm"));
    const RawResponse response = Get("db.htm");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.Header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(response.Header("Cache-Control"), "no-store");

    // The exact markup expected in the page, written out here instead of taken from
    // kEmulationElement.
    const QByteArray element = "<script src=\"legacy-emulation.js\"></script>";
    const qsizetype at = response.body.indexOf(element);
    ASSERT_GE(at, 0);
    EXPECT_EQ(response.body.count(element), 1);
    // The element must sit at the first "<SCRIPT" of the page on disk, ahead of its "<BODY".
    // Removing it must give back the disk bytes exactly.
    EXPECT_EQ(at, disk.indexOf("<SCRIPT"));
    EXPECT_LT(at, disk.indexOf("<BODY"));
    EXPECT_EQ(QByteArray(response.body).remove(at, element.size()), disk);

    const RawExchange head = Exchange(Request("HEAD", Target("db.htm"), Host()), {Expect::NoBody});
    ASSERT_EQ(head.responses.size(), 1u);
    // The length HEAD reports is that of the page with the element inserted, not the size of the
    // file on disk.
    EXPECT_EQ(head.responses[0].Header("Content-Length").toLongLong(), response.body.size());
}

TEST_F(PageServerTest, EmulationComesFromTheProgramAsItsSourceReads)
{
    // The served script must equal this source file byte for byte.
    QFile source(TABLOOM_EMULATION_SOURCE);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const RawResponse response = Get(kEmulationScriptName);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.Header("Content-Type"), "text/javascript; charset=utf-8");
    EXPECT_EQ(response.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(response.body, source.readAll());
}

TEST_F(PageServerTest, LaterFinishShowsOnTheNextRequest)
{
    EXPECT_NE(Get("db.xml").body.indexOf("Ann"), -1);
    // This publishes again into the folder while the server runs. The next GET must show the new
    // records and none of the old ones.
    PublishInto({{"Carol", "Oak Lane", "", ""}});
    const RawResponse again = Get("db.xml");
    EXPECT_EQ(again.body.toStdString(), Disk("db.xml"));
    EXPECT_NE(again.body.indexOf("Carol"), -1);
    EXPECT_EQ(again.body.indexOf("Ann"), -1);
}

// What a refused request is: the request as a function of the token and the port's Host
// value, and what the folder looks like first. TOKEN in a path stands for the real token.
struct RefusalCase
{
    const char* name;
    std::function<QByteArray(const QByteArray& token, const QByteArray& host)> request;
    int status;
    // prepare does nothing by default, so only the Replaced cases change the folder before the
    // request.
    std::function<void(const std::filesystem::path& folder)> prepare = [](const std::filesystem::path&) {};
};

void PrintTo(const RefusalCase& refusalCase, std::ostream* out)
{
    *out << refusalCase.name;
}

// Requests "/" + token + afterToken, all expecting 404. For example, with token "abc",
// "/../TOKEN/db.htm" becomes "/abc/../abc/db.htm".
RefusalCase Path(const char* name, QByteArray afterToken)
{
    return {name, [afterToken](const QByteArray& token, const QByteArray& host) {
                return Request("GET", '/' + token + QByteArray(afterToken).replace("TOKEN", token), host);
            }, 404};
}

// Gives the whole target, with TOKEN and HOST substituted. It covers the cases where the token is
// missing, misplaced or wrong, or the target is in absolute form.
RefusalCase Target(const char* name, QByteArray target)
{
    return {name, [target](const QByteArray& token, const QByteArray& host) {
                return Request("GET", QByteArray(target).replace("TOKEN", token).replace("HOST", host), host);
            }, 404};
}

// The token with its first character percent-encoded, which names the same path once decoded.
RefusalCase EncodedToken()
{
    return {"EncodedLetterOfTheToken", [](const QByteArray& token, const QByteArray& host) {
                // toHex turns the first character into two lower-case hex digits. For example, a
                // token starting with "Q" becomes "/%51…", and the server must answer it with 404
                // like any wrong token.
                return Request("GET", "/%" + token.left(1).toHex() + token.mid(1) + "/db.css", host);
            }, 404};
}

RefusalCase WithBody(const char* name, QByteArray headersAndBody)
{
    return {name, [headersAndBody](const QByteArray& token, const QByteArray& host) {
                // The supplied text ends the head itself and adds a body to a GET, which must get
                // 400.
                return "GET /" + token + "/db.css HTTP/1.1\r\nHost: " + host + "\r\n" + headersAndBody;
            }, 400};
}

RefusalCase WithHost(const char* name, QByteArray hostLines)
{
    return {name, [hostLines](const QByteArray& token, const QByteArray& host) {
                QByteArray lines = hostLines;
                lines.replace("PORT", host.mid(host.indexOf(':') + 1));
                return "GET /" + token + "/db.htm HTTP/1.1\r\n" + lines + "\r\n";
            }, 400};
}

RefusalCase Method(const char* method)
{
    return {method, [method](const QByteArray& token, const QByteArray& host) {
                // Content-Length: 0 frames each request fully, so the 405 depends on the method
                // alone.
                return QByteArray(method) + " /" + token + "/db.htm HTTP/1.1\r\nHost: " + host +
                       "\r\nContent-Length: 0\r\n\r\n";
            }, 405};
}

RefusalCase Replaced(const char* name, const char* file, std::function<void(const std::filesystem::path&)> replace)
{
    return {name, [file](const QByteArray& token, const QByteArray& host) {
                return Request("GET", '/' + token + '/' + file, host);
            }, 404, [file, replace](const std::filesystem::path& folder) {
                std::filesystem::remove(folder / file);
                replace(folder / file);
            }};
}

class RefusalTest : public PageServerTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusalTest, GetsItsStatusAndNoneOfTheFilesBytesThenTheServerStillServes)
{
    const RefusalCase& c = GetParam();
    // The folder is changed after SetUp has started the server, so the case tests what the server
    // finds when the request arrives.
    c.prepare(m_folder.Path());
    const RawExchange exchange = Exchange(c.request(m_token, Host()));
    // Exactly one response is expected. When the count is wrong, the first 200 bytes received are
    // printed.
    ASSERT_EQ(exchange.responses.size(), 1u) << exchange.received.left(200).toStdString();
    EXPECT_EQ(exchange.responses[0].status, c.status);
    // Only a tiny error body is allowed, under 8 bytes.
    EXPECT_LT(exchange.responses[0].bodyLength, 8);
    ExpectNoFileSentAndStillServing(exchange);
}

// The status must be 404 for any target that is not exactly a served name under the exact token.
// That includes encoded, dotted, doubled, trailing, case-changed, queried and absolute forms. A
// body on a GET or a bad or missing Host gets 400, each listed method gets 405, and a name that
// was replaced by a symlink, folder or pipe, or removed, gets 404.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalTest,
    testing::Values(
        Target("MissingToken", "/db.htm"), Target("WrongToken", "/AAAAAAAAAAAAAAAAAAAAAA/db.htm"),
        Target("Root", "/"), Path("TokenAlone", "/"), Path("TokenWithoutSlash", ""),
        Path("OtherFileOfTheFolder", "/secret.txt"), Path("NameInOtherCase", "/DB.HTM"),
        Path("DotDotBackToTheToken", "/../TOKEN/db.htm"), Path("DotDotToTheFolder", "/../secret.txt"),
        Path("DotSegment", "/./db.htm"), Path("EncodedDotDot", "/%2e%2e/secret.txt"),
        Path("EncodedDotDotUpperCase", "/%2E%2E/%2E%2E/etc/passwd"), Path("EncodedSlash", "%2fdb.htm"),
        Path("EncodedSlashInName", "/..%2fsecret.txt"), Path("Backslash", "/..\\secret.txt"),
        Path("EncodedNul", "/db.htm%00.txt"), Path("TrailingSlash", "/db.htm/"), Path("DoubleSlash", "//db.htm"),
        Path("Query", "/secret.txt?name=db.htm"), Target("DoubleSlashBeforeToken", "//TOKEN/db.htm"),
        Target("AbsoluteFile", "/etc/passwd"), Path("EncodedLetterOfTheName", "/%64b.css"),
        Path("EncodedDotOfTheName", "/db%2ecss"), EncodedToken(), Path("QueryOnAServedName", "/db.css?"),
        Target("AbsoluteFormOfThisServer", "http://HOST/TOKEN/db.css"),
        Target("AbsoluteFormOfAnotherHost", "http://rebinding.example/TOKEN/db.css"),
        WithBody("BodyOnGet", "Content-Length: 5\r\n\r\nhello"),
        WithBody("ChunkedBodyOnGet", "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"),
        WithHost("ForeignHostOnOurPort", "Host: rebinding.example:PORT\r\n"),
        WithHost("ForeignHostAlone", "Host: rebinding.example\r\n"),
        WithHost("AddressWithoutPort", "Host: 127.0.0.1\r\n"), WithHost("OtherPort", "Host: 127.0.0.1:1\r\n"),
        WithHost("OtherLoopbackAddress", "Host: 127.0.0.2:PORT\r\n"),
        WithHost("LocalhostSuffix", "Host: localhost.rebinding.example:PORT\r\n"),
        WithHost("NoHost", ""), WithHost("TwoHosts", "Host: 127.0.0.1:PORT\r\nHost: rebinding.example:PORT\r\n"),
        Method("POST"), Method("PUT"), Method("DELETE"), Method("OPTIONS"), Method("TRACE"), Method("PATCH"),
        Method("CONNECT"), Method("PROPFIND"),
        Replaced("SymlinkToAFileBeside", "db.css",
                 [](const std::filesystem::path& path) {
                     // A symlink named db.css that points at the secret file in the same folder.
                     std::filesystem::create_symlink(path.parent_path() / kSecretName, path);
                 }),
        Replaced("SymlinkToAPublishedFile", "by3.xsl",
                 [](const std::filesystem::path& path) { std::filesystem::create_symlink("db.css", path); }),
        Replaced("SymlinkOutOfTheFolder", "by1.xsl",
                 [](const std::filesystem::path& path) { std::filesystem::create_symlink("/etc/passwd", path); }),
        Replaced("Folder", "by2.xsl", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }),
        Replaced("NamedPipe", "findT.js", [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); }),
        Replaced("Missing", "by4.xsl", [](const std::filesystem::path&) {}),
        Replaced("MissingPage", "db.htm", [](const std::filesystem::path&) {})),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(PageServerTest, EmptyFileGoesOutEmptyAndTheConnectionServesOn)
{
    // An empty findT.js must still get 200 with Content-Length 0, and the connection must stay in
    // step so the db.css that follows comes back whole.
    WriteFile(m_folder / "findT.js", "");
    const RawExchange exchange = Exchange(Request("GET", Target("findT.js"), Host()) + Request("GET", Target("db.css"), Host()),
                                          {Expect::Body, Expect::Body});
    ASSERT_EQ(exchange.responses.size(), 2u);
    EXPECT_EQ(exchange.responses[0].status, 200);
    EXPECT_EQ(exchange.responses[0].Header("Content-Length"), "0");
    EXPECT_EQ(exchange.responses[1].body.toStdString(), Disk("db.css"));
}

TEST_F(PageServerTest, LocalhostByNameIsServedToo)
{
    // Mixed case checks that the host name localhost is matched regardless of case.
    const QByteArray host = "LocalHost:" + QByteArray::number(m_server->Port());
    const RawExchange exchange = Exchange(Request("GET", Target("db.css"), host));
    ASSERT_EQ(exchange.responses.size(), 1u);
    EXPECT_EQ(exchange.responses[0].status, 200);
    EXPECT_EQ(exchange.responses[0].body.toStdString(), Disk("db.css"));
}

TEST_F(PageServerTest, FiftyClientsAtOnceGetATenMegabyteFileAlike)
{
    // The fixed seed makes the roughly 10 MB file the same on every run.
    std::mt19937 generator(11);
    std::string records;
    while (records.size() < 10'000'000)
        records += "<dbparent><fld1>" + std::to_string(generator()) + "</fld1></dbparent>\r\n";
    WriteFile(m_folder / "db.xml", records);
    const QByteArray expectedDigest =
        QCryptographicHash::hash(QByteArray::fromStdString(records), QCryptographicHash::Sha256);

    const quint16 port = m_server->Port();
    const QByteArray request = Request("GET", Target("db.xml"), Host());
    const std::vector<std::function<RawExchange()>> clients(
        50, [=] { return ExchangeRaw(port, request, {Expect::Body}, false); });
    for (const RawExchange& exchange : WhileServing(clients)) {
        ASSERT_EQ(exchange.responses.size(), 1u);
        EXPECT_EQ(exchange.responses[0].status, 200);
        EXPECT_EQ(exchange.responses[0].bodyLength, static_cast<qint64>(records.size()));
        EXPECT_EQ(exchange.responses[0].bodyDigest, expectedDigest);
    }
}

TEST_F(PageServerTest, SilentClientsDoNotHoldUpOthers)
{
    // silent sends nothing, and halfway sends a head that stops in the middle of a header name.
    QTcpSocket silent;
    QTcpSocket halfway;
    silent.connectToHost(QHostAddress::LocalHost, m_server->Port());
    halfway.connectToHost(QHostAddress::LocalHost, m_server->Port());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return silent.state() == QAbstractSocket::ConnectedState && halfway.state() == QAbstractSocket::ConnectedState;
    }));
    halfway.write("GET " + Target("db.htm") + " HTTP/1.1\r\nHo");
    // A third connection must be served while the other two sit unfinished. Both must still be
    // connected afterwards, as the default idle limit has not passed.
    ExpectStillServing();
    EXPECT_EQ(silent.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(halfway.state(), QAbstractSocket::ConnectedState);
}

struct GarbageCase
{
    const char* name;
    std::function<QByteArray(const QByteArray& token, const QByteArray& host)> request;
};

void PrintTo(const GarbageCase& garbageCase, std::ostream* out)
{
    *out << garbageCase.name;
}

class GarbageTest : public PageServerTest, public testing::WithParamInterface<GarbageCase>
{
};

// Malformed requests get a refusal or a closed connection, the latter at the latest when the
// idle limit has passed since their last byte; either way the server serves on.
TEST_P(GarbageTest, IsRefusedOrCutOffAndTheServerServesOn)
{
    // The 300 ms idle limit lets cases that get no answer be closed quickly, within the test's
    // wait.
    StartServer(300ms);
    const RawExchange exchange = Exchange(GetParam().request(m_token, Host()));
    // Without a response, the server itself must have closed the connection.
    if (exchange.responses.empty()) {
        EXPECT_TRUE(exchange.closedByServer) << "neither answered nor closed";
    } else {
        EXPECT_GE(exchange.responses[0].status, 400);
        EXPECT_LT(exchange.responses[0].status, 500);
    }
    ExpectNoFileSentAndStillServing(exchange);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GarbageTest,
    testing::Values(
        GarbageCase{"Nothing", [](auto&, auto&) { return QByteArray(); }},
        GarbageCase{"Words", [](auto&, auto&) { return QByteArray("GARBAGE\r\n\r\n"); }},
        GarbageCase{"BinaryWithoutLineEnd",
                    [](auto&, auto&) { return QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + QByteArray(200, '\0'); }},
        GarbageCase{"RequestCutShort", [](auto& token, auto&) { return "GET /" + token + "/db.htm HTTP/1.1\r\nHost: 127"; }},
        GarbageCase{"BrokenChunkedBody",
                    [](auto& token, auto& host) {
                        // "zz" is not a hexadecimal chunk size.
                        return "GET /" + token + "/db.htm HTTP/1.1\r\nHost: " + host +
                               "\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n";
                    }},
        GarbageCase{"MegabyteTarget",
                    [](auto& token, auto& host) { return Request("GET", '/' + token + '/' + QByteArray(1 << 20, 'a'), host); }},
        GarbageCase{"MegabyteHeaderWithoutHost",
                    [](auto& token, auto&) {
                        return "GET /" + token + "/db.htm HTTP/1.1\r\nX-Filler: " + QByteArray(1 << 20, 'b') + "\r\n\r\n";
                    }},
        GarbageCase{"ControlCharactersInTheLine",
                    [](auto& token, auto& host) { return "GET /" + token + "/db\x01\x7f.htm HTTP/1.1\r\nHost: " + host + "\r\n\r\n"; }}),
    [](const testing::TestParamInfo<GarbageCase>& info) { return info.param.name; });

TEST_F(PageServerTest, IdleConnectionIsClosedAfterTheIdleLimit)
{
    // The server must close the silent socket on its own once the 200 ms limit passes, well within
    // the 10 s wait.
    StartServer(200ms);
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, m_server->Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 10'000));
}

// How a connection carries requests: what is sent at once, the files whose responses must come
// back whole and in order, and whether the server then closes the connection.
struct ConnectionCase
{
    const char* name;
    std::function<QByteArray(const QByteArray& token, const QByteArray& host)> requests;
    std::vector<const char*> answered;
    bool closed;
};

void PrintTo(const ConnectionCase& connectionCase, std::ostream* out)
{
    *out << connectionCase.name;
}

class ConnectionTest : public PageServerTest, public testing::WithParamInterface<ConnectionCase>
{
};

TEST_P(ConnectionTest, AnswersEachRequestWholeAndInOrderAndClosesWhenItShould)
{
    const ConnectionCase& c = GetParam();
    // One response more is asked for than is expected, so anything after the last shows.
    std::vector<Expect> expected(c.answered.size() + 1, Expect::Body);
    const quint16 port = m_server->Port();
    const QByteArray requests = c.requests(m_token, Host());
    const RawExchange exchange =
        WhileServing({[=] { return ExchangeRaw(port, requests, expected, true, std::chrono::seconds(2)); }}).front();
    ASSERT_EQ(exchange.responses.size(), c.answered.size()) << exchange.received.left(300).toStdString();
    for (std::size_t i = 0; i < c.answered.size(); ++i) {
        const QByteArray name = c.answered[i];
        EXPECT_EQ(exchange.responses[i].status, 200) << name.toStdString();
        // The script and the page are compared with what the server produces, because the page
        // gains the element and the script is not in the folder.
        if (name == kEmulationScriptName)
            EXPECT_EQ(exchange.responses[i].body, EmulationScript());
        else if (name == "db.htm")
            EXPECT_EQ(exchange.responses[i].body, InsertEmulationElement(QByteArray::fromStdString(Disk("db.htm"))));
        else
            EXPECT_EQ(exchange.responses[i].body.toStdString(), Disk(name.constData())) << name.toStdString();
    }
    // A pipelined HTTP/1.1 connection stays open. "Connection: close" or an HTTP/1.0 request
    // closes it after its one answer.
    EXPECT_EQ(exchange.closedByServer, c.closed);
}

QByteArray Get(const QByteArray& token, const QByteArray& host, const char* name, const QByteArray& version = "HTTP/1.1",
               const QByteArray& moreHeaders = {})
{
    // Builds a request with a chosen version and extra header lines, each of which must end in
    // CRLF.
    return "GET /" + token + '/' + name + ' ' + version + "\r\nHost: " + host + "\r\n" + moreHeaders + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ConnectionTest,
    testing::Values(
        ConnectionCase{"PipelinedRequests",
                       [](auto& token, auto& host) {
                           return Get(token, host, "db.htm") + Get(token, host, kEmulationScriptName) +
                                  Get(token, host, "db.xml") + Get(token, host, "db.css");
                       },
                       {"db.htm", kEmulationScriptName, "db.xml", "db.css"}, false},
        ConnectionCase{"ConnectionClose",
                       [](auto& token, auto& host) {
                           // The request after the close must go unanswered, so only db.xml comes
                           // back.
                           return Get(token, host, "db.xml", "HTTP/1.1", "Connection: close\r\n") + Get(token, host, "db.css");
                       },
                       {"db.xml"}, true},
        ConnectionCase{"HttpOnePointZero",
                       [](auto& token, auto& host) { return Get(token, host, "db.xml", "HTTP/1.0") + Get(token, host, "db.css"); },
                       {"db.xml"}, true}),
    [](const testing::TestParamInfo<ConnectionCase>& info) { return info.param.name; });

TEST_F(PageServerTest, BodyOnGetIsRefusedAndTheConnectionClosedWithoutAnsweringWhatFollows)
{
    const RawExchange exchange =
        Exchange("GET /" + m_token + "/db.css HTTP/1.1\r\nHost: " + Host() + "\r\nContent-Length: 21\r\n\r\n" +
                     Request("GET", Target("db.xml"), Host()),
                 {Expect::Body, Expect::Body});
    ASSERT_EQ(exchange.responses.size(), 1u);
    EXPECT_EQ(exchange.responses[0].status, 400);
    EXPECT_TRUE(exchange.closedByServer);
    EXPECT_EQ(exchange.received.indexOf("<dbparent>"), -1);
}

TEST_F(PageServerTest, HeadOverSixtyFourKibibytesGets431AndTheConnectionCloses)
{
    const QByteArray filler = "X-Filler: " + QByteArray(1024, 'f') + "\r\n";
    const QByteArray request = Request("GET", Target("db.css"), Host());
    // Sixteen filler lines of 10 + 1024 + 2 = 1036 bytes each add 16,576 bytes before the final
    // CRLF, and this head must still be served.
    const RawExchange small = Exchange(QByteArray(request).insert(request.size() - 2, filler.repeated(16)));
    ASSERT_EQ(small.responses.size(), 1u);
    EXPECT_EQ(small.responses[0].status, 200) << "a head of 16 KiB";

    // A second response is waited for, so that the close is seen.
    const RawExchange large =
        Exchange(QByteArray(request).insert(request.size() - 2, filler.repeated(64)), {Expect::Body, Expect::Body});
    ASSERT_EQ(large.responses.size(), 1u);
    EXPECT_EQ(large.responses[0].status, 431);
    EXPECT_TRUE(large.closedByServer);
    ExpectStillServing();
}

// Each byte comes well within the idle limit, but the head is not whole by its deadline.
TEST_F(PageServerTest, HeadNotCompleteByItsDeadlineIsCutOffThoughItTrickles)
{
    // Keeps the default idle limit but sets a 500 ms deadline for the whole head.
    StartServer(PageServer::kDefaultIdleLimit, 500ms);
    const quint16 port = m_server->Port();
    const QByteArray request = Request("GET", Target("db.css"), Host());
    const auto trickle = [port, request] {
        RawSocket client(port);
        // Sends every byte but the last, one at a time, so the head never completes. Each wait
        // lasts up to 100 ms, so a request of 60 bytes would take about 6 s.
        for (int sent = 0; sent < request.size() - 1; ++sent) {
            // Either a failed send or a close seen during the wait counts as the server cutting
            // the connection off.
            if (client.SendSome(request.mid(sent, 1)) < 0 || client.WaitForClose(100ms))
                return true;
        }
        return false;
    };
    bool cutOff = false;
    std::thread([&] { cutOff = trickle(); }).join();
    EXPECT_TRUE(cutOff) << "the head took " << request.size() / 10 << " s and was not cut off";
    ExpectStillServing();
}

TEST_F(PageServerTest, ConnectionWaitingForItsNextRequestIsClosedAtTheHeadDeadline)
{
    StartServer(PageServer::kDefaultIdleLimit, 500ms);
    const quint16 port = m_server->Port();
    const QByteArray request = Request("GET", Target("db.css"), Host());
    bool closed = false;
    std::thread([&] {
        RawSocket client(port);
        client.SendSome(request);
        // After a full 200 response, the connection waits for its next request and must be closed
        // at the head deadline, well within the 5 s wait.
        closed = client.Receive(5s).startsWith("HTTP/1.1 200") && client.WaitForClose(5s);
    }).join();
    EXPECT_TRUE(closed);
}

} // namespace
