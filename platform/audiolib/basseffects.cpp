// The effects of the interface: each joins its channel's processing as a
// step of the DSP chain, at its priority among the DSP callbacks.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/effect.h"

using AudioLib::ApiCall;
using AudioLib::AudioLibrary;
using AudioLib::Channel;
using AudioLib::Effect;
using AudioLib::LibraryError;

namespace {

// The effect of a handle, or null with the error set.
std::shared_ptr<Effect> effectOf(HFX handle)
{
    // Finding the effect also clears the error, so callers that succeed afterwards can return TRUE
    // without setting it. The shared pointer keeps the effect alive for the caller even if
    // BASS_ChannelRemoveFX takes it from the table meanwhile.
    std::shared_ptr<Effect> effect = AudioLibrary::instance().effects().find(handle);
    LibraryError::set(effect ? 0 : BASS_ERROR_HANDLE);
    return effect;
}

} // namespace

HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority)
{
    return ApiCall::onChannel(handle, HFX(0), [=](Channel& channel, int* error) {
        // The effect is built for the channel's present rate and channel count. A type that gives
        // no effect ends the call before a handle is drawn.
        std::shared_ptr<Effect> effect = Effect::create(type, handle, channel.sampleRate(), channel.channels());
        if (!effect) {
            *error = BASS_ERROR_ILLTYPE;
            return HFX(0);
        }
        AudioLibrary& library = AudioLibrary::instance();
        const HFX fx = library.registry().newHandle();
        // The effect is held twice under one handle: by the table, for the parameter calls, and by
        // the processor's closure, for the audio. Using fx for the DSP step too is what lets
        // BASS_ChannelRemoveFX find it.
        library.effects().add(fx, effect);
        channel.addProcessor(fx, priority, [effect](float* samples, qint64 frames) { effect->process(samples, frames); });
        return fx;
    });
}

BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx)
{
    return ApiCall::onChannelDo(handle, [fx](Channel& channel) {
        AudioLib::HandleTable<Effect>& effects = AudioLibrary::instance().effects();
        const std::shared_ptr<Effect> effect = effects.find(fx);
        // An effect that sits on another channel is refused like an unknown handle, and both
        // chains stay as they are.
        if (!effect || effect->channel() != channel.handle())
            return BASS_ERROR_HANDLE;
        channel.removeDsp(fx);
        effects.take(fx);
        return 0;
    });
}

BOOL BASS_FXSetParameters(HFX handle, const void* params)
{
    std::shared_ptr<Effect> effect = effectOf(handle);
    return effect ? ApiCall::result(effect->setParameters(params)) : FALSE;
}

BOOL BASS_FXGetParameters(HFX handle, void* params)
{
    std::shared_ptr<Effect> effect = effectOf(handle);
    if (!effect)
        return FALSE;
    // The handle is checked first, so a bad handle together with null params reports
    // BASS_ERROR_HANDLE.
    if (!params)
        return ApiCall::result(BASS_ERROR_ILLPARAM);
    effect->parameters(params);
    return TRUE;
}

BOOL BASS_FXReset(HFX handle)
{
    std::shared_ptr<Effect> effect = effectOf(handle);
    if (!effect)
        return FALSE;
    effect->reset();
    return TRUE;
}
