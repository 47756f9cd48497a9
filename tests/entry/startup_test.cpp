// The real program, started as a person starts it: in an empty folder, and on a folder published to.
//
// Under QT_QPA_PLATFORM=offscreen nothing outside the process can send it a key, and SIGTERM would
// end it the way no user does, skipping its own ending. So the program runs on Qt's VNC platform,
// as headless as offscreen, and this test is its VNC viewer: it connects, then presses Escape over
// the wire until the program ends. An Escape that comes before the category dialog is up reaches
// no window and is lost; the first that reaches the dialog leaves it without a name, and the
// program ends at once. The program's own ending, exit status 0, is thus proof that its first
// dialog was up and took the key. Likewise the message box about a db.xml that cannot be read:
// the program waits in it, and ends only once Escape has reached it.
#include "publish/publish.h"
#include "tests/support/test_folder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kTimeoutMilliseconds = 30000;
constexpr quint32 kEscapeKeySymbol = 0xff1b;

quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

bool Read(QTcpSocket& socket, qint64 size, QByteArray& into)
{
    while (socket.bytesAvailable() < size) {
        if (!socket.waitForReadyRead(kTimeoutMilliseconds))
            return false;
    }
    into = socket.read(size);
    return true;
}

// The RFB handshake up to the server's description of its screen, without a password.
bool Handshake(QTcpSocket& socket)
{
    QByteArray bytes;
    if (!Read(socket, 12, bytes) || !bytes.startsWith("RFB "))
        return false;
    const bool version33 = bytes == "RFB 003.003\n";
    socket.write(bytes);
    if (version33) {
        if (!Read(socket, 4, bytes) || qFromBigEndian<quint32>(bytes.constData()) != 1)
            return false;
    } else {
        if (!Read(socket, 1, bytes) || !Read(socket, static_cast<unsigned char>(bytes[0]), bytes) || !bytes.contains('\1'))
            return false;
        socket.write(QByteArray(1, '\1'));
        if (!Read(socket, 4, bytes) || qFromBigEndian<quint32>(bytes.constData()) != 0)
            return false;
    }
    socket.write(QByteArray(1, '\1')); // shared
    if (!Read(socket, 24, bytes))
        return false;
    const quint32 nameLength = qFromBigEndian<quint32>(bytes.constData() + 20);
    return Read(socket, nameLength, bytes);
}

void SendKey(QTcpSocket& socket, quint32 keySymbol)
{
    for (const char down : {'\1', '\0'}) {
        QByteArray event(8, '\0');
        event[0] = 4; // KeyEvent
        event[1] = down;
        qToBigEndian(keySymbol, event.data() + 4);
        socket.write(event);
    }
    socket.flush();
}

// How a run of the program ended.
struct ProgramEnd
{
    bool ended = false;
    int exitCode = -1;
    QString standardError;
};

// Runs the program in the folder with the arguments and presses Escape until it ends.
ProgramEnd RunPressingEscape(const std::filesystem::path& folder, const QStringList& arguments)
{
    const quint16 port = FreePort();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", QStringLiteral("vnc:size=800x600:port=%1").arg(port));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.string()));
    program.start(TABLOOM_EXECUTABLE, arguments);
    EXPECT_TRUE(program.waitForStarted(kTimeoutMilliseconds)) << program.errorString().toStdString();

    QTcpSocket socket;
    const QDeadlineTimer deadline(kTimeoutMilliseconds);
    do {
        socket.connectToHost(QHostAddress::LocalHost, port);
    } while (!socket.waitForConnected(100) && program.state() == QProcess::Running && !deadline.hasExpired());
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState) << "the program never listened on port " << port;
    EXPECT_TRUE(Handshake(socket));

    while (!program.waitForFinished(100) && !deadline.hasExpired())
        SendKey(socket, kEscapeKeySymbol);
    ProgramEnd end;
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        return end;
    }
    end.ended = program.exitStatus() == QProcess::NormalExit;
    end.exitCode = program.exitCode();
    end.standardError = QString::fromLocal8Bit(program.readAllStandardError());
    return end;
}

TEST(ProgramTest, EscapeInTheFirstDialogEndsItWithoutWritingAFile)
{
    TemporaryFolder folder;
    const ProgramEnd end = RunPressingEscape(folder.Path(), {});
    ASSERT_TRUE(end.ended) << "Escape never ended the program";
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the program wrote a file";
}

// A folder published to: its table opens again, and Escape in the category dialog leaves it as it
// was. A db.xml that cannot be read is named in a message box, which Escape dismisses, and on
// standard error; the program then ends with 1.
struct FolderStartCase
{
    const char* name;
    std::string recordData;
    int exitCode;
    std::string standardError;
};

void PrintTo(const FolderStartCase& startCase, std::ostream* out)
{
    *out << startCase.name;
}

class FolderStartTest : public testing::TestWithParam<FolderStartCase>
{
};

TEST_P(FolderStartTest, EscapeEndsTheProgramAndTheFolderStaysAsItWas)
{
    const FolderStartCase& c = GetParam();
    TemporaryFolder current;
    TemporaryFolder published;
    ASSERT_TRUE(Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, published.Path()).notWritten.empty());
    if (!c.recordData.empty())
        WriteFile(published / "db.xml", c.recordData);
    const auto before = FolderContents(published.Path());

    const ProgramEnd end = RunPressingEscape(current.Path(), {QString::fromStdString(published.Path().string())});
    ASSERT_TRUE(end.ended) << "Escape never ended the program";
    EXPECT_EQ(end.exitCode, c.exitCode) << end.standardError.toStdString();
    const std::string expected = WithFolder(c.standardError, published.Path());
    const std::string standardError = end.standardError.toStdString();
    if (expected.empty())
        EXPECT_EQ(standardError.find("tabloom:"), std::string::npos) << standardError;
    else
        EXPECT_NE(standardError.find(expected), std::string::npos) << standardError;
    EXPECT_EQ(FolderContents(published.Path()), before);
    EXPECT_TRUE(std::filesystem::is_empty(current.Path())) << "the program wrote into the current folder";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderStartTest,
    testing::Values(FolderStartCase{"Published", "", 0, ""},
                    FolderStartCase{"RecordDataNotXml", "<db>\r\n<dbparent><fld1>Ann</fld2>", 1,
                                    "tabloom: Tabloom cannot read {folder}/db.xml at line 2, column "}),
    [](const testing::TestParamInfo<FolderStartCase>& info) { return info.param.name; });

} // namespace
