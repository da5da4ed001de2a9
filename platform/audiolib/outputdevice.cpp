/*
 * Plays the attached channels through one sink from a thread of its own. That thread waits until a
 * started device has a channel to play or slide, makes sure the sink runs, lets the sink pace it
 * for a period, ticks the channels and then mixes or consumes their frames. Callers change the
 * channel list or the flags under m_mutex or as atomics, and wake the thread when there may be
 * something new to play. This code takes neither m_mutex nor m_sinkMutex while it holds the other.
 */
#include "platform/audiolib/outputdevice.h"

#include "platform/audiolib/audioconfig.h"
#include "platform/audiolib/channel.h"
#include "platform/audiolib/cpumeter.h"
#include "platform/audiolib/mixresampler.h"
#include "platform/audiolib/outputsink.h"

#include <algorithm>
#include <chrono>

#include <pthread.h>

namespace AudioLib {

namespace {
constexpr DWORD kPeriodMs = 20;
} // namespace

// The sink is owned, but `config` is a plain pointer that mixChannel() reads each period, so it
// must outlive the device.
OutputDevice::OutputDevice(int index, DWORD initFlags, std::unique_ptr<OutputSink> sink, const AudioConfig* config)
    : m_index(index)
    , m_initFlags(initFlags)
    , m_sink(std::move(sink))
    , m_config(config)
{
}

OutputDevice::~OutputDevice()
{
    // Cleared before wake(), so that the woken thread finds it false and leaves run(), which stops
    // the sink before the join returns.
    m_running = false;
    wake();
    if (m_thread.joinable())
        m_thread.join();
}

// The sink starts once here, so that a device that cannot play fails now.
bool OutputDevice::open()
{
    if (!startSink())
        return false;
    m_running = true;
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "AudioOutput");
        run();
    });
    return true;
}

void OutputDevice::attach(const std::shared_ptr<Channel>& channel)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_channels.push_back(channel);
    }
    wake();
}

// Under the lock, so that the thread cannot miss it between its look at the
// channels and its wait.
void OutputDevice::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    m_wake.notify_all();
}

void OutputDevice::detach(DWORD handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels.erase(std::remove_if(m_channels.begin(), m_channels.end(),
                                    [handle](const std::shared_ptr<Channel>& c) { return c->handle() == handle; }),
                     m_channels.end());
}

std::vector<std::shared_ptr<Channel>> OutputDevice::channels() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy, so that the thread can tick and render without holding m_mutex; a channel detached
    // meanwhile stays alive until the copy is gone.
    return m_channels;
}

// A paused device's sink starts here, so that the caller learns at once when
// the device cannot play; the thread stops it again while nothing plays.
bool OutputDevice::start()
{
    if (m_started)
        return true;
    if (!startSink())
        return false;
    // Set only once the sink runs: after a failed start the device stays paused and the call can
    // be repeated.
    m_started = true;
    wake();
    return true;
}

// The thread stops the sink at the end of the period under way.
bool OutputDevice::pause()
{
    // True only for the call that really paused the device, false when it was paused already.
    return m_started.exchange(false);
}

void OutputDevice::info(BASS_INFO* info) const
{
    info->flags = 0;
    info->minbuf = kPeriodMs + DWORD(m_sink->latencyMs());
    info->latency = DWORD(m_sink->latencyMs());
    info->initflags = m_initFlags;
    info->speakers = DWORD(m_sink->channels());
    info->freq = DWORD(m_sink->rate());
}

void OutputDevice::run()
{
    while (waitForSound()) {
        if (!startSink()) {
            // A device unplugged may come back: tried again a period later.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodMs));
            continue;
        }
        const qint64 frames = m_sink->nextPeriod();
        // Created after nextPeriod() has returned, so its lifetime covers the work of the period
        // and not the wait for it.
        CpuMeter::Measure measure;
        const std::vector<std::shared_ptr<Channel>> list = channels();
        const auto now = std::chrono::steady_clock::now();
        for (const auto& channel : list)
            channel->tick(now);
        mix(list, frames);
    }
    stopSink();
}

// A sink started by start() while nothing plays is stopped again too.
bool OutputDevice::waitForSound()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_running comes first, so that closing ends the wait of a paused or silent device too.
    const auto ready = [this] { return !m_running || (m_started && hasSound()); };
    while (!ready()) {
        // The lock is dropped while the sink stops, so attach() and wake() need not wait for that.
        // A channel may have begun in between, hence the second look before the wait.
        lock.unlock();
        stopSink();
        lock.lock();
        if (!ready())
            m_wake.wait(lock);
    }
    return m_running;
}

// Under m_mutex. A paused or stopped channel still slides its volume.
bool OutputDevice::hasSound() const
{
    return std::any_of(m_channels.begin(), m_channels.end(), [](const std::shared_ptr<Channel>& channel) {
        return !channel->isDecoding() && (channel->isAudible() || channel->isSliding(BASS_ATTRIB_VOL));
    });
}

bool OutputDevice::startSink()
{
    // Held through the sink's start, so that start() on a caller's thread and the output thread
    // cannot both start it; a sink that runs already is left as it is.
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    if (!m_sinkRunning)
        m_sinkRunning = m_sink->start();
    return m_sinkRunning;
}

void OutputDevice::stopSink()
{
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    if (!m_sinkRunning)
        return;
    m_sink->stop();
    m_sinkRunning = false;
}

void OutputDevice::mix(const std::vector<std::shared_ptr<Channel>>& list, qint64 frames)
{
    forgetDetached(list);
    if (!m_sink->isAudible()) {
        for (const auto& channel : list) {
            if (!channel->isDecoding() && channel->isAudible())
                consume(*channel, frames);
        }
        return;
    }
    const int outChannels = m_sink->channels();
    // Silence first, since mixChannel() adds to what is there; a period without audible channels
    // is written as zeros.
    m_mix.assign(size_t(frames * outChannels), 0.0f);
    for (const auto& channel : list) {
        if (!channel->isDecoding() && channel->isAudible())
            mixChannel(*channel, frames);
    }
    const float master = m_volume;
    for (float& sample : m_mix)
        sample = qBound(-1.0f, sample * master, 1.0f);
    m_sink->write(m_mix.data(), frames);
}

void OutputDevice::forgetDetached(const std::vector<std::shared_ptr<Channel>>& list)
{
    const auto attached = [&list](DWORD handle) {
        return std::any_of(list.begin(), list.end(), [handle](const auto& c) { return c->handle() == handle; });
    };
    // erase() returns the next valid iterator, so the walk goes on after a removal.
    for (auto it = m_resamplers.begin(); it != m_resamplers.end();)
        it = attached(it->first) ? std::next(it) : m_resamplers.erase(it);
    for (auto it = m_carry.begin(); it != m_carry.end();)
        it = attached(it->first) ? std::next(it) : m_carry.erase(it);
}

// Device 0: the channel's frames for the time that passed, taken and dropped.
void OutputDevice::consume(Channel& channel, qint64 frames)
{
    double& carry = m_carry[channel.handle()];
    // The fraction is carried per channel so that the pace does not drift: 441 frames at 44100 Hz
    // are 220.5 of a 22050 Hz channel, taken as 220 and then 221.
    const double wanted = double(frames) * channel.sampleRate() / m_sink->rate() + carry;
    const auto whole = qint64(wanted);
    carry = wanted - double(whole);
    m_in.resize(size_t(whole * channel.channels()));
    channel.render(m_in.data(), whole);
}

void OutputDevice::mixChannel(Channel& channel, qint64 frames)
{
    const int inChannels = channel.channels();
    const int outChannels = m_sink->channels();
    const auto start = std::chrono::steady_clock::now();
    // The end of the period in time: 882 frames at 44100 Hz are 20000 microseconds. The volume at
    // both ends gives a ramp, so a slide does not move in steps.
    const auto end = start + std::chrono::microseconds(frames * 1000000 / m_sink->rate());
    const float streams = m_config->streamVolume();
    const float gainStart = channel.volumeAt(start) * streams;
    const float gainEnd = channel.volumeAt(end) * streams;
    const float* frameData = nullptr;
    qint64 made = 0;
    if (channel.sampleRate() == m_sink->rate() && inChannels == outChannels) {
        m_in.resize(size_t(frames * inChannels));
        made = channel.render(m_in.data(), frames);
        frameData = m_in.data();
    } else {
        auto& resampler = m_resamplers[channel.handle()];
        if (!resampler)
            resampler = std::make_unique<MixResampler>(channel.sampleRate(), inChannels, m_sink->rate(), outChannels);
        while (resampler->available() < frames) {
            // The floor of 64 frames makes each round ask for something, even where the
            // resampler's own figure is smaller.
            const qint64 need = qMax<qint64>(64, resampler->inputFor(frames - resampler->available()));
            m_in.resize(size_t(need * inChannels));
            const qint64 got = channel.render(m_in.data(), need);
            if (got > 0)
                resampler->feed(m_in.data(), got);
            // A channel that gave less than asked has no more for now; without this the loop could
            // spin on an empty source.
            if (got < need)
                break;
        }
        m_out.resize(size_t(frames * outChannels));
        made = resampler->take(m_out.data(), frames);
        frameData = m_out.data();
    }
    // Frames past `made` add nothing. The ramp is divided by the full period, so a short channel
    // keeps the slope: from 1.0 to 0.5 over 882 frames, frame 441 gets 0.75.
    for (qint64 i = 0; i < made; ++i) {
        const float gain = gainStart + (gainEnd - gainStart) * float(i) / float(frames);
        for (int c = 0; c < outChannels; ++c)
            m_mix[size_t(i * outChannels + c)] += frameData[i * outChannels + c] * gain;
    }
}

} // namespace AudioLib
