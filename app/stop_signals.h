#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// The signals that ask a running program to stop: Ctrl+C, and the system's polite request.
inline constexpr int kStopSignals[] = {SIGINT, SIGTERM};

// Has handler run on each of the stop signals, system calls going on after it; and gives them
// back their default action.
void HandleStopSignals(void (*handler)(int));
void RestoreStopSignals();

// Ends the event loop on SIGINT (Ctrl+C) or SIGTERM. A signal handler may do almost nothing, so
// it only writes a byte into a socket pair; the event loop watches the other end and quits
// there, in ordinary code.
class StopSignals : public QObject
{
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

private:
    void OnSignalled();

    QSocketNotifier* m_notifier = nullptr;
};
