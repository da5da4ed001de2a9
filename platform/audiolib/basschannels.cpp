// The channel functions of the interface.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/outputdevice.h"

#include <cmath>

using AudioLib::ApiCall;
using AudioLib::AudioLibrary;
using AudioLib::Channel;

namespace {

// Applies `action` to the channel and to the channels linked to it.
template <typename F>
BOOL withLinks(DWORD handle, F action)
{
    // The named channel decides the result: if its action fails, the links are left alone and its
    // error is returned.
    return ApiCall::onChannelDo(handle, [&](Channel& channel) {
        const int error = action(channel);
        if (error)
            return error;
        // Links are followed one level deep. With A linked to B and B to C, an action on A reaches
        // B but not C, and two channels linked to each other cannot send this into an endless
        // loop.
        for (DWORD linked : channel.links()) {
            // Links are stored as handles, so a linked channel may no longer exist. It is then
            // skipped, and neither that nor a failed action on a linked channel changes the
            // result.
            int ignored = 0;
            if (auto other = AudioLibrary::instance().channel(linked, &ignored))
                action(*other);
        }
        return 0;
    });
}

// The device's thread waits while none of its channels plays or slides.
int wakingOutput(Channel& channel, int error)
{
    // `error` comes from a call made in the argument list, so the channel has already changed
    // state when the thread wakes. Waking it earlier could let it find nothing to do and wait
    // again.
    if (!error) {
        if (auto output = AudioLibrary::instance().output(channel.device()))
            output->wake();
    }
    return error;
}

// An explicit stop also frees a channel created with BASS_STREAM_AUTOFREE, so its handle must not
// be used afterwards. Since withLinks runs this for linked channels too, stopping one channel can
// free several. A failed stop frees nothing.
int stopChannel(Channel& channel)
{
    const int error = channel.stop();
    if (!error && (channel.flags() & BASS_STREAM_AUTOFREE))
        AudioLibrary::instance().freeChannel(channel.handle());
    return error;
}

} // namespace

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    return withLinks(handle, [restart](Channel& channel) { return wakingOutput(channel, channel.play(restart)); });
}

BOOL BASS_ChannelPause(DWORD handle)
{
    return withLinks(handle, [](Channel& channel) { return channel.pause(); });
}

BOOL BASS_ChannelStop(DWORD handle)
{
    return withLinks(handle, stopChannel);
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    // The second argument is the value for a handle that finds no channel, so such a handle reads
    // as stopped.
    return ApiCall::onChannel(handle, DWORD(BASS_ACTIVE_STOPPED), [](Channel& channel, int*) {
        return channel.activeState();
    });
}

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info)
{
    return ApiCall::onChannelDo(handle, [info](Channel& channel) {
        if (!info)
            return BASS_ERROR_ILLPARAM;
        channel.info(info);
        return 0;
    });
}

const char* BASS_ChannelGetTags(DWORD handle, DWORD tags)
{
    return ApiCall::onChannel(handle, static_cast<const char*>(nullptr), [tags](Channel& channel, int* error) {
        const char* block = channel.tags(tags);
        *error = block ? 0 : BASS_ERROR_NOTAVAIL;
        return block;
    });
}

DWORD BASS_ChannelGetDevice(DWORD handle)
{
    return ApiCall::onChannel(handle, DWORD(-1), [](Channel& channel, int*) { return DWORD(channel.device()); });
}

BOOL BASS_ChannelSetDevice(DWORD handle, DWORD device)
{
    // moveChannel takes the handle itself, so there is no onChannelDo here; the error code it
    // returns is turned into the BOOL result.
    return ApiCall::result(AudioLibrary::instance().moveChannel(handle, int(device)));
}

BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value)
{
    return ApiCall::onChannelDo(handle, [=](Channel& channel) { return channel.setAttribute(attrib, value); });
}

BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value)
{
    return ApiCall::onChannelDo(handle, [=](Channel& channel) {
        // A null `value` is refused here, before the channel could write through it.
        return value ? channel.getAttribute(attrib, value) : BASS_ERROR_ILLPARAM;
    });
}

BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD time)
{
    return ApiCall::onChannelDo(handle, [=](Channel& channel) {
        // A slide needs the device's thread just as playing does, and it may be the only thing
        // active on that output, so the thread is woken here as well.
        return wakingOutput(channel, channel.slideAttribute(attrib, value, time));
    });
}

BOOL BASS_ChannelIsSliding(DWORD handle, DWORD attrib)
{
    return ApiCall::onChannel(handle, BOOL(FALSE), [attrib](Channel& channel, int*) {
        return BOOL(channel.isSliding(attrib));
    });
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos)
{
    return ApiCall::onChannel(handle, -1.0, [pos](Channel& channel, int*) {
        // The division is done in double, which keeps fractions: at 44100 Hz with 4 bytes per
        // frame, 88200 bytes give 0.5 seconds.
        return double(pos) / (double(channel.sampleRate()) * channel.bytesPerFrame());
    });
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos)
{
    return ApiCall::onChannel(handle, QWORD(-1), [pos](Channel& channel, int* error) {
        // A negative time must be stopped before the cast below, as converting a negative
        // floating-point number to an unsigned type is undefined.
        if (pos < 0.0) {
            *error = BASS_ERROR_ILLPARAM;
            return QWORD(-1);
        }
        // Rounds down to whole frames before multiplying, so the result never falls inside a
        // frame. At 44100 Hz with 4 bytes per frame, 0.1001 s is 4414.41 frames, so 4414, or 17656
        // bytes; rounding the bytes instead would give 17657.
        return QWORD(std::floor(pos * channel.sampleRate())) * QWORD(channel.bytesPerFrame());
    });
}

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode)
{
    return ApiCall::onChannel(handle, QWORD(-1), [mode](Channel& channel, int* error) {
        const qint64 frames = channel.lengthFrames();
        // The mode is tested first, so an unsupported one reports BASS_ERROR_ILLTYPE even when the
        // length is unknown too. A negative frame count means there is no known length.
        if (mode != BASS_POS_BYTE)
            *error = BASS_ERROR_ILLTYPE;
        else if (frames < 0)
            *error = BASS_ERROR_NOTAVAIL;
        return QWORD(frames * channel.bytesPerFrame());
    });
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode)
{
    return ApiCall::onChannel(handle, QWORD(-1), [mode](Channel& channel, int* error) {
        if (mode != BASS_POS_BYTE)
            *error = BASS_ERROR_ILLTYPE;
        return QWORD(channel.positionFrames() * channel.bytesPerFrame());
    });
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode)
{
    return ApiCall::onChannelDo(handle, [=](Channel& channel) {
        if (mode != BASS_POS_BYTE)
            return BASS_ERROR_ILLTYPE;
        // Integer division moves a position inside a frame back to that frame's start: byte 10
        // with 4-byte frames becomes frame 2, which is byte 8.
        return channel.setPosition(qint64(pos / QWORD(channel.bytesPerFrame())));
    });
}

DWORD BASS_ChannelGetLevel(DWORD handle)
{
    return ApiCall::onChannel(handle, DWORD(-1), [](Channel& channel, int* error) { return channel.level(error); });
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length)
{
    return ApiCall::onChannel(handle, DWORD(-1), [=](Channel& channel, int* error) {
        return channel.data(buffer, length, error);
    });
}

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user)
{
    return ApiCall::onChannel(handle, HSYNC(0), [=](Channel& channel, int* error) {
        if (!AudioLib::SyncList::isKnownType(type)) {
            *error = BASS_ERROR_ILLTYPE;
            return HSYNC(0);
        }
        if (!proc) {
            *error = BASS_ERROR_ILLPARAM;
            return HSYNC(0);
        }
        // The handle is drawn only after both checks, so a refused call uses none up. It is passed
        // in so that the sync has its number from the moment it is set.
        return channel.setSync(AudioLibrary::instance().registry().newHandle(), type, param, proc, user);
    });
}

BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync)
{
    return ApiCall::onChannelDo(handle, [sync](Channel& channel) {
        return channel.removeSync(sync) ? 0 : BASS_ERROR_HANDLE;
    });
}

HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority)
{
    return ApiCall::onChannel(handle, HDSP(0), [=](Channel& channel, int* error) {
        if (!proc) {
            *error = BASS_ERROR_ILLPARAM;
            return HDSP(0);
        }
        // Sync and DSP handles come from the same registry call. The number is needed before
        // setDsp, since the callback is given it as its first argument.
        const HDSP dsp = AudioLibrary::instance().registry().newHandle();
        channel.setDsp(dsp, proc, user, priority);
        return dsp;
    });
}

BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp)
{
    return ApiCall::onChannelDo(handle, [dsp](Channel& channel) {
        return channel.removeDsp(dsp) ? 0 : BASS_ERROR_HANDLE;
    });
}

BOOL BASS_ChannelSetLink(DWORD handle, DWORD chan)
{
    return ApiCall::onChannelDo(handle, [chan](Channel& channel) {
        // The lookup fills `error` when `chan` names no channel, and that code becomes the result.
        int error = 0;
        std::shared_ptr<Channel> other = AudioLibrary::instance().channel(chan, &error);
        if (!other)
            return error;
        // Neither side may be a decoding channel. The link is one-way: only `handle` records it,
        // so playing `chan` does not start `handle` unless a second link is set the other way
        // round.
        if (channel.isDecoding() || other->isDecoding())
            return BASS_ERROR_DECODE;
        return channel.addLink(chan);
    });
}

BOOL BASS_ChannelRemoveLink(DWORD handle, DWORD chan)
{
    // Works on the stored number without looking `chan` up, so this function does not require the
    // linked channel to exist still.
    return ApiCall::onChannelDo(handle, [chan](Channel& channel) { return channel.removeLink(chan); });
}
