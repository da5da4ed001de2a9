/*
 * Plays a looped audio buffer to each client at a set pace, as an ICY radio station would. serve()
 * picks the behaviour by mode; a normal request gets its header from startStream(), and then a
 * timer calls pump() to send whatever audio has fallen due. Audio and options are set before the
 * server starts and are read without a lock, while title, mode and byte count may change during a
 * run and are guarded by m_stateMutex.
 */
#include "tests/support/icytestserver.h"

#include "tests/support/serverconnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace TestSupport {

namespace {
constexpr int kPumpIntervalMs = 20;
constexpr qint64 kMaxQueuedBytes = 256 * 1024; // a client that stops reading stops the pump
}

// One client's position in the looped file and in the metadata rhythm.
struct IcyTestServer::Stream
{
    ServerConnection* connection = nullptr;
    bool withMetadata = false;
    // Counts audio only, not metadata, so it serves both as the pacing total and, modulo the file
    // size, as the read position.
    qint64 audioPos = 0;       // bytes of the file sent, over all loops
    int untilMeta = 0;
    QByteArray lastTitle;
    bool titleSent = false;
    QElapsedTimer clock;
    // Time spent in Stall mode, taken off the clock so that a resumed stream does not send the
    // missed audio in one rush.
    qint64 pausedMs = 0;
    QElapsedTimer pauseClock;
};

IcyTestServer::IcyTestServer() = default;

IcyTestServer::~IcyTestServer()
{
    // Stops here, while the members that serve() and pump() use still exist; the base destructor
    // would run after they are gone.
    stop();
}

bool IcyTestServer::start(const QByteArray& audio, const Options& options)
{
    // nextAudio() and titleAt() take positions modulo the audio size, so it must not be zero.
    if (audio.isEmpty())
        return false;
    m_audio = audio;
    m_options = options;
    return LoopbackServer::start(false);
}

IcyTestServer::Options IcyTestServer::options() const
{
    return m_options;
}

void IcyTestServer::setTitle(const QByteArray& title)
{
    QMutexLocker lock(&m_stateMutex);
    m_title = title;
}

void IcyTestServer::setMode(Mode mode)
{
    QMutexLocker lock(&m_stateMutex);
    m_mode = mode;
}

void IcyTestServer::dropConnections()
{
    runOnServerThread([this] {
        for (ServerConnection* c : connections())
            c->abort();
    });
}

qint64 IcyTestServer::audioBytesSent() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_audioBytesSent;
}

void IcyTestServer::serve(ServerConnection* connection, const HttpRequest& request)
{
    Mode mode;
    {
        QMutexLocker lock(&m_stateMutex);
        mode = m_mode;
    }
    if (mode == Mode::Silent)
        return;
    if (mode == Mode::Html) {
        const QByteArray page = "<html><head><title>Not a stream</title></head><body>Hello</body></html>";
        connection->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(page.size()) + "\r\n\r\n" + page);
        connection->finishResponse(false);
        return;
    }
    // Blocks are sent only when the option allows them and the client asked; otherwise the header
    // has no icy-metaint and the body is plain audio.
    startStream(connection, m_options.icyMetadata && request.header("Icy-MetaData").trimmed() == "1");
}

void IcyTestServer::startStream(ServerConnection* connection, bool withMetadata)
{
    QByteArray head = m_options.statusLine + "\r\n";
    head += "icy-notice1: <BR>Velmora test server<BR>\r\n";
    head += "icy-name: " + m_options.name + "\r\n";
    head += "icy-genre: " + m_options.genre + "\r\n";
    head += "icy-url: " + m_options.url + "\r\n";
    head += "content-type: " + m_options.contentType + "\r\n";
    head += "icy-pub: 1\r\n";
    if (withMetadata)
        head += "icy-metaint: " + QByteArray::number(m_options.metaInt) + "\r\n";
    if (!m_options.bitrate.isEmpty())
        head += "icy-br: " + m_options.bitrate + "\r\n";
    for (const auto& h : m_options.extraHeaders)
        head += h.first + ": " + h.second + "\r\n";
    connection->write(head + "\r\n");

    auto* stream = new Stream;
    stream->connection = connection;
    stream->withMetadata = withMetadata;
    stream->untilMeta = m_options.metaInt;
    stream->clock.start();
    auto* timer = new QTimer(connection);
    // The stream state lives as long as its connection, and so does the timer, which is the
    // connection's child.
    connect(connection, &QObject::destroyed, [stream] { delete stream; });
    connect(timer, &QTimer::timeout, connection, [this, stream] { pump(stream); });
    timer->start(kPumpIntervalMs);
    // Sends burstBytes at once instead of one timer interval later.
    pump(stream);
}

void IcyTestServer::pump(Stream* stream)
{
    Mode mode;
    {
        QMutexLocker lock(&m_stateMutex);
        mode = m_mode;
    }
    if (mode == Mode::Stall) {
        if (!stream->pauseClock.isValid())
            stream->pauseClock.start();
        return;
    }
    if (stream->pauseClock.isValid()) {
        stream->pausedMs += stream->pauseClock.elapsed();
        stream->pauseClock.invalidate();
    }
    if (!stream->connection->isOpen()
        || stream->connection->socket()->bytesToWrite() > kMaxQueuedBytes)
        return;
    const qint64 elapsed = stream->clock.elapsed() - stream->pausedMs;
    // Due is the total owed since the start minus what was sent, so late or skipped ticks are made
    // up and rounding does not add up. At 16000 bytes per second and no burst, 20 ms after the
    // start 320 bytes are due.
    const qint64 due = m_options.burstBytes + elapsed * m_options.bytesPerSecond / 1000 - stream->audioPos;
    if (due <= 0)
        return;
    QByteArray out;
    qint64 left = due;
    while (left > 0) {
        // Audio is cut at the next metadata point. With 10000 bytes due and 8192 until the block,
        // the loop sends 8192, the block, then 1808, which leaves 6384 until the next one.
        const int take = stream->withMetadata ? int(qMin<qint64>(left, stream->untilMeta)) : int(left);
        out += nextAudio(stream, take);
        left -= take;
        if (!stream->withMetadata)
            continue;
        stream->untilMeta -= take;
        if (stream->untilMeta > 0)
            continue;
        stream->untilMeta = m_options.metaInt;
        const QByteArray title = titleAt(stream->audioPos);
        // The first block carries the title even if it is empty; after that an unchanged title
        // costs a single zero byte, a block of length 0.
        const bool changed = !stream->titleSent || title != stream->lastTitle;
        out += changed ? metadataBlock(title) : QByteArray(1, '\0');
        stream->lastTitle = title;
        stream->titleSent = true;
    }
    stream->connection->write(out);
    QMutexLocker lock(&m_stateMutex);
    m_audioBytesSent += due;
}

// Wraps round the end of the file as often as needed. With a 1000-byte file at position 900, a
// request for 300 takes the last 100 bytes and then the first 200, and audioPos becomes 1200.
QByteArray IcyTestServer::nextAudio(Stream* stream, int count)
{
    QByteArray out;
    out.reserve(count);
    while (out.size() < count) {
        const int offset = int(stream->audioPos % m_audio.size());
        const int take = qMin(count - out.size(), m_audio.size() - offset);
        out.append(m_audio.constData() + offset, take);
        stream->audioPos += take;
    }
    return out;
}

QByteArray IcyTestServer::titleAt(qint64 audioPos) const
{
    if (m_options.titles.isEmpty()) {
        QMutexLocker lock(&m_stateMutex);
        return m_title;
    }
    const qint64 offset = audioPos % m_audio.size();
    QByteArray title;
    // The last entry that matches wins, so the list has to be in rising order of position. The
    // offset is within one loop, so the titles repeat with the audio.
    for (const auto& entry : m_options.titles) {
        if (entry.first <= offset)
            title = entry.second;
    }
    return title;
}

QList<QPair<qint64, QByteArray>> IcyTestServer::songTitles(qint64 audioBytes, qint64 songBytes,
                                                           const QByteArray& singer)
{
    QList<QPair<qint64, QByteArray>> titles;
    // songBytes must be above zero or the loop does not advance. 250 bytes of audio with songs of
    // 100 give entries at 0, 100 and 200.
    for (qint64 at = 0, song = 1; at < audioBytes; at += songBytes, ++song)
        titles << qMakePair(at, singer + " Singer - Song " + QByteArray::number(song));
    return titles;
}

QByteArray IcyTestServer::metadataBlock(const QByteArray& title)
{
    QByteArray text = "StreamTitle='" + title + "';";
    // Rounds up to 16-byte units, and the count goes out as the first byte. The title "Abc" makes
    // 18 bytes of text, so 2 units: 14 zeros of padding and 33 bytes in all. One byte can count
    // 255 units, which limits the text to 4080 bytes.
    const int blocks = (text.size() + 15) / 16;
    text.append(QByteArray(blocks * 16 - text.size(), '\0'));
    return char(blocks) + text;
}

void IcyTestServer::splitStream(const QByteArray& body, int metaInt, QByteArray* audio, QList<QByteArray>* titles)
{
    int pos = 0;
    while (pos < body.size()) {
        const int take = qMin(metaInt, body.size() - pos);
        audio->append(body.mid(pos, take));
        pos += take;
        if (pos >= body.size())
            break;
        // The cast keeps counts above 127 from turning negative where char is signed.
        const int length = quint8(body.at(pos)) * 16;
        ++pos;
        if (length > 0 && titles) {
            QByteArray text = body.mid(pos, length);
            const int nul = text.indexOf('\0');
            titles->append(nul < 0 ? text : text.left(nul));
        }
        pos += length;
    }
}

} // namespace TestSupport
