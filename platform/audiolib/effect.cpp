/*
 * Picks the subclass for an effect type and runs its *Locked functions under one mutex per effect,
 * so a parameter change or reset falls between two process() calls. That mutex is not recursive: a
 * *Locked function must not call the public functions that lock it.
 */
#include "platform/audiolib/effect.h"

#include "platform/audiolib/bassaddons.h"
#include "platform/audiolib/compressor.h"
#include "platform/audiolib/dynamicamplifier.h"
#include "platform/audiolib/parametricequalizer.h"

namespace AudioLib {

std::shared_ptr<Effect> Effect::create(DWORD type, DWORD channel, int rate, int channels)
{
    switch (type) {
    case BASS_FX_DX8_PARAMEQ:
        return std::make_shared<ParametricEqualizer>(channel, rate, channels);
    case BASS_FX_DX8_COMPRESSOR:
        return std::make_shared<Compressor>(channel, rate, channels);
    case BASS_FX_BFX_DAMP:
        return std::make_shared<DynamicAmplifier>(channel, rate, channels);
    default:
        return nullptr;
    }
}

Effect::Effect(DWORD channel, int rate, int channels)
    : m_channel(channel)
    , m_rate(rate)
    , m_channels(channels)
{
}

int Effect::setParameters(const void* params)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Null is refused before the subclass sees it. The pointer carries no type, so the caller must
    // pass the record that belongs to this effect's type.
    return params && setLocked(params) ? 0 : BASS_ERROR_ILLPARAM;
}

void Effect::parameters(void* params) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    getLocked(params);
}

void Effect::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    resetLocked();
}

void Effect::process(float* samples, qint64 frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    processLocked(samples, frames);
}

} // namespace AudioLib
