/*
 * Plays streams from small local servers through the library and compares what arrives with what
 * was sent: headers, audio, titles, buffer sizes, stalls, timeouts, redirects, proxies and
 * playlists. The library calls back on its own threads, so a Received gathers the results and the
 * tests poll it or the channel until a condition holds. The library and its network options are
 * set once for all tests, and a test that changes an option restores it. A stream has to be freed
 * before the Received given to its callbacks goes out of scope.
 */
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "tests/platform/audiolib/titlewatch.h"
#include "tests/support/audioprobe.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/tonetrack.h"

#include <QMutex>
#include <atomic>

using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;
using TestSupport::ToneTrack;

namespace {

// What the download callback and the syncs received, on the library's threads.
struct Received
{
    // Guards the lists and `data`. The counters and `channel` are atomic, so they are read and
    // written without it.
    QMutex mutex;
    QList<QByteArray> blocks; // the header block is marked with a leading "H:"
    QByteArray data;
    QList<QByteArray> titles; // the title tag at each title sync
    std::atomic<int> stalls {0};
    std::atomic<int> resumes {0};
    std::atomic<int> ends {0};
    std::atomic<int> downloadEnds {0};
    // Once set: where each audio block begins in `data`, and the title tag
    // while the callback had it.
    std::atomic<DWORD> channel {0};
    QList<QPair<int, QByteArray>> taggedBlocks;

    QByteArray audio()
    {
        // Returns a copy made under the lock, so a test can examine it while the callback goes on
        // appending.
        QMutexLocker lock(&mutex);
        return data;
    }
    QList<QByteArray> titlesSeen()
    {
        QMutexLocker lock(&mutex);
        return titles;
    }
};

// Sorts the library's three kinds of call: a buffer with length 0 is the header text, a length
// above 0 is audio, and a null buffer with length 0 marks the end of the download and leaves no
// entry.
void onDownload(const void* buffer, DWORD length, void* user)
{
    auto* received = static_cast<Received*>(user);
    QMutexLocker lock(&received->mutex);
    if (length == 0 && buffer) {
        received->blocks << "H:" + QByteArray(static_cast<const char*>(buffer));
    } else if (length > 0) {
        // The size before the append is the index of this block's first byte. Blocks that come
        // while `channel` is still 0 are stored without a tag entry, but they count in the later
        // positions, which therefore stay positions in the whole audio.
        if (const DWORD channel = received->channel)
            received->taggedBlocks << qMakePair(received->data.size(), QByteArray(BASS_ChannelGetTags(channel, BASS_TAG_META)));
        // Audio blocks are listed by their length as text, so they can't be mistaken for a header
        // entry with its "H:".
        received->blocks << QByteArray::number(length);
        received->data.append(static_cast<const char*>(buffer), int(length));
    }
}

// The library's callback has no parameter for the kind of sync, so setSyncs() passes it as the
// last argument.
void onSync(HSYNC, DWORD channel, DWORD data, void* user, DWORD type)
{
    auto* received = static_cast<Received*>(user);
    switch (type) {
    case BASS_SYNC_META: {
        const QByteArray title(BASS_ChannelGetTags(channel, BASS_TAG_META));
        QMutexLocker lock(&received->mutex);
        received->titles << title;
        break;
    }
    // The data of a stall sync tells its direction: 0 when playback stalls, 1 when it resumes.
    case BASS_SYNC_STALL: ++(data ? received->resumes : received->stalls); break;
    case BASS_SYNC_END: ++received->ends; break;
    // Only the download sync is left here, as setSyncs() registers just the four kinds.
    default: ++received->downloadEnds; break;
    }
}

// A lambda without captures converts to the plain function pointer the library takes, so each kind
// gets its own with the type written into it. `received` travels as the user pointer and must
// outlive the stream.
void setSyncs(HSTREAM stream, Received* received)
{
    BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, [](HSYNC s, DWORD c, DWORD d, void* u) { onSync(s, c, d, u, BASS_SYNC_META); }, received);
    BASS_ChannelSetSync(stream, BASS_SYNC_STALL, 0, [](HSYNC s, DWORD c, DWORD d, void* u) { onSync(s, c, d, u, BASS_SYNC_STALL); }, received);
    BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, [](HSYNC s, DWORD c, DWORD d, void* u) { onSync(s, c, d, u, BASS_SYNC_END); }, received);
    BASS_ChannelSetSync(stream, BASS_SYNC_DOWNLOAD, 0, [](HSYNC s, DWORD c, DWORD d, void* u) { onSync(s, c, d, u, BASS_SYNC_DOWNLOAD); }, received);
}

// Gives the audio the server should have sent when it repeats its file: the file over and over,
// cut to `length`. The audio must not be empty, or the loop would never end; initTestCase() checks
// that for m_audio.
QByteArray looped(const QByteArray& audio, int length)
{
    QByteArray out;
    while (out.size() < length)
        out += audio;
    return out.left(length);
}

// How many blocks began with another title tag than the block before; -1
// when one of them did not begin at a metadata block's place.
int titleChangesAtMetaBlocks(Received& received, int metaInt)
{
    // Holds the lock for the whole walk, as the callback may append to the list meanwhile.
    QMutexLocker lock(&received.mutex);
    int changes = 0;
    for (int i = 1; i < received.taggedBlocks.size(); ++i) {
        const QPair<int, QByteArray>& block = received.taggedBlocks.at(i);
        if (block.second == received.taggedBlocks.at(i - 1).second)
            continue;
        // Metadata is not part of `data`, so a title's place is a multiple of the interval there.
        // With an interval of 1000, a new tag on a block that begins at 3000 counts as a change,
        // while one at 3400 gives -1.
        if (block.first % metaInt != 0)
            return -1;
        ++changes;
    }
    return changes;
}

// STATUS hands the server's header to the download callback, BLOCK keeps only a buffer's worth of
// the download instead of the whole of it, and AUTOFREE releases the handle once the stream has
// ended.
const DWORD kFlags = BASS_STREAM_STATUS | BASS_STREAM_BLOCK | BASS_STREAM_AUTOFREE;
// Four times the fixture's bit rate: the first fill comes soon, and no gap after it.
const int kFastBytesPerSecond = 64000;
// The longest time the start of playback may hold up the GUI thread.
const qint64 kLongestStartMs = 50;

QByteArray contentType(MediaFixtures::Format format)
{
    switch (format) {
    case MediaFixtures::Aac: return "audio/aacp";
    case MediaFixtures::OggVorbis: return "application/ogg";
    default: return "audio/mpeg";
    }
}

// The bitrate the stream's download buffer stands for: its size over its length in milliseconds.
double bufferKbps(HSTREAM stream)
{
    // Bits per millisecond are kilobits per second: 16000 bytes in a buffer of 1000 ms give 16000
    // * 8 / 1000 = 128. The length is read from the option, so this holds only while the option is
    // the one the stream was opened with.
    return double(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END)) * 8 / BASS_GetConfig(BASS_CONFIG_NET_BUFFER);
}

// Sets the network buffer length for one test and restores the old one after it.
class BufferLengthScope
{
public:
    // The initialiser reads the old length before the body replaces it. The destructor also runs
    // when a failed check leaves the test early, so later tests get their usual buffer.
    explicit BufferLengthScope(DWORD ms)
        : m_saved(BASS_GetConfig(BASS_CONFIG_NET_BUFFER))
    {
        BASS_SetConfig(BASS_CONFIG_NET_BUFFER, ms);
    }
    ~BufferLengthScope() { BASS_SetConfig(BASS_CONFIG_NET_BUFFER, m_saved); }

private:
    const DWORD m_saved;
};

HSTREAM openStation(MediaFixtures::Format format, const IcyTestServer& server)
{
    const QByteArray address = server.url("/").toString().toUtf8();
    // AAC goes through the add-on's own function; the other formats use the library's general one.
    return format == MediaFixtures::Aac ? BASS_AAC_StreamCreateURL(address.constData(), 0, kFlags, nullptr, nullptr)
                                        : BASS_StreamCreateURL(address.constData(), 0, kFlags, nullptr, nullptr);
}

// Frees the stream when the test leaves, also early, before its syncs' data goes.
struct FreedStream
{
    HSTREAM handle;
    ~FreedStream() { BASS_StreamFree(handle); }
};

// Finds the first title whose sound began after frame 0 and returns the frames where it was
// reached. Titles not reached yet, or reached at the very start, are passed over. An empty list
// means there is none so far, which lets the caller try again.
QList<qint64> firstReachedAfterStart(const TitleWatch& watch)
{
    for (const DWORD title : watch.found()) {
        const QList<qint64> frames = watch.framesReached(title);
        if (!frames.isEmpty() && frames.first() > 0)
            return frames;
    }
    return {};
}

} // namespace

class TestNetworkStreams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        m_audio = MediaFixtures::contents(MediaFixtures::Mp3);
        QVERIFY(!m_audio.isEmpty());
        // The values the tests count on: a buffer of 1000 ms, which makes 16000 bytes at 128 kbps,
        // and a timeout of 5000 ms, to which the tests with a shorter one return.
        BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 0);
        BASS_SetConfig(BASS_CONFIG_NET_BUFFER, 1000);
        BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 5000);
        BASS_SetConfigPtr(BASS_CONFIG_NET_AGENT, "VelmoraTest/2.0");
    }
    void cleanupTestCase() { BASS_Free(); }

    void headerComesFirstThenTheAudioWithoutMetadata()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.metaInt = 3000;
        options.burstBytes = 20000;
        QVERIFY(server.start(m_audio, options));
        server.setTitle("Artist - One");
        Received received;
        const HSTREAM stream = BASS_StreamCreateURL(server.url("/stream").toString().toUtf8(), 0, kFlags, onDownload, &received);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        // More than the burst of 20000 bytes, and far enough to pass thirteen metadata blocks at
        // an interval of 3000, so their removal is tested many times over.
        QTRY_VERIFY(received.audio().size() >= 40000);
        {
            // The inner scope releases the mutex before audio() is called below. That method takes
            // the same mutex, which is not recursive, so the test would otherwise block itself.
            QMutexLocker lock(&received.mutex);
            QVERIFY(received.blocks.value(0).startsWith("H:ICY 200 OK\r\n"));
            QVERIFY(received.blocks.value(0).contains("icy-name: Velmora Test Radio\r\n"));
            // The header comes once: all blocks after the first are audio.
            for (int i = 1; i < received.blocks.size(); ++i)
                QVERIFY(!received.blocks[i].startsWith("H:"));
        }
        const QByteArray audio = received.audio();
        // A metadata byte left in, or an audio byte lost with it, would shift everything behind it
        // and break the comparison.
        QCOMPARE(audio, looped(m_audio, audio.size()));
        // The alias is declared at the end of the class; a member function's body may use it
        // because bodies are compiled as if they stood after the whole class.
        const HttpRequestCheck request {server.lastRequest()};
        QCOMPARE(request.header("User-Agent"), QByteArray("VelmoraTest/2.0"));
        QCOMPARE(request.header("Icy-MetaData"), QByteArray("1"));
        QVERIFY(BASS_StreamFree(stream));
    }

    void headerValuesAndChannelInformation()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.burstBytes = 20000;
        QVERIFY(server.start(m_audio, options));
        const HSTREAM stream = BASS_StreamCreateURL(server.url("/").toString().toUtf8(), 0, kFlags, nullptr, nullptr);
        QVERIFY(stream);
        const char* icy = BASS_ChannelGetTags(stream, BASS_TAG_ICY);
        QVERIFY(icy);
        // The tag is a run of null-terminated strings closed by an empty one, so converting the
        // pointer reads just the first, the status line.
        QCOMPARE(QByteArray(icy), QByteArray("ICY 200 OK"));
        QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_HTTP));
        bool hasGenre = false;
        // Steps over each string and its terminator to the next one, until the empty string that
        // ends the run.
        for (const char* line = icy; *line; line += strlen(line) + 1)
            hasGenre |= QByteArray(line) == "icy-genre: Test";
        QVERIFY(hasGenre);
        BASS_CHANNELINFO info {};
        QVERIFY(BASS_ChannelGetInfo(stream, &info));
        QCOMPARE(info.ctype, DWORD(BASS_CTYPE_STREAM_MP3));
        QCOMPARE(info.freq, DWORD(44100));
        // A live stream has no length, which the library reports as all bits set with a code of
        // its own.
        QCOMPARE(BASS_ChannelGetLength(stream, BASS_POS_BYTE), QWORD(-1));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
        QVERIFY(!BASS_ChannelSetPosition(stream, 0, BASS_POS_BYTE));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOTFILE);
        // A 128 kbps stream's one-second buffer holds 16000 bytes.
        QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), QWORD(16000));
        QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_CONNECTED), QWORD(1));
        const QWORD downloaded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD);
        const QWORD current = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_CURRENT);
        QVERIFY(downloaded >= current && downloaded > 0);
        // The download goes on between these calls, so the buffered amount may have grown since
        // `downloaded` was read; the extra 16000 allows for one full buffer.
        QVERIFY(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER) <= downloaded - current + 16000);
        BASS_StreamFree(stream);
    }

    // Without an icy-br header the buffer's size comes from the audio: a raw
    // stream's frames' bytes over their duration, never from the first
    // frames alone, or the rate a container declares.
    void theBufferHoldsItsMillisecondsAtTheMeasuredBitrate_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("kbps");
        QTest::addColumn<double>("vbrQuality");
        QTest::newRow("AAC 64 kbps CBR") << int(MediaFixtures::Aac) << 64 << 0.0;
        QTest::newRow("AAC 128 kbps CBR") << int(MediaFixtures::Aac) << 128 << 0.0;
        QTest::newRow("AAC about 64 kbps VBR") << int(MediaFixtures::Aac) << 64 << 0.4;
        QTest::newRow("AAC about 128 kbps VBR") << int(MediaFixtures::Aac) << 128 << 1.0;
        QTest::newRow("MP3 64 kbps CBR") << int(MediaFixtures::Mp3) << 64 << 0.0;
        QTest::newRow("MP3 128 kbps CBR") << int(MediaFixtures::Mp3) << 128 << 0.0;
        QTest::newRow("Ogg Vorbis 128 kbps") << int(MediaFixtures::OggVorbis) << 128 << 0.0;
    }

    void theBufferHoldsItsMillisecondsAtTheMeasuredBitrate()
    {
        QFETCH(int, format);
        QFETCH(int, kbps);
        QFETCH(double, vbrQuality);
        const auto fixture = MediaFixtures::Format(format);
        TestSupport::ToneSignal signal;
        signal.bitrateKbps = kbps;
        signal.aacVbrQuality = vbrQuality;
        const QString path = MediaFixtures::path(fixture, signal);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // The expected rate is measured from the file itself, since for the variable rate rows the
        // nominal figure is only approximate.
        const double rate = TestSupport::AudioProbe::measure(path).kbps();
        QVERIFY(rate > 0);
        const qint64 bytesPerSecond = qRound64(rate * 1000 / 8);
        IcyTestServer server;
        IcyTestServer::Options options;
        options.contentType = contentType(fixture);
        options.bitrate = {};
        options.burstBytes = 64 * 1024;
        // Four times the playing speed: even without the burst, nine seconds of audio take about
        // 2.25 seconds to send, within the five seconds QTRY_VERIFY waits by default.
        options.bytesPerSecond = int(4 * bytesPerSecond);
        QVERIFY(server.start(MediaFixtures::contents(fixture, signal), options));
        // Room for ten seconds of audio, so that it arrives without being played.
        const BufferLengthScope bufferLength(10000);
        const HSTREAM stream = openStation(fixture, server);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        const auto downloadedSeconds = [stream, bytesPerSecond] {
            // Converts the downloaded bytes to seconds of audio with the file's own rate, so the
            // waits below mean the same for every row.
            return double(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD)) / bytesPerSecond;
        };
        QTRY_VERIFY(downloadedSeconds() >= 3);
        // The size is read twice, after three and after nine seconds of audio: it has to be right
        // early on and must not drift away as more frames are measured.
        const double early = bufferKbps(stream);
        QTRY_VERIFY(downloadedSeconds() >= 9);
        const double settled = bufferKbps(stream);
        // Freed before the checks, so a failed one leaves no stream open.
        BASS_StreamFree(stream);
        const QString figures = QString("file %1, early %2, settled %3").arg(rate).arg(early).arg(settled);
        // A tenth either way: for a file of 128 kbps the buffer may stand for 115.2 to 140.8.
        QVERIFY2(qAbs(early - rate) <= rate / 10, qPrintable(figures));
        QVERIFY2(qAbs(settled - rate) <= rate / 10, qPrintable(figures));
    }

    // Before the channel plays nothing of the download is played: the
    // frames decoded to learn the format and the bytes read ahead to open
    // the stream still count as buffered.
    void aStreamNotYetPlayedCountsAllItsDownloadAsBuffered_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3);
        QTest::newRow("AAC") << int(MediaFixtures::Aac);
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis);
    }
    void aStreamNotYetPlayedCountsAllItsDownloadAsBuffered()
    {
        QFETCH(int, format);
        const auto fixture = MediaFixtures::Format(format);
        IcyTestServer server;
        IcyTestServer::Options options;
        options.contentType = contentType(fixture);
        // States the rate, so the buffer's size is the same for each format: 5000 ms at 128 kbps
        // hold 80000 bytes, well above the burst of 32768.
        options.bitrate = "128";
        options.burstBytes = 32 * 1024;
        // Nothing follows the burst, so the download count comes to rest at exactly its size and
        // the figures below can be compared for equality.
        options.bytesPerSecond = 0;
        QVERIFY(server.start(MediaFixtures::contents(fixture), options));
        // Room for the whole burst.
        const BufferLengthScope bufferLength(5000);
        const FreedStream stream {openStation(fixture, server)};
        QVERIFY2(stream.handle, qPrintable(QString::number(BASS_ErrorGetCode())));
        QTRY_COMPARE(BASS_StreamGetFilePosition(stream.handle, BASS_FILEPOS_DOWNLOAD), QWORD(32 * 1024));
        // With nothing played, the position stays at 0 and the buffered amount equals the whole
        // download.
        QCOMPARE(BASS_StreamGetFilePosition(stream.handle, BASS_FILEPOS_CURRENT), QWORD(0));
        QCOMPARE(BASS_StreamGetFilePosition(stream.handle, BASS_FILEPOS_BUFFER), QWORD(32 * 1024));
    }

    void theServersBitrateHeaderSizesTheBuffer()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.contentType = "audio/aacp";
        // Makes 96 * 1000 / 8 = 12000 bytes for the buffer of one second set in initTestCase().
        options.bitrate = "96";
        options.burstBytes = 64 * 1024;
        QVERIFY(server.start(MediaFixtures::contents(MediaFixtures::Aac), options));
        const HSTREAM stream = openStation(MediaFixtures::Aac, server);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        // The one-second buffer holds a second at the server's word, whatever the audio says.
        QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), QWORD(96 * 1000 / 8));
        BASS_StreamFree(stream);
    }

    void titleTagFollowsTheServerAndItsSyncFiresOncePerChange()
    {
        IcyTestServer server;
        server.setTitle("Artist - One");
        Received received;
        const HSTREAM stream = startPlaying(server, &received, 1000);
        QVERIFY(stream);
        // Reads the tag from the channel, not from the syncs, because the first title can arrive
        // before they are registered.
        QTRY_COMPARE(QByteArray(BASS_ChannelGetTags(stream, BASS_TAG_META)), QByteArray("StreamTitle='Artist - One';"));
        server.setTitle("Artist - Two");
        const QByteArray two("StreamTitle='Artist - Two';");
        QTRY_VERIFY(received.titlesSeen().contains(two));
        QCOMPARE(QByteArray(BASS_ChannelGetTags(stream, BASS_TAG_META)), two);
        QTest::qWait(1500); // a dozen more metadata blocks, all empty
        // Freed before the list is read, so that no further sync can add to it.
        BASS_StreamFree(stream);
        // The first title may be read before the syncs were set, or after.
        const QList<QByteArray> titles = received.titlesSeen();
        QCOMPARE(titles.count(two), 1);
        QCOMPARE(titles.last(), two);
        // Two entries when the sync for the first title was seen, one when it came too late for
        // that. A third would mean that an empty block or a repeated title had fired it.
        QVERIFY2(titles.size() <= 2, titles.join(", ").constData());
    }

    // A byte copy can split where a title begins: the download callback has
    // the bytes before it with the old title, and gets the title's first
    // byte at the start of a block, with the new one.
    void theDownloadCallbackGetsATitleFromItsFirstByteOn()
    {
        const QByteArray audio = MediaFixtures::contents(MediaFixtures::Mp3);
        IcyTestServer::Options options;
        options.metaInt = 1000;
        // Puts the titles at the start, at one third and at two thirds of the file. These places
        // need not be multiples of 1000, but a title can only be sent at a metadata block, and
        // that is where the change is looked for.
        for (const int song : {0, 1, 2})
            options.titles << qMakePair(qint64(audio.size() * song / 3), "Song " + QByteArray::number(song));
        IcyTestServer server;
        QVERIFY(server.start(audio, options));
        Received received;
        const HSTREAM stream = BASS_StreamCreateURL(server.url().toEncoded().constData(), 0, kFlags, onDownload,
                                                    &received);
        QVERIFY(stream);
        // The handle exists only once the stream is open, so blocks downloaded during the opening
        // have no tag entry. The callback reads it on another thread, hence the atomic.
        received.channel = stream;
        BASS_ChannelPlay(stream, FALSE);
        int changes = 0;
        // A change at a wrong place makes the helper return -1, which never reaches 3, so the wait
        // runs out and the test fails.
        QTRY_VERIFY_WITH_TIMEOUT((changes = titleChangesAtMetaBlocks(received, options.metaInt)) >= 3, 10000);
        BASS_StreamFree(stream);
        // Counts once more after the stream is freed, which also covers the blocks that arrived
        // after the wait had ended.
        QVERIFY(titleChangesAtMetaBlocks(received, options.metaInt) >= 3);
    }

    // The title comes seconds before its sound, which the library still has
    // to decode; the mix-time sync comes when the decoder hands out that sound.
    void aTitlesMixTimeSyncComesWhereItsSongsSoundBegins()
    {
        QByteArray audio;
        QVector<int> tones;
        IcyTestServer::Options options;
        // Joins two songs, six seconds at 500 Hz and two at 1000 Hz, so the change of song can be
        // heard in the decoded samples.
        for (const int seconds : {6, 2}) {
            TestSupport::ToneSignal signal;
            signal.seconds = seconds;
            signal.toneHz = 500 * (tones.size() + 1);
            // An MP3 frame of 1152 samples lasts 24 ms at 48 kHz, which at 128 kbit/s is exactly
            // 384 bytes. Frames of one size let a fixed interval meet the start of each of them.
            signal.sampleRate = 48000;
            // The title's place is the length of the audio so far, so it has to be taken before
            // this song is appended. The number must likewise be formed before `tones` grows: an
            // empty list gives "Song 1" at 0.
            options.titles << qMakePair(qint64(audio.size()), "Song " + QByteArray::number(tones.size() + 1));
            tones << signal.toneHz;
            audio += MediaFixtures::contents(MediaFixtures::Mp3, signal);
        }
        // A block at each 128 kbit/s MP3 frame of 384 bytes (48 kHz): where a song begins.
        options.metaInt = 384;
        options.bytesPerSecond = 64000;
        options.burstBytes = 64 * 1024;
        IcyTestServer server;
        QVERIFY(server.start(audio, options));
        const HSTREAM stream = BASS_StreamCreateURL(server.url().toEncoded().constData(), 0,
                                                    BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, nullptr, nullptr);
        QVERIFY(stream);
        TitleWatch watch(stream);
        QVERIFY(watch.mixTimeSyncSet);
        // Goes past the change near six seconds but stops before the eight seconds of audio are
        // used up.
        watch.decode(7.5);
        // The first song's title may be raised at the start, and the download
        // runs ahead by the buffer: the title measured is the first one whose
        // sound comes after the start.
        QList<qint64> frames;
        // The list is assigned inside the condition, so the result of the successful attempt is
        // there for the checks below.
        QTRY_VERIFY(!(frames = firstReachedAfterStart(watch)).isEmpty());
        // The sync must come exactly once for this title.
        QCOMPARE(frames.size(), 1);
        // Finds the second at which the first tone gives way to the other, from the samples alone
        // and independent of any title.
        const double change = ToneTrack(watch.samples, watch.channels, watch.rate, tones).change(0, 1);
        // The first song lasts six seconds, so an earlier change would mean the tones were misread
        // and the comparison below worthless.
        QVERIFY2(change > 5.0, qPrintable(QString::number(change)));
        // Frames over the sample rate give seconds: 288000 frames at 48000 are 6.0. The sync may
        // lie a tenth of a second from the heard change, 4800 frames at that rate.
        const double reachedAt = double(frames.first()) / watch.rate;
        QVERIFY2(qAbs(reachedAt - change) <= 0.1, qPrintable(QString("at %1 s, the song at %2 s").arg(reachedAt).arg(change)));
        QVERIFY(BASS_StreamFree(stream));
    }

    void pausedBodyStallsAndResumes()
    {
        IcyTestServer server;
        Received received;
        const HSTREAM stream = startPlaying(server, &received);
        QVERIFY(stream);
        server.setMode(IcyTestServer::Mode::Stall);
        // The audio already buffered has to play out before the channel stalls, hence a longer
        // wait than the default.
        QTRY_VERIFY_WITH_TIMEOUT(received.stalls == 1, 10000);
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_STALLED));
        QCOMPARE(received.resumes.load(), 0);
        server.setMode(IcyTestServer::Mode::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(received.resumes == 1, 10000);
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
        // A pause in the body is not its end: the stream goes on without an end sync.
        QCOMPARE(received.ends.load(), 0);
        BASS_StreamFree(stream);
    }

    // The start does not wait for the first fill: the channel plays at once,
    // silent until the fill is there, and the wait is no stall.
    void aStartDoesNotWaitForTheFirstFill()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.bytesPerSecond = kFastBytesPerSecond;
        QVERIFY(server.start(m_audio, options));
        const HSTREAM stream = BASS_StreamCreateURL(server.url("/").toString().toUtf8(), 0, kFlags, nullptr, nullptr);
        QVERIFY(stream);
        Received received;
        // Declared after `received`, because locals are destroyed in reverse order: the stream is
        // freed while the data its syncs write to still exists.
        const FreedStream freed {stream};
        setSyncs(stream, &received);
        TestSupport::GuiStallProbe probe;
        // The probe runs around the call alone, so only the start itself counts towards the limit.
        probe.start();
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        probe.stop();
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
        QVERIFY2(probe.longestStallMs() < kLongestStartMs, qPrintable(probe.figures().text()));
        // Waits until sound has really been played. Only then does a stall count of 0 show that
        // the wait for the first fill was not reported as one.
        QTRY_VERIFY_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > 0, 10000);
        QCOMPARE(received.stalls.load(), 0);
    }

    void droppedConnectionEndsTheStream()
    {
        IcyTestServer server;
        Received received;
        const HSTREAM stream = startPlaying(server, &received);
        QVERIFY(stream);
        QTest::qWait(300);
        server.dropConnections();
        // The end sync comes only when the audio still buffered has been played, so the wait is
        // longer than the default.
        QTRY_VERIFY_WITH_TIMEOUT(received.ends == 1, 10000);
        QCOMPARE(received.downloadEnds.load(), 1);
        // Auto-free: the handle goes after the end.
        QTRY_COMPARE(BASS_ChannelIsActive(stream), DWORD(0));
    }

    void silentServerTimesOutAfterTheConfiguredTime()
    {
        IcyTestServer server;
        QVERIFY(server.start(m_audio, {}));
        server.setMode(IcyTestServer::Mode::Silent);
        // Shorter than the usual 5000 ms, so the elapsed time can tell which of the two values was
        // used.
        BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 1000);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!BASS_StreamCreateURL(server.url("/").toString().toUtf8(), 0, kFlags, nullptr, nullptr));
        const qint64 elapsed = clock.elapsed();
        // Read before the option is put back, since the next library call may replace the code.
        // The option in turn is restored before the checks, which leave the function when they
        // fail.
        const int error = BASS_ErrorGetCode();
        BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 5000);
        QCOMPARE(error, BASS_ERROR_TIMEOUT);
        // The lower bound leaves 50 ms for inexact timers; the upper one stays under the usual
        // 5000 ms, so a stream that ignored the new value would fail.
        QVERIFY2(elapsed >= 950 && elapsed < 4000, qPrintable(QString::number(elapsed)));
    }

    void webPageFailsWithTheFormatCode()
    {
        IcyTestServer server;
        QVERIFY(server.start(m_audio, {}));
        server.setMode(IcyTestServer::Mode::Html);
        Received received;
        QVERIFY(!BASS_StreamCreateURL(server.url("/").toString().toUtf8(), 0, kFlags, onDownload, &received));
        // The server answered and the address was opened, so the code speaks of the format and not
        // of a failed opening.
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    }

    void unknownPathFailsToOpen()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        QVERIFY(!BASS_StreamCreateURL(web.url("/missing").toString().toUtf8(), 0, kFlags, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    }

    void onlyNetworkAddressesAreOpened_data()
    {
        QTest::addColumn<QByteArray>("address");
        // This row and the next name a file that exists and can be played, so the refusal comes
        // from the kind of address and not from a missing file.
        QTest::newRow("file url") << QByteArray("file://") + MediaFixtures::path(MediaFixtures::Mp3).toUtf8();
        QTest::newRow("local path") << MediaFixtures::path(MediaFixtures::Mp3).toUtf8();
        QTest::newRow("ftp") << QByteArray("ftp://127.0.0.1/stream.mp3");
        QTest::newRow("pipe") << QByteArray("pipe:0");
    }

    void onlyNetworkAddressesAreOpened()
    {
        QFETCH(QByteArray, address);
        QVERIFY(!BASS_StreamCreateURL(address.constData(), 0, kFlags, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    }

    void icySchemeAndRedirectsReachTheStream()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.burstBytes = 20000;
        QVERIFY(server.start(m_audio, options));
        LocalHttpServer web;
        QVERIFY(web.start());
        TestSupport::HttpRoute moved;
        moved.status = 302;
        moved.redirectTo = server.url("/live").toString().toUtf8();
        web.route("/old", moved);
        // The address leads to the web server, which redirects to the station: one opening covers
        // both the icy scheme and the redirect.
        const QByteArray icy = "icy://127.0.0.1:" + QByteArray::number(web.port()) + "/old";
        const HSTREAM stream = BASS_StreamCreateURL(icy.constData(), 0, kFlags, nullptr, nullptr);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        // The station saw the path from the redirect, not the "/old" that was asked for first.
        QCOMPARE(server.lastRequest().path(), QByteArray("/live"));
        BASS_StreamFree(stream);
    }

    void proxyOptionSendsTheRequestThroughTheProxy()
    {
        LocalHttpServer proxy;
        QVERIFY(proxy.start());
        const QByteArray address = "127.0.0.1:" + QByteArray::number(proxy.port());
        QVERIFY(BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, address.constData()));
        // Names under .invalid never resolve, so the request can only arrive by way of the proxy,
        // which gets the host name unresolved.
        const HSTREAM stream = BASS_StreamCreateURL("http://radio.invalid/stream", 0, kFlags, nullptr, nullptr);
        // Cleared before the checks, so that a failed one does not leave the later tests going
        // through this proxy.
        BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, nullptr);
        QVERIFY(!stream); // the proxy answers 404
        QCOMPARE(proxy.requestCount(), 1);
        // A proxy is sent the whole address as its target, not just the path.
        QCOMPARE(proxy.lastRequest().target, QByteArray("http://radio.invalid/stream"));
        QCOMPARE(proxy.lastRequest().header("Icy-MetaData"), QByteArray("1"));
    }

    void playlistRepliesAreFollowedWhenAsked()
    {
        IcyTestServer station;
        IcyTestServer::Options options;
        options.burstBytes = 20000;
        QVERIFY(station.start(m_audio, options));
        LocalHttpServer web;
        QVERIFY(web.start());
        // The station comes last, after a local file that exists and a port where nothing should
        // answer, so the library has to pass over both entries to reach it.
        const QByteArray list = "[playlist]\nNumberOfEntries=3\nFile1=" + MediaFixtures::path(MediaFixtures::Mp3).toUtf8()
            + "\nFile2=http://127.0.0.1:1/closed\nFile3=" + station.url("/live").toString().toUtf8() + "\n";
        web.route("/station.pls", TestSupport::HttpRoute::text(list, "audio/x-scpls"));
        const QByteArray address = web.url("/station.pls").toString().toUtf8();

        // With the option off, the list is taken for the media itself and fails for its format.
        QVERIFY(!BASS_StreamCreateURL(address.constData(), 0, kFlags, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);

        BASS_SetConfig(BASS_CONFIG_NET_PLAYLIST, 1);
        const HSTREAM stream = BASS_StreamCreateURL(address.constData(), 0, kFlags, nullptr, nullptr);
        // The option is needed only during the opening, so it goes back to 0 at once for the tests
        // that follow.
        BASS_SetConfig(BASS_CONFIG_NET_PLAYLIST, 0);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        // The local file in the list was skipped: a downloaded list only leads to network addresses.
        QCOMPARE(station.lastRequest().path(), QByteArray("/live"));
        BASS_CHANNELINFO info {};
        QVERIFY(BASS_ChannelGetInfo(stream, &info));
        QCOMPARE(info.ctype, DWORD(BASS_CTYPE_STREAM_MP3));
        BASS_StreamFree(stream);
    }

    void mmsAddressesUseFfmpegsStreamingProtocols()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        const QByteArray address = "mms://127.0.0.1:" + QByteArray::number(web.port()) + "/radio";
        // Shortens the wait for the variant that gets no answer.
        BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 1000);
        const HSTREAM stream = BASS_WMA_StreamCreateFile(FALSE, address.constData(), 0, 0, BASS_STREAM_DECODE);
        // Taken before the timeout is restored, because that call may change the code.
        const int error = BASS_ErrorGetCode();
        BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 5000);
        QVERIFY(!stream);
        // The plain TCP variant tried after the HTTP one gets no answer from a web server.
        QVERIFY2(error == BASS_ERROR_FILEOPEN || error == BASS_ERROR_TIMEOUT, qPrintable(QString::number(error)));
        // The HTTP variant of the protocol asked the server first.
        QVERIFY(web.requestCount() >= 1);
        QCOMPARE(web.requests().value(0).path(), QByteArray("/radio"));
    }

private:
    // Starts `server` with a burst, then opens its stream and plays it, the syncs counted in `received`.
    HSTREAM startPlaying(IcyTestServer& server, Received* received, int metaInt = 8192)
    {
        IcyTestServer::Options options;
        options.metaInt = metaInt;
        options.burstBytes = 20000;
        // Returns 0 both here and when the opening fails, so the caller's one check of the handle
        // covers the two.
        if (!server.start(m_audio, options))
            return 0;
        const HSTREAM stream = BASS_StreamCreateURL(server.url("/").toString().toUtf8(), 0, kFlags, nullptr, nullptr);
        if (stream) {
            // Registered before the channel plays, so no stall or end of playback can be missed.
            setSyncs(stream, received);
            BASS_ChannelPlay(stream, FALSE);
        }
        return stream;
    }

    using HttpRequestCheck = TestSupport::HttpRequest;
    // Loaded once in initTestCase() and only read after that: the servers send it and looped()
    // builds the expected audio from it.
    QByteArray m_audio;
};

VELMORA_TEST_MAIN(TestNetworkStreams)
#include "test_networkstreams.moc"
