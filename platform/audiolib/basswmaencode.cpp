// The Windows Media encoder of the interface.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bassaddons.h"
#include "platform/audiolib/sampleformat.h"
#include "platform/audiolib/textargument.h"
#include "platform/audiolib/wmaencoder.h"

#include <map>
#include <mutex>
#include <vector>

using AudioLib::ApiCall;
using AudioLib::AudioLibrary;
using AudioLib::LibraryError;
using AudioLib::WmaEncoder;

namespace {

// Limit shared by the rate query and by opening a file; 0 channels is refused in both as well.
constexpr DWORD kMaxWmaChannels = 2;

} // namespace

const DWORD* BASS_WMA_EncodeGetRates(DWORD freq, DWORD chans, DWORD flags)
{
    // The lists handed out stay for the life of the process, one per format.
    static std::mutex mutex;
    // A map does not move its entries when others are added, so the pointers already handed out
    // stay valid. The key is rate and channel count.
    static std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> lists;
    // Tested before the lock and the lookup, so refused formats add no entry to the map.
    if ((flags & BASS_WMA_ENCODE_RATES_VBR) || freq == 0 || chans == 0 || chans > kMaxWmaChannels)
        return LibraryError::fail(BASS_ERROR_NOTAVAIL, static_cast<const DWORD*>(nullptr));
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<DWORD>& list = lists[{freq, chans}];
    // Empty means not asked yet: once filled, a list holds at least its closing 0, so a format
    // without rates is looked up just once.
    if (list.empty()) {
        list = WmaEncoder::offeredRates(int(freq), int(chans));
        // The caller gets a bare pointer without a length, so a 0 ends the list: two rates make
        // three entries.
        list.push_back(0);
    }
    // One entry is the closing 0 alone, meaning that the format has no rates.
    if (list.size() == 1)
        return LibraryError::fail(BASS_ERROR_NOTAVAIL, static_cast<const DWORD*>(nullptr));
    return LibraryError::succeed(static_cast<const DWORD*>(list.data()));
}

HWMENCODE BASS_WMA_EncodeOpenFile(DWORD freq, DWORD chans, DWORD flags, DWORD bitrate, const void* file)
{
    const QString path = AudioLib::TextArgument::decode(file, flags);
    if (path.isEmpty() || freq == 0 || chans == 0 || chans > kMaxWmaChannels)
        return LibraryError::fail(BASS_ERROR_ILLPARAM, HWMENCODE(0));
    auto encoder = std::make_shared<WmaEncoder>(int(freq), int(chans), AudioLib::SampleFormat::bytesPerSample(flags));
    // The encoder gets a handle only after the file is open, so a failure leaves nothing to close.
    if (const int error = encoder->open(path, int(bitrate)))
        return LibraryError::fail(error, HWMENCODE(0));
    AudioLibrary& library = AudioLibrary::instance();
    const HWMENCODE handle = library.registry().newHandle();
    library.wmaEncoders().add(handle, encoder);
    return LibraryError::succeed(handle);
}

BOOL BASS_WMA_EncodeWrite(HWMENCODE handle, const void* buffer, DWORD length)
{
    std::shared_ptr<WmaEncoder> encoder = AudioLibrary::instance().wmaEncoders().find(handle);
    if (!encoder)
        return ApiCall::result(BASS_ERROR_HANDLE);
    // A null buffer with length 0 is allowed and goes on to write().
    if (!buffer && length > 0)
        return ApiCall::result(BASS_ERROR_ILLPARAM);
    return ApiCall::result(encoder->write(buffer, length));
}

BOOL BASS_WMA_EncodeClose(HWMENCODE handle)
{
    // The handle is gone from the table before the file is closed, so it cannot be used again even
    // if close() reports an error.
    std::shared_ptr<WmaEncoder> encoder = AudioLibrary::instance().wmaEncoders().take(handle);
    return ApiCall::result(encoder ? encoder->close() : BASS_ERROR_HANDLE);
}
