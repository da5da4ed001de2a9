#pragma once

#include <QStringList>

namespace TestSupport {

// Keeps a test process and its children on loopback: the guard library,
// preloaded, refuses every connection and name look-up that would leave it.
class NetGuard
{
public:
    // Starts the program again with the guard preloaded unless it already is;
    // returns only when it is.
    static void ensurePreloaded(char** argv);
    // Makes the guard write what it refuses into `logFile`.
    static void logTo(const QString& logFile);
    static bool active();
    // What was refused so far in this test's home, "name <host>" or
    // "address <address>" a line.
    static QStringList refused();
    // Only the connections: a look-up refused sends nothing.
    static QStringList refusedAddresses();
};

} // namespace TestSupport
