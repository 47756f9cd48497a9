/*
 * Starts the tabloom binary in view mode as a child process, with display variables removed and
 * the soft descriptor limit set to kDescriptorLimit. It reads the first output line as a URL to
 * learn the port and token. ResidentBytes and ProcessorSeconds read the child's /proc entries and
 * give 0 when a file cannot be read or is too short.
 */
#include "view_process.h"

#include <QFile>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QList<QByteArray> ProcFields(qint64 processId, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(processId).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // simplified() collapses runs of whitespace and the trailing newline, so splitting on single
    // spaces yields the fields.
    return file.readAll().simplified().split(' ');
}

} // namespace

ViewProcess::ViewProcess(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    m_process.setProcessEnvironment(environment);
    // Runs in the child before exec and lowers only the soft limit; the hard limit is unchanged.
    m_process.setChildProcessModifier([] {
        rlimit descriptors{};
        ::getrlimit(RLIMIT_NOFILE, &descriptors);
        descriptors.rlim_cur = kDescriptorLimit;
        ::setrlimit(RLIMIT_NOFILE, &descriptors);
    });
    m_process.start(TABLOOM_BINARY, {QStringLiteral("--view"), folder, QStringLiteral("--no-browser")});
    while (!m_process.canReadLine() && m_process.waitForReadyRead(30'000)) {
    }
    const QUrl url(QString::fromLatin1(m_process.readLine()).trimmed());
    if (url.isValid() && url.port() > 0) {
        m_port = static_cast<quint16>(url.port());
        m_token = url.path().section('/', 1, 1).toLatin1();
    }
}

ViewProcess::~ViewProcess()
{
    m_process.kill();
    m_process.waitForFinished(30'000);
}

qint64 ViewProcess::ResidentBytes() const
{
    const QList<QByteArray> pages = ProcFields(m_process.processId(), "statm");
    // The second field of statm is resident pages, so it is multiplied by the page size.
    return pages.size() > 1 ? pages[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// User and system time, the 14th and 15th fields of /proc/PID/stat; the name in parentheses
// before them holds no space here.
double ViewProcess::ProcessorSeconds() const
{
    const QList<QByteArray> fields = ProcFields(m_process.processId(), "stat");
    if (fields.size() < 15)
        return 0;
    // Both fields are in clock ticks, hence the division by ticks per second.
    return static_cast<double>(fields[13].toLongLong() + fields[14].toLongLong()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}
