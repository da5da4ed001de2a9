/*
 * Creates one QThread on the first call and returns the same pointer afterwards, until a routine
 * that runs with the application object's destruction stops and deletes it.
 */
#include "qtextlib/networkthread.h"

#include <QCoreApplication>
#include <QThread>

namespace QT_EXT {

namespace {

QThread* g_networkThread = nullptr;

void endNetworkThread()
{
    // quit() only asks the event loop to end, and deleting a QThread that still runs aborts the
    // program, so wait() has to come before the delete.
    g_networkThread->quit();
    g_networkThread->wait();
    delete g_networkThread;
    g_networkThread = nullptr;
}

} // namespace

QThread* networkThread()
{
    if (!g_networkThread) {
        g_networkThread = new QThread;
        g_networkThread->setObjectName(QStringLiteral("network"));
        g_networkThread->start();
        qAddPostRoutine(endNetworkThread);
    }
    return g_networkThread;
}

} // namespace QT_EXT
