#pragma once

#include <QThread>

#include <functional>

// The worker of the recordings clean-up: runs the walk it was given and
// reports its count through signal_walked, emitted on the worker as the
// walk ends; finished() follows.
class CleanupRecordingsThread : public QThread
{
    Q_OBJECT
public:
    // The walk returns how many recordings it moved.
    explicit CleanupRecordingsThread(std::function<int()> walk);

signals:
    void signal_walked(int deleted);

protected:
    void run() override;

private:
    std::function<int()> m_walk;
};
