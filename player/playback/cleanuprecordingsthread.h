#pragma once

#include <QThread>

class CleanupRecordings;

// The worker of the recordings clean-up: runs its owner's walk and keeps
// the count. deletedCount is written by the worker and read on the owner's
// thread only after finished().
class CleanupRecordingsThread : public QThread
{
    Q_OBJECT
public:
    explicit CleanupRecordingsThread(CleanupRecordings* owner);

    int deletedCount() const { return m_deletedCount; }

protected:
    void run() override;

private:
    int m_deletedCount = 0;
    CleanupRecordings* m_owner;
};
