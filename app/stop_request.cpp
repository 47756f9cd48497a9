/*
 * Handlers only store the signal's number. The constructor clears it first, so a stop noted under
 * an earlier StopRequest is not heard again.
 */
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
    HandleStopSignals(NoteStopRequest);
}

StopRequest::~StopRequest()
{
    RestoreStopSignals();
}

int StopRequest::Signal() const
{
    return requestedSignal;
}
