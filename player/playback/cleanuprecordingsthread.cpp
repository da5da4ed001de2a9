#include "player/playback/cleanuprecordingsthread.h"

#include "player/playback/cleanuprecordings.h"

CleanupRecordingsThread::CleanupRecordingsThread(CleanupRecordings* owner)
    : m_owner(owner)
{
}

void CleanupRecordingsThread::run()
{
    if (m_owner)
        m_deletedCount = m_owner->deleteOldRecordings();
}
