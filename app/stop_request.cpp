#include "stop_request.h"

#include "app/stop_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t requestedSignal = 0;

extern "C" void NoteStopRequest(int signalNumber)
{
    requestedSignal = signalNumber;
}

} // namespace

StopRequest::StopRequest()
{
    requestedSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kStopSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

StopRequest::~StopRequest()
{
    for (const int signalNumber : kStopSignals)
        std::signal(signalNumber, SIG_DFL);
}

int StopRequest::Signal() const
{
    return requestedSignal;
}
