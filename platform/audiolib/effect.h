#pragma once

#include "platform/audiolib/bass.h"

#include <QtGlobal>
#include <memory>
#include <mutex>

namespace AudioLib {

// One effect on a channel: its parameters and the state of its processing,
// on the channel's interleaved float samples.
//
// Threads: process() runs on the channel's processing thread (the output
// thread, or a decoding channel's caller); the parameter calls come from any
// thread. m_mutex guards the parameters and state of the subclass, whose
// *Locked functions run with it held.
class Effect
{
public:
    // Null for a type the library does not have.
    static std::shared_ptr<Effect> create(DWORD type, DWORD channel, int rate, int channels);
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    DWORD channel() const { return m_channel; }
    // 0, or BASS_ERROR_ILLPARAM leaving the parameters as they were.
    int setParameters(const void* params);
    void parameters(void* params) const;
    // Forgets the sound processed so far, keeping the parameters.
    void reset();
    void process(float* samples, qint64 frames);

protected:
    Effect(DWORD channel, int rate, int channels);

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }

    virtual bool setLocked(const void* params) = 0; // false: invalid, unchanged
    virtual void getLocked(void* params) const = 0;
    virtual void resetLocked() = 0;
    virtual void processLocked(float* samples, qint64 frames) = 0;

private:
    const DWORD m_channel;
    const int m_rate;
    const int m_channels;
    mutable std::mutex m_mutex;
};

} // namespace AudioLib
