#pragma once

#include "tests/support/test_folder.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <filesystem>

inline constexpr int kWait = 30'000;

// The tabloom program with no display at all: no X, no Wayland, no Qt platform named, unless
// settings names one of them as NAME=value.
class Tabloom
{
public:
    explicit Tabloom(const QStringList& arguments, const std::filesystem::path& workingFolder = {},
                     const QStringList& settings = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        for (const QString& setting : settings)
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        m_process.setProcessEnvironment(environment);
        if (!workingFolder.empty())
            m_process.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
        m_process.start(TABLOOM_BINARY, arguments);
    }
    ~Tabloom()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWait);
        }
    }

    // The first line of standard output, without its line end.
    QString FirstLine()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(kWait)) {
        }
        return QString::fromLocal8Bit(m_process.readLine()).chopped(1);
    }

    // Waits for the end; the exit code, or -1 when the program did not end by itself.
    int ExitCode()
    {
        if (!m_process.waitForFinished(kWait) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    void Signal(int signalNumber) { ::kill(static_cast<pid_t>(m_process.processId()), signalNumber); }
    QString StandardOutput() { return QString::fromLocal8Bit(m_process.readAllStandardOutput()); }
    QString StandardError() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

inline QString FolderArgument(const TemporaryFolder& folder)
{
    return QString::fromStdString(folder.Path().string());
}
