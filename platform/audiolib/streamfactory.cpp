/*
 * Turns each kind of input into a registered channel. The public creation functions first ask for
 * the current device, then put their byte source into a Parts and hand it to openDecoder(), which
 * opens the decoder and registers the channel; createUser() needs no decoder and registers its
 * source directly. Files and addresses may turn out to be playlists, whose entries come back
 * through createFile() and createUrl() with t_inPlaylist set on this thread. Once a network stream
 * exists, a failed creation leaves through failNetwork(), which stops the download.
 */
#include "platform/audiolib/streamfactory.h"

#include "platform/audiolib/audiolibrary.h"
#include "platform/audiolib/callbackguard.h"
#include "platform/audiolib/decodedstream.h"
#include "platform/audiolib/decoder.h"
#include "platform/audiolib/downloadbuffer.h"
#include "platform/audiolib/filebytesource.h"
#include "platform/audiolib/formatfamilies.h"
#include "platform/audiolib/libraryerror.h"
#include "platform/audiolib/memorybytesource.h"
#include "platform/audiolib/networkstream.h"
#include "platform/audiolib/playlistreader.h"
#include "platform/audiolib/protocolbytesource.h"
#include "platform/audiolib/sampleformat.h"
#include "platform/audiolib/tagstore.h"
#include "platform/audiolib/textargument.h"
#include "platform/audiolib/titlemarks.h"
#include "platform/audiolib/userfilebytesource.h"
#include "platform/audiolib/userstream.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace AudioLib {

namespace {

constexpr DWORD kMaxStreamChannels = 8;
constexpr int kPlaylistBytes = 64 * 1024;
constexpr int kProbeBytes = 512;
// Entries of a playlist are not followed as playlists again, so a list cannot name itself forever.
thread_local bool t_inPlaylist = false;

// Reads up to kProbeBytes and returns to position 0, so that a later reader gets the same bytes
// again. A failed read (below zero) gives an empty head.
QByteArray fileHead(ByteSource& source)
{
    QByteArray head(kProbeBytes, '\0');
    const qint64 got = source.read(head.data(), head.size());
    source.seek(0);
    return head.left(int(qMax<qint64>(got, 0)));
}

} // namespace

// What one creation builds up before the channel exists.
struct StreamFactory::Parts
{
    DWORD flags = 0;
    unsigned families = 0;
    std::shared_ptr<ByteSource> source;
    // Null unless the source is a download; openDecoder() tests it for the network-only steps.
    std::shared_ptr<NetworkStream> network;
    // Made up front because the network stream takes all three when it is built, before a decoder
    // or channel exists. The channel and its source later get the same objects, so tags and titles
    // found meanwhile are kept.
    std::shared_ptr<CallbackGuard> guard = std::make_shared<CallbackGuard>();
    std::shared_ptr<TagStore> tags = std::make_shared<TagStore>();
    std::shared_ptr<TitleMarks> marks = std::make_shared<TitleMarks>();
};

unsigned StreamFactory::coreFamilies()
{
    return FormatFamilies::Core | AudioLibrary::instance().plugins().families();
}

// A local path does not pass: "song.mp3" has no scheme, and "C:/song.mp3" parses to the scheme
// "c".
bool StreamFactory::isNetworkAddress(const QString& text)
{
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "icy";
}

HSTREAM StreamFactory::createFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags, unsigned families)
{
    int device = 0;
    if (const int error = AudioLibrary::instance().currentDevice(&device))
        return LibraryError::fail(error, HSTREAM(0));
    if (!file)
        return LibraryError::fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
    Parts parts;
    parts.flags = flags;
    parts.families = families;
    if (mem) {
        // Nothing else tells the size of a memory block, so zero is refused here; for a file it is
        // passed on.
        if (length == 0)
            return LibraryError::fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
        parts.source = std::make_shared<MemoryByteSource>(static_cast<const char*>(file) + offset, qint64(length));
    } else {
        const QString path = TextArgument::decode(file, flags);
        auto source = std::make_shared<FileByteSource>(path, qint64(offset), qint64(length));
        if (!source->open())
            return LibraryError::fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
        // Local playlists need the setting 2, while createUrlOnce() follows downloaded ones from 1
        // on.
        const bool followPlaylists = AudioLibrary::instance().config().netPlaylist() == 2 && !t_inPlaylist;
        if (followPlaylists && PlaylistReader::isPlaylist({}, fileHead(*source))) {
            QByteArray text(int(qMin<qint64>(source->size(), kPlaylistBytes)), '\0');
            text.truncate(int(qMax<qint64>(source->read(text.data(), text.size()), 0)));
            // Relative entries are resolved against the folder of the list itself.
            return createFromPlaylist(PlaylistReader::entries(text), QFileInfo(path).absolutePath(), flags, nullptr,
                                      nullptr, families);
        }
        parts.source = source;
    }
    return openDecoder(parts, {});
}

// Tries both protocols in turn and returns the first handle that opens. Each try has a deadline of
// its own, so the whole call may take about twice the timeout. When both fail, the error of the
// second is reported.
HSTREAM StreamFactory::createMms(const QString& url, DWORD flags, unsigned families)
{
    AudioLibrary& library = AudioLibrary::instance();
    int device = 0;
    if (const int error = library.currentDevice(&device))
        return LibraryError::fail(error, HSTREAM(0));
    const int timeoutMs = library.config().netTimeoutMs();
    int error = BASS_ERROR_FILEOPEN;
    for (const char* protocol : {"mmsh", "mmst"}) {
        const QByteArray address = QByteArray(protocol) + url.toUtf8().mid(3);
        auto source = std::make_shared<ProtocolByteSource>(address, library.config().agent(), timeoutMs);
        if (timeoutMs > 0)
            source->setDeadline(ProtocolByteSource::Clock::now() + std::chrono::milliseconds(timeoutMs));
        if (!source->open()) {
            error = source->timedOut() ? BASS_ERROR_TIMEOUT : BASS_ERROR_FILEOPEN;
            continue;
        }
        Parts parts;
        parts.flags = flags;
        parts.families = families;
        parts.source = source;
        const HSTREAM handle = openDecoder(parts, "asf");
        // The deadline is meant for opening only and is lifted before the caller gets the handle.
        source->clearDeadline();
        if (handle)
            return handle;
        // A timeout takes precedence over the error that openDecoder() left, which tells only what
        // failed as a result.
        error = source->timedOut() ? BASS_ERROR_TIMEOUT : LibraryError::code();
    }
    return LibraryError::fail(error, HSTREAM(0));
}

HSTREAM StreamFactory::createFileUser(DWORD system, DWORD flags, const BASS_FILEPROCS* procs, void* user)
{
    int device = 0;
    if (const int error = AudioLibrary::instance().currentDevice(&device))
        return LibraryError::fail(error, HSTREAM(0));
    if (system != STREAMFILE_NOBUFFER && system != STREAMFILE_BUFFER)
        return LibraryError::fail(BASS_ERROR_ILLTYPE, HSTREAM(0));
    // Only read is required: UserFileByteSource checks the other callbacks for null before calling
    // them.
    if (!procs || !procs->read)
        return LibraryError::fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
    Parts parts;
    parts.flags = flags;
    parts.families = coreFamilies();
    // From here on the source's destructor calls the caller's close callback, also after a failed
    // open. The refusals above leave it uncalled.
    parts.source = std::make_shared<UserFileByteSource>(*procs, user);
    return openDecoder(parts, {});
}

HSTREAM StreamFactory::createUser(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user)
{
    AudioLibrary& library = AudioLibrary::instance();
    int device = 0;
    if (const int error = library.currentDevice(&device))
        return LibraryError::fail(error, HSTREAM(0));
    if (!proc)
        return LibraryError::fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
    if (chans == 0 || chans > kMaxStreamChannels)
        return LibraryError::fail(BASS_ERROR_FORMAT, HSTREAM(0));
    if (freq == 0)
        return LibraryError::fail(BASS_ERROR_FREQ, HSTREAM(0));
    auto source = std::make_shared<UserStream>(int(freq), int(chans), SampleFormat::bytesPerSample(flags), proc, user);
    Channel::Setup setup;
    setup.handle = library.registry().newHandle();
    setup.flags = flags;
    setup.source = source;
    setup.guard = std::make_shared<CallbackGuard>();
    setup.tags = std::make_shared<TagStore>();
    // The handle is drawn before the channel exists so that the source knows it by the time
    // addChannel() makes the channel usable.
    source->setHandle(setup.handle);
    return LibraryError::succeed(library.addChannel(std::move(setup))->handle());
}

// Last step of every creation that decodes. The order matters: the listeners are set before
// open(), which may already report titles, and the event sink only after the channel is
// registered. On failure the error is set, and stopping a download is left to the caller.
HSTREAM StreamFactory::openDecoder(Parts& parts, const QByteArray& demuxerHint)
{
    AudioLibrary& library = AudioLibrary::instance();
    // Title changes may be reported before the channel exists; they reach it once it does.
    auto channelOf = std::make_shared<std::weak_ptr<Channel>>();
    // Holds the channel weakly: the channel's source owns the decoder, which keeps this function,
    // so a strong pointer would close a circle and the channel would never be freed. While lock()
    // gives null, the event is not raised.
    const auto raise = [channelOf](DWORD type, DWORD data) {
        if (auto channel = channelOf->lock())
            channel->raise(type, data);
    };
    auto decoder = std::make_unique<Decoder>(parts.source, parts.tags);
    std::shared_ptr<TitleMarks> marks = parts.marks;
    // A server that tells the titles tells this one at the stream's first
    // page (NetworkStream); a second title here would come out of order.
    const std::shared_ptr<NetworkStream> network = parts.network;
    // The title is marked even while there is no channel to notify, so its mark waits in the
    // queue.
    decoder->setTagListener([raise, marks, network](qint64 frame) {
        if (!network || !network->hasIcyMetadata())
            raise(BASS_SYNC_META, marks->markFrame(frame));
    });
    // Turns the byte marks made by the download into frame marks as decoding gets to them.
    decoder->setPacketListener([marks](qint64 byte, qint64 frame) { marks->reachByte(byte, frame); });
    const int error = decoder->open(parts.families, demuxerHint);
    if (error)
        return LibraryError::fail(error, HSTREAM(0));
    const unsigned family = decoder->family();
    // A raw stream's first frames say little about its rate (an AAC frame
    // may be several times the average); its frames are measured instead.
    if (parts.network) {
        const int frameCodec = decoder->frameCodec();
        parts.network->measureBitrate(frameCodec, frameCodec ? 0 : decoder->bitrateKbps());
    }
    Channel::Setup setup;
    setup.handle = library.registry().newHandle();
    setup.flags = parts.flags;
    // A plug-in is named only when the core families were allowed too and another family matched.
    // A call limited to plug-in families gets 0, as does a core format.
    setup.plugin = family == FormatFamilies::Core || !(parts.families & FormatFamilies::Core)
        ? 0
        : library.plugins().pluginFor(family);
    setup.guard = parts.guard;
    setup.tags = parts.tags;
    // The decoder moves into the source and the local pointer is null afterwards, so its family
    // and bitrate are read above.
    setup.source = std::make_shared<DecodedStream>(std::move(decoder), parts.source, parts.network, marks);
    std::shared_ptr<Channel> channel = library.addChannel(std::move(setup));
    *channelOf = channel;
    // Comes after *channelOf is set, since raise finds no channel before that.
    if (parts.network)
        parts.network->setEventSink(raise);
    return LibraryError::succeed(channel->handle());
}

HSTREAM StreamFactory::createUrl(const QString& url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user,
                                 unsigned families)
{
    int device = 0;
    if (const int error = AudioLibrary::instance().currentDevice(&device))
        return LibraryError::fail(error, HSTREAM(0));
    // Only network addresses: a downloaded playlist or a caller's text may
    // never make this open a local file.
    if (!isNetworkAddress(url))
        return LibraryError::fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
    return createUrlOnce(url, offset, flags, proc, user, families);
}

// Connects, peeks at the first bytes, then either follows a playlist or opens the decoder on the
// download buffer. Peeking leaves the bytes in place for the decoder.
HSTREAM StreamFactory::createUrlOnce(const QString& url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user,
                                     unsigned families)
{
    AudioConfig& config = AudioLibrary::instance().config();
    QUrl address(url);
    // An "icy" address is fetched over HTTP, so only its scheme changes.
    if (address.scheme().toLower() == "icy")
        address.setScheme("http");
    NetworkStream::Request request;
    request.url = address.toEncoded();
    request.agent = config.agent();
    request.proxy = config.proxy();
    request.timeoutMs = config.netTimeoutMs();
    request.bufferMs = config.netBufferMs();
    request.offset = offset;
    request.passHeader = flags & BASS_STREAM_STATUS;
    request.proc = proc;
    request.user = user;
    Parts parts;
    parts.flags = flags;
    parts.families = families;
    parts.network = std::make_shared<NetworkStream>(request, parts.guard, parts.tags, parts.marks);
    if (const int error = parts.network->connect())
        return failNetwork(parts, error);
    std::shared_ptr<DownloadBuffer> buffer = parts.network->buffer();
    // Zero or less means no timeout; a day stands in for it, because the waits below need a
    // definite end.
    const auto timeout = std::chrono::milliseconds(request.timeoutMs > 0 ? request.timeoutMs : 24 * 3600 * 1000);
    const QByteArray contentType = parts.network->contentType();
    // The peek may wait for data, so it comes last and is skipped when playlists are off or one is
    // being followed.
    if (config.netPlaylist() >= 1 && !t_inPlaylist
        && PlaylistReader::isPlaylist(contentType, buffer->peek(kProbeBytes, DownloadBuffer::Clock::now() + timeout))) {
        // Makes room for the next peek, which asks for up to 64 KiB at once.
        buffer->setCapacity(kPlaylistBytes);
        const QByteArray text = buffer->peek(kPlaylistBytes, DownloadBuffer::Clock::now() + timeout);
        // Ends the download of the list itself. The error 0 set here is replaced by the outcome of
        // createFromPlaylist().
        failNetwork(parts, 0);
        return createFromPlaylist(PlaylistReader::entries(text), {}, flags, proc, user, families);
    }
    if (contentType.startsWith("text/html"))
        return failNetwork(parts, BASS_ERROR_FILEFORM);
    parts.source = buffer;
    // Bounds the decoder's waits for data while it opens the stream.
    buffer->setReadDeadline(DownloadBuffer::Clock::now() + timeout);
    const QByteArray hint = FormatFamilies::demuxerForContentType(parts.network->contentType());
    const HSTREAM handle = openDecoder(parts, hint);
    // The code is read before failNetwork() sets it anew, so the decoder's reason survives.
    if (!handle)
        return failNetwork(parts, buffer->timedOut() ? BASS_ERROR_TIMEOUT : LibraryError::code());
    buffer->clearReadDeadline();
    // What the decoder read ahead to open the stream is buffered sound too.
    const qint64 readAhead = qint64(BASS_StreamGetFilePosition(handle, BASS_FILEPOS_BUFFER)) - buffer->buffered();
    // With a capacity of 100000 bytes, 75 percent and 20000 bytes read ahead, the wait is for
    // 55000 bytes. A negative difference counts as nothing read ahead.
    const qint64 prebuffer = buffer->capacity() * config.netPrebufPercent() / 100;
    buffer->waitForFill(prebuffer - qMax<qint64>(0, readAhead), DownloadBuffer::Clock::now() + timeout);
    return handle;
}

HSTREAM StreamFactory::createFromPlaylist(const QStringList& entries, const QString& folder, DWORD flags,
                                          DOWNLOADPROC* proc, void* user, unsigned families)
{
    // Makes createFile() and createUrlOnce() treat an entry that is itself a list as ordinary
    // input. Being per thread, it leaves creations on other threads alone.
    t_inPlaylist = true;
    HSTREAM handle = 0;
    int error = BASS_ERROR_FILEFORM; // a list without a usable entry
    for (const QString& entry : entries) {
        // A local entry is passed as UTF-16, so BASS_UNICODE is added to make
        // TextArgument::decode() read it that way.
        if (isNetworkAddress(entry))
            handle = createUrl(entry, 0, flags, proc, user, families);
        else if (!folder.isEmpty())
            handle = createFile(FALSE, QFileInfo(QDir(folder), entry).absoluteFilePath().utf16(), 0, 0,
                                flags | BASS_UNICODE, families);
        else
            continue; // a downloaded list may not name local files
        if (handle)
            break;
        // Overwritten by each failure, so the last entry tried decides the reported error; skipped
        // entries do not touch it.
        error = LibraryError::code();
    }
    t_inPlaylist = false;
    return handle ? handle : LibraryError::fail(error, HSTREAM(0));
}

// Returns 0 in every case, so callers can return its result directly. The guard is closed before
// the abort, so that no callback comes while the download winds down.
HSTREAM StreamFactory::failNetwork(Parts& parts, int error)
{
    parts.guard->close(); // no download callback after a failed creation
    std::shared_ptr<NetworkStream> network = parts.network;
    network->abort();
    // Joining may wait for the download, so it is left to the reaper; the captured pointer keeps
    // the stream alive until then.
    AudioLibrary::instance().reaper().post([network] { network->join(); });
    return LibraryError::fail(error, HSTREAM(0));
}

} // namespace AudioLib
