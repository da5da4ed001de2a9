#pragma once

#include <QEventLoop>
#include <QTimer>

namespace BenchSupport {

// Lets the engine's queued work run for a while, as the player's event loop does.
inline void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace BenchSupport
