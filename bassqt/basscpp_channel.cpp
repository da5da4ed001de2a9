// The library's channel functions on the engine's one channel, the engine's
// own DSP and effect, the syncs, the compressor and the sound-card input.

#include "bassqt/basscpp.h"

#include "bassqt/cbasscompressorhigh.h"
#include "bassqt/cbasscompressorlow.h"
#include "bassqt/cbasscompressormedium.h"
#include "bassqt/logcategories.h"

namespace BASS {

// Gives the engine's one channel, m_hStream, a member function for each library call used on it.
// Most of them ask HasChannel first and answer with a neutral value such as 0, FALSE or nullptr
// when no channel is open, so callers need no test of their own. Beside the channel the engine
// keeps one DSP in m_hDSP and one effect in m_hFX, and the compressor presets pass through that
// effect. The three sync setters hook the engine's callbacks to a channel that has just been
// connected. The recording functions at the end work on the input device and do not touch
// m_hStream.
DWORD CBass::GetHChannel()
{
    return m_hStream;
}

DWORD CBass::GetChannelState()
{
    return m_hStream ? BASS_ChannelIsActive(m_hStream) : BASS_ACTIVE_STOPPED;
}

double CBass::ChannelBytes2Seconds(QWORD bytes)
{
    return HasChannel("ChannelBytes2Seconds") ? BASS_ChannelBytes2Seconds(m_hStream, bytes) : 0.0;
}

QWORD CBass::ChannelSeconds2Bytes(float seconds)
{
    return HasChannel("ChannelSeconds2Bytes") ? BASS_ChannelSeconds2Bytes(m_hStream, double(seconds)) : 0;
}

// Without a channel this gives 0, which is also the number of the library's "no sound" device, so
// the result alone does not tell the two apart.
DWORD CBass::ChannelGetDevice()
{
    return HasChannel("ChannelGetDevice") ? BASS_ChannelGetDevice(m_hStream) : 0;
}

BOOL CBass::ChannelSetDevice(DWORD device)
{
    return HasChannel("ChannelSetDevice") ? BASS_ChannelSetDevice(m_hStream, device) : FALSE;
}

BOOL CBass::ChannelGetInfo(BASS_CHANNELINFO* info)
{
    return HasChannel("ChannelGetInfo") ? BASS_ChannelGetInfo(m_hStream, info) : FALSE;
}

BOOL CBass::UpdateChannelInfo()
{
    // Fills the cached record that GetChannelInfo hands out. Without a channel the record keeps
    // what it held, so this has to run after each connect, as OnStreamConnected does.
    return HasChannel("UpdateChannelInfo") ? BASS_ChannelGetInfo(m_hStream, &m_channelInfo) : FALSE;
}

const ChannelInfo& CBass::GetChannelInfo()
{
    // The record is fetched on first use only. The caller gets a reference to the member itself,
    // so a later UpdateChannelInfo changes what that reference shows.
    if (m_channelInfo.IsEmpty())
        UpdateChannelInfo();
    return m_channelInfo;
}

const char* CBass::ChannelGetTags(DWORD tags)
{
    // The text belongs to the library: callers must not free it and should copy what they need
    // while the channel is open.
    return HasChannel("ChannelGetTags") ? BASS_ChannelGetTags(m_hStream, tags) : nullptr;
}

BOOL CBass::ChannelSetAttribute(DWORD attribute, float value)
{
    return HasChannel("ChannelSetAttribute") ? BASS_ChannelSetAttribute(m_hStream, attribute, value) : FALSE;
}

BOOL CBass::ChannelGetAttribute(DWORD attribute, float* value)
{
    if (!HasChannel("ChannelGetAttribute"))
        return FALSE;
    const BOOL ok = BASS_ChannelGetAttribute(m_hStream, attribute, value);
    // The test of value protects only the log line, which reads through the pointer; the library
    // receives the pointer as it came.
    if (attribute == BASS_ATTRIB_VOL && value)
        qCDebug(lcEngine) << "ChannelGetAttribute Volume" << *value;
    return ok;
}

BOOL CBass::ChannelSlideAttribute(DWORD attribute, float value, DWORD milliseconds)
{
    // The library carries out the slide in the background and this returns at once.
    // ChannelIsSliding tells whether it is still under way.
    return HasChannel("ChannelSlideAttribute") ? BASS_ChannelSlideAttribute(m_hStream, attribute, value, milliseconds)
                                               : FALSE;
}

BOOL CBass::ChannelIsSliding(DWORD attribute)
{
    return HasChannel("ChannelIsSliding") ? BASS_ChannelIsSliding(m_hStream, attribute) : FALSE;
}

BOOL CBass::ChannelSet3DAttributes(int mode, float min, float max, int innerAngle, int outerAngle, float outerVolume)
{
    return HasChannel("ChannelSet3DAttributes")
        ? BASS_ChannelSet3DAttributes(m_hStream, mode, min, max, innerAngle, outerAngle, outerVolume)
        : FALSE;
}

BOOL CBass::ChannelGet3DAttributes(DWORD* mode, float* min, float* max, DWORD* innerAngle, DWORD* outerAngle,
                                   float* outerVolume)
{
    return HasChannel("ChannelGet3DAttributes")
        ? BASS_ChannelGet3DAttributes(m_hStream, mode, min, max, innerAngle, outerAngle, outerVolume)
        : FALSE;
}

BOOL CBass::ChannelSet3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* orientation,
                                 const BASS_3DVECTOR* velocity)
{
    return HasChannel("ChannelSet3DPosition")
        ? BASS_ChannelSet3DPosition(m_hStream, position, orientation, velocity)
        : FALSE;
}

BOOL CBass::ChannelGet3DPosition(BASS_3DVECTOR* position, BASS_3DVECTOR* orientation, BASS_3DVECTOR* velocity)
{
    return HasChannel("ChannelGet3DPosition")
        ? BASS_ChannelGet3DPosition(m_hStream, position, orientation, velocity)
        : FALSE;
}

QWORD CBass::ChannelGetLength(DWORD mode)
{
    // Two results mean "unknown" here: 0 when no channel is open, and QWORD(-1) when the library
    // itself fails. ChannelGetPosition behaves the same way.
    return HasChannel("ChannelGetLength") ? BASS_ChannelGetLength(m_hStream, mode) : 0;
}

BOOL CBass::ChannelSetPosition(QWORD position, DWORD mode)
{
    return HasChannel("ChannelSetPosition") ? BASS_ChannelSetPosition(m_hStream, position, mode) : FALSE;
}

QWORD CBass::ChannelGetPosition(DWORD mode)
{
    return HasChannel("ChannelGetPosition") ? BASS_ChannelGetPosition(m_hStream, mode) : 0;
}

DWORD CBass::ChannelGetLevel()
{
    return m_hStream ? BASS_ChannelGetLevel(m_hStream) : 0;
}

DWORD CBass::ChannelGetData(void* buffer, DWORD length)
{
    return m_hStream ? BASS_ChannelGetData(m_hStream, buffer, length) : 0;
}

QWORD CBass::StreamGetFilePosition(DWORD mode)
{
    // The fallback is QWORD(-1), the library's own error value, because 0 is a valid file
    // position.
    return m_hStream ? BASS_StreamGetFilePosition(m_hStream, mode) : QWORD(-1);
}

HSYNC CBass::ChannelSetSync(DWORD type, QWORD parameter, SYNCPROC* callback, void* user)
{
    return HasChannel("ChannelSetSync") ? BASS_ChannelSetSync(m_hStream, type, parameter, callback, user) : 0;
}

BOOL CBass::ChannelRemoveSync(HSYNC sync)
{
    return HasChannel("ChannelRemoveSync") ? BASS_ChannelRemoveSync(m_hStream, sync) : FALSE;
}

HDSP CBass::GetDSPHandle()
{
    return m_hDSP;
}

HDSP CBass::ChannelSetDSP(DSPPROC* callback, void* user, int priority)
{
    return HasChannel("ChannelSetDSP") ? BASS_ChannelSetDSP(m_hStream, callback, user, priority) : 0;
}

HDSP CBass::SetDSP()
{
    if (!HasChannel("SetDSP"))
        return 0;
    // The old DSP goes first, since the library would otherwise run DSPCallback twice over the
    // same samples. The new one gets the engine as its user value, so the engine must outlive it.
    if (m_hDSP)
        BASS_ChannelRemoveDSP(m_hStream, m_hDSP);
    m_hDSP = BASS_ChannelSetDSP(m_hStream, DSPCallback, this, 0);
    return m_hDSP;
}

BOOL CBass::ChannelRemoveDSP(HDSP dsp)
{
    // Tested before the channel, so RemoveDSP can be called when no DSP was ever set and simply
    // gets FALSE.
    if (!dsp)
        return FALSE;
    return HasChannel("ChannelRemoveDSP") ? BASS_ChannelRemoveDSP(m_hStream, dsp) : FALSE;
}

BOOL CBass::RemoveDSP()
{
    const BOOL ok = ChannelRemoveDSP(m_hDSP);
    // Cleared even when the removal fails, for instance because the channel is gone and took its
    // DSP with it.
    m_hDSP = 0;
    return ok;
}

BOOL CBass::ChannelSetLink(DWORD other)
{
    return HasChannel("ChannelSetLink") ? BASS_ChannelSetLink(m_hStream, other) : FALSE;
}

BOOL CBass::ChannelRemoveLink(DWORD other)
{
    return HasChannel("ChannelRemoveLink") ? BASS_ChannelRemoveLink(m_hStream, other) : FALSE;
}

HFX CBass::GetFXHandle()
{
    return m_hFX;
}

// The engine holds at most one effect of its own: a new one replaces it.
HFX CBass::ChannelSetFX(DWORD type, int priority)
{
    if (!HasChannel("ChannelSetFX"))
        return 0;
    // The old effect is removed before the new one is tried. If the library then refuses the new
    // type, m_hFX becomes 0 and the channel is left with no effect of the engine's.
    if (m_hFX)
        ChannelRemoveFX(m_hFX);
    m_hFX = BASS_ChannelSetFX(m_hStream, type, priority);
    return m_hFX;
}

BOOL CBass::ChannelRemoveFX(HFX fx)
{
    // Works on the handle it is given and leaves m_hFX alone. To drop the engine's own effect use
    // RemoveFX, which also clears the member.
    return HasChannel("ChannelRemoveFX") ? BASS_ChannelRemoveFX(m_hStream, fx) : FALSE;
}

BOOL CBass::RemoveFX()
{
    if (!HasChannel("RemoveFX") || !m_hFX)
        return FALSE;
    const BOOL ok = BASS_ChannelRemoveFX(m_hStream, m_hFX);
    m_hFX = 0;
    return ok;
}

// The syncs end with the channel, so their handles are not kept. They are
// set right after a connect, when the channel is known to be there.
// The mix-time title sync comes first: when a title's notice arrives, the
// engine then either has counted its sound as reached or is still to learn
// of it, and no split waits for a sound that played unseen.
void CBass::SetMetaSyncs()
{
    m_titleSyncSet = BASS_ChannelSetSync(m_hStream, BASS_SYNC_META | BASS_SYNC_MIXTIME, 0, TitleReachedCallback, this);
    // A sync type that the channel does not support just fails, and the result is ignored, so no
    // test of the codec is needed here.
    for (DWORD type : {BASS_SYNC_META, BASS_SYNC_WMA_CHANGE, BASS_SYNC_WMA_META})
        BASS_ChannelSetSync(m_hStream, type, 0, MetaSyncCallback, this);
}

void CBass::SetStallSync()
{
    BASS_ChannelSetSync(m_hStream, BASS_SYNC_STALL, 0, StallSyncCallback, this);
}

void CBass::SetEndSync()
{
    BASS_ChannelSetSync(m_hStream, BASS_SYNC_END, 0, EndSyncCallback, this);
}

BOOL CBass::FXSetParameters(HFX fx, const void* parameters)
{
    // Takes any effect handle and needs no channel. The parameters are untyped, so the caller must
    // pass the structure that belongs to the type of that effect.
    return BASS_FXSetParameters(fx, parameters);
}

BOOL CBass::FXGetParameters(HFX fx, void* parameters)
{
    return BASS_FXGetParameters(fx, parameters);
}

BOOL CBass::FXReset(HFX fx)
{
    return BASS_FXReset(fx);
}

BOOL CBass::SetFXParameters(const void* parameters)
{
    return Check(m_hFX != 0, "m_hFX", "SetFXParameters") ? FXSetParameters(m_hFX, parameters) : FALSE;
}

BOOL CBass::GetFXParameters(void* parameters)
{
    return Check(m_hFX != 0, "m_hFX", "GetFXParameters") ? FXGetParameters(m_hFX, parameters) : FALSE;
}

void CBass::ApplyCompressor(const CBassCompressor& compressor)
{
    // An effect already in place is reused, so changing from one preset to another only changes
    // its parameters. This relies on m_hFX being a compressor if it is set. With no channel open,
    // m_hFX stays 0 and the Check in SetFXParameters ends the matter.
    if (!m_hFX)
        ChannelSetFX(BASS_FX_DX8_COMPRESSOR, 0);
    SetFXParameters(compressor.Parameters());
}

void CBass::SetCompressorLow()
{
    // The temporary preset lives until ApplyCompressor returns, so the pointer from Parameters()
    // stays valid during the library call.
    ApplyCompressor(CBassCompressorLow());
}

void CBass::SetCompressorMedium()
{
    ApplyCompressor(CBassCompressorMedium());
}

void CBass::SetCompressorHigh()
{
    ApplyCompressor(CBassCompressorHigh());
}

BOOL CBass::RecordInit(int device)
{
    return BASS_RecordInit(device);
}

BOOL CBass::RecordSetDevice(DWORD device)
{
    return BASS_RecordSetDevice(device);
}

DWORD CBass::RecordGetDevice()
{
    return BASS_RecordGetDevice();
}

BOOL CBass::RecordFree()
{
    // The flag is lowered before the device is freed, so a second call gives FALSE and does not
    // reach the library.
    if (!s_inputOpen)
        return FALSE;
    s_inputOpen = false;
    return BASS_RecordFree();
}

BOOL CBass::RecordGetInfo(BASS_RECORDINFO* info)
{
    return BASS_RecordGetInfo(info);
}

QString CBass::RecordGetInputName(int input)
{
    // For a number with no input the library gives a null pointer, which fromLocal8Bit turns into
    // a null QString.
    return QString::fromLocal8Bit(BASS_RecordGetInputName(input));
}

BOOL CBass::RecordSetInput(int input, DWORD flags, float volume)
{
    return BASS_RecordSetInput(input, flags, volume);
}

DWORD CBass::RecordGetInput(int input, float* volume)
{
    return BASS_RecordGetInput(input, volume);
}

bool CBass::RecordStartChannel(DWORD frequency, DWORD channels, DWORD flags, RECORDPROC* callback, void* user)
{
    // The recording has its own handle, so it can run beside the playing channel. An earlier
    // handle is overwritten without being stopped, so the caller has to end that recording first.
    m_hRecord = BASS_RecordStart(frequency, channels, flags, callback, user);
    return m_hRecord != 0;
}

} // namespace BASS
