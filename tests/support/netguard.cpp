/*
 * Brings the guard library into the process by setting LD_PRELOAD and executing the same binary
 * again, and reads back the log the guard writes. The log's path travels in an environment
 * variable, which child processes inherit and refused() reads again.
 */
#include "tests/support/netguard.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace TestSupport {

namespace {

const char kLogVariable[] = "VELMORA_NETGUARD_LOG";
// Set before the program starts again, so that a guard that fails to load
// stops the run instead of starting it over and over.
const char kRestartedVariable[] = "VELMORA_NETGUARD_RESTARTED";

} // namespace

void NetGuard::ensurePreloaded(char** argv)
{
    if (active())
        return;
    if (qEnvironmentVariableIsSet(kRestartedVariable)) {
        std::fprintf(stderr, "netguard: %s did not load\n", VELMORA_NETGUARD_LIBRARY);
        std::exit(3);
    }
    qputenv(kRestartedVariable, "1");
    const QByteArray before = qgetenv("LD_PRELOAD");
    // The guard goes first so that its functions are found before those of libraries already
    // listed: "a.so" becomes the guard's path, a colon and "a.so".
    const QByteArray preload = before.isEmpty() ? QByteArray(VELMORA_NETGUARD_LIBRARY)
                                                : QByteArray(VELMORA_NETGUARD_LIBRARY) + ':' + before;
    qputenv("LD_PRELOAD", preload);
    // Keeps the process id and the changed environment, and returns only on failure.
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "netguard: cannot start again with the guard preloaded\n");
    std::exit(3);
}

void NetGuard::logTo(const QString& logFile)
{
    qputenv(kLogVariable, QFile::encodeName(logFile));
}

bool NetGuard::active()
{
    return dlsym(RTLD_DEFAULT, "velmora_netguard_active") != nullptr;
}

QStringList NetGuard::refused()
{
    // With no log named or none written yet, open() fails and the list is empty.
    QFile log(QFile::decodeName(qgetenv(kLogVariable)));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList NetGuard::refusedAddresses()
{
    return refused().filter(QRegularExpression(QStringLiteral("^address ")));
}

} // namespace TestSupport
