#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

// CPU and memory figures of this process and the programs it started, from /proc.

namespace BenchSupport {

// The fields of a /proc stat line after the command name; the state is field 0.
inline QList<QByteArray> statFields(const QString& path, QByteArray* name = nullptr)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const int open = line.indexOf('(');
    const int close = line.lastIndexOf(')');
    if (name)
        *name = line.mid(open + 1, close - open - 1);
    return line.mid(close + 2).split(' ');
}

// The calling thread's own CPU time, counted by the scheduler to the
// nanosecond rather than sampled at the kernel's ticks.
inline double callingThreadCpuSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// User and system seconds of the whole process: every thread, those that
// have ended included, as /proc/<pid>/stat counts them, though to the
// nanosecond rather than at the kernel's ticks.
inline double processCpuSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// The same whole-process figure as the kernel's ticks in /proc/self/stat
// count it, so a benchmark can show that the two agree.
inline double statCpuSeconds()
{
    const QList<QByteArray> fields = statFields("/proc/self/stat");
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// User and system seconds of the running threads whose name begins with
// prefix (the loopback servers' threads are "LoopbackServer"), so a
// benchmark can say how much of the process's figure a test server took.
inline double threadsCpuSeconds(const QByteArray& prefix)
{
    double ticks = 0;
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QByteArray name;
        const QList<QByteArray> fields = statFields("/proc/self/task/" + task + "/stat", &name);
        if (name.startsWith(prefix))
            ticks += fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The CPU seconds of the process at one moment, three ways: the whole
// process, the kernel's tick count of it, and the part the loopback
// servers' threads took (the test servers run in the benchmark's process).
struct CpuSeconds
{
    double process = processCpuSeconds();
    double procStat = statCpuSeconds();
    double servers = threadsCpuSeconds("LoopbackServer");

    // The process less its loopback servers: what the benchmark measures.
    double own() const { return process - servers; }

    CpuSeconds since(const CpuSeconds& before) const
    {
        CpuSeconds spent = *this;
        spent.process -= before.process;
        spent.procStat -= before.procStat;
        spent.servers -= before.servers;
        return spent;
    }
};

// User and system seconds of the programs this process started and waited for.
inline double endedChildrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double residentMegabytes(const QString& statmPath = QStringLiteral("/proc/self/statm"))
{
    QFile statm(statmPath);
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident memory of the programs this process runs now.
inline double childrenResidentMegabytes()
{
    const QByteArray self = QByteArray::number(qint64(getpid()));
    double total = 0.0;
    const QStringList processes = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        if (!pid.at(0).isDigit())
            continue;
        if (statFields("/proc/" + pid + "/stat").value(1) == self) // the parent's id
            total += residentMegabytes("/proc/" + pid + "/statm");
    }
    return total;
}

} // namespace BenchSupport
