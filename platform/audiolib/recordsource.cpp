/*
 * Runs a capture thread that repeats one cycle: read a period from the card, convert and scale it,
 * then deliver it under the guard. nextFrames() fills m_frames and hand() consumes it, so the two
 * must alternate on that thread. The loop ends through shutdown(), or through a device failure or
 * the callback's refusal, and just the latter two call the stopped function.
 */
#include "platform/audiolib/recordsource.h"

#include "platform/audiolib/callbackguard.h"
#include "platform/audiolib/channel.h"
#include "platform/audiolib/logcategories.h"
#include "platform/audiolib/mixresampler.h"
#include "platform/audiolib/portaudioinput.h"
#include "platform/audiolib/recorddevice.h"
#include "platform/audiolib/sampleformat.h"

namespace AudioLib {

namespace {
constexpr int kRecordPeriodMs = 20;
}

// The input must already be open, because its actual rate and channel count decide on the
// resampler and the buffer size.
RecordSource::RecordSource(Setup setup)
    : m_setup(std::move(setup))
{
    const PortAudioInput& input = *m_setup.input;
    if (input.rate() != m_setup.rate || input.channels() != m_setup.channels)
        m_resampler = std::make_unique<MixResampler>(input.rate(), input.channels(), m_setup.rate, m_setup.channels);
    // At 48000 Hz in stereo this is 960 frames, or 1920 floats.
    m_captured.resize(size_t(input.rate() * kRecordPeriodMs / 1000 * input.channels()));
}

RecordSource::~RecordSource()
{
    // The thread uses this object's members, so it has to finish before they are destroyed.
    shutdown();
    join();
}

void RecordSource::start(const std::shared_ptr<Channel>& channel, std::shared_ptr<CallbackGuard> guard,
                         std::function<void(DWORD handle)> stopped)
{
    m_channel = channel;
    m_guard = std::move(guard);
    m_stopped = std::move(stopped);
    // The thread starts last, once the members it reads are set. It gets the handle by value, as
    // the weakly held channel may be gone when the handle is needed.
    m_thread = std::thread([this, handle = channel->handle()] { capture(handle); });
}

qint64 RecordSource::filePosition(DWORD, int* error) const
{
    *error = BASS_ERROR_NOTFILE;
    return -1;
}

void RecordSource::join()
{
    // A thread cannot join itself, so a call from the capture thread returns without waiting.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void RecordSource::capture(DWORD handle)
{
    // The flag is tested once per period, so a shutdown takes effect after the read in progress.
    while (!m_stop) {
        const qint64 frames = nextFrames();
        if (frames < 0)
            qCWarning(lcAudio) << "RecordSource::capture the input device failed";
        // Zero frames is no failure: the resampler may need more input before it yields output,
        // and the loop reads on.
        if (frames < 0 || (frames > 0 && !hand(handle, frames))) {
            m_stopped(handle);
            return;
        }
    }
}

// The next period in the channel's format in m_frames; -1 when the device failed.
qint64 RecordSource::nextFrames()
{
    PortAudioInput& input = *m_setup.input;
    const qint64 captured = qint64(m_captured.size()) / input.channels();
    if (!input.read(m_captured.data(), captured))
        return -1;
    qint64 frames = captured;
    if (m_resampler) {
        m_resampler->feed(m_captured.data(), captured);
        // The output count can differ from period to period, so m_frames is resized each time.
        frames = m_resampler->available();
        m_frames.resize(size_t(frames * m_setup.channels));
        m_resampler->take(m_frames.data(), frames);
    } else {
        m_frames = m_captured;
    }
    m_setup.device->scale(m_frames.data(), frames * m_setup.channels);
    return frames;
}

// False when the callback ends the recording.
bool RecordSource::hand(DWORD handle, qint64 frames)
{
    // Stays true when the channel is gone, deliver() returns false or there is no callback; none
    // of these ends the recording.
    bool keep = true;
    m_guard->run([&] {
        auto channel = m_channel.lock();
        if (!channel || !channel->deliver(m_frames.data(), frames) || !m_setup.proc)
            return;
        const qint64 count = frames * m_setup.channels;
        m_bytes.resize(size_t(count * m_setup.bytesPerSample));
        SampleFormat::fromFloat(m_frames.data(), count, m_setup.bytesPerSample, m_bytes.data());
        keep = m_setup.proc(handle, m_bytes.data(), DWORD(m_bytes.size()), m_setup.user);
    });
    return keep;
}

} // namespace AudioLib
