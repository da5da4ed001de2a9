// The creators of the codec add-ons.

#include "platform/audiolib/bassaddons.h"

#include "platform/audiolib/formatfamilies.h"
#include "platform/audiolib/libraryerror.h"
#include "platform/audiolib/streamfactory.h"
#include "platform/audiolib/textargument.h"

using AudioLib::FormatFamilies;
using AudioLib::LibraryError;
using AudioLib::StreamFactory;

namespace {

// WMA and MP4 creators take network addresses in place of file names too;
// WMA also "mms://" ones. RTSP has no byte-stream protocol in FFmpeg, so an
// "rtsp://" address fails like any name that is no file.
HSTREAM createFileOrUrl(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags, unsigned families)
{
    // With `mem` set, `file` points at the stream's bytes, not at a name, so it must not be
    // decoded as text; a null name skips the address tests too and leaves the outcome to
    // createFile.
    if (!mem && file) {
        const QString text = AudioLib::TextArgument::decode(file, flags);
        // `families` goes along on each path, so an address opens under the same format limit as a
        // file. `length` has no counterpart for an address and is dropped.
        if (StreamFactory::isNetworkAddress(text))
            return StreamFactory::createUrl(text, DWORD(offset), flags, nullptr, nullptr, families);
        if ((families & FormatFamilies::Wma) && text.startsWith("mms://", Qt::CaseInsensitive))
            return StreamFactory::createMms(text, flags, families);
    }
    // Gets the original pointer and flags instead of the decoded text, because `file` may be a
    // memory block here.
    return StreamFactory::createFile(mem, file, offset, length, flags, families);
}

} // namespace

HSTREAM BASS_WMA_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    return createFileOrUrl(mem, file, offset, length, flags, FormatFamilies::Wma);
}

// The two unnamed arguments are the log-in; they are ignored, so this opens exactly what
// BASS_WMA_StreamCreateFile opens.
HSTREAM BASS_WMA_StreamCreateFileAuth(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags,
                                      const char*, const char*)
{
    // Protected Windows Media content is not decodable here; plain files and streams need no log-in.
    return createFileOrUrl(mem, file, offset, length, flags, FormatFamilies::Wma);
}

// Goes straight to createFile, without the address tests of the WMA and MP4 creators; addresses
// have their own function below.
HSTREAM BASS_AAC_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    return StreamFactory::createFile(mem, file, offset, length, flags, FormatFamilies::Aac);
}

HSTREAM BASS_AAC_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user)
{
    // `flags` is used twice: it tells decode how to read the text behind `url`, then sets up the
    // stream.
    return StreamFactory::createUrl(AudioLib::TextArgument::decode(url, flags), offset, flags, proc, user,
                                    FormatFamilies::Aac);
}

HSTREAM BASS_MP4_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    return createFileOrUrl(mem, file, offset, length, flags, FormatFamilies::Mp4);
}

HSTREAM BASS_FLAC_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    return StreamFactory::createFile(mem, file, offset, length, flags, FormatFamilies::Flac);
}

HSTREAM BASS_FLAC_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user)
{
    return StreamFactory::createUrl(AudioLib::TextArgument::decode(url, flags), offset, flags, proc, user,
                                    FormatFamilies::Flac);
}

HSTREAM BASS_CD_StreamCreate(DWORD, DWORD, DWORD)
{
    return LibraryError::fail(BASS_ERROR_NOCD, HSTREAM(0));
}

HSTREAM BASS_CD_StreamCreateFile(const void*, DWORD)
{
    return LibraryError::fail(BASS_ERROR_NOCD, HSTREAM(0));
}

// Both CD creators return 0, so no handle can belong to a CD stream; hence a handle error, not
// BASS_ERROR_NOCD. The failure value is 0xFFFFFFFF, not 0.
DWORD BASS_CD_StreamGetTrack(HSTREAM)
{
    return LibraryError::fail(BASS_ERROR_HANDLE, DWORD(-1));
}

BOOL BASS_CD_StreamSetTrack(HSTREAM, DWORD)
{
    return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE));
}
