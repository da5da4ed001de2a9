#pragma once

#include "platform/audiolib/bass.h"

#include <QString>
#include <memory>

namespace AudioLib {

class ByteSource;
class CallbackGuard;
class NetworkStream;
class TagStore;

// Builds channels for the creation functions: opens the source (file,
// memory, the caller's file callbacks, a network address or the caller's
// stream callback), the decoder for the allowed format families, and
// registers the channel. Runs on the creating thread and returns the handle,
// or 0 with the library error set.
class StreamFactory
{
public:
    static HSTREAM createFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags, unsigned families);
    static HSTREAM createUrl(const QString& url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user,
                             unsigned families);
    // An "mms://" address through FFmpeg's Windows Media protocols, HTTP first.
    static HSTREAM createMms(const QString& url, DWORD flags, unsigned families);
    static HSTREAM createFileUser(DWORD system, DWORD flags, const BASS_FILEPROCS* procs, void* user);
    static HSTREAM createUser(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user);
    // The core families plus those of the loaded plug-ins.
    static unsigned coreFamilies();
    static bool isNetworkAddress(const QString& text);

private:
    struct Parts;
    static HSTREAM openDecoder(Parts& parts, const QByteArray& demuxerHint);
    static HSTREAM createUrlOnce(const QString& url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user,
                                 unsigned families);
    // The first entry of a playlist that opens; entries of a downloaded list must be network addresses.
    static HSTREAM createFromPlaylist(const QStringList& entries, const QString& folder, DWORD flags,
                                      DOWNLOADPROC* proc, void* user, unsigned families);
    static HSTREAM failNetwork(Parts& parts, int error);
};

} // namespace AudioLib
