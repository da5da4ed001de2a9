// Signals reach the GUI thread through a socket pair: the handler may only
// write a byte, everything else happens in slot_readSignal.

#include "platform/win/sessionend.h"

#include "platform/win/logcategories.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Win {

namespace {

int g_signalSockets[2] = {-1, -1};
const int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

void writeSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

} // namespace

SessionEnd::SessionEnd(QObject* parent)
    : QObject(parent)
{
    if (g_signalSockets[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0) {
        qCDebug(lcPlatform) << "SessionEnd::SessionEnd no signal channel; the session end is not followed";
        return;
    }
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::slot_readSignal);
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kEndSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

// The default handlers come back, so a second signal still ends the program.
SessionEnd::~SessionEnd()
{
    if (!m_notifier)
        return;
    for (const int signalNumber : kEndSignals)
        ::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(g_signalSockets[0]);
    ::close(g_signalSockets[1]);
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

void SessionEnd::slot_readSignal()
{
    unsigned char byte = 0;
    if (::read(g_signalSockets[1], &byte, 1) != 1)
        return;
    emit signal_sessionEnding(byte);
}

} // namespace Win
