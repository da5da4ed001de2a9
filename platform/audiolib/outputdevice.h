#pragma once

#include "platform/audiolib/bass.h"

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace AudioLib {

class AudioConfig;
class Channel;
class MixResampler;
class OutputSink;

// One initialised output device and its output thread (the playback thread),
// which each period takes the frames of every playing channel (running their
// DSP steps), applies volumes and mixes them into the sink. While no channel
// plays or slides its volume (or the device is paused) the thread stops the
// sink and waits for wake(), so an idle program costs no processor time.
//
// Threads: m_channels is guarded by m_mutex, which the thread's wait uses
// too; m_sinkRunning and the sink's start and stop by m_sinkMutex (start()
// starts a paused device's sink on the caller's thread; only the output
// thread stops it or takes its periods); m_resamplers and the mix buffers
// belong to the output thread; m_started, m_volume and m_running are atomics.
class OutputDevice
{
public:
    OutputDevice(int index, DWORD initFlags, std::unique_ptr<OutputSink> sink, const AudioConfig* config);
    ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    bool open();
    int index() const { return m_index; }
    void attach(const std::shared_ptr<Channel>& channel);
    void detach(DWORD handle);
    std::vector<std::shared_ptr<Channel>> channels() const;

    // False when the sink of a paused device will not start.
    bool start();
    bool pause();
    // A channel of the device may have begun to play or slide: the waiting
    // thread looks again.
    void wake();
    void setVolume(float volume) { m_volume = volume; }
    float volume() const { return m_volume; }
    void info(BASS_INFO* info) const;

private:
    void run();
    // Until a channel has something to do; false once the device closes.
    bool waitForSound();
    bool hasSound() const;
    bool startSink();
    void stopSink();
    void mix(const std::vector<std::shared_ptr<Channel>>& channels, qint64 frames);
    void mixChannel(Channel& channel, qint64 frames);
    void consume(Channel& channel, qint64 frames);
    void forgetDetached(const std::vector<std::shared_ptr<Channel>>& list);

    const int m_index;
    const DWORD m_initFlags;
    const std::unique_ptr<OutputSink> m_sink;
    const AudioConfig* m_config;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Channel>> m_channels;
    std::atomic<bool> m_started {true};
    std::atomic<bool> m_running {false};
    std::atomic<float> m_volume {1.0f};
    std::condition_variable m_wake;
    std::thread m_thread;
    std::mutex m_sinkMutex;
    bool m_sinkRunning = false;
    // Output thread only.
    std::map<DWORD, std::unique_ptr<MixResampler>> m_resamplers;
    std::map<DWORD, double> m_carry;
    std::vector<float> m_mix;
    std::vector<float> m_in;
    std::vector<float> m_out;
};

} // namespace AudioLib
