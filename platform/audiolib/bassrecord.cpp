// Sound-card input of the interface.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/callbackguard.h"
#include "platform/audiolib/portaudioinput.h"
#include "platform/audiolib/recorddevice.h"
#include "platform/audiolib/recordsource.h"
#include "platform/audiolib/sampleformat.h"
#include "platform/audiolib/tagstore.h"

using AudioLib::ApiCall;
using AudioLib::AudioLibrary;
using AudioLib::LibraryError;
using AudioLib::RecordDevice;

namespace {

// Upper limit for BASS_RecordStart. A count of 0 passes too and stands for the input's own number
// of channels.
constexpr DWORD kMaxChannels = 8;
constexpr int kMasterInput = -1;

// The current input device, or null with the error set.
std::shared_ptr<RecordDevice> currentInput()
{
    int error = 0;
    // The error is set in both cases, to 0 when the device is found, so callers that succeed after
    // this can return without clearing it.
    std::shared_ptr<RecordDevice> device = AudioLibrary::instance().recordDevice(&error);
    LibraryError::set(error);
    return device;
}

// The device's one line, also reached as the master input (-1).
bool isLine(int input)
{
    return input == 0 || input == kMasterInput;
}

} // namespace

BOOL BASS_RecordInit(int device)
{
    return ApiCall::result(AudioLibrary::instance().recordInit(device));
}

BOOL BASS_RecordFree()
{
    return ApiCall::result(AudioLibrary::instance().recordFree());
}

BOOL BASS_RecordSetDevice(DWORD device)
{
    return ApiCall::result(AudioLibrary::instance().selectRecordDevice(device));
}

DWORD BASS_RecordGetDevice()
{
    std::shared_ptr<RecordDevice> device = currentInput();
    // DWORD(-1) is 0xFFFFFFFF, which tells failure apart from device 0.
    return device ? DWORD(device->index()) : DWORD(-1);
}

BOOL BASS_RecordGetDeviceInfo(DWORD device, BASS_DEVICEINFO* info)
{
    AudioLibrary& library = AudioLibrary::instance();
    if (!info)
        return ApiCall::result(BASS_ERROR_ILLPARAM);
    if (!library.devices().inputInfo(device, info))
        return ApiCall::result(BASS_ERROR_DEVICE);
    // The flag is added to what inputInfo() filled in, so this has to follow that call.
    if (library.isRecordInitialised(int(device)))
        info->flags |= BASS_DEVICE_INIT;
    return ApiCall::result(0);
}

BOOL BASS_RecordGetInfo(BASS_RECORDINFO* info)
{
    std::shared_ptr<RecordDevice> device = currentInput();
    if (!device)
        return FALSE;
    if (!info)
        return ApiCall::result(BASS_ERROR_ILLPARAM);
    *info = BASS_RECORDINFO {};
    // The rest of the structure stays zero from the reset above. One input matches isLine(), which
    // accepts index 0 and the master as the same line.
    info->inputs = 1;
    info->singlein = TRUE;
    info->freq = DWORD(AudioLib::PortAudioInput::defaultRate(device->paDevice()));
    return TRUE;
}

const char* BASS_RecordGetInputName(int input)
{
    std::shared_ptr<RecordDevice> device = currentInput();
    if (!device)
        return nullptr;
    // Stricter than isLine(): the master input (-1) can be set and read but has no name here.
    if (input != 0)
        return LibraryError::fail(BASS_ERROR_ILLPARAM, static_cast<const char*>(nullptr));
    return device->inputName();
}

BOOL BASS_RecordSetInput(int input, DWORD flags, float volume)
{
    std::shared_ptr<RecordDevice> device = currentInput();
    if (!device)
        return FALSE;
    // Only the upper bound is checked; a negative volume goes on to setInput() as it is.
    if (!isLine(input) || volume > 1.0f)
        return ApiCall::result(BASS_ERROR_ILLPARAM);
    // Starting from the present state means that a call with neither flag changes the volume and
    // leaves the switch alone. If both flags are given, off wins.
    bool on = device->isOn();
    if (flags & BASS_INPUT_OFF)
        on = false;
    else if (flags & BASS_INPUT_ON)
        on = true;
    device->setInput(volume, on);
    return TRUE;
}

DWORD BASS_RecordGetInput(int input, float* volume)
{
    std::shared_ptr<RecordDevice> device = currentInput();
    if (!device)
        return DWORD(-1);
    if (!isLine(input))
        return LibraryError::fail(BASS_ERROR_ILLPARAM, DWORD(-1));
    // The volume is optional; a null pointer asks for the on or off state alone.
    if (volume)
        *volume = device->volume();
    // 0 means the line is on, so callers must compare with DWORD(-1) to detect failure.
    return device->isOn() ? 0 : BASS_INPUT_OFF;
}

HRECORD BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RECORDPROC* proc, void* user)
{
    std::shared_ptr<RecordDevice> device = currentInput();
    if (!device)
        return 0;
    if (chans > kMaxChannels)
        return LibraryError::fail(BASS_ERROR_FORMAT, HRECORD(0));
    auto input = std::make_unique<AudioLib::PortAudioInput>(device->paDevice());
    // Zero for rate or channels is passed on as it is; the values in use are read back from the
    // opened input below, so opening must come first.
    if (!input->open(int(freq), int(chans)))
        return LibraryError::fail(BASS_ERROR_DRIVER, HRECORD(0));
    AudioLib::RecordSource::Setup sourceSetup;
    sourceSetup.rate = freq ? int(freq) : input->rate();
    sourceSetup.channels = chans ? int(chans) : input->channels();
    // Must follow the two lines that read the input's rate and channel count, since the move
    // leaves the local pointer empty.
    sourceSetup.input = std::move(input);
    sourceSetup.device = device;
    sourceSetup.bytesPerSample = AudioLib::SampleFormat::bytesPerSample(flags);
    sourceSetup.proc = proc;
    sourceSetup.user = user;
    auto source = std::make_shared<AudioLib::RecordSource>(std::move(sourceSetup));

    AudioLibrary& library = AudioLibrary::instance();
    AudioLib::Channel::Setup setup;
    setup.handle = library.registry().newHandle();
    // Stopping a recording frees it.
    setup.flags = (flags & ~BASS_UNICODE) | BASS_STREAM_AUTOFREE;
    setup.source = source;
    // The same guard goes to the channel here and to the source in start() below, so both work
    // with one object.
    setup.guard = std::make_shared<AudioLib::CallbackGuard>();
    setup.tags = std::make_shared<AudioLib::TagStore>();
    std::shared_ptr<AudioLib::Channel> channel = library.addChannel(setup, true);
    device->addChannel(channel);
    channel->play(false);
    // The source starts last, when the channel is registered with the library, known to the device
    // and playing. It gets a function that frees the channel by handle, so it can end the
    // recording itself.
    source->start(channel, setup.guard, [](DWORD handle) { AudioLibrary::instance().freeChannel(handle); });
    return LibraryError::succeed(channel->handle());
}
