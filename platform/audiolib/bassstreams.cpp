// Stream creation and file positions of the interface.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/streamfactory.h"
#include "platform/audiolib/textargument.h"

using AudioLib::ApiCall;
using AudioLib::Channel;
using AudioLib::StreamFactory;

HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user)
{
    return StreamFactory::createUser(freq, chans, flags, proc, user);
}

// The file argument goes on undecoded, because with mem set it points to a block of memory and not
// to a name.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    return StreamFactory::createFile(mem, file, offset, length, flags, StreamFactory::coreFamilies());
}

HSTREAM BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user)
{
    // A URL is text in each case, so it is decoded here, in the encoding the flags name.
    return StreamFactory::createUrl(AudioLib::TextArgument::decode(url, flags), offset, flags, proc, user,
                                    StreamFactory::coreFamilies());
}

HSTREAM BASS_StreamCreateFileUser(DWORD system, DWORD flags, const BASS_FILEPROCS* procs, void* user)
{
    return StreamFactory::createFileUser(system, flags, procs, user);
}

// Streams are freed like other channels, by handle alone; the error code of freeChannel() becomes
// the BOOL.
BOOL BASS_StreamFree(HSTREAM handle)
{
    return ApiCall::result(AudioLib::AudioLibrary::instance().freeChannel(handle));
}

QWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode)
{
    // QWORD(-1) stands for failure, since 0 is a valid position. filePosition() reports its own
    // errors, such as for a mode it cannot answer, through the pointer.
    return ApiCall::onChannel(handle, QWORD(-1), [mode](Channel& channel, int* error) {
        return QWORD(channel.filePosition(mode, error));
    });
}
