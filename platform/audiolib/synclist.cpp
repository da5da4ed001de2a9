/*
 * Keeps the syncs in the order they were added and searches them one by one. Because ofType()
 * copies under the lock, a caller can run the procedures without holding it, and one of them may
 * add or remove syncs.
 */
#include "platform/audiolib/synclist.h"

#include <algorithm>

namespace AudioLib {

void SyncList::add(const Sync& sync)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_syncs.push_back(sync);
}

bool SyncList::remove(HSYNC handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto at = std::find_if(m_syncs.begin(), m_syncs.end(), [handle](const Sync& s) { return s.handle == handle; });
    if (at == m_syncs.end())
        return false;
    m_syncs.erase(at);
    return true;
}

std::vector<SyncList::Sync> SyncList::ofType(DWORD type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Sync> found;
    for (const Sync& sync : m_syncs) {
        if (sync.type == type)
            found.push_back(sync);
    }
    return found;
}

bool SyncList::isKnownType(DWORD type)
{
    // The switch compares whole values, so this combination needs its own test; BASS_SYNC_END with
    // BASS_SYNC_MIXTIME is refused.
    if (type == (BASS_SYNC_META | BASS_SYNC_MIXTIME))
        return true;
    switch (type) {
    case BASS_SYNC_END:
    case BASS_SYNC_META:
    case BASS_SYNC_SLIDE:
    case BASS_SYNC_STALL:
    case BASS_SYNC_DOWNLOAD:
    case BASS_SYNC_FREE:
    case BASS_SYNC_WMA_CHANGE:
    case BASS_SYNC_WMA_META:
        return true;
    default:
        return false;
    }
}

} // namespace AudioLib
