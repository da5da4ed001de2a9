// Output and input devices, the process-wide stream volume and mute, the
// library's information, and the state tests of the open channel.

#include "bassqt/basscpp.h"

#include "bassqt/logcategories.h"

namespace BASS {

namespace {

// Lists the sound devices, sets the volume and mute, and tells what the open channel is doing.
// SetVolume and SetMute change a setting of the library that applies to all streams in the
// process, not just to the engine's channel. Muting saves that setting in s_savedVolume and puts
// it to 0, and s_muted records the state for the toggle. The tests for playing, stalled and paused
// all ask ChannelIsActive, which counts a missing channel as stopped.
const DWORD kVolumeStep = 100; // the library's volume is percent x 100

// Every device the library lists, in its order, each with its number.
void appendDevices(BOOL (*deviceInfo)(DWORD, BASS_DEVICEINFO*), QList<DeviceInfo>& devices)
{
    for (DWORD index = 0;; ++index) {
        DeviceInfo device;
        // The library refuses the first number past its last device, which ends the loop. The list
        // is not cleared first, so devices are added to whatever the caller passed in.
        if (!deviceInfo(index, device.LibraryRecord()))
            return;
        // The library filled the raw record behind the object's back, so it is assigned once more
        // as a record. The number is not part of that record and is set afterwards.
        device = *device.LibraryRecord();
        device.SetIndex(int(index));
        devices.append(device);
    }
}

} // namespace

// A value between two percent steps is raised to the next one and written back.
int CBass::GetGlobalStreamVolume()
{
    DWORD value = GetConfig(BASS_CONFIG_GVOL_STREAM);
    if (value % kVolumeStep != 0) {
        // With 4250 the remainder is 50, so 50 is added, 4300 is written back and the result is
        // 43. SetVolume(43) then gives exactly the same setting.
        value += kVolumeStep - value % kVolumeStep;
        SetConfig(BASS_CONFIG_GVOL_STREAM, value);
    }
    return int(value / kVolumeStep);
}

void CBass::SetVolume(unsigned percent)
{
    qCDebug(lcEngine) << "CBass::SetVolume" << percent;
    SetConfig(BASS_CONFIG_GVOL_STREAM, percent * kVolumeStep);
}

// The saved volume stays after an unmute, so a later unmute sets it again.
void CBass::SetMute(bool mute)
{
    if (mute) {
        // A second mute must stop here, as it would save the volume 0 and the unmute would then
        // stay silent.
        if (s_muted)
            return;
        s_savedVolume = GetGlobalStreamVolume();
        SetVolume(0);
        s_muted = true;
        return;
    }
    // A negative value means that no volume was saved yet, so an unmute without an earlier mute
    // leaves the volume alone.
    if (s_savedVolume >= 0)
        SetVolume(unsigned(s_savedVolume));
    s_muted = false;
}

bool CBass::IsMuted()
{
    return s_muted;
}

int CBass::GetMuteState()
{
    return IsMuted() ? 2 : 1;
}

void CBass::ToggleMute()
{
    SetMute(!IsMuted());
}

void CBass::SetWaveVolume(float volume)
{
    qCDebug(lcEngine) << "CBass::SetWaveVolume" << volume;
    // This is the level of the output device, from 0 to 1, and is separate from the percentage of
    // SetVolume. GetVolume reads this one.
    BASS_SetVolume(volume);
}

float CBass::GetVolume()
{
    return BASS_GetVolume();
}

QString CBass::GetVersionText()
{
    // The hexadecimal digits are shown with each 0 turned into a dot: 0x02040103 prints as 2040103
    // and becomes 2.4.1.3.
    return QString::number(BASS_GetVersion(), 16).replace(QLatin1Char('0'), QLatin1Char('.'));
}

void CBass::GetOutputDevices(QList<DeviceInfo>& devices)
{
    appendDevices(BASS_GetDeviceInfo, devices);
}

void CBass::GetInputDevices(QList<DeviceInfo>& devices)
{
    appendDevices(BASS_RecordGetDeviceInfo, devices);
}

int CBass::FindInputDevice(const QString& name)
{
    if (!Check(!name.isEmpty(), "!name.isEmpty()", "FindInputDevice"))
        return -1;
    QList<DeviceInfo> devices;
    GetInputDevices(devices);
    // The name must match exactly, including case. If two devices share a name, the first one
    // listed is taken.
    for (const DeviceInfo& device : devices) {
        if (device.GetName() == name)
            return device.GetIndex();
    }
    return -1;
}

QString CBass::GetInputDeviceName(int device)
{
    if (!Check(device >= 0, "iDevice >= 0", "GetInputDeviceName"))
        return QString();
    BASS_DEVICEINFO info {};
    if (!BASS_RecordGetDeviceInfo(DWORD(device), &info))
        return QString();
    return DeviceInfo(info).GetName();
}

void CBass::GetRecordInputs(QList<RecordInput>& inputs)
{
    for (int input = 0;; ++input) {
        const char* name = BASS_RecordGetInputName(input);
        if (!name)
            return;
        // Only the flags are wanted, so no volume pointer is passed. On an error the library gives
        // -1, which has every bit set, so such an input counts as disabled.
        const bool enabled = !(BASS_RecordGetInput(input, nullptr) & BASS_INPUT_OFF);
        inputs.append(RecordInput(enabled, QString::fromLocal8Bit(name)));
    }
}

DWORD CBass::GetVersion()
{
    return BASS_GetVersion();
}

BOOL CBass::SetDevice(DWORD device)
{
    return BASS_SetDevice(device);
}

DWORD CBass::GetDevice()
{
    return BASS_GetDevice();
}

BOOL CBass::GetInfo(BASS_INFO* info)
{
    return BASS_GetInfo(info);
}

BOOL CBass::Update(DWORD milliseconds)
{
    return BASS_Update(milliseconds);
}

float CBass::GetCPU()
{
    return BASS_GetCPU();
}

BOOL CBass::StartOutput()
{
    return BASS_Start();
}

BOOL CBass::StopOutput()
{
    return BASS_Stop();
}

DWORD CBass::ChannelIsActive()
{
    return m_hStream ? BASS_ChannelIsActive(m_hStream) : BASS_ACTIVE_STOPPED;
}

bool CBass::IsActive()
{
    // A paused or stalled channel is active too, though IsPlaying is false for both.
    return ChannelIsActive() != BASS_ACTIVE_STOPPED;
}

bool CBass::IsPlaying()
{
    return ChannelIsActive() == BASS_ACTIVE_PLAYING;
}

bool CBass::IsStalled()
{
    return ChannelIsActive() == BASS_ACTIVE_STALLED;
}

bool CBass::IsPaused()
{
    return ChannelIsActive() == BASS_ACTIVE_PAUSED;
}

bool CBass::IsChannelMuted()
{
    return m_hStream != 0 && m_channelMuted;
}

// A paused channel resumes where it stopped.
BOOL CBass::TogglePause()
{
    if (!m_hStream)
        return FALSE;
    // The FALSE in the play call means no restart from the beginning. Any state other than paused
    // goes to Pause, and TRUE says only that a channel was open.
    if (IsPaused())
        BASS_ChannelPlay(m_hStream, FALSE);
    else
        Pause();
    return TRUE;
}

QString CBass::GetChannelTypeText()
{
    return GetChannelInfo().TypeName();
}

QString CBass::GetChannelModeText()
{
    return GetChannelInfo().ModeText();
}

} // namespace BASS
