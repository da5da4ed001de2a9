#pragma once

#include "platform/audiolib/bass.h"
#include "platform/audiolib/oggstreamstarts.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace AudioLib {

class BitrateMeter;
class CallbackGuard;
class DownloadBuffer;
class IcyMetaParser;
class TagStore;
class TitleMarks;

// One HTTP/ICY download on a thread of its own (libcurl): sends the
// User-Agent and "Icy-MetaData: 1", accepts "ICY 200 OK", follows
// redirects, splits the ICY metadata from the audio bytes, hands the reply
// header and then the audio bytes to the caller's download callback and
// writes the audio into the download buffer that the decoder reads. The
// buffer holds the configured milliseconds of audio at the stream's
// bitrate: the server's icy-br, else the one measured from a raw stream's
// frames, else the one its container declares. Each new title is marked at
// its byte of the audio (TitleMarks) and raised with its number.
//
// Threads: the download thread runs the curl callbacks and owns m_icy,
// m_headerLines and m_headerText; the state below m_mutex is shared with
// the creating thread and readers of the file positions; m_sink has a
// mutex of its own since it is set after creation, and so has m_meter.
class NetworkStream
{
public:
    struct Request
    {
        QByteArray url;
        QByteArray agent;
        QByteArray proxy; // empty: direct
        int timeoutMs = 5000; // 0: no limit
        int bufferMs = 5000;
        qint64 offset = 0;
        bool passHeader = false; // the header block goes to the download callback
        DOWNLOADPROC* proc = nullptr;
        void* user = nullptr;
    };
    using EventSink = std::function<void(DWORD syncType, DWORD data)>;

    NetworkStream(const Request& request, std::shared_ptr<CallbackGuard> guard, std::shared_ptr<TagStore> tags,
                  std::shared_ptr<TitleMarks> marks);
    ~NetworkStream();
    NetworkStream(const NetworkStream&) = delete;
    NetworkStream& operator=(const NetworkStream&) = delete;

    // Starts the download and waits for the reply header. 0 or the error code.
    int connect();
    QByteArray contentType() const;
    int headerBitrate() const; // icy-br in kbps, 0 when absent
    std::shared_ptr<DownloadBuffer> buffer() const { return m_buffer; }
    // The server tells the titles in ICY metadata blocks.
    bool hasIcyMetadata() const { return m_icyMetadata; }
    // Unless the server sent icy-br: sizes the buffer from the audio
    // measured as frames of `frameCodec` (an AVCodecID, AV_CODEC_ID_NONE for
    // a container), or from `fallbackKbps` when they cannot be measured.
    void measureBitrate(int frameCodec, int fallbackKbps);
    void setEventSink(EventSink sink);
    // Once the channel plays (its buffer filled) the download may let
    // packets gather before it takes them; until then every packet counts.
    void allowGathering() { m_gathering = true; }
    // Stops the download without waiting; the destructor waits.
    void abort();
    // Waits for the download thread after abort().
    void join();
    // -1 with `error` set for a mode the stream does not have.
    qint64 filePosition(DWORD mode, int* error) const;

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onData(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, qint64, qint64, qint64, qint64);
    static int onOpenSocket(void* self, int purpose, void* address);
    static int onCloseSocket(void* self, int socket);

    void run();
    void headerLine(const QByteArray& line);
    void headerComplete();
    // `offsets`: where in `audio` each title's block came.
    void deliver(const QByteArray& audio, const QList<QByteArray>& titles, const QList<int>& offsets);
    // Waits a little while the buffer holds enough; an abort ends the wait.
    void gather();
    void passAudio(const QByteArray& audio, int from, int to);
    void callDownloadProc(const void* buffer, DWORD length);
    void raise(DWORD syncType, DWORD data);
    void fail(int error);
    // The buffer holds the configured milliseconds of audio at `kbps`.
    void setBitrate(int kbps);

    const Request m_request;
    const std::shared_ptr<CallbackGuard> m_guard;
    const std::shared_ptr<TagStore> m_tags;
    const std::shared_ptr<TitleMarks> m_marks;
    const std::shared_ptr<DownloadBuffer> m_buffer;
    const std::unique_ptr<BitrateMeter> m_meter;
    void* m_curl = nullptr;
    std::unique_ptr<IcyMetaParser> m_icy;
    OggStreamStarts m_oggStarts;
    QList<QByteArray> m_headerLines;
    std::atomic<bool> m_aborted {false};
    std::atomic<bool> m_gathering {false};
    std::atomic<bool> m_icyMetadata {false};
    std::thread m_thread;
    std::mutex m_joinMutex;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_headerDone = false;
    int m_error = 0;
    bool m_connected = false;
    QByteArray m_contentType;
    int m_headerBitrate = 0;
    qint64 m_contentLength = -1;
    int m_socket = -1;

    std::mutex m_sinkMutex;
    EventSink m_sink;
};

} // namespace AudioLib
