/*
 * Makes the process a subreaper, so that orphaned descendants become its children, and on
 * destruction signals and reaps its children in rounds. The list is read anew from /proc for every
 * round.
 */
#include "tests/support/ownchildren.h"

#include "tests/support/processstat.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

const int kTermGraceMs = 5000;

QList<pid_t> children()
{
    QList<pid_t> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toInt(&isPid));
        // A process that ended since the listing has no fields, so its parent reads as 0 and it is
        // left out.
        if (isPid && processStatFields(pid).value(1).toInt() == getpid())
            pids.append(pid);
    }
    return pids;
}

void signalAll(const QList<pid_t>& pids, int signal)
{
    for (pid_t pid : pids) {
        kill(pid, signal);
        // An unreaped child stays in /proc as a zombie and would keep the destructor's loop going.
        waitpid(pid, nullptr, WNOHANG);
    }
}

} // namespace

OwnChildren::OwnChildren() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

// Each round also reaps the ended ones, and takes in what a killed child
// left orphaned (a shell's sleep before its exec).
OwnChildren::~OwnChildren()
{
    // SIGTERM is sent for the first 5 seconds, then SIGKILL until 10 seconds have passed.
    const QDeadlineTimer grace(kTermGraceMs);
    const QDeadlineTimer giveUp(2 * kTermGraceMs);
    for (QList<pid_t> pids = children(); !pids.isEmpty() && !giveUp.hasExpired(); pids = children()) {
        signalAll(pids, grace.hasExpired() ? SIGKILL : SIGTERM);
        QThread::msleep(20);
    }
}

} // namespace TestSupport
