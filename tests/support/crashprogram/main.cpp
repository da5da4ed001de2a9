// A program that installs the crash reporter and then faults, as the tests
// ask: crashprogram HELPER MODE, MODE one of
//   null    writes through a null pointer
//   twice   two threads write through null pointers at once
//   traced  runs under a tracer (a parent that forwards the signals)

#include "platform/win/crashreport.h"

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

volatile int* volatile g_nowhere = nullptr;

void writeThroughNull()
{
    *g_nowhere = 1;
}

void faultTwice()
{
    std::atomic<int> ready {0};
    auto fault = [&ready] {
        ++ready;
        while (ready < 2) {
        }
        writeThroughNull();
    };
    std::thread first(fault);
    std::thread second(fault);
    first.join();
    second.join();
}

// The child is traced by this process, which passes every signal on until
// the child ends; returns the child's wait status.
int runTraced(const std::function<void()>& child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        child();
        _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        const int signal = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
    }
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    Win::installCrashHandler(arguments.at(1), QStringLiteral("1.80"));
    const QString mode = arguments.at(2);
    if (mode == QLatin1String("twice"))
        faultTwice();
    else if (mode == QLatin1String("traced"))
        return WIFSIGNALED(runTraced(writeThroughNull)) ? 3 : 4;
    else
        writeThroughNull();
    return 0;
}
