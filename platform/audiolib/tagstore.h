#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <deque>
#include <mutex>

namespace AudioLib {

// The tag blocks of one channel by tag type. Written by the download and
// decoding threads, read by any thread; all members are guarded by m_mutex.
// A replaced block stays allocated for the next kRetained replacements, so a
// pointer that a title callback has just read stays valid while it is used.
class TagStore
{
public:
    // Returns false when the block equals the current one.
    bool set(DWORD type, const QByteArray& block);
    const char* get(DWORD type) const;

    // "a\0b\0\0": the list form.
    static QByteArray listBlock(const QList<QByteArray>& items);
    // "a\0": one text.
    static QByteArray textBlock(const QByteArray& text);

private:
    static constexpr int kRetained = 32;

    mutable std::mutex m_mutex;
    QMap<DWORD, QByteArray> m_blocks;
    std::deque<QByteArray> m_retired;
};

} // namespace AudioLib
