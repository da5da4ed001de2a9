#include "player/mainwindow/saffrel.h"
#include "player/music/cmediatags.h"
#include "player/storage/appsettings.h"
#include "qtextlib/json.h"
#include "tests/support/companionserver.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using TestSupport::CompanionServer;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

namespace {

BASS::Song song(const QString& title)
{
    BASS::Song song;
    song.SetArtist(QStringLiteral("Band & Co"));
    song.SetTitle(title);
    song.SetFile(QStringLiteral("/music/%1.mp3").arg(title));
    return song;
}

QStringList jobTitles(const CompanionServer& tagWriter)
{
    QStringList titles;
    for (const QString& text : tagWriter.texts(4))
        titles << QT_EXT::parseJson(text).toMap().value(QStringLiteral("SongTitle")).toString();
    return titles;
}

} // namespace

class TestCMediaTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora")); }
    void init() { AppSettings::instance().SetSaveAudioTags(true); }

    void aTagJobHoldsTheSevenFieldsOfTheSong()
    {
        BASS::Song full = song(QStringLiteral("Long Title (Live)"));
        full.SetCoverArt(QStringLiteral("/cache/temp_1.jpg"));
        full.SetLyrics(QStringLiteral("la la"));
        full.SetComment(QStringLiteral("Radio X"));
        const QVariantMap job = QT_EXT::parseJson(CMediaTags::tagJobText(full)).toMap();
        QCOMPARE(job.keys(), QStringList({"Album", "Artist", "Comment", "CoverArt", "File", "Lyrics", "SongTitle"}));
        QCOMPARE(job.value("Artist").toString(), QStringLiteral("Band & Co"));
        QCOMPARE(job.value("SongTitle").toString(), QStringLiteral("Long Title (Live)"));
        QCOMPARE(job.value("CoverArt").toString(), QStringLiteral("/cache/temp_1.jpg"));
        QCOMPARE(job.value("Lyrics").toString(), QStringLiteral("la la"));
        QCOMPARE(job.value("Comment").toString(), QStringLiteral("Radio X"));
        QCOMPARE(job.value("File").toString(), QStringLiteral("/music/Long Title (Live).mp3"));
        // An empty album is still sent.
        QVERIFY(job.contains("Album"));
        QVERIFY(job.value("Album").toString().isEmpty());
    }

    void queuedSongsGoOutInOrderOnce_data()
    {
        QTest::addColumn<bool>("saveTags");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("tags saved") << true << QStringList({"One", "Two", "Three"});
        QTest::newRow("tags not saved") << false << QStringList();
    }

    void queuedSongsGoOutInOrderOnce()
    {
        QFETCH(bool, saveTags);
        QFETCH(QStringList, sent);
        AppSettings::instance().SetSaveAudioTags(saveTags);
        Saffrel window;
        setMainWindow(&window);
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        CMediaTags queue;
        for (const char* title : {"One", "Two", "Three"})
            queue.queueSong(song(QLatin1String(title)));
        queue.sendQueuedSongs();
        queue.sendQueuedSongs();
        tagWriter.waitForMessages(sent.size() + 1, 2000);
        QCOMPARE(jobTitles(tagWriter), sent);
        setMainWindow(nullptr);
    }

    void aFileIsReadByItsTypeAndRecordsItsTagKind_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::newRow("mp3") << int(MediaFixtures::Mp3) << "a.mp3" << TaggedFixture::title() << 1;
        QTest::newRow("mp3 under another name") << int(MediaFixtures::Mp3) << "a.bin" << TaggedFixture::title() << 1;
        QTest::newRow("ogg") << int(MediaFixtures::OggVorbis) << "a.ogg" << TaggedFixture::title() << 4;
        QTest::newRow("flac") << int(MediaFixtures::Flac) << "a.flac" << TaggedFixture::title() << 6;
        QTest::newRow("m4a is no known type") << int(MediaFixtures::M4a) << "a.m4a" << "Kept" << 0;
    }
    void aFileIsReadByItsTypeAndRecordsItsTagKind()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, kind);
        QTemporaryDir folder;
        const QString file = TaggedFixture::copy(folder, MediaFixtures::Format(format), name);
        QVERIFY2(!file.isEmpty(), qPrintable(MediaFixtures::lastError()));
        BASS::Song read;
        read.SetTitle(QStringLiteral("Kept"));
        read.SetFile(file);
        CMediaTags().readFileTags(read, true);
        QCOMPARE(read.GetTitle(), title);
        QCOMPARE(read.GetTagKind(), kind);
        if (kind)
            QVERIFY(read.GetDuration() > 0);
    }

    void withoutAMainWindowTheJobsAreDropped()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        CMediaTags queue;
        queue.queueSong(song(QStringLiteral("Lost")));
        queue.sendQueuedSongs();
        Saffrel window;
        setMainWindow(&window);
        queue.sendQueuedSongs();
        QTest::qWait(300);
        QVERIFY(tagWriter.messages().isEmpty());
        setMainWindow(nullptr);
    }
};

VELMORA_TEST_MAIN(TestCMediaTags)
#include "test_cmediatags.moc"
