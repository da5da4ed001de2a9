// Set-up, configuration, plug-ins, devices and output of the interface.

#include "platform/audiolib/audiolibrary.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/cpumeter.h"
#include "platform/audiolib/libraryerror.h"
#include "platform/audiolib/outputdevice.h"
#include "platform/audiolib/textargument.h"

using AudioLib::AudioLibrary;
using AudioLib::LibraryError;

namespace {

// Turns an error code into the answer of a call. It stores 0 as well, so a success wipes the code
// of an earlier failure.
BOOL result(int error)
{
    LibraryError::set(error);
    return error ? FALSE : TRUE;
}

std::shared_ptr<AudioLib::OutputDevice> currentOutput()
{
    AudioLibrary& library = AudioLibrary::instance();
    int device = 0;
    // Without a current device the lookup's own error is stored, and callers return their failure
    // value without setting another.
    if (const int error = library.currentDevice(&device)) {
        LibraryError::set(error);
        return nullptr;
    }
    // Clearing the error here lets BASS_SetVolume, BASS_Stop and the like return TRUE directly.
    LibraryError::set(0);
    return library.output(device);
}

} // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD flags, void*, const void*)
{
    return result(AudioLibrary::instance().init(device, freq, flags));
}

BOOL BASS_Free()
{
    return result(AudioLibrary::instance().free());
}

BOOL BASS_SetConfig(DWORD option, DWORD value)
{
    return result(AudioLibrary::instance().config().set(option, value));
}

DWORD BASS_GetConfig(DWORD option)
{
    DWORD value = 0;
    const int error = AudioLibrary::instance().config().get(option, &value);
    LibraryError::set(error);
    // DWORD(-1) is 0xFFFFFFFF. For an option that could hold this value, the error code tells the
    // two cases apart.
    return error ? DWORD(-1) : value;
}

BOOL BASS_SetConfigPtr(DWORD option, const void* value)
{
    return result(AudioLibrary::instance().config().setPtr(option, value));
}

const void* BASS_GetConfigPtr(DWORD option)
{
    // Starts as null, so the caller gets null if getPtr() fails without writing a value.
    const void* value = nullptr;
    LibraryError::set(AudioLibrary::instance().config().getPtr(option, &value));
    return value;
}

int BASS_ErrorGetCode()
{
    // Stores nothing itself, so reading the code does not replace it with a success.
    return LibraryError::code();
}

DWORD BASS_GetVersion()
{
    return BASS_VERSION_WORD;
}

HPLUGIN BASS_PluginLoad(const char* file, DWORD flags)
{
    AudioLibrary& library = AudioLibrary::instance();
    // The plug-in is loaded under this handle, so it is drawn first; if loading fails, the number
    // is simply not given out.
    const HPLUGIN handle = library.registry().newHandle();
    const int error = library.plugins().load(AudioLib::TextArgument::decode(file, flags), handle);
    LibraryError::set(error);
    return error ? 0 : handle;
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    return result(AudioLibrary::instance().plugins().free(handle) ? 0 : BASS_ERROR_HANDLE);
}

const BASS_PLUGININFO* BASS_PluginGetInfo(HPLUGIN handle)
{
    // The pointer is passed on without a copy, so the caller does not own the structure.
    const BASS_PLUGININFO* info = AudioLibrary::instance().plugins().info(handle);
    LibraryError::set(info ? 0 : BASS_ERROR_HANDLE);
    return info;
}

BOOL BASS_SetDevice(DWORD device)
{
    return result(AudioLibrary::instance().selectDevice(device));
}

DWORD BASS_GetDevice()
{
    int device = 0;
    const int error = AudioLibrary::instance().currentDevice(&device);
    LibraryError::set(error);
    return error ? DWORD(-1) : DWORD(device);
}

BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info)
{
    AudioLibrary& library = AudioLibrary::instance();
    if (!info)
        return result(BASS_ERROR_ILLPARAM);
    // info() fills the structure and comes before the line that adds the init flag to it. An index
    // it does not know ends the call with BASS_ERROR_DEVICE.
    if (!library.devices().info(device, info))
        return result(BASS_ERROR_DEVICE);
    if (library.isInitialised(int(device)))
        info->flags |= BASS_DEVICE_INIT;
    return result(0);
}

BOOL BASS_GetInfo(BASS_INFO* info)
{
    auto output = currentOutput();
    if (!output)
        return FALSE;
    // Checked after the device, so with no current device a null pointer reports the device error
    // instead.
    if (!info)
        return result(BASS_ERROR_ILLPARAM);
    output->info(info);
    return TRUE;
}

BOOL BASS_SetVolume(float volume)
{
    auto output = currentOutput();
    if (!output)
        return FALSE;
    // Values outside 0 to 1 are refused, not clamped, and the volume stays as it was.
    if (volume < 0.0f || volume > 1.0f)
        return result(BASS_ERROR_ILLPARAM);
    output->setVolume(volume);
    return TRUE;
}

float BASS_GetVolume()
{
    auto output = currentOutput();
    // -1 lies outside the range that BASS_SetVolume accepts, so it cannot be taken for a volume
    // that was set there.
    return output ? output->volume() : -1.0f;
}

BOOL BASS_Start()
{
    auto output = currentOutput();
    if (!output)
        return FALSE;
    // A failed start replaces the 0 that currentOutput() stored with BASS_ERROR_DRIVER.
    return result(output->start() ? 0 : BASS_ERROR_DRIVER);
}

BOOL BASS_Stop()
{
    auto output = currentOutput();
    if (!output)
        return FALSE;
    // The output is paused and stays the current one, so BASS_Start can start it again without a
    // new BASS_Init.
    output->pause();
    return TRUE;
}

// The length is ignored; the result only tells whether there is a current output, with the error
// set if there is none.
BOOL BASS_Update(DWORD)
{
    // The output threads keep every buffer filled on their own.
    return currentOutput() ? TRUE : FALSE;
}

float BASS_GetCPU()
{
    return AudioLib::CpuMeter::percent();
}
