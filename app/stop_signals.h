#pragma once

#include <QObject>

class QSocketNotifier;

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
