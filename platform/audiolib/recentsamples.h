#pragma once

#include <QtGlobal>
#include <mutex>
#include <vector>

namespace AudioLib {

// The last frames a playing channel handed out, after its DSP steps: the
// source of its level, sample data and spectrum. Appended on the output
// thread, read on any; guarded by m_mutex.
class RecentSamples
{
public:
    RecentSamples(int channels, qint64 capacityFrames);

    void append(const float* frames, qint64 count);
    // The latest `count` frames, zeros before the first one ever appended.
    void latest(float* out, qint64 count) const;
    void clear();

private:
    const int m_channels;
    const qint64 m_capacity;
    mutable std::mutex m_mutex;
    std::vector<float> m_data;
    qint64 m_write = 0; // next frame index, modulo capacity
};

} // namespace AudioLib
