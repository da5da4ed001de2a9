#pragma once

#include "platform/audiolib/streamsource.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace AudioLib {

class CallbackGuard;
class Channel;
class MixResampler;
class PortAudioInput;
class RecordDevice;

// The source of a recording channel. Its capture thread (the recording
// thread) reads the sound card, brings the frames to the channel's rate and
// channel count, applies the input line's volume and, inside the channel's
// guard, hands them to the channel's processing and then, in the channel's
// sample format, to the caller's callback. It never plays.
//
// Threads: the capture thread owns the input, the resampler and the buffers
// from start() until shutdown(); m_stop is atomic.
class RecordSource : public StreamSource
{
public:
    struct Setup
    {
        std::unique_ptr<PortAudioInput> input;
        std::shared_ptr<RecordDevice> device;
        int rate = 0;
        int channels = 0;
        int bytesPerSample = 2;
        RECORDPROC* proc = nullptr;
        void* user = nullptr;
    };

    explicit RecordSource(Setup setup);
    ~RecordSource() override;

    // `stopped` runs on the capture thread when the callback or a failure of
    // the device ends the recording.
    void start(const std::shared_ptr<Channel>& channel, std::shared_ptr<CallbackGuard> guard,
               std::function<void(DWORD handle)> stopped);

    int sampleRate() const override { return m_setup.rate; }
    int channels() const override { return m_setup.channels; }
    DWORD channelType() const override { return BASS_CTYPE_RECORD; }
    qint64 pull(float*, qint64) override { return 0; }
    bool ended() const override { return false; }
    qint64 read(float*, qint64) override { return 0; }
    bool readEnded() const override { return true; }
    bool seek(qint64) override { return false; }
    qint64 filePosition(DWORD mode, int* error) const override;
    void shutdown() override { m_stop = true; }
    void join() override;

private:
    void capture(DWORD handle);
    qint64 nextFrames();
    bool hand(DWORD handle, qint64 frames);

    Setup m_setup;
    std::unique_ptr<MixResampler> m_resampler;
    std::weak_ptr<Channel> m_channel;
    std::shared_ptr<CallbackGuard> m_guard;
    std::function<void(DWORD)> m_stopped;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
    // Capture thread only.
    std::vector<float> m_captured;
    std::vector<float> m_frames;
    std::vector<char> m_bytes;
};

} // namespace AudioLib
