#include "bassqt/baseradioapi.h"
#include "bassqt/constants.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "platform/audiolib/bass.h"
#include "platform/tags/filetags.h"
#include "player/storage/appsettings.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/stringhash.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/netguard.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// Recording types: the stream's own bytes, and the encoders.
const int kWriterStreamCopy = 0;
const int kWindowsMedia = 2;
const int kOggVorbis = 4;
const int kWriterSongSeconds = 4;
const int kSongs = 4;
// A song's job leaves the window some seconds after its file ends and
// waits for Lumaset's next tick; a busy machine stretches both.
const int kTaggedWithinMs = 30000;

bool tagWriterAnswers()
{
    return QT_EXT::IPCSocket::writeToServer(QString(), QStringLiteral("Lumaset"), 500);
}

// Each song has its own album and cover; the odd songs have lyrics.
const QSize kCoverSize(300, 300);
const QList<QColor> kCoverColours {Qt::red, Qt::blue, Qt::darkYellow, Qt::darkCyan};
// A file that began and ended at a title change holds its song, give or
// take the frames around the cuts.
const double kWholeSongTolerance = 0.5;
const double kDecodedLengthTolerance = 0.1;

QString albumOf(int song)
{
    return QStringLiteral("Album %1").arg(song);
}

QByteArray coverOf(int song)
{
    return MediaFixtures::png(kCoverSize, kCoverColours.at(song - 1));
}

QString lyricsOf(int song)
{
    return song % 2 ? QStringLiteral("Song %1 goes on<br>").arg(song).repeated(12) : QString();
}

// The song number in a title "Song <n>", 0 for any other title.
int songNumber(const QString& title)
{
    return title.startsWith(QLatin1String("Song ")) ? title.mid(5).toInt() : 0;
}

// The JPEG the program saves from the cover it found for the song.
QByteArray savedCoverOf(int song)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPixmap::fromImage(QImage::fromData(coverOf(song))).save(&buffer, "JPG");
    return bytes;
}

// The Last.fm track look-up: the song's album with the address of its cover.
HttpRoute trackInfoRoute(const QString& base)
{
    HttpRoute route;
    route.handler = [base](const HttpRequest& request) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        const int song = songNumber(query.queryItemValue(QStringLiteral("track"), QUrl::FullyDecoded));
        const QString image = QStringLiteral("%1/cover/%2.png").arg(base).arg(song);
        return HttpRoute::text(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><lfm status=\"ok\"><track>"
                                              "<name>Song %1</name><artist><name>Singer</name></artist>"
                                              "<album position=\"1\"><artist>Singer</artist><title>%2</title>"
                                              "<image size=\"small\">%3</image><image size=\"medium\">%3</image>"
                                              "<image size=\"large\">%3</image></album></track></lfm>")
                                   .arg(song)
                                   .arg(albumOf(song), image)
                                   .toUtf8(),
                               "text/xml");
    };
    return route;
}

// Finds the lyrics of each song once its title shows, as the lyrics pane does.
class LyricsSearch : public QObject
{
public:
    LyricsSearch(Saffrel& window, AppStream* stream)
    {
        const auto find = [this, &window, stream] {
            const QString title = stream->GetSong().GetTitle();
            if (title == m_lastTitle)
                return;
            m_lastTitle = title;
            const QString lyrics = lyricsOf(songNumber(title));
            if (!lyrics.isEmpty())
                window.slot_lyricsFound(lyrics);
        };
        find();
        connect(stream, &BASS::BassQt::sig_bassEvent, this, find);
    }

private:
    QString m_lastTitle;
};

// The seconds a decoder gets out of the file, and the length the file
// tells; false when it cannot be opened.
bool decodedSeconds(const QString& path, double* decoded, double* told)
{
    const HSTREAM stream =
        BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    if (!stream)
        return false;
    *told = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE));
    QByteArray buffer(64 * 1024, '\0');
    QWORD bytes = 0;
    for (DWORD got; (got = BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size()))) != DWORD(-1);)
        bytes += got;
    *decoded = BASS_ChannelBytes2Seconds(stream, bytes);
    BASS_StreamFree(stream);
    return true;
}

QString temporaryCoverOf(const QString& file)
{
    return AppSettings::instance().cacheFilePath(
        QStringLiteral("temp_%1.jpg").arg(asciiStringHash101(QDir::toNativeSeparators(file))));
}

} // namespace

// Recording split per song with the real tag writer beside the program.
class TestSaffrelTagWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world = std::make_unique<PlayingWorld>();
        QVERIFY(m_world->open());
        QByteArray audio;
        QList<QPair<qint64, QByteArray>> titles;
        for (int i = 0; i < kSongs; ++i) {
            TestSupport::ToneSignal signal;
            signal.seconds = kWriterSongSeconds;
            signal.toneHz = 500 * (i + 1);
            titles << qMakePair(qint64(audio.size()), "Singer - Song " + QByteArray::number(i + 1));
            audio += MediaFixtures::contents(MediaFixtures::Mp3, signal);
        }
        IcyTestServer::Options options;
        options.titles = titles;
        options.bytesPerSecond = 16000;
        options.burstBytes = 16000;
        QVERIFY(m_radio.start(audio, options));
        QVERIFY(m_music.isValid());
        AppSettings& settings = AppSettings::instance();
        settings.SetMusicRecordingsFolder(m_music.path());
        settings.SetSplitRecordings(true);
        QVERIFY(QFile::link(QStringLiteral(LUMASET_PROGRAM), settings.appFilePath(QStringLiteral("lumaset"))));
        QVERIFY(m_services.start());
        const QString base = m_services.url(QString()).toString();
        m_services.route("/2.0/", trackInfoRoute(base));
        for (int song = 1; song <= kSongs; ++song)
            m_services.route("/cover/" + QByteArray::number(song) + ".png", HttpRoute::text(coverOf(song), "image/png"));
        m_coverServices = BASS::CoverArt::services();
        BASS::CoverArt::setServices({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key")});
        BASS::LastFM::setServiceUrls(base, base);
        settings.SetCoverArtProvider(BASS::CoverArt::SOURCE_LASTFM);
        // The window's start-up looks up the listener's country.
        m_lookupServices = BASS::BaseRadioAPI::lookupServices();
        const QString closed = WindowTesting::kClosedDirectory;
        BASS::BaseRadioAPI::setLookupServices({closed, closed, QStringLiteral("key"), closed});
    }

    void cleanupTestCase()
    {
        QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("Lumaset"), 2000);
        BASS::CoverArt::setServices(m_coverServices);
        BASS::LastFM::setServiceUrls(QString::fromLatin1(BASS::kLastFmServiceUrl),
                                     QString::fromLatin1(BASS::kLastFmSiteUrl));
        BASS::BaseRadioAPI::setLookupServices(m_lookupServices);
        m_world.reset();
        QVERIFY2(TestSupport::NetGuard::refused().isEmpty(), qPrintable(TestSupport::NetGuard::refused().join(", ")));
    }

    void init() { QVERIFY(QDir(m_music.path()).removeRecursively() && QDir().mkpath(m_music.path())); }

    void cleanup()
    {
        if (!m_window)
            return;
        m_window->stopStreams(false, false);
        setMainWindow(nullptr);
        m_window.reset();
    }

    void eachSongThatEndedAtATitleChangeIsTaggedByTheStartedTagWriter_data()
    {
        QTest::addColumn<int>("recordingType");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("fileType");
        QTest::newRow("MP3") << kWriterStreamCopy << "mp3" << int(Tags::FileTags::Mpeg);
        QTest::newRow("Windows Media") << kWindowsMedia << "wma" << int(Tags::FileTags::WindowsMedia);
        QTest::newRow("Ogg Vorbis") << kOggVorbis << "ogg" << int(Tags::FileTags::OggVorbis);
    }

    void eachSongThatEndedAtATitleChangeIsTaggedByTheStartedTagWriter()
    {
        QFETCH(int, recordingType);
        QFETCH(QString, extension);
        QFETCH(int, fileType);
        AppSettings::instance().SetSaveAudioTags(true);
        AppSettings::instance().SetRecordingType(recordingType);
        m_extension = extension;
        recordSongs(2);
        QVERIFY(!m_songs.isEmpty());
        for (const QString& file : qAsConst(m_songs)) {
            Tags::FileTagValues values;
            QTRY_VERIFY2_WITH_TIMEOUT(Tags::FileTags::read(file, fileType, true, &values) &&
                                          values.artist == QLatin1String("Singer"),
                                      qPrintable(file), kTaggedWithinMs);
            const int song = songNumber(values.title);
            QVERIFY2(song > 0, qPrintable(values.title));
            QVERIFY2(file.contains(values.title), qPrintable(file));
            QCOMPARE(values.album, albumOf(song));
            // The station as comment, the lyrics and the cover where the
            // format's tag holds them.
            if (fileType != Tags::FileTags::OggVorbis) {
                QCOMPARE(values.comment, QStringLiteral("Song Radio"));
                QCOMPARE(values.lyrics, lyricsOf(song).remove(QStringLiteral("<br>")));
                QVERIFY2(values.picture == savedCoverOf(song), qPrintable(file));
            }
            QTRY_VERIFY(!QFile::exists(temporaryCoverOf(file)));
            double decoded = 0;
            double told = 0;
            QVERIFY2(decodedSeconds(file, &decoded, &told), qPrintable(file));
            QVERIFY2(qAbs(decoded - told) <= kDecodedLengthTolerance,
                     qPrintable(QStringLiteral("%1: %2 s of %3 s").arg(file).arg(decoded).arg(told)));
            // The recording began during the first song.
            if (song > 1)
                QVERIFY2(qAbs(decoded - kWriterSongSeconds) <= kWholeSongTolerance,
                         qPrintable(QStringLiteral("%1: %2 s").arg(file).arg(decoded)));
        }
        QVERIFY(tagWriterAnswers());
        QVERIFY2(m_longestStall.processorMs < 50, qPrintable(m_longestStall.text()));
    }

    void withoutSaveAudioTagsNoJobGoesOutAndNoTagWriterStarts()
    {
        QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("Lumaset"), 2000);
        QTRY_VERIFY(!tagWriterAnswers());
        AppSettings::instance().SetSaveAudioTags(false);
        AppSettings::instance().SetRecordingType(kWriterStreamCopy);
        m_extension = QStringLiteral("mp3");
        recordSongs(2);
        QVERIFY(!m_songs.isEmpty());
        QVERIFY(!tagWriterAnswers());
        QVERIFY(m_window->pendingTagJobs().isEmpty());
    }

private:
    // Records the station until at least `count` songs ended at a title
    // change: m_songs are the files of those songs. The window stays open
    // with the station playing, as after a recording the user stopped.
    void recordSongs(int count)
    {
        m_songs.clear();
        m_window = std::make_unique<Saffrel>();
        setMainWindow(m_window.get());
        // The start-up, which builds the panes, is not what is measured.
        m_window->slot_selectFavs();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        AppStream* stream = m_window->connectStation(
            station(QStringLiteral("Song Radio"), {m_radio.url("/").toString()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        QTRY_COMPARE_WITH_TIMEOUT(stream->GetSong().GetTitle(), QStringLiteral("Song 1"), 20000);
        LyricsSearch lyrics(*m_window, stream);
        TestSupport::GuiStallProbe probe;
        probe.start();
        m_window->btRecord->click();
        // Every file but the newest ended at a title change.
        QTRY_VERIFY_WITH_TIMEOUT(noteRecordedFiles() > count, (count + 2) * kWriterSongSeconds * 1000);
        m_songs.removeLast();
        probe.stop();
        m_window->btRecord->click();
        m_longestStall = probe.figures();
    }

    // Keeps m_songs to the recorded files in the order they appeared (their
    // modification times change as the encoder closes them and as they are
    // tagged, so they cannot tell it; the cut first song goes away), and
    // returns their count.
    int noteRecordedFiles()
    {
        QStringList files;
        QDirIterator it(m_music.path(), {QStringLiteral("*.") + m_extension}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        m_songs.erase(std::remove_if(m_songs.begin(), m_songs.end(),
                                     [&files](const QString& song) { return !files.contains(song); }),
                      m_songs.end());
        for (const QString& file : qAsConst(files)) {
            if (!m_songs.contains(file))
                m_songs << file;
        }
        return m_songs.size();
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    LocalHttpServer m_services;
    BASS::CoverArt::Services m_coverServices;
    BASS::BaseRadioAPI::LookupServices m_lookupServices;
    QTemporaryDir m_music;
    TestSupport::StallFigures m_longestStall;
    std::unique_ptr<Saffrel> m_window;
    QStringList m_songs;
    QString m_extension;
};

VELMORA_TEST_MAIN(TestSaffrelTagWriter)
#include "test_saffrel_tagwriter.moc"
