#pragma once

#include "platform/audiolib/bass.h"

#include <mutex>
#include <vector>

namespace AudioLib {

// The syncs set on one channel. Guarded by m_mutex; ofType() returns copies.
class SyncList
{
public:
    struct Sync
    {
        HSYNC handle;
        DWORD type;
        QWORD param;
        SYNCPROC* proc;
        void* user;
    };

    void add(const Sync& sync);
    bool remove(HSYNC handle);
    std::vector<Sync> ofType(DWORD type) const;

    static bool isKnownType(DWORD type);

private:
    mutable std::mutex m_mutex;
    std::vector<Sync> m_syncs;
};

} // namespace AudioLib
