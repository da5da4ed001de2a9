/*
 * Checks the creation routines of the engine: which handle, codec kind, log line, connecting event
 * and channel type result from opening a file, an address, a CD track or a user stream. Small
 * factory functions wrap the file routines in one Create signature, so that data tables can carry
 * them as values. EngineProbe collects log lines and events in one ordered list, which the tests
 * compare with an expected list. The library is initialised once for the whole class and freed at
 * its end, and the network tests serve the same media fixtures from a local HTTP server.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/bassqt/mp3route.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <atomic>
#include <cstring>
#include <functional>

using BASS::CBass;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// A creation routine of the engine applied to a file name or address.
using Create = std::function<HSTREAM(CBass&, const QString&)>;

// BASS_UNICODE declares names to be UTF-16, BASS_SAMPLE_FLOAT asks for 32-bit float samples, and
// BASS_STREAM_STATUS lets the download callback see the server's status lines.
const DWORD kFlags = BASS_UNICODE | BASS_SAMPLE_FLOAT | BASS_STREAM_STATUS;

Create plainFile()
{
    return [](CBass& e, const QString& name) { return e.StreamCreateFile(FALSE, name, 0, 0, kFlags); };
}

Create wmaFile()
{
    return [](CBass& e, const QString& name) { return e.WMA_StreamCreateFile(FALSE, name, 0, 0, kFlags); };
}

Create wmaFileWithLogin()
{
    return [](CBass& e, const QString& name) {
        return e.WMA_StreamCreateFileAuth(FALSE, name, 0, 0, kFlags, "user", "secret");
    };
}

Create aacFile()
{
    return [](CBass& e, const QString& name) { return e.AAC_StreamCreateFile(FALSE, name, 0, 0, kFlags); };
}

Create mp4File()
{
    return [](CBass& e, const QString& name) { return e.MP4_StreamCreateFile(FALSE, name, 0, 0, kFlags); };
}

Create flacFile()
{
    return [](CBass& e, const QString& name) { return e.FLAC_StreamCreateFile(FALSE, name, 0, 0, kFlags); };
}

// Builds the log entry expected for a creation. Codec "FLAC" and name "a.flac" give "log
// Connecting FLAC a.flac"; an empty codec drops its space too and gives "log Connecting a.flac".
QString connecting(const QString& codec, const QString& name)
{
    return QStringLiteral("log Connecting ") + (codec.isEmpty() ? QString() : codec + QLatin1Char(' ')) + name;
}

} // namespace

// QVariant has to know both types before addColumn and QFETCH can carry them. The macro
// specialises a Qt template and so must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Create)
Q_DECLARE_METATYPE(MediaFixtures::Format)

class TestStreamCreation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        // Asking for every format up front makes a fixture that cannot be provided fail here with
        // its own message; Qt Test then skips the test functions instead of letting each fail for
        // an unclear reason.
        for (MediaFixtures::Format format : {MediaFixtures::Mp3, MediaFixtures::OggVorbis, MediaFixtures::Opus,
                                             MediaFixtures::Wav, MediaFixtures::Wma, MediaFixtures::Aac,
                                             MediaFixtures::M4a, MediaFixtures::Flac})
            QVERIFY2(!MediaFixtures::path(format).isEmpty(), qPrintable(MediaFixtures::lastError()));
    }
    void cleanupTestCase() { CBass::Free(); }

    void eachFileOpensThroughItsRoute_data()
    {
        QTest::addColumn<MediaFixtures::Format>("format");
        QTest::addColumn<Create>("create");
        QTest::addColumn<int>("codecKind");
        QTest::addColumn<QString>("logged"); // codec word of the log line; "-" for no line
        QTest::addColumn<DWORD>("channelType");
        // MP3, Ogg Vorbis, Opus and WAV all take the plain route and share codec kind 1, so only
        // the channel type shows which decoder the library picked.
        QTest::newRow("mp3") << MediaFixtures::Mp3 << plainFile() << 1 << "-" << DWORD(BASS_CTYPE_STREAM_MP3);
        QTest::newRow("ogg vorbis") << MediaFixtures::OggVorbis << plainFile() << 1 << "-"
                                    << DWORD(BASS_CTYPE_STREAM_OGG);
        QTest::newRow("opus") << MediaFixtures::Opus << plainFile() << 1 << "-" << DWORD(BASS_CTYPE_STREAM_OPUS);
        QTest::newRow("wav") << MediaFixtures::Wav << plainFile() << 1 << "-" << DWORD(BASS_CTYPE_STREAM_WAV_PCM);
        QTest::newRow("wma") << MediaFixtures::Wma << wmaFile() << 2 << "WMA" << DWORD(BASS_CTYPE_STREAM_WMA);
        // The log-in variant yields the same codec kind and channel type as the row above, but is
        // expected to write no log line.
        QTest::newRow("wma with log-in") << MediaFixtures::Wma << wmaFileWithLogin() << 2 << "-"
                                         << DWORD(BASS_CTYPE_STREAM_WMA);
        QTest::newRow("aac") << MediaFixtures::Aac << aacFile() << 3 << "AAC" << DWORD(BASS_CTYPE_STREAM_AAC);
        QTest::newRow("m4a") << MediaFixtures::M4a << mp4File() << 6 << "MP4" << DWORD(BASS_CTYPE_STREAM_MP4);
        QTest::newRow("flac") << MediaFixtures::Flac << flacFile() << 5 << "FLAC" << DWORD(BASS_CTYPE_STREAM_FLAC);
    }

    void eachFileOpensThroughItsRoute()
    {
        QFETCH(MediaFixtures::Format, format);
        QFETCH(Create, create);
        QFETCH(int, codecKind);
        QFETCH(QString, logged);
        QFETCH(DWORD, channelType);
        const QString path = MediaFixtures::path(format);
        EngineProbe engine;
        const HSTREAM handle = create(engine, path);
        QVERIFY2(handle, qPrintable(CBass::GetLibraryErrorText(0)));
        QCOMPARE(engine.GetHChannel(), handle);
        QCOMPARE(engine.GetCodecKind(), codecKind);
        QStringList expected;
        // A dash means no log line at all, whereas an empty word would still produce a line
        // without a codec. If there is a line, it comes before the event, and the exact list
        // comparison rejects additional entries.
        if (logged != "-")
            expected << connecting(logged, path);
        expected << EngineProbe::EventEntry(BASS::WM_BASS_CONNECTING, uint(codecKind));
        QCOMPARE(engine.Entries(), expected);
        QCOMPARE(engine.GetChannelInfo().ctype, channelType);
    }

    void aMissingFileIsAnnouncedAndFails_data()
    {
        QTest::addColumn<Create>("create");
        QTest::addColumn<int>("codecKind");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << plainFile() << 1 << "-";
        QTest::newRow("wma") << wmaFile() << 2 << "WMA";
        QTest::newRow("aac") << aacFile() << 3 << "AAC";
        QTest::newRow("mp4") << mp4File() << 6 << "MP4";
        QTest::newRow("flac") << flacFile() << 5 << "FLAC";
    }

    void aMissingFileIsAnnouncedAndFails()
    {
        QFETCH(Create, create);
        QFETCH(int, codecKind);
        QFETCH(QString, logged);
        // One missing name serves all routes; its extension does not matter, because the routine
        // called decides the codec kind, not the name.
        const QString path = QDir::temp().filePath("no such file.wma");
        EngineProbe engine;
        QCOMPARE(create(engine, path), DWORD(0));
        QCOMPARE(engine.GetHChannel(), DWORD(0));
        // The codec kind is set although the creation failed: a failed call leaves the channel at
        // 0 but not the kind.
        QCOMPARE(engine.GetCodecKind(), codecKind);
        engine.UpdateLastError();
        QStringList expected;
        if (logged != "-")
            expected << connecting(logged, path);
        expected << EngineProbe::EventEntry(BASS::WM_BASS_CONNECTING, uint(codecKind))
                 << "log Error: " + CBass::GetLibraryErrorText(BASS_ERROR_FILEOPEN);
        QCOMPARE(engine.Entries(), expected);
    }

    void anOpenChannelIsReturnedAsItIs()
    {
        EngineProbe engine;
        const HSTREAM handle = plainFile()(engine, MediaFixtures::path(MediaFixtures::Mp3));
        QVERIFY(handle);
        // Drops the connecting event of the first creation, so the empty list expected below
        // speaks for the later calls alone.
        engine.ClearEntries();
        QCOMPARE(wmaFile()(engine, MediaFixtures::path(MediaFixtures::Wma)), handle);
        // Nothing is expected to listen on port 1, so a real attempt to connect would fail and
        // could not return the first handle. With a channel open, each routine here hands back
        // that handle without touching the codec kind, which stays 1.
        QCOMPARE(engine.StreamCreateURL("http://127.0.0.1:1/", 0, 0), handle);
        QCOMPARE(engine.FLAC_StreamCreateURL("http://127.0.0.1:1/", 0, 0, nullptr, nullptr), handle);
        QCOMPARE(engine.StreamCreate(44100, 2, 0), handle);
        QCOMPARE(engine.CD_StreamCreate(0, 1, 0), handle);
        QCOMPARE(engine.Entries(), QStringList());
        QCOMPARE(engine.GetCodecKind(), 1);
    }

    void aUserStreamAsksTheEngineForItsData()
    {
        struct Source : EngineProbe
        {
            // Atomic because BASS may run stream callbacks on a thread of its own.
            std::atomic<int> calls {0};
            DWORD OnStreamProc(HSTREAM, void* buffer, DWORD length) override
            {
                ++calls;
                std::memset(buffer, 0, length);
                // Returning the full length tells BASS that the whole buffer was filled; here it
                // is filled with silence.
                return length;
            }
        } engine;
        // A decoding channel is not played, so data is asked for when BASS_ChannelGetData pulls it
        // below.
        const HSTREAM handle = engine.StreamCreate(44100, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
        QVERIFY(handle);
        QCOMPARE(engine.Entries(), QStringList {EngineProbe::EventEntry(BASS::WM_BASS_CONNECTING, 1)});
        float samples[64];
        // 64 floats are 256 bytes, or 32 stereo frames, and the call must deliver all of them.
        QCOMPARE(BASS_ChannelGetData(handle, samples, sizeof samples), DWORD(sizeof samples));
        QVERIFY(engine.calls > 0);
    }

    void aCdCreationReportsNothing()
    {
        EngineProbe engine;
        // Unlike a missing file, a failed CD creation leaves the codec kind at 0 and sends no
        // connecting event.
        QCOMPARE(engine.CD_StreamCreate(0, 1, 0), DWORD(0));
        QCOMPARE(engine.CD_StreamCreateFile("/media/cd/Track01.cda", 0), DWORD(0));
        QCOMPARE(engine.Entries(), QStringList());
        QCOMPARE(engine.GetCodecKind(), 0);
    }

    void namesOutsideAsciiReachTheLibraryIntact()
    {
        QTemporaryDir folder;
        // The dash and the note sign lie outside Latin-1, so a name narrowed to that character set
        // on its way to the library would no longer find the file.
        const QString path = folder.filePath(QString::fromUtf8("Café – Ünïcode ♫.mp3"));
        QVERIFY(QFile::copy(MediaFixtures::path(MediaFixtures::Mp3), path));
        EngineProbe engine;
        QVERIFY(plainFile()(engine, path));
    }

    void networkAddressesOpenThroughTheirRoute_data()
    {
        QTest::addColumn<MediaFixtures::Format>("format");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("codecKind");
        QTest::addColumn<QString>("logged");
        QTest::newRow("mp3") << MediaFixtures::Mp3 << QByteArray("audio/mpeg") << "plain" << 1 << "";
        QTest::newRow("aac") << MediaFixtures::Aac << QByteArray("audio/aac") << "aac" << 3 << "AAC";
        QTest::newRow("flac") << MediaFixtures::Flac << QByteArray("audio/flac") << "flac" << 5 << "FLAC";
    }

    void networkAddressesOpenThroughTheirRoute()
    {
        QFETCH(MediaFixtures::Format, format);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, route);
        QFETCH(int, codecKind);
        QFETCH(QString, logged);
        LocalHttpServer web;
        QVERIFY(web.start());
        TestSupport::HttpRoute file = TestSupport::HttpRoute::text(MediaFixtures::contents(format), contentType);
        file.ranges = true;
        web.route("/file", file);
        const QString address = web.url("/file").toString();
        EngineProbe engine;
        HSTREAM handle = 0;
        // The URL routines do not share one signature, FLAC taking two more arguments, so the
        // table names the route by text rather than carrying a Create value.
        if (route == "plain")
            handle = engine.StreamCreateURL(address, 0, kFlags);
        else if (route == "aac")
            handle = engine.AAC_StreamCreateURL(address, 0, kFlags);
        else
            handle = engine.FLAC_StreamCreateURL(address, 0, kFlags, nullptr, nullptr);
        QVERIFY2(handle, qPrintable(CBass::GetLibraryErrorText(0)));
        QCOMPARE(engine.GetCodecKind(), codecKind);
        // Only the first two entries are compared, since the running download may add others after
        // them.
        QCOMPARE(engine.Entries().mid(0, 2),
                 QStringList({connecting(logged, address), EngineProbe::EventEntry(BASS::WM_BASS_CONNECTING,
                                                                                   uint(codecKind))}));
    }

    void anMp4AddressGoesToTheLibraryAsAFileName()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        web.route("/file.m4a", TestSupport::HttpRoute::text(MediaFixtures::contents(MediaFixtures::M4a), "audio/mp4"));
        const QString address = web.url("/file.m4a").toString();
        EngineProbe engine;
        // The returned handle is ignored: the test is about the announcement and about the library
        // itself requesting the address, possibly more than once.
        engine.MP4_StreamCreateURL(address, 0, kFlags);
        QCOMPARE(engine.GetCodecKind(), 6);
        QCOMPARE(engine.Entries().mid(0, 2),
                 QStringList({connecting("MP4", address), EngineProbe::EventEntry(BASS::WM_BASS_CONNECTING, 6)}));
        QVERIFY(web.requestCount() >= 1);
        QCOMPARE(web.lastRequest().path(), QByteArray("/file.m4a"));
    }

    void theServersReplyHeaderIsKept()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        // Slow enough that the data arrives after the creation has returned.
        web.route("/live", mp3Route(4096, 50));
        EngineProbe engine;
        QVERIFY(engine.StreamCreateURL(web.url("/live").toString(), 0, kFlags));
        // Read without waiting, so the reply header has to be stored by the time the creation
        // returns.
        const QString header = engine.GetStreamHeaderInfo().GetHeaderText();
        QVERIFY2(header.startsWith("HTTP/1.1 200"), qPrintable(header));
        QVERIFY(header.contains("audio/mpeg", Qt::CaseInsensitive));
        QVERIFY(engine.Play(0));
        // The byte count may still be 0 at this point, so the check is retried while the slow
        // route delivers its data.
        QTRY_VERIFY(engine.GetDownloadedBytes() > 0);
    }
};

VELMORA_TEST_MAIN(TestStreamCreation)
#include "test_streamcreation.moc"
