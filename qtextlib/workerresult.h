#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace QT_EXT {

// Runs work on Qt's thread pool and hands its result to done on the
// context's thread. Once the context is gone, done is never called; the
// work must therefore own everything it touches (copies, not pointers).
template <typename Result, typename Work, typename Done>
void runOnWorker(QObject* context, Work work, Done done)
{
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace QT_EXT
