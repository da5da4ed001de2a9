/*
 * Moves frames from a source through the DSP chain to whoever asks: the output thread by render(),
 * a decoding caller by level() or data(), a recording thread by deliver(). All three paths end in
 * processed(), which advances the position, runs title syncs at their frame and keeps the latest
 * frames for levels and spectra. Stall, end and slide events are posted to the sync queue instead,
 * so their callbacks hold up no audio thread's call stack and run without m_stateMutex. release()
 * ends it all, and its steps depend on their order.
 */
#include "platform/audiolib/channel.h"

#include "platform/audiolib/audioconfig.h"
#include "platform/audiolib/callbackguard.h"
#include "platform/audiolib/jobqueue.h"
#include "platform/audiolib/sampleformat.h"
#include "platform/audiolib/spectrumanalyzer.h"
#include "platform/audiolib/streamsource.h"
#include "platform/audiolib/tagstore.h"

#include <algorithm>
#include <cmath>

namespace AudioLib {

namespace {

constexpr qint64 kRecentFrames = 8192; // the largest FFT
constexpr int kLevelWindowMs = 20;
constexpr int kResumeMs = 250; // decoded audio a stalled stream needs to play on
// 256 << 5 is 8192, the same as kRecentFrames; the two belong together, since an FFT on a playing
// channel takes its whole window from m_recent.
constexpr DWORD kLargestFft = 5;

DWORD peakWord(float peak)
{
    // Full scale is 32768, so 0.5 gives 16384. The upper bound keeps a peak above 1.0 from
    // spilling into the other channel's half of the level word.
    return DWORD(qBound(0L, std::lrint(peak * 32768.0f), 32768L));
}

} // namespace

CallbackTimes Channel::s_mixTimeSyncTimes;

// The later members read m_setup, not the moved-from parameter, which works because m_setup is
// declared first. The device is copied out since it may change while m_setup is const.
Channel::Channel(Setup setup)
    : m_setup(std::move(setup))
    , m_bytesPerSample(SampleFormat::bytesPerSample(m_setup.flags))
    , m_device(m_setup.device)
    , m_recent(m_setup.source->channels(), kRecentFrames)
{
}

Channel::~Channel() = default;

int Channel::sampleRate() const
{
    return m_setup.source->sampleRate();
}

int Channel::channels() const
{
    return m_setup.source->channels();
}

int Channel::bytesPerFrame() const
{
    return m_bytesPerSample * channels();
}

void Channel::info(BASS_CHANNELINFO* info) const
{
    info->freq = DWORD(sampleRate());
    info->chans = DWORD(channels());
    info->flags = m_setup.flags & ~BASS_UNICODE;
    info->ctype = m_setup.source->channelType();
    info->origres = m_setup.source->sourceResolution();
    info->plugin = m_setup.plugin;
}

const char* Channel::tags(DWORD type) const
{
    return m_setup.tags->get(type);
}

// Without `restart`, a paused channel resumes and a playing or stalled one is left alone.
// Otherwise the source is rewound if asked for or if it has ended; when seek(0) fails, playback
// goes on from where the source stands.
int Channel::play(bool restart)
{
    if (isDecoding())
        return BASS_ERROR_DECODE;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (!restart && m_state != BASS_ACTIVE_STOPPED) {
            if (m_state == BASS_ACTIVE_PAUSED)
                m_state = BASS_ACTIVE_PLAYING;
            return 0;
        }
    }
    StreamSource& source = *m_setup.source;
    if ((restart || source.ended()) && source.seek(0)) {
        m_position = 0;
        m_recent.clear();
        // Lets the next end of the stream raise its sync again.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_endReported = false;
    }
    // Comes before the state change, so that for a stopped channel render() pulls nothing until
    // prepare() has returned.
    source.prepare();
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state = BASS_ACTIVE_PLAYING;
    return 0;
}

// A stalled channel can be paused too. play() then resumes it as playing, and the next short pull
// may stall it again.
int Channel::pause()
{
    if (isDecoding())
        return BASS_ERROR_DECODE;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_state == BASS_ACTIVE_PAUSED)
        return BASS_ERROR_ALREADY;
    if (m_state == BASS_ACTIVE_STOPPED)
        return BASS_ERROR_NOPLAY;
    m_state = BASS_ACTIVE_PAUSED;
    return 0;
}

// Leaves source and position as they are, so play(false) later continues from here unless the
// source has ended.
int Channel::stop()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state = BASS_ACTIVE_STOPPED;
    return 0;
}

DWORD Channel::activeState() const
{
    // A decoding channel has no playback state of its own: it counts as playing until its reads
    // have reached the end, whatever m_state holds.
    if (isDecoding())
        return m_setup.source->readEnded() ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

bool Channel::isAudible() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state == BASS_ACTIVE_PLAYING || m_state == BASS_ACTIVE_STALLED;
}

int Channel::setAttribute(DWORD attrib, float value)
{
    if (attrib != BASS_ATTRIB_VOL)
        return BASS_ERROR_ILLTYPE;
    if (value < 0.0f)
        return BASS_ERROR_ILLPARAM;
    m_volume.set(value);
    return 0;
}

int Channel::getAttribute(DWORD attrib, float* value) const
{
    switch (attrib) {
    case BASS_ATTRIB_VOL:
        *value = m_volume.value();
        return 0;
    case BASS_ATTRIB_FREQ:
        *value = float(sampleRate());
        return 0;
    default:
        return BASS_ERROR_ILLTYPE;
    }
}

int Channel::slideAttribute(DWORD attrib, float value, DWORD ms)
{
    if (attrib != BASS_ATTRIB_VOL)
        return BASS_ERROR_ILLTYPE;
    if (value < 0.0f)
        return BASS_ERROR_ILLPARAM;
    m_volume.slide(value, int(ms));
    return 0;
}

bool Channel::isSliding(DWORD attrib) const
{
    return attrib == BASS_ATTRIB_VOL && m_volume.isSliding();
}

qint64 Channel::lengthFrames() const
{
    return m_setup.source->lengthFrames();
}

int Channel::setPosition(qint64 frame)
{
    StreamSource& source = *m_setup.source;
    if (source.canStall() || source.lengthFrames() < 0)
        return BASS_ERROR_NOTFILE;
    // A frame equal to the length passes the range check; the source then decides.
    if (frame < 0 || frame > source.lengthFrames() || !source.seek(frame))
        return BASS_ERROR_POSITION;
    m_position = frame;
    // Otherwise levels and spectra would still show the sound from before the jump.
    m_recent.clear();
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_endReported = false;
    return 0;
}

qint64 Channel::filePosition(DWORD mode, int* error) const
{
    return m_setup.source->filePosition(mode, error);
}

DWORD Channel::level(int* error)
{
    *error = 0;
    // At 44100 Hz this is 882 frames; the minimum of 1 covers very low rates.
    const qint64 frames = qMax(1, sampleRate() * kLevelWindowMs / 1000);
    const int count = channels();
    std::vector<float> buffer(size_t(frames * count));
    // A paused, stopped or stalled channel still has its last frames in m_recent, which would show
    // as a level although nothing sounds.
    if (!isDecoding() && activeState() != BASS_ACTIVE_PLAYING)
        return 0;
    const qint64 got = takeFrames(buffer.data(), frames, error);
    if (*error)
        return DWORD(-1);
    float left = 0.0f;
    float right = 0.0f;
    for (qint64 i = 0; i < got; ++i) {
        left = std::max(left, std::fabs(buffer[size_t(i * count)]));
        // A mono channel reports its one channel on both sides; with more than two, just the first
        // two count.
        right = std::max(right, std::fabs(buffer[size_t(i * count + (count > 1 ? 1 : 0))]));
    }
    // Left is the low word, right the high one: peaks of 0.5 and 1.0 give 0x80004000.
    return peakWord(left) | (peakWord(right) << 16);
}

DWORD Channel::data(void* buffer, DWORD length, int* error)
{
    *error = 0;
    if (length == BASS_DATA_AVAILABLE)
        return isDecoding() ? 0 : DWORD(m_setup.source->bufferedFrames() * bytesPerFrame());
    // The top bit marks an FFT request and the rest is its size step: 0x80000002 becomes request
    // 2, which is 1024 frames.
    if (length & 0x80000000)
        return fft(length & 0x7fffffff, buffer, error);
    return samples(buffer, length, error);
}

DWORD Channel::fft(DWORD request, void* buffer, int* error)
{
    // Also keeps the shift below in range and the window within what m_recent was sized for.
    if (request > kLargestFft || !buffer) {
        *error = BASS_ERROR_ILLPARAM;
        return DWORD(-1);
    }
    const int size = 256 << request;
    const int count = channels();
    // Kept per thread: a spectrum display asks for an FFT every few dozen
    // milliseconds and should not allocate each time.
    thread_local std::vector<float> frames;
    // Zeroes the whole window, so a decoding channel that yields fewer frames near its end is
    // padded with silence and not with data from the thread's previous call.
    frames.assign(size_t(size * count), 0.0f);
    const qint64 got = takeFrames(frames.data(), size, error);
    if (*error)
        return DWORD(-1);
    SpectrumAnalyzer::magnitudes(frames.data(), count, size, static_cast<float*>(buffer));
    // Counts the sound taken, in bytes of the channel's own sample format, not the size of the
    // magnitudes written.
    return DWORD(got * bytesPerFrame());
}

DWORD Channel::samples(void* buffer, DWORD length, int* error)
{
    const bool asFloat = length & BASS_DATA_FLOAT;
    const int bytesPerSample = asFloat ? 4 : m_bytesPerSample;
    const int count = channels();
    // The float flag shares the word with the length and is masked off first. Partial frames are
    // dropped: 4098 bytes of 16-bit stereo give 1024 frames and leave the last 2 bytes untouched.
    const qint64 frames = qint64(length & ~BASS_DATA_FLOAT) / (bytesPerSample * count);
    // Tested before the buffer, so a request for less than one frame returns 0 without an error
    // even when the buffer is null.
    if (frames == 0)
        return 0;
    if (!buffer) {
        *error = BASS_ERROR_ILLPARAM;
        return DWORD(-1);
    }
    // Left uninitialised: only what was taken is converted.
    const std::unique_ptr<float[]> floats(new float[size_t(frames * count)]);
    const qint64 got = takeFrames(floats.get(), frames, error);
    if (*error)
        return DWORD(-1);
    SampleFormat::fromFloat(floats.get(), got * count, bytesPerSample, buffer);
    return DWORD(got * bytesPerSample * count);
}

// Frames for levels, data and spectra: decoded, and so consumed, on a
// decoding channel; the latest ones handed out otherwise.
qint64 Channel::takeFrames(float* out, qint64 frames, int* error)
{
    if (!isDecoding()) {
        m_recent.latest(out, frames);
        return frames;
    }
    const qint64 got = read(out, frames);
    // A short read is no error; the call after it, which gets nothing, reports the end or the
    // failure. A closed guard also yields 0 frames.
    if (got == 0)
        *error = m_setup.source->readFailed() ? BASS_ERROR_NOTAVAIL : BASS_ERROR_ENDED;
    return got;
}

// Runs on the caller's thread but wholly inside the guard, so close() waits for it. Once the guard
// is closed the lambda is skipped and the result stays 0.
qint64 Channel::read(float* out, qint64 frames)
{
    qint64 got = 0;
    m_setup.guard->run([&] {
        got = m_setup.source->read(out, frames);
        if (got > 0)
            processed(out, got);
        // Follows processed(), so the DSP steps have seen the last frames before the end sync is
        // queued.
        if (got < frames && m_setup.source->readEnded())
            reportEnd();
    });
    return got;
}

// Returns fewer frames than asked, often 0, when the channel is not playing, not ready, stalled or
// at its end. Each early return leaves the lambda with `made` as the count so far.
qint64 Channel::render(float* out, qint64 frames)
{
    qint64 made = 0;
    m_setup.guard->run([&] {
        StreamSource& source = *m_setup.source;
        {
            std::unique_lock<std::mutex> lock(m_stateMutex);
            if (m_state == BASS_ACTIVE_STALLED) {
                // At 44100 Hz a stalled stream waits for 11025 buffered frames, so it does not
                // stall again at once. An ended source gets no more data and plays out what is
                // left.
                if (!source.ended() && source.bufferedFrames() < qint64(sampleRate()) * kResumeMs / 1000)
                    return;
                m_state = BASS_ACTIVE_PLAYING;
                // The stall sync is posted with m_stateMutex released; data 1 means playing again,
                // 0 below means stalled.
                lock.unlock();
                raise(BASS_SYNC_STALL, 1);
            } else if (m_state != BASS_ACTIVE_PLAYING) {
                return;
            }
        }
        if (!source.ready())
            return;
        made = source.pull(out, frames);
        if (made > 0)
            processed(out, made);
        // Only a short pull can mean an end or a stall. If the source is neither ended nor able to
        // stall, the state stays and the next call tries again.
        if (made == frames)
            return;
        if (source.ended()) {
            reportEnd();
        } else if (source.canStall()) {
            {
                std::lock_guard<std::mutex> lock(m_stateMutex);
                // The lock was free during the pull, so a pause or stop may have come in between;
                // storing the stalled state would undo it.
                if (m_state != BASS_ACTIVE_PLAYING)
                    return;
                m_state = BASS_ACTIVE_STALLED;
            }
            raise(BASS_SYNC_STALL, 0);
        }
    });
    return made;
}

// Refused frames do not advance the position or reach the DSP steps. Accepted ones are changed in
// place.
bool Channel::deliver(float* samples, qint64 frames)
{
    if (activeState() != BASS_ACTIVE_PLAYING)
        return false;
    processed(samples, frames);
    return true;
}

// Frames that follow the position, which they advance. Where the sound of a
// new title begins inside them, the mix-time title syncs run between the
// frames before and those from there on.
void Channel::processed(float* samples, qint64 frames)
{
    // fetch_add returns the position before the block. With first 1000, 512 frames and a mark at
    // 1200, the DSP steps run on 200 frames, then the syncs, then the steps on the other 312.
    const qint64 first = m_position.fetch_add(frames);
    const int count = channels();
    qint64 done = 0;
    qint64 start = 0;
    DWORD title = 0;
    while (m_setup.source->takeTitleMark(first + frames, &start, &title)) {
        // A mark that lies before the block, or before one already handled, is moved up to `done`,
        // so no run gets a negative length.
        const qint64 at = qBound(done, start - first, frames);
        m_dsp.run(samples + done * count, at - done);
        done = at;
        callMixTimeSyncs(title);
    }
    m_dsp.run(samples + done * count, frames - done);
    // Appended after the DSP steps, so levels and spectra show the processed sound.
    m_recent.append(samples, frames);
}

void Channel::callMixTimeSyncs(DWORD title)
{
    // Called directly and not through raise(), because a queued callback would come after later
    // frames had passed the DSP steps.
    for (const SyncList::Sync& sync : m_syncs.ofType(BASS_SYNC_META | BASS_SYNC_MIXTIME))
        s_mixTimeSyncTimes.measure([&] { sync.proc(sync.handle, handle(), title, sync.user); });
}

CallbackTimes& Channel::mixTimeSyncTimes()
{
    return s_mixTimeSyncTimes;
}

// May be reached again on every read past the end; m_endReported lets the sync and the automatic
// free through once, until play() or setPosition() rewinds. The queued free captures copies, not
// `this`, as the channel may be gone by then.
void Channel::reportEnd()
{
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (!isDecoding())
            m_state = BASS_ACTIVE_STOPPED;
        if (m_endReported)
            return;
        m_endReported = true;
    }
    raise(BASS_SYNC_END, 0);
    // Queued behind the end sync, so its callback still finds the channel.
    if ((m_setup.flags & BASS_STREAM_AUTOFREE) && !isDecoding() && m_setup.autoFree)
        m_setup.syncQueue->post([free = m_setup.autoFree, handle = handle()] { free(handle); });
}

void Channel::tick(VolumeSlide::Clock::time_point now)
{
    if (m_volume.takeFinished(now))
        raise(BASS_SYNC_SLIDE, BASS_ATTRIB_VOL);
}

void Channel::raise(DWORD syncType, DWORD data)
{
    // The job does not keep the channel alive: if the channel is destroyed first, the event is
    // dropped. While the callbacks run, the locked pointer holds it.
    std::weak_ptr<Channel> channel = weak_from_this();
    m_setup.syncQueue->post([channel, syncType, data] {
        if (auto alive = channel.lock())
            alive->callSyncs(syncType, data);
    });
}

void Channel::callSyncs(DWORD type, DWORD data)
{
    m_setup.guard->run([&] {
        for (const SyncList::Sync& sync : m_syncs.ofType(type))
            sync.proc(sync.handle, handle(), data, sync.user);
    });
}

HSYNC Channel::setSync(HSYNC handle, DWORD type, QWORD param, SYNCPROC* proc, void* user)
{
    m_syncs.add({handle, type, param, proc, user});
    return handle;
}

bool Channel::removeSync(HSYNC sync)
{
    bool removed = false;
    // Waits for a callback running on another thread, so the removed sync is not in use there when
    // this returns. The guard is recursive, so a callback can make this call itself.
    m_setup.guard->exclusive([&] { removed = m_syncs.remove(sync); });
    return removed;
}

void Channel::setDsp(HDSP handle, DSPPROC* proc, void* user, int priority)
{
    const DWORD channel = this->handle();
    addProcessor(handle, priority, [this, handle, channel, proc, user](float* samples, qint64 frames) {
        const qint64 count = frames * channels();
        // Read anew for each block, so a changed setting applies from the next one. Float steps
        // work directly on the block.
        if (m_setup.config->floatDsp() || m_bytesPerSample == 4) {
            proc(handle, channel, samples, DWORD(count * 4), user);
            return;
        }
        // Otherwise the callback sees the channel's own format: 512 stereo frames of 16 bits are
        // 2048 bytes, converted back afterwards so its changes take effect.
        std::vector<char> bytes(size_t(count * m_bytesPerSample));
        SampleFormat::fromFloat(samples, count, m_bytesPerSample, bytes.data());
        proc(handle, channel, bytes.data(), DWORD(bytes.size()), user);
        SampleFormat::toFloat(bytes.data(), m_bytesPerSample, count, samples);
    });
}

void Channel::addProcessor(DWORD handle, int priority, DspChain::Processor processor)
{
    m_dsp.add(handle, priority, std::move(processor));
}

void Channel::replaceProcessor(DWORD old, DWORD handle, int priority, DspChain::Processor processor)
{
    m_dsp.replace(old, handle, priority, std::move(processor));
}

bool Channel::removeDsp(DWORD handle)
{
    bool removed = false;
    m_setup.guard->exclusive([&] { removed = m_dsp.remove(handle); });
    return removed;
}

std::vector<DWORD> Channel::links() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_links;
}

// Records the link on this side only; the other channel's list is not touched, nor is the handle
// looked up.
int Channel::addLink(DWORD other)
{
    if (other == handle())
        return BASS_ERROR_ILLPARAM;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (std::find(m_links.begin(), m_links.end(), other) != m_links.end())
        return BASS_ERROR_ALREADY;
    m_links.push_back(other);
    return 0;
}

int Channel::removeLink(DWORD other)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto at = std::find(m_links.begin(), m_links.end(), other);
    if (at == m_links.end())
        return BASS_ERROR_ALREADY;
    m_links.erase(at);
    return 0;
}

void Channel::release()
{
    // Must precede close(), after which the guard would skip these callbacks.
    callSyncs(BASS_SYNC_FREE, 0);
    m_setup.guard->close();
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_state = BASS_ACTIVE_STOPPED;
    }
    // Last, because close() has by then waited for any render() or read() on another thread that
    // was using the source.
    m_setup.source->shutdown();
}

} // namespace AudioLib
