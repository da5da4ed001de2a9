#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace AudioLib {

// Decoded float frames between a channel's decoding thread (writer) and the
// output thread (reader, never waits). clear() starts a new generation, so
// frames decoded before a seek are dropped. The writer says how much room it
// waits for, and the reader wakes it only once that much is free: a wake-up
// for every period of output would cost more than the decoding. Guarded by
// m_mutex.
class SampleRing
{
public:
    SampleRing(int channels, qint64 capacityFrames);

    int generation() const;
    // Waits for room; false when the generation changed or the ring was closed.
    bool push(const float* frames, qint64 count, int generation);
    void markEnded(int generation);
    // Takes up to `count` frames without waiting.
    qint64 pull(float* out, qint64 count);
    qint64 buffered() const;
    bool ended() const; // the source ended and every frame was taken
    bool reachedEnd() const; // the source ended, frames may remain
    bool isFull() const;
    qint64 room() const; // free frames
    void clear();
    void close();
    // Waits until the ring is full, ended, or `ms` passed.
    void waitForFill(int ms) const;
    // Waits (writer side) until `frames` frames are free (or all of them, if
    // fewer), a new generation or the ring is closed; returns the free frames.
    qint64 waitForRoom(qint64 frames);

private:
    const int m_channels;
    const qint64 m_capacity;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<float> m_data;
    qint64 m_read = 0; // frame indices, modulo capacity
    qint64 m_count = 0;
    int m_generation = 0;
    bool m_ended = false;
    bool m_closed = false;
    qint64 m_roomWanted = 0; // by a waiting writer; 0: none waits
};

} // namespace AudioLib
