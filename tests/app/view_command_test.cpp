/*
 * Starts tabloom --view on a folder published in-process, reads the address it prints as its first
 * line, and fetches files from it over a bare HTTP/1.1 socket. Stop tests send SIGTERM or SIGINT
 * and expect exit code 0 with nothing more printed. Failure cases each build their arguments from
 * the published folder and a listening server that holds a port, then check the exit code and part
 * of the error. A final test checks the help and version texts.
 */
#include "publish/publish.h"
#include "serve/emulated_page.h"
#include "tabloom_process.h"
#include "tests/support/test_folder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// One GET over a plain socket; the whole response as it came.
QByteArray Fetch(const QUrl& url, const char* name)
{
    // Returns an empty array when no connection is made within kWait; otherwise it reads until the
    // body reaches Content-Length, or until nothing arrives for kWait.
    QTcpSocket socket;
    socket.connectToHost(url.host(), static_cast<quint16>(url.port()));
    if (!socket.waitForConnected(kWait))
        return {};
    // section('/', 0, 1) keeps the empty part before the leading slash and the first path segment,
    // so "/TOKEN/db.htm" becomes "/TOKEN" and then "/TOKEN/" + name.
    const QString path = url.path().section('/', 0, 1) + '/' + name;
    socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: " + url.authority().toLatin1() + "\r\n\r\n");
    QByteArray received;
    while (socket.waitForReadyRead(kWait)) {
        received += socket.readAll();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        const QRegularExpressionMatch length = QRegularExpression("Content-Length: (\\d+)").match(QString::fromLatin1(received));
        // The body length is everything after the blank line; for example, with headEnd at 100 and
        // 150 bytes received, 46 body bytes satisfy a Content-Length of 46.
        if (headEnd >= 0 && length.hasMatch() && received.size() - headEnd - 4 >= length.captured(1).toLongLong())
            break;
    }
    return received;
}

// The address must be loopback, capture the port as group 1, and carry a path segment of at least
// 22 URL-safe characters before db.htm.
const QRegularExpression kUrlLine(R"(^http://127\.0\.0\.1:(\d+)/[A-Za-z0-9_-]{22,}/db\.htm$)");

class ViewCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts with a published folder holding db.htm and db.xml; the assertion stops
        // the test if a file could not be written.
        const PublishResult result = Publish({{"Ann", "Elm", "", ""}}, {"Name", "Address", "", ""}, published.Path());
        ASSERT_TRUE(result.notWritten.empty());
    }

    TemporaryFolder published;
};

class StopSignalTest : public ViewCommandTest, public testing::WithParamInterface<int>
{
};

TEST_P(StopSignalTest, PrintsTheAddressFirstServesThePageAndEndsWithZero)
{
    Tabloom tabloom({"--view", FolderArgument(published), "--no-browser"});
    // FirstLine waits for a whole line, so the address must be printed and flushed before the
    // program starts serving.
    const QString url = tabloom.FirstLine();
    ASSERT_TRUE(kUrlLine.match(url).hasMatch()) << url.toStdString() << tabloom.StandardError().toStdString();
    const QByteArray page = Fetch(QUrl(url), "db.htm");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(100).toStdString();
    // The served page has kEmulationElement right before a SCRIPT tag, and its last 100 bytes
    // match those of db.htm on disk.
    EXPECT_TRUE(page.contains(QByteArray(kEmulationElement) + "<SCRIPT"));
    EXPECT_TRUE(page.endsWith(QByteArray::fromStdString(ReadFile(published / "db.htm")).right(100)));

    tabloom.Signal(GetParam());
    EXPECT_EQ(tabloom.ExitCode(), 0);
    // After the first line has been read, any remaining standard output would be a second line.
    EXPECT_EQ(tabloom.StandardOutput(), "") << "the address is the only line";
    EXPECT_EQ(tabloom.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? std::string("Terminate") : std::string("Interrupt");
                         });

TEST_F(ViewCommandTest, ServesTheCurrentFolderWhenNoneIsNamed)
{
    // With no folder named, the working folder is served; the fetched db.xml must end with the
    // bytes on disk.
    Tabloom tabloom({"--view", "--no-browser"}, published.Path());
    const QString url = tabloom.FirstLine();
    ASSERT_TRUE(kUrlLine.match(url).hasMatch()) << url.toStdString();
    const QByteArray records = Fetch(QUrl(url), "db.xml");
    EXPECT_TRUE(records.endsWith(QByteArray::fromStdString(ReadFile(published / "db.xml"))));
    tabloom.Signal(SIGTERM);
    EXPECT_EQ(tabloom.ExitCode(), 0);
}

TEST_F(ViewCommandTest, ServesOnTheGivenPort)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port is taken from a server that listened on it and then closed, so it was just free.
    const quint16 port = probe.serverPort();
    probe.close();
    Tabloom tabloom({"--view", FolderArgument(published), "--no-browser", "--port", QString::number(port)});
    const QRegularExpressionMatch match = kUrlLine.match(tabloom.FirstLine());
    ASSERT_TRUE(match.hasMatch()) << tabloom.StandardError().toStdString();
    EXPECT_EQ(match.captured(1).toUInt(), port);
    tabloom.Signal(SIGTERM);
    EXPECT_EQ(tabloom.ExitCode(), 0);
}

TEST_F(ViewCommandTest, WithoutADisplayServesAndSaysToOpenTheAddressByHand)
{
    // Without --no-browser and with no display, the program still prints the address and keeps
    // serving; the hint about opening it by hand appears only on standard error.
    Tabloom tabloom({"--view", FolderArgument(published)});
    EXPECT_TRUE(kUrlLine.match(tabloom.FirstLine()).hasMatch());
    tabloom.Signal(SIGTERM);
    EXPECT_EQ(tabloom.ExitCode(), 0);
    EXPECT_EQ(tabloom.StandardError(),
              "tabloom: There is no display to open a browser on. Open the address above in a browser.\n");
}

struct FailureCase
{
    const char* name;
    // The arguments after --view, given the published folder.
    std::function<QStringList(const TemporaryFolder& published, QTcpServer& occupied)> arguments;
    int exitCode;
    QString message;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class ViewFailureTest : public ViewCommandTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(ViewFailureTest, SaysWhyOnStandardErrorAndServesNothing)
{
    const FailureCase& c = GetParam();
    QTcpServer occupied;
    // occupied keeps listening for the whole test, so PortInUse finds its port taken.
    ASSERT_TRUE(occupied.listen(QHostAddress::LocalHost));
    Tabloom tabloom(QStringList{"--view"} + c.arguments(published, occupied));
    EXPECT_EQ(tabloom.ExitCode(), c.exitCode);
    EXPECT_EQ(tabloom.StandardOutput(), "");
    const QString error = tabloom.StandardError();
    EXPECT_TRUE(error.startsWith("tabloom: ")) << error.toStdString();
    // Only a part of the message is checked, since the rest holds paths or port numbers.
    EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
}

// Exit code 2 is for a malformed or unknown option, 1 for a folder or port that cannot be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFailureTest,
    testing::Values(
        FailureCase{"MissingFolder",
                    [](const TemporaryFolder& p, QTcpServer&) {
                        return QStringList{FolderArgument(p) + "/gone", "--no-browser"};
                    },
                    1, "There is no folder "},
        FailureCase{"FileInsteadOfFolder",
                    [](const TemporaryFolder& p, QTcpServer&) {
                        return QStringList{FolderArgument(p) + "/db.htm", "--no-browser"};
                    },
                    1, "db.htm is not a folder."},
        FailureCase{"FolderWithoutPage",
                    [](const TemporaryFolder& p, QTcpServer&) {
                        std::filesystem::remove(p / "db.htm");
                        return QStringList{FolderArgument(p), "--no-browser"};
                    },
                    1, "(no db.htm). Start Tabloom in that folder, type your records and press Finish first."},
        FailureCase{"PortInUse",
                    [](const TemporaryFolder& p, QTcpServer& occupied) {
                        return QStringList{FolderArgument(p), "--no-browser", "--port", QString::number(occupied.serverPort())};
                    },
                    1, "The page cannot be served on port "},
        FailureCase{"PortNotANumber",
                    [](const TemporaryFolder& p, QTcpServer&) {
                        return QStringList{FolderArgument(p), "--no-browser", "--port", "eighty"};
                    },
                    2, "--port needs a number from 1 to 65535, not \"eighty\"."},
        FailureCase{"PortOutOfRange",
                    [](const TemporaryFolder& p, QTcpServer&) {
                        return QStringList{FolderArgument(p), "--no-browser", "--port", "70000"};
                    },
                    2, "not \"70000\""},
        FailureCase{"UnknownOption",
                    [](const TemporaryFolder& p, QTcpServer&) {
                        return QStringList{FolderArgument(p), "--no-browsers"};
                    },
                    2, "Try \"tabloom --help\"."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(HelpAndVersionTest, HelpNamesEveryOptionAndVersionSaysOnePointZero)
{
    Tabloom help({"--help"});
    EXPECT_EQ(help.ExitCode(), 0);
    const QString helpText = help.StandardOutput();
    for (const char* option : {"--view", "--no-browser", "--port <N>", "--choose-folder", "--version", "--help", "[FOLDER]"})
        EXPECT_TRUE(helpText.contains(option)) << option;
    // How each way of starting chooses the folder Finish writes to.
    for (const char* folder : {"Finish writes the page into the current folder", "With FOLDER, Finish writes into FOLDER",
                               "opens in your Documents folder"})
        EXPECT_TRUE(helpText.simplified().contains(folder)) << folder;

    Tabloom version({"--version"});
    EXPECT_EQ(version.ExitCode(), 0);
    // The version text is compared exactly, line end included.
    EXPECT_EQ(version.StandardOutput(), "tabloom 1.0\n");
}

} // namespace
