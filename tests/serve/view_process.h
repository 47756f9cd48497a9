#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// The real `tabloom --view FOLDER --no-browser`, started as a user's shell would under
// `ulimit -n 1024`, and what it holds: its address, its resident memory and its processor time.
class ViewProcess
{
public:
    static constexpr int kDescriptorLimit = 1024;

    explicit ViewProcess(const QString& folder);
    ~ViewProcess();

    bool IsServing() const { return m_port != 0; }
    quint16 Port() const { return m_port; }
    QByteArray Token() const { return m_token; }
    QByteArray Host() const { return "127.0.0.1:" + QByteArray::number(m_port); }
    qint64 ResidentBytes() const;
    double ProcessorSeconds() const;

private:
    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_token;
};
