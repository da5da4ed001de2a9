/*
 * Runs the given walk on its own thread and signals its count.
 */
#include "player/playback/cleanuprecordingsthread.h"

CleanupRecordingsThread::CleanupRecordingsThread(std::function<int()> walk)
    : m_walk(std::move(walk))
{
}

void CleanupRecordingsThread::run()
{
    emit signal_walked(m_walk());
}
