#pragma once

#include "platform/audiolib/bass.h"
#include "platform/audiolib/callbacktimes.h"
#include "platform/audiolib/dspchain.h"
#include "platform/audiolib/recentsamples.h"
#include "platform/audiolib/synclist.h"
#include "platform/audiolib/volumeslide.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioLib {

class AudioConfig;
class CallbackGuard;
class JobQueue;
class StreamSource;
class TagStore;

// One stream or recording of the library: its source, playback state,
// position, volume, syncs, DSP steps (callbacks, effects, encoders), links
// and tags.
//
// Threads: control calls come from any thread; render() and tick() run on
// the output thread of the channel's device; read() on a decoding channel's
// caller; deliver() on a recording channel's recording thread. The mix-time
// syncs run on those threads, between the frames before and after their
// point.
// m_stateMutex guards m_state, m_links, m_endReported; the position and the
// device are atomics; the lists have locks of their own. Every caller's
// callback (DSP, stream, sync, download, record) runs inside m_guard, which
// also covers render(), read() and deliver(), so none runs after release().
class Channel : public std::enable_shared_from_this<Channel>
{
public:
    struct Setup
    {
        DWORD handle = 0;
        DWORD flags = 0;
        int device = 0;
        HPLUGIN plugin = 0;
        std::shared_ptr<StreamSource> source;
        std::shared_ptr<CallbackGuard> guard;
        std::shared_ptr<TagStore> tags;
        const AudioConfig* config = nullptr;
        JobQueue* syncQueue = nullptr;
        std::function<void(DWORD handle)> autoFree;
    };

    explicit Channel(Setup setup);
    ~Channel();

    DWORD handle() const { return m_setup.handle; }
    DWORD flags() const { return m_setup.flags; }
    bool isDecoding() const { return m_setup.flags & BASS_STREAM_DECODE; }
    int device() const { return m_device; }
    void setDevice(int device) { m_device = device; }
    int sampleRate() const;
    int channels() const;
    int bytesPerFrame() const;
    void info(BASS_CHANNELINFO* info) const;
    const char* tags(DWORD type) const;
    std::shared_ptr<StreamSource> source() const { return m_setup.source; }

    // Control; each returns 0 or the error code.
    int play(bool restart);
    int pause();
    int stop();
    DWORD activeState() const;

    int setAttribute(DWORD attrib, float value);
    int getAttribute(DWORD attrib, float* value) const;
    int slideAttribute(DWORD attrib, float value, DWORD ms);
    bool isSliding(DWORD attrib) const;
    float volumeAt(VolumeSlide::Clock::time_point when) const { return m_volume.valueAt(when); }

    // Frames; -1 while unknown.
    qint64 lengthFrames() const;
    qint64 positionFrames() const { return m_position; }
    int setPosition(qint64 frame);
    qint64 filePosition(DWORD mode, int* error) const;

    // Levels and data: -1 with `error` set on failure.
    DWORD level(int* error);
    DWORD data(void* buffer, DWORD length, int* error);

    HSYNC setSync(HSYNC handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
    bool removeSync(HSYNC sync);
    void setDsp(HDSP handle, DSPPROC* proc, void* user, int priority);
    // An effect or encoder step on float samples.
    void addProcessor(DWORD handle, int priority, DspChain::Processor processor);
    bool removeDsp(DWORD handle);
    // Step `old` gives way to `processor` in one change, without the
    // channel's lock: a block under way may still go through the old step.
    void replaceProcessor(DWORD old, DWORD handle, int priority, DspChain::Processor processor);

    std::vector<DWORD> links() const;
    int addLink(DWORD other);
    int removeLink(DWORD other);

    // Output thread: up to `frames` frames into `out`, after the DSP steps.
    qint64 render(float* out, qint64 frames);
    // A recording channel's captured frames, from its recording thread inside
    // the channel's guard: through the DSP steps while it records. False
    // while it is paused or stopped.
    bool deliver(float* samples, qint64 frames);
    bool isAudible() const; // playing or stalled
    void tick(VolumeSlide::Clock::time_point now);
    // A network stream's notification (title, download end), from its thread.
    void raise(DWORD syncType, DWORD data);

    // Fires the free syncs, then no callback runs any more; stops the source.
    void release();

    // How long the mix-time sync callbacks of all channels held up the
    // sound, since the last reset.
    static CallbackTimes& mixTimeSyncTimes();

private:
    qint64 read(float* out, qint64 frames);
    qint64 takeFrames(float* out, qint64 frames, int* error);
    void processed(float* samples, qint64 frames);
    void reportEnd();
    void callSyncs(DWORD type, DWORD data);
    void callMixTimeSyncs(DWORD title);
    DWORD fft(DWORD request, void* buffer, int* error);
    DWORD samples(void* buffer, DWORD length, int* error);

    const Setup m_setup;
    const int m_bytesPerSample;
    std::atomic<int> m_device;
    std::atomic<qint64> m_position {0};
    DspChain m_dsp;
    SyncList m_syncs;
    VolumeSlide m_volume;
    RecentSamples m_recent;
    mutable std::mutex m_stateMutex;
    DWORD m_state = BASS_ACTIVE_STOPPED;
    bool m_endReported = false;
    std::vector<DWORD> m_links;
    static CallbackTimes s_mixTimeSyncTimes;
};

} // namespace AudioLib
