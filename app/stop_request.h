#pragma once

// While it lives, SIGINT (Ctrl+C) and SIGTERM only note that the person asked to stop, for work
// without an event loop that looks between its steps; their default action comes back after.
class StopRequest
{
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // The signal that asked to stop, or 0 while none came.
    int Signal() const;
};
