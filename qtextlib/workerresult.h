#pragma once

#include <QObject>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace QT_EXT {

// Runs work on a thread pool (Qt's shared one unless given; a pool of one
// thread keeps the jobs in order) and hands its result to done on the
// context's thread. Once the context is gone, done is never called; the
// work must therefore own everything it touches (copies, not pointers).
// The result travels through a plain object's destruction, which the
// worker asks for by a queued call when it is done: Qt drops the connection
// with the context, and a future watcher per job costs the GUI thread more.
// A queued call, not deleteLater, so that any turn of the events delivers it.
template <typename Result, typename Work, typename Done>
void runOnWorker(QObject* context, Work work, Done done, QThreadPool* pool = QThreadPool::globalInstance())
{
    auto* relay = new QObject;
    auto result = std::make_shared<Result>();
    QObject::connect(relay, &QObject::destroyed, context, [result, done = std::move(done)] { done(*result); });
    pool->start([relay, result, work = std::move(work)]() mutable {
        *result = work();
        QMetaObject::invokeMethod(relay, [relay] { delete relay; }, Qt::QueuedConnection);
    });
}

} // namespace QT_EXT
