/*
 * Downloads an HTTP or ICY stream with curl on a thread of its own and hands the audio to the
 * reader through m_buffer. connect() starts that thread and waits until a final response header or
 * an error is recorded. From then on each chunk is split into audio and titles, shown to the
 * download callback, written to the buffer and followed by title events. m_mutex guards the
 * header's results, the error and the socket; m_sinkMutex guards the event sink. Destruction
 * aborts the transfer, then joins the thread.
 */
#include "platform/audiolib/networkstream.h"

#include "platform/audiolib/bitratemeter.h"
#include "platform/audiolib/callbackguard.h"
#include "platform/audiolib/downloadbuffer.h"
#include "platform/audiolib/icymetaparser.h"
#include "platform/audiolib/logcategories.h"
#include "platform/audiolib/tagstore.h"
#include "platform/audiolib/titlemarks.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace AudioLib {

namespace {

constexpr int kAssumedKbps = 128; // until the header or the decoder tells
constexpr int kMaxRedirects = 10;
constexpr qint64 kGatherMs = 250;
constexpr qint64 kShortestGatherMs = 10;

qint64 bufferBytes(int ms, int kbps)
{
    // Milliseconds times kilobits per second are bits: 5000 ms at 128 kbps make 80,000 bytes.
    return qint64(ms) * kbps / 8;
}

// `name` must be in lower case, since only the line's side is lowered. The first match wins, and
// the split is at the first colon, so a value such as a URL may contain more.
QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

NetworkStream::NetworkStream(const Request& request, std::shared_ptr<CallbackGuard> guard, std::shared_ptr<TagStore> tags,
                             std::shared_ptr<TitleMarks> marks)
    : m_request(request)
    , m_guard(std::move(guard))
    , m_tags(std::move(tags))
    , m_marks(std::move(marks))
    , m_buffer(std::make_shared<DownloadBuffer>(bufferBytes(request.bufferMs, kAssumedKbps)))
    , m_meter(std::make_unique<BitrateMeter>([this](int kbps) { setBitrate(kbps); }))
{
}

NetworkStream::~NetworkStream()
{
    abort();
    join();
}

void NetworkStream::join()
{
    // The mutex lets several threads call this: one joins, and the others wait and then find
    // nothing left to join.
    std::lock_guard<std::mutex> lock(m_joinMutex);
    if (m_thread.joinable())
        m_thread.join();
}

int NetworkStream::connect()
{
    m_thread = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto done = [this] { return m_headerDone || m_error != 0; };
    if (m_request.timeoutMs > 0) {
        const auto limit = std::chrono::milliseconds(m_request.timeoutMs);
        if (!m_changed.wait_for(lock, limit, done)) {
            // abort() locks m_mutex itself, so holding it here would deadlock.
            lock.unlock();
            abort();
            return BASS_ERROR_TIMEOUT;
        }
    } else {
        m_changed.wait(lock, done);
    }
    return m_error;
}

QByteArray NetworkStream::contentType() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contentType;
}

int NetworkStream::headerBitrate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headerBitrate;
}

void NetworkStream::measureBitrate(int frameCodec, int fallbackKbps)
{
    // A bitrate given by the server has already sized the buffer, so nothing needs measuring.
    if (headerBitrate() > 0)
        return;
    m_meter->start(frameCodec, fallbackKbps);
}

void NetworkStream::setBitrate(int kbps)
{
    m_buffer->setCapacity(bufferBytes(m_request.bufferMs, kbps > 0 ? kbps : kAssumedKbps));
}

void NetworkStream::setEventSink(EventSink sink)
{
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    m_sink = std::move(sink);
}

void NetworkStream::abort()
{
    // The flag is set before m_mutex is taken for the wake-up, so a waiting gather() either sees
    // it in its check or is already asleep when the notification comes.
    m_aborted = true;
    m_buffer->abort();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Wakes curl at once instead of at its next progress call.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
    m_changed.notify_all();
}

qint64 NetworkStream::filePosition(DWORD mode, int* error) const
{
    *error = 0;
    switch (mode) {
    case BASS_FILEPOS_CURRENT:
        // The buffer counts from where the request began; adding the offset gives the position in
        // the whole file.
        return m_request.offset + m_buffer->consumed();
    case BASS_FILEPOS_DOWNLOAD:
        return m_request.offset + m_buffer->downloaded();
    case BASS_FILEPOS_BUFFER:
        return m_buffer->buffered();
    case BASS_FILEPOS_CONNECTED: {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connected ? 1 : 0;
    }
    case BASS_FILEPOS_END: {
        // Once the download is over, the bytes received give the true end. Before that the
        // response's length counts from the requested offset: offset 1000 and length 9000 end at
        // 10,000. A stream of unknown length reports the buffer's capacity instead.
        if (m_buffer->finished())
            return m_request.offset + m_buffer->downloaded();
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_contentLength > 0 ? m_request.offset + m_contentLength : m_buffer->capacity();
    }
    default:
        *error = BASS_ERROR_ILLTYPE;
        return -1;
    }
}

void NetworkStream::run()
{
    CURL* curl = curl_easy_init();
    m_curl = curl;
    // The request header asks the server to mix titles into the body. The alias makes curl accept
    // a status line starting with "ICY 200" as a successful HTTP reply.
    curl_slist* headers = curl_slist_append(nullptr, "Icy-MetaData: 1");
    curl_slist* aliases = curl_slist_append(nullptr, "ICY 200");
    curl_easy_setopt(curl, CURLOPT_URL, m_request.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same protocols as the first URL, so none can lead to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_request.agent.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HTTP200ALIASES, aliases);
    // An empty proxy also keeps curl from taking one from the environment.
    const QByteArray proxy = m_request.proxy.isEmpty() ? QByteArray("") : "http://" + m_request.proxy;
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
    // curl must not use signals for its timeouts, since they act on the whole process and this is
    // one thread of several.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (m_request.timeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_request.timeoutMs));
    if (m_request.offset > 0)
        curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(m_request.offset));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &NetworkStream::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &NetworkStream::onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &NetworkStream::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &NetworkStream::onOpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &NetworkStream::onCloseSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);

    // Blocks for the whole transfer; the callbacks set above run on this thread meanwhile.
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK && result != CURLE_WRITE_ERROR && !m_aborted)
        qCDebug(lcAudio) << "NetworkStream::run" << curl_easy_strerror(result);
    switch (result) {
    case CURLE_OK:
    case CURLE_WRITE_ERROR: // we stopped it
        // This counts only when no header was accepted and no error is recorded yet. A refused
        // status has already stored its own error, which fail() keeps.
        fail(BASS_ERROR_FILEFORM);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        fail(BASS_ERROR_TIMEOUT);
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
        fail(BASS_ERROR_NONET);
        break;
    default:
        fail(BASS_ERROR_FILEOPEN);
        break;
    }
    // The handle goes first because curl does not copy the lists but refers to them.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_slist_free_all(aliases);
    m_buffer->finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connected = false;
    }
    // A null buffer with length 0 tells the callback that the download has ended. Without an
    // accepted header there was no stream to end, and connect() reports the error instead.
    if (m_headerDone) {
        callDownloadProc(nullptr, 0);
        raise(BASS_SYNC_DOWNLOAD, 0);
    }
}

// Records a failure that ends the connect; after the header a failure only ends the download.
void NetworkStream::fail(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_headerDone && m_error == 0)
        m_error = error;
    m_changed.notify_all();
}

size_t NetworkStream::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* stream = static_cast<NetworkStream*>(self);
    QByteArray line(data, int(size * count));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    stream->headerLine(line);
    return size * count;
}

void NetworkStream::headerLine(const QByteArray& line)
{
    if (line.startsWith("HTTP/") || line.startsWith("ICY")) {
        // A status line starts a new response, so the lines of an earlier redirect or interim
        // reply are dropped.
        m_headerLines = {line};
        return;
    }
    if (!line.isEmpty()) {
        m_headerLines.append(line);
        return;
    }
    // The empty line ends one response's header, but not always the last one: interim 1xx replies
    // and redirects are passed over while connect() goes on waiting.
    long code = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200)
        return;
    if (code >= 300 && code < 400 && !headerValue(m_headerLines, "location").isEmpty())
        return; // curl follows it
    if (code < 200 || code >= 300) {
        fail(BASS_ERROR_FILEOPEN);
        return;
    }
    headerComplete();
}

// Runs on the download thread before any body byte is handled. The tags, the parser and the buffer
// size are set up first and m_headerDone comes last, so that connect() returns only when they are
// ready.
void NetworkStream::headerComplete()
{
    const bool icy = m_headerLines.value(0).startsWith("ICY");
    m_tags->set(icy ? BASS_TAG_ICY : BASS_TAG_HTTP, TagStore::listBlock(m_headerLines));
    // A missing interval header converts to 0, which makes the parser pass the whole body as
    // audio.
    m_icy = std::make_unique<IcyMetaParser>(headerValue(m_headerLines, "icy-metaint").toInt());
    m_icyMetadata = m_icy->interval() > 0;
    QByteArray headerText;
    for (const QByteArray& line : m_headerLines)
        headerText += line + "\r\n";
    curl_off_t length = -1;
    curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The value may be a list: "128,128" gives 128. A missing or unreadable one gives 0, which
    // leaves the bitrate to be measured.
    const int kbps = headerValue(m_headerLines, "icy-br").split(',').value(0).toInt();
    if (kbps > 0) {
        m_meter->stop();
        setBitrate(kbps);
    }
    // Header text also goes with length 0; its non-null pointer tells it from the end of the
    // download.
    if (m_request.passHeader)
        callDownloadProc(headerText.constData(), 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contentType = headerValue(m_headerLines, "content-type").toLower();
    m_headerBitrate = kbps;
    m_contentLength = length;
    m_connected = true;
    m_headerDone = true;
    m_changed.notify_all();
}

size_t NetworkStream::onData(char* data, size_t size, size_t count, void* self)
{
    auto* stream = static_cast<NetworkStream*>(self);
    const size_t length = size * count;
    // Taking fewer bytes than offered makes curl stop with a write error. The parser exists only
    // after an accepted header, so the body of a refused response ends the transfer here.
    if (stream->m_aborted || !stream->m_icy)
        return 0;
    QByteArray audio;
    QList<QByteArray> titles;
    QList<int> offsets;
    stream->m_icy->feed(data, int(length), &audio, &titles, &offsets);
    stream->deliver(audio, titles, offsets);
    stream->gather();
    return stream->m_aborted ? 0 : length;
}

// Servers send a stream in small packets, often one every few milliseconds.
// While the buffer holds plenty, the thread lets them gather in the socket
// for a while and takes them together, instead of waking for each; a quarter
// of the buffered sound at most, so the decoder never runs dry meanwhile.
void NetworkStream::gather()
{
    if (!m_gathering)
        return;
    const qint64 capacity = m_buffer->capacity();
    // The fill level is turned into time: 40,000 of 80,000 bytes with a 5000 ms buffer are 2500
    // ms. A quarter would be 625, so the wait is cut to 250 ms; with less than 40 ms buffered
    // there is none.
    const qint64 bufferedMs = capacity > 0 ? m_buffer->buffered() * m_request.bufferMs / capacity : 0;
    const qint64 ms = qMin(kGatherMs, bufferedMs / 4);
    if (ms < kShortestGatherMs)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Only an abort ends the wait early; other notifications on m_changed find the predicate
    // false.
    m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_aborted.load(); });
}

// The titles are marked before the audio after them is written, so that the
// decoder cannot take that audio unmarked; they are raised after it. The
// download callback gets the bytes before a title while the older title is
// still the tag: a block it gets begins where its tag's title begins.
void NetworkStream::deliver(const QByteArray& audio, const QList<QByteArray>& titles, const QList<int>& offsets)
{
    // Read before this chunk is written, so that adding a title's offset gives its byte position
    // in the download.
    const qint64 start = m_buffer->downloaded();
    QList<DWORD> changed;
    int passed = 0;
    for (int i = 0; i < titles.size(); ++i) {
        // The bounds keep the slices in order and inside the chunk. With 1000 bytes and a title at
        // 600, the callback gets 0 to 600, the tag changes, and then it gets 600 to 1000.
        const int offset = qBound(passed, offsets.at(i), int(audio.size()));
        passAudio(audio, passed, offset);
        passed = offset;
        if (m_tags->set(BASS_TAG_META, TagStore::textBlock(titles.at(i))))
            changed << m_marks->markByte(m_oggStarts.titleByte(start + offsets.at(i), m_icy->interval()));
    }
    passAudio(audio, passed, audio.size());
    if (!audio.isEmpty()) {
        m_meter->feed(audio.constData(), audio.size());
        // When the buffer refuses the data, the titles of this chunk are not raised either.
        if (!m_buffer->write(audio.constData(), audio.size()))
            return;
    }
    for (const DWORD title : changed)
        raise(BASS_SYNC_META, title);
}

// A length of 0 would be taken for the header block or the end. The first
// pages of chained Ogg streams are noted on the way.
void NetworkStream::passAudio(const QByteArray& audio, int from, int to)
{
    if (to <= from)
        return;
    m_oggStarts.scan(audio.constData() + from, to - from);
    callDownloadProc(audio.constData() + from, DWORD(to - from));
}

void NetworkStream::callDownloadProc(const void* buffer, DWORD length)
{
    if (m_request.proc)
        m_guard->run([&] { m_request.proc(buffer, length, m_request.user); });
}

void NetworkStream::raise(DWORD syncType, DWORD data)
{
    // The sink is called under the lock, so once setEventSink() returns the old sink is neither
    // running nor called again. For the same reason a sink must not call setEventSink() itself.
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    if (m_sink)
        m_sink(syncType, data);
}

int NetworkStream::onProgress(void* self, qint64, qint64, qint64, qint64)
{
    // A nonzero result makes curl end the transfer, which covers an abort that comes while no data
    // arrives.
    return static_cast<NetworkStream*>(self)->m_aborted ? 1 : 0;
}

// Opens the socket in place of curl, so that its descriptor is known and abort() can shut it down
// from another thread.
int NetworkStream::onOpenSocket(void* self, int purpose, void* address)
{
    Q_UNUSED(purpose)
    auto* stream = static_cast<NetworkStream*>(self);
    const auto* addr = static_cast<curl_sockaddr*>(address);
    const int fd = ::socket(addr->family, addr->socktype, addr->protocol);
    std::lock_guard<std::mutex> lock(stream->m_mutex);
    stream->m_socket = fd;
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

int NetworkStream::onCloseSocket(void* self, int socket)
{
    auto* stream = static_cast<NetworkStream*>(self);
    // Closing under the lock keeps abort() from shutting down a descriptor number that has been
    // closed and given to something else. m_socket is cleared only on a match, since curl may have
    // opened a newer connection before closing this one.
    std::lock_guard<std::mutex> lock(stream->m_mutex);
    if (stream->m_socket == socket)
        stream->m_socket = -1;
    return ::close(socket);
}

} // namespace AudioLib
