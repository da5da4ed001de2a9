#include "platform/tags/filetags.h"
#include "player/storage/appsettings.h"
#include "qtextlib/ipcsocket.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/testmain.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// Recording types: the stream's own bytes, and the encoders.
const int kWriterStreamCopy = 0;
const int kWindowsMedia = 2;
const int kOggVorbis = 4;
const int kWriterSongSeconds = 8;
const int kSongs = 4;
// A song's job leaves the window some seconds after its file ends and
// waits for Lumaset's next tick; a busy machine stretches both.
const int kTaggedWithinMs = 30000;

bool tagWriterAnswers()
{
    return QT_EXT::IPCSocket::writeToServer(QString(), QStringLiteral("Lumaset"), 500);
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
    }

    void cleanupTestCase()
    {
        QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("Lumaset"), 2000);
        m_world.reset();
    }

    void init() { QVERIFY(QDir(m_music.path()).removeRecursively() && QDir().mkpath(m_music.path())); }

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
            QTRY_VERIFY_WITH_TIMEOUT(Tags::FileTags::read(file, fileType, true, &values) &&
                                         values.artist == QLatin1String("Singer"),
                                     kTaggedWithinMs);
            QVERIFY2(values.title.startsWith(QLatin1String("Song ")), qPrintable(values.title));
            QVERIFY2(file.contains(values.title), qPrintable(file));
            // The station as comment, where the format's tag holds one.
            if (fileType != Tags::FileTags::OggVorbis)
                QCOMPARE(values.comment, QStringLiteral("Song Radio"));
        }
        QVERIFY(tagWriterAnswers());
        QCOMPARE(m_longestStallMs < 50, true);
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
        QVERIFY(m_pendingJobs.isEmpty());
    }

private:
    // Records the station until at least `count` songs ended at a title
    // change: m_songs are the files of those songs.
    void recordSongs(int count)
    {
        m_songs.clear();
        Saffrel window;
        setMainWindow(&window);
        const std::unique_ptr<Saffrel, void (*)(Saffrel*)> release(&window, [](Saffrel* w) {
            w->stopStreams(false, false);
            setMainWindow(nullptr);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AppStream* stream =
            window.connectStation(station(QStringLiteral("Song Radio"), {m_radio.url("/").toString()}), asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        QTRY_COMPARE_WITH_TIMEOUT(stream->GetSong().GetTitle(), QStringLiteral("Song 1"), 20000);
        TestSupport::GuiStallProbe probe;
        probe.start();
        window.btRecord->click();
        // Every file but the newest ended at a title change.
        QTRY_VERIFY_WITH_TIMEOUT(recordedFiles().size() > count, (count + 2) * kWriterSongSeconds * 1000);
        m_songs = recordedFiles();
        m_songs.removeLast();
        probe.stop();
        window.btRecord->click();
        m_longestStallMs = probe.longestStallMs();
        m_pendingJobs = window.pendingTagJobs();
    }

    QStringList recordedFiles() const
    {
        QStringList files;
        QDirIterator it(m_music.path(), {QStringLiteral("*.") + m_extension}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
        });
        return files;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    QTemporaryDir m_music;
    qint64 m_longestStallMs = 0;
    QStringList m_pendingJobs;
    QStringList m_songs;
    QString m_extension;
};

VELMORA_TEST_MAIN(TestSaffrelTagWriter)
#include "test_saffrel_tagwriter.moc"
