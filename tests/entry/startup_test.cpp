// The real program, started as a person starts it, in an empty folder.
//
// Under QT_QPA_PLATFORM=offscreen nothing outside the process can send it a key, and SIGTERM would
// end it the way no user does, skipping its own ending. So the program runs on Qt's VNC platform,
// as headless as offscreen, and this test is its VNC viewer: it connects, then presses Escape over
// the wire until the program ends. An Escape that comes before the category dialog is up reaches
// no window and is lost; the first that reaches the dialog leaves it without a name, and the
// program ends at once. The program's own ending, exit status 0, is thus proof that its first
// dialog was up and took the key.
#include "tests/support/test_folder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(ProgramTest, EscapeInTheFirstDialogEndsItWithoutWritingAFile)
{
    TemporaryFolder folder;
    const quint16 port = FreePort();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", QStringLiteral("vnc:size=800x600:port=%1").arg(port));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TABLOOM_EXECUTABLE, {});
    ASSERT_TRUE(program.waitForStarted(kTimeoutMilliseconds)) << program.errorString().toStdString();

    QTcpSocket socket;
    const QDeadlineTimer deadline(kTimeoutMilliseconds);
    do {
        socket.connectToHost(QHostAddress::LocalHost, port);
    } while (!socket.waitForConnected(100) && program.state() == QProcess::Running && !deadline.hasExpired());
    ASSERT_EQ(socket.state(), QAbstractSocket::ConnectedState) << "the program never listened on port " << port;
    ASSERT_TRUE(Handshake(socket));

    while (!program.waitForFinished(100) && !deadline.hasExpired())
        SendKey(socket, kEscapeKeySymbol);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        FAIL() << "Escape never ended the program";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the program wrote a file";
}

} // namespace
