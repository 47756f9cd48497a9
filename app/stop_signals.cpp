/*
 * Installs and restores handlers for the stop signals. StopSignals turns a signal into
 * QCoreApplication::quit by way of a socket pair that the event loop watches.
 */
#include "stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalSockets[2] = {-1, -1};

extern "C" void WriteSignalByte(int)
{
    // write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

void HandleStopSignals(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kStopSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

void RestoreStopSignals()
{
    for (const int signalNumber : kStopSignals)
        std::signal(signalNumber, SIG_DFL);
}

StopSignals::StopSignals(QObject* parent)
    : QObject(parent)
{
    // Without the pair no handler is installed, the signals keep their default action, and the
    // destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::OnSignalled);
    HandleStopSignals(WriteSignalByte);
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    RestoreStopSignals();
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void StopSignals::OnSignalled()
{
    char byte = 0;
    // Reading the byte empties the socket, so the notifier does not fire again for it.
    [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
    QCoreApplication::quit();
}
