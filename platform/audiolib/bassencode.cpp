// The encoder add-on of the interface: encoder programs fed from a channel's
// processing, after its DSP callbacks and effects.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bassaddons.h"
#include "platform/audiolib/commandline.h"
#include "platform/audiolib/encoder.h"
#include "platform/audiolib/encoderhold.h"
#include "platform/audiolib/textargument.h"

using AudioLib::ApiCall;
using AudioLib::AudioLibrary;
using AudioLib::Channel;
using AudioLib::Encoder;
using AudioLib::EncoderHold;
using AudioLib::LibraryError;

namespace {

// Below every DSP callback and effect at the usual priorities.
constexpr int kEncoderPriority = -1000;
// Mask of the flag bits that choose the sample format; bits outside it do not affect
// bytesPerSample().
constexpr DWORD kSampleFormatBits = 0xe;

// The sample size the flags ask for; 0 for one the library does not give.
int bytesPerSample(DWORD flags, const Channel& channel)
{
    // With no format bit set the channel's own sample size is used: a frame of 8 bytes over 2
    // channels gives 4. A value other than the two listed flags gives 0, which BASS_Encode_Start
    // turns into BASS_ERROR_FORMAT.
    switch (flags & kSampleFormatBits) {
    case 0:
        return channel.bytesPerFrame() / channel.channels();
    case BASS_ENCODE_FP_16BIT:
        return 2;
    case BASS_ENCODE_FP_32BIT:
        return 4;
    default:
        return 0;
    }
}

// The samples a split held go to the encoder first, in order, then the
// channel's own: most before the hand-over, so that the output seldom waits
// for it. The channel's lock is not taken: the caller may hold locks that
// the channel's callbacks take.
void takeOver(Channel& channel, const std::shared_ptr<Encoder>& encoder, const std::shared_ptr<EncoderHold>& hold)
{
    // The held vector counts single samples while feed() counts frames, hence the division: 960
    // floats on 2 channels are 480 frames.
    const std::vector<float> held = hold->release();
    if (!held.empty())
        encoder->feed(held.data(), qint64(held.size()) / channel.channels());
    // What the hold still has after the first batch goes through this function, so it must come
    // after that batch to keep the samples in order.
    hold->handOver([encoder](const float* samples, qint64 frames) { encoder->feed(samples, frames); });
    // The step changes its handle from the hold's to the encoder's, which is the one
    // BASS_Encode_Stop later passes to removeDsp().
    channel.replaceProcessor(hold->step(), encoder->handle(), kEncoderPriority,
                             [encoder](float* samples, qint64 frames) { encoder->feed(samples, frames); });
}

void attach(Channel& channel, const std::shared_ptr<Encoder>& encoder)
{
    // A hold left by BASS_Encode_Split already has a step in the chain, so the new encoder
    // replaces that step instead of adding a second one. Taking the hold out of the table also
    // makes the channel ready for another split.
    if (const std::shared_ptr<EncoderHold> hold = AudioLibrary::instance().encoderHolds().take(channel.handle())) {
        takeOver(channel, encoder, hold);
        return;
    }
    channel.addProcessor(encoder->handle(), kEncoderPriority,
                         [encoder](float* samples, qint64 frames) { encoder->feed(samples, frames); });
}

} // namespace

HENCODE BASS_Encode_Start(DWORD handle, const void* cmdline, DWORD flags, ENCODEPROC* proc, void* user)
{
    return ApiCall::onChannel(handle, HENCODE(0), [=](Channel& channel, int* error) {
        const QStringList command = AudioLib::CommandLine::split(AudioLib::TextArgument::decode(cmdline, flags));
        Encoder::Setup setup;
        setup.bytesPerSample = bytesPerSample(flags, channel);
        // Both checks come before a handle is drawn or a program started. If both fail, the empty
        // command decides the error.
        if (command.isEmpty() || setup.bytesPerSample == 0) {
            *error = command.isEmpty() ? BASS_ERROR_ILLPARAM : BASS_ERROR_FORMAT;
            return HENCODE(0);
        }
        AudioLibrary& library = AudioLibrary::instance();
        // The handle is drawn before the encoder exists because the encoder carries it: attach()
        // reads it back to name the DSP step.
        setup.handle = library.registry().newHandle();
        setup.channel = handle;
        setup.rate = channel.sampleRate();
        setup.channels = channel.channels();
        setup.header = !(flags & BASS_ENCODE_NOHEAD);
        setup.autoFree = flags & BASS_ENCODE_AUTOFREE;
        // Set for decoding channels alone; this is the wait that BASS_Encode_Stop has to end
        // before it touches the channel.
        setup.waitForRoom = channel.isDecoding();
        setup.proc = proc;
        setup.user = user;
        setup.reaper = &library.reaper();
        auto encoder = std::make_shared<Encoder>(setup);
        *error = encoder->start(command);
        // A program that did not start leaves neither a table entry nor a DSP step behind; the
        // encoder goes when the last pointer to it does.
        if (*error)
            return HENCODE(0);
        library.encoders().add(setup.handle, encoder);
        attach(channel, encoder);
        return setup.handle;
    });
}

BOOL BASS_Encode_Stop(HENCODE handle)
{
    AudioLibrary& library = AudioLibrary::instance();
    // Taking the encoder out of the table at once makes a later stop of the same handle fail with
    // BASS_ERROR_HANDLE.
    std::shared_ptr<Encoder> encoder = library.encoders().take(handle);
    if (!encoder)
        return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE));
    // The input ends first, so that a decoding channel waiting for the program lets go.
    encoder->endInput();
    int error = 0;
    // The channel may already be gone; its lookup error is then dropped and the encoder is stopped
    // all the same. After a split the step bears the hold's handle, so this removal leaves the
    // hold collecting.
    if (std::shared_ptr<Channel> channel = library.channel(encoder->channel(), &error))
        channel->removeDsp(handle);
    // Stopping comes after the step's removal, when the chain no longer names this encoder.
    encoder->stop();
    return LibraryError::succeed(BOOL(TRUE));
}

DWORD BASS_Encode_IsActive(HENCODE handle)
{
    std::shared_ptr<Encoder> encoder = AudioLibrary::instance().encoders().find(handle);
    if (!encoder)
        return LibraryError::fail(BASS_ERROR_HANDLE, DWORD(BASS_ACTIVE_STOPPED));
    return LibraryError::succeed(DWORD(encoder->isActive() ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED));
}

// Changes encoders without losing audio between them: after the split the old encoder can be
// stopped and a new one started, which receives the held samples first through attach().
// BASS_Encode_Rejoin gives them to the same encoder instead.
BOOL BASS_Encode_Split(HENCODE handle)
{
    AudioLibrary& library = AudioLibrary::instance();
    const std::shared_ptr<Encoder> encoder = library.encoders().find(handle);
    if (!encoder)
        return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE));
    return ApiCall::onChannelDo(encoder->channel(), [&](Channel& channel) {
        // Holds are keyed by channel, not by encoder, so a channel has one at a time and a second
        // split is refused until the first hold is taken.
        if (library.encoderHolds().find(channel.handle()))
            return int(BASS_ERROR_ALREADY);
        // The hold has a handle of its own so that its step outlives the removal of the encoder's
        // handle from the chain.
        auto hold = std::make_shared<EncoderHold>(library.registry().newHandle(), channel.channels(),
                                                  channel.sampleRate());
        library.encoderHolds().add(channel.handle(), hold);
        // Called on the channel's thread, between two blocks.
        channel.replaceProcessor(handle, hold->step(), kEncoderPriority,
                                 [hold](float* samples, qint64 frames) { hold->take(samples, frames); });
        return 0;
    });
}

BOOL BASS_Encode_Rejoin(HENCODE handle)
{
    AudioLibrary& library = AudioLibrary::instance();
    const std::shared_ptr<Encoder> encoder = library.encoders().find(handle);
    if (!encoder)
        return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE));
    return ApiCall::onChannelDo(encoder->channel(), [&](Channel& channel) {
        // Without an earlier split there is nothing to rejoin, which is reported with the same
        // code as a repeated split.
        const std::shared_ptr<EncoderHold> hold = library.encoderHolds().take(channel.handle());
        if (!hold)
            return int(BASS_ERROR_ALREADY);
        takeOver(channel, encoder, hold);
        return 0;
    });
}

BOOL BASS_Encode_DropHeld(DWORD handle)
{
    return ApiCall::onChannelDo(handle, [](Channel& channel) {
        // Having no hold counts as success. Otherwise the step goes and the held samples are
        // dropped without reaching an encoder.
        if (const std::shared_ptr<EncoderHold> hold = AudioLibrary::instance().encoderHolds().take(channel.handle()))
            channel.removeDsp(hold->step());
        return 0;
    });
}
