#pragma once

#include "bassqt/basscpp.h"

#include <QString>
#include <QThread>

#include <memory>

namespace BenchSupport {

// Connects on a thread of its own, as the player's connect thread does: on
// the application's thread the engine leaves the buffer wait and the start
// to an event loop that a benchmark does not run.
inline bool connectOnWorker(BASS::CBass& engine, const QString& url)
{
    bool connected = false;
    std::unique_ptr<QThread> worker(QThread::create([&engine, &url, &connected] { connected = engine.ConnectURL(url, 0); }));
    worker->start();
    worker->wait();
    return connected;
}

} // namespace BenchSupport
