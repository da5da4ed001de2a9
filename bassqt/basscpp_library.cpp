// The process-wide side of the engine: library start-up, configuration,
// error texts, plug-ins, file lengths and the wrappers nothing else needs.

#include "bassqt/basscpp.h"

#include "bassqt/logcategories.h"
#include "platform/audiolib/bassaddons.h"

#include <iterator>

namespace BASS {

namespace {

// Wraps the BASS library's process-wide calls, mostly one to one, so a caller sees a failure in
// the return value and asks ErrorGetCode for the reason. InitLibrary does more: it opens the
// device, loads the plug-ins, then applies the list StartupConfig built, texts through
// SetConfigPtr and numbers through SetConfig. GetLibraryErrorText looks a code up in the table of
// these rows. GetFileSeconds measures a file on a short-lived channel of its own and leaves the
// playing one alone.
struct ErrorTextRow
{
    int code;
    const char* text;
};

// The last row doubles as the answer for codes without a row, so new rows go above it.
const ErrorTextRow kErrorTexts[] = {
    {BASS_ERROR_MEM, "Memory error"},
    {BASS_ERROR_FILEOPEN, "Can't open the file"},
    {BASS_ERROR_DRIVER, "Can't find a free/valid driver"},
    {BASS_ERROR_BUFLOST, "The sample buffer was lost"},
    {BASS_ERROR_HANDLE, "Invalid handle"},
    {BASS_ERROR_FORMAT, "Unsupported sample format"},
    {BASS_ERROR_POSITION, "Invalid playback position"},
    {BASS_ERROR_INIT, "BASS_Init was not successfully called"},
    {BASS_ERROR_START, "BASS_Start was not successfully called"},
    {BASS_ERROR_ALREADY, "Already initialized/paused/etc"},
    {BASS_ERROR_NOCHAN, "Can't get a free channel"},
    {BASS_ERROR_ILLTYPE, "An illegal type was specified"},
    {BASS_ERROR_ILLPARAM, "An illegal parameter was specified"},
    {BASS_ERROR_NO3D, "No 3D support"},
    {BASS_ERROR_NOEAX, "No EAX support"},
    {BASS_ERROR_DEVICE, "Illegal device number"},
    {BASS_ERROR_NOPLAY, "Not playing"},
    {BASS_ERROR_FREQ, "Illegal sample rate"},
    {BASS_ERROR_NOTFILE, "The stream is not a file stream"},
    {BASS_ERROR_NOHW, "No hardware voices available"},
    {BASS_ERROR_EMPTY, "The MOD music has no sequence data"},
    {BASS_ERROR_NONET, "No internet connection could be opened"},
    {BASS_ERROR_CREATE, "Couldn't create the file"},
    {BASS_ERROR_NOFX, "Effects are not available"},
    {BASS_ERROR_NOTAVAIL, "Requested data is not available"},
    {BASS_ERROR_DECODE, "The channel is a decoding channel"},
    {BASS_ERROR_DX, "Sufficient DirectX version is not installed"},
    {BASS_ERROR_TIMEOUT, "Connection timed out"},
    {BASS_ERROR_FILEFORM, "Unsupported file format"},
    {BASS_ERROR_SPEAKER, "Unavailable speaker"},
    {BASS_ERROR_VERSION, "Invalid BASS version (used by add-ons)"},
    {BASS_ERROR_CODEC, "Codec is not available/supported"},
    {BASS_ERROR_WMA, "The Windows Media modules (v9 or above) are not installed."},
    {BASS_ERROR_NOCD, "No CD fouind in the drive"},
    {BASS_ERROR_UNKNOWN, "Unknown Library Error"},
};

const DWORD kOutputFrequency = 44100;

// Closes a channel on leaving the scope.
class ChannelStopper
{
public:
    explicit ChannelStopper(HSTREAM handle)
        : m_handle(handle)
    {
    }
    ~ChannelStopper() { BASS_ChannelStop(m_handle); }
    ChannelStopper(const ChannelStopper&) = delete;
    ChannelStopper& operator=(const ChannelStopper&) = delete;

private:
    HSTREAM m_handle;
};

} // namespace

// Only builds the list, without calling the library. A null text or a zero buffer or timeout adds
// no row, so the library keeps its current value for that option.
QList<CBass::ConfigSetting> CBass::StartupConfig(unsigned timeoutSeconds, bool playlists, unsigned bufferMs,
                                                 const char* agent, const char* proxy)
{
    QList<ConfigSetting> settings;
    if (proxy)
        settings.append({BASS_CONFIG_NET_PROXY, 0, proxy});
    if (bufferMs != 0)
        settings.append({BASS_CONFIG_NET_BUFFER, bufferMs, nullptr});
    // Seconds come in and milliseconds go out: 15 becomes 15000.
    if (timeoutSeconds != 0)
        settings.append({BASS_CONFIG_NET_TIMEOUT, timeoutSeconds * 1000, nullptr});
    if (agent)
        settings.append({BASS_CONFIG_NET_AGENT, 0, agent});
    settings.append({BASS_CONFIG_NET_PREBUF, 0, nullptr});
    settings.append({BASS_CONFIG_WMA_PREBUF, 1, nullptr});
    // Written for both answers, so a later start-up without playlists undoes one that had them.
    settings.append({BASS_CONFIG_NET_PLAYLIST, playlists ? 2u : 0u, nullptr});
    return settings;
}

// The plug-ins and the options are set up even when the device fails, so
// that the other devices and the streams still work as configured.
BOOL CBass::InitLibrary(int device, QString* errorText, unsigned timeoutSeconds, bool playlists, unsigned bufferMs,
                        const char* agent, const char* proxy)
{
    // DSP callbacks then receive 32-bit float samples, which GetEncoderFlags counts on when it
    // asks for a conversion with BASS_ENCODE_FP_16BIT or BASS_ENCODE_FP_32BIT.
    SetConfig(BASS_CONFIG_FLOATDSP, 1);
    const BOOL ok = BASS_Init(device, kOutputFrequency, 0, nullptr, nullptr);
    // The library keeps only the latest call's error, so the text is taken before the plug-in
    // loads replace it.
    if (!ok && errorText)
        *errorText = GetLibraryErrorText(ErrorGetCode());
    // A plug-in that fails to load does not stop the start-up. Both load before the settings are
    // applied, because BASS_CONFIG_WMA_PREBUF is an option of the WMA add-on.
    PluginLoad(QStringLiteral("basswma.dll"), 0);
    PluginLoad(QStringLiteral("bass_aac.dll"), 0);
    for (const ConfigSetting& setting : StartupConfig(timeoutSeconds, playlists, bufferMs, agent, proxy)) {
        if (setting.text)
            SetConfigPtr(setting.option, setting.text);
        else
            SetConfig(setting.option, setting.value);
    }
    return ok;
}

BOOL CBass::Init(int device, DWORD frequency, DWORD flags, void* window, const void* classId)
{
    return BASS_Init(device, frequency, flags, window, classId);
}

BOOL CBass::Free()
{
    return BASS_Free();
}

// A 32-bit value cannot carry the address the text options need on a 64-bit
// system, so those go through SetConfigPtr only.
BOOL CBass::SetConfig(DWORD option, DWORD value)
{
    if (option == BASS_CONFIG_NET_AGENT || option == BASS_CONFIG_NET_PROXY) {
        qCWarning(lcEngine) << "CBass::SetConfig option" << option << "takes a text: use SetConfigPtr";
        // The library isn't called on this path, so ErrorGetCode still tells of an earlier call.
        return FALSE;
    }
    return BASS_SetConfig(option, value);
}

BOOL CBass::SetConfigPtr(DWORD option, const void* value)
{
    return BASS_SetConfigPtr(option, value);
}

DWORD CBass::GetConfig(DWORD option)
{
    return BASS_GetConfig(option);
}

const void* CBass::GetConfigPtr(DWORD option)
{
    return BASS_GetConfigPtr(option);
}

// The code is that of the calling thread's latest BASS call, so read it on the same thread and
// before the next call.
int CBass::ErrorGetCode()
{
    return BASS_ErrorGetCode();
}

QString CBass::GetLibraryErrorText(int code)
{
    // BASS_OK asks for the last error instead, as StartEncoder does by passing 0. If that is
    // BASS_OK too, no row matches and the text is "Unknown Library Error".
    if (code == BASS_OK)
        code = ErrorGetCode();
    for (const ErrorTextRow& row : kErrorTexts) {
        if (row.code == code)
            return QLatin1String(row.text);
    }
    return QLatin1String(kErrorTexts[std::size(kErrorTexts) - 1].text);
}

HPLUGIN CBass::PluginLoad(const QString& file, DWORD flags)
{
    // The temporary Latin-1 bytes live until the call returns. They are single-byte text, so flags
    // must not hold BASS_UNICODE.
    return BASS_PluginLoad(file.toLatin1().constData(), flags);
}

// Gives whole seconds with the fraction dropped, so 215.9 becomes 215. The result is also 0 for a
// file that none of the three openers takes or whose length can't be told.
int CBass::GetFileSeconds(const QString& path)
{
    const DWORD flags = BASS_UNICODE | BASS_STREAM_STATUS | BASS_STREAM_AUTOFREE;
    const void* file = path.utf16();
    HSTREAM handle = BASS_StreamCreateFile(FALSE, file, 0, 0, flags);
    if (!handle)
        handle = BASS_AAC_StreamCreateFile(FALSE, file, 0, 0, flags);
    if (!handle)
        handle = BASS_WMA_StreamCreateFile(FALSE, file, 0, 0, flags);
    if (!handle)
        return 0;
    // Stopping frees it: it was made to free itself.
    const ChannelStopper stopper(handle);
    const QWORD length = BASS_ChannelGetLength(handle, BASS_POS_BYTE);
    // A failed length call returns QWORD(-1), which shows as negative only when read as signed.
    if (qint64(length) < 0)
        return 0;
    // The conversion needs the open channel; the stopper closes it only after this result is
    // computed.
    return int(BASS_ChannelBytes2Seconds(handle, length));
}

// A handle of 0 frees all loaded plug-ins.
BOOL CBass::PluginFree(HPLUGIN plugin)
{
    return BASS_PluginFree(plugin);
}

const BASS_PLUGININFO* CBass::PluginGetInfo(HPLUGIN plugin)
{
    return BASS_PluginGetInfo(plugin);
}

BOOL CBass::Set3DFactors(float distance, float rolloff, float doppler)
{
    return BASS_Set3DFactors(distance, rolloff, doppler);
}

BOOL CBass::Get3DFactors(float* distance, float* rolloff, float* doppler)
{
    return BASS_Get3DFactors(distance, rolloff, doppler);
}

// Takes effect with Apply3D, so several 3D changes can be made and heard together. A null vector
// leaves that value as it is; front and top must be given together.
BOOL CBass::Set3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* velocity, const BASS_3DVECTOR* front,
                          const BASS_3DVECTOR* top)
{
    return BASS_Set3DPosition(position, velocity, front, top);
}

BOOL CBass::Get3DPosition(BASS_3DVECTOR* position, BASS_3DVECTOR* velocity, BASS_3DVECTOR* front,
                          BASS_3DVECTOR* top)
{
    return BASS_Get3DPosition(position, velocity, front, top);
}

void CBass::Apply3D()
{
    BASS_Apply3D();
}

BOOL CBass::SetEAXParameters(int environment, float volume, float decay, float damping)
{
    return BASS_SetEAXParameters(environment, volume, decay, damping);
}

BOOL CBass::GetEAXParameters(DWORD* environment, float* volume, float* decay, float* damping)
{
    return BASS_GetEAXParameters(environment, volume, decay, damping);
}

// The memory argument decides what file points at: the data itself, or a path, which needs
// BASS_UNICODE in flags when it is UTF-16.
HMUSIC CBass::MusicLoad(BOOL memory, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD frequency)
{
    return BASS_MusicLoad(memory, file, offset, length, flags, frequency);
}

BOOL CBass::MusicFree(HMUSIC music)
{
    return BASS_MusicFree(music);
}

HSAMPLE CBass::SampleLoad(BOOL memory, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags)
{
    return BASS_SampleLoad(memory, file, offset, length, max, flags);
}

HSAMPLE CBass::SampleCreate(DWORD length, DWORD frequency, DWORD channels, DWORD max, DWORD flags)
{
    return BASS_SampleCreate(length, frequency, channels, max, flags);
}

BOOL CBass::SampleFree(HSAMPLE sample)
{
    return BASS_SampleFree(sample);
}

BOOL CBass::SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info)
{
    return BASS_SampleGetInfo(sample, info);
}

// Fill info with SampleGetInfo first and then change the wanted fields, since the structure is
// applied as a whole. Channels that already exist keep their values.
BOOL CBass::SampleSetInfo(HSAMPLE sample, const BASS_SAMPLE* info)
{
    return BASS_SampleSetInfo(sample, info);
}

HCHANNEL CBass::SampleGetChannel(HSAMPLE sample, BOOL onlyNew)
{
    return BASS_SampleGetChannel(sample, onlyNew);
}

// The array needs room for as many channels as the sample's maximum; a null pointer asks for the
// count alone.
DWORD CBass::SampleGetChannels(HSAMPLE sample, HCHANNEL* channels)
{
    return BASS_SampleGetChannels(sample, channels);
}

BOOL CBass::SampleStop(HSAMPLE sample)
{
    return BASS_SampleStop(sample);
}

} // namespace BASS
