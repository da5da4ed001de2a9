/*
 * Checks what AppStream does with its recordings: how files are named, where they are put, which
 * are deleted once they end, and what tag job goes out for the others. The tagging tests do not
 * record; they write a file themselves, hand it to the stream as one that has just ended, and call
 * the step that follows. That step applies the size or length rule where there is one, then queues
 * a job, which leaves when the stream's tick runs and is read back from a CompanionServer.
 * Settings are shared through a single AppSettings instance, so init puts back those the tests
 * change.
 */
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/stringhash.h"
#include "tests/bassqt/streamsong.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

using namespace StreamTesting;

using TestSupport::CompanionServer;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

// A stream whose recording file a test names without recording.
class RecorderStream : public AppStream
{
public:
    using AppStream::operator=;
    // As if a stop had just ended that file.
    void setOutputFile(const QString& path)
    {
        // The path and the mark that a stop ended the file together make up the state that
        // OnRecordingStopped and PrepareSongTags work from, so either can be called without a
        // recording having run.
        m_outputFilePath = path;
        m_stopEndedFile = true;
    }
};

// The 42 seconds appear in none of the expected names, because %Time% gives hours and minutes
// only: 10.30.
const QDateTime kRecordingTime(QDate(2012, 5, 18), QTime(10, 30, 42));

// The date as the system's locale writes "May" ("May" in the C locale).
QString withSystemMonth(QString name)
{
    // Replaces every "May" in the name, so an expected name must not contain these letters
    // elsewhere. Under a French locale "18.May.2012" becomes "18.mai.2012"; a name without the
    // month passes unchanged.
    return name.replace(QStringLiteral("May"), QLocale::system().monthName(5, QLocale::ShortFormat));
}

QPixmap solidPicture(const QColor& colour)
{
    // The size fits coverColour, which reads the pixel at 20, 15, the middle of 40 by 30.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    return QPixmap::fromImage(picture);
}

// The colour in the middle of the job's cover picture, named from its
// nearest pure colour: the JPEG copy is close, not exact.
QColor coverColour(const QVariantMap& job)
{
    // Each channel is rounded to 0 or 255, so a pixel of 2, 1, 250 counts as pure blue. A job
    // without a picture gives black, which matches neither of the colours the tests use.
    const QColor pixel = QImage(job.value("CoverArt").toString()).pixelColor(20, 15);
    return QColor(pixel.red() > 127 ? 255 : 0, pixel.green() > 127 ? 255 : 0, pixel.blue() > 127 ? 255 : 0);
}

// Sends the queued tag jobs as the stream's tick does (a job waits for its
// cover's file), waits for the expected ones (a busy machine takes its time
// to hand them over), then a while for any beyond them.
QList<QVariantMap> flushedJobs(AppStream& stream, const CompanionServer& tagWriter, int expected)
{
    // The timer is local, so the ticks end when the function returns and do not reach into what
    // the test does next.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &stream, &AppStream::slot_SaveTags);
    tick.start(50);
    QCoreApplication::processEvents();
    stream.slot_SaveTags();
    // The caller compares the count.
    static_cast<void>(TestSupport::waitFor([&] { return tagJobs(tagWriter).size() >= expected; }, 20000));
    // The ticks go on during this wait. When no job is expected, the wait above ends at once, as
    // any count is at least 0, and these 400 ms are what would bring an unwanted job to light.
    QTest::qWait(400);
    return tagJobs(tagWriter);
}

} // namespace

class TestAppStreamRecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(m_folder.isValid());
    }
    void cleanupTestCase() { BASS::CBass::Free(); }
    // Tests switch off the tags, change the name format or the shortest length and move the music
    // folder. Setting them all here keeps one test's choice from reaching the next.
    void init()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetRecordingFormat(QStringLiteral("%StationName% - %Date%_%Time%"));
        settings.SetRecordingDateFormat(QStringLiteral("dd.MMM.yyyy"));
        settings.SetCleanUpSmallRecordingsSecs(20);
        settings.SetSaveAudioTags(true);
        settings.SetMusicRecordingsFolder(m_folder.filePath(QStringLiteral("music")));
    }

    void recordingsAreNamedByTheirFormat_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("format"); // the settings'
        QTest::addColumn<QString>("stationFormat");
        QTest::addColumn<QString>("stationDateFormat");
        // Mode 1 names the file after the song and falls back on the format when the song gives
        // too little; mode 2 uses the format even when artist and title are known, as the first
        // row shows.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // Written in mixed case on purpose, since the placeholders are matched whatever their
        // case.
        const QString format = QStringLiteral("%STATIONNAME% - %date%_%Time%");
        const QString s60(60, QLatin1Char('s'));
        QTest::newRow("placeholders in any case") << "Radio X" << format << "" << "" << 2 << "Abcdef" << "Song"
                                                  << "Radio X - 18.May.2012_10.30";
        // A slash would split the name into a folder and a file, so it becomes a dash.
        QTest::newRow("unsafe station name") << "a/b" << format << "" << "" << 2 << "" << ""
                                             << "a-b - 18.May.2012_10.30";
        // A station name is cut to 50 characters: 60 go in, 50 come out.
        QTest::newRow("long station name") << s60 << format << "" << "" << 2 << "" << ""
                                           << QString(50, QLatin1Char('s')) + " - 18.May.2012_10.30";
        QTest::newRow("no station name") << "" << format << "" << "" << 2 << "" << ""
                                         << "Unknown Station - 18.May.2012_10.30";
        // An artist of 3 characters without a title is too little for a name, so the format is
        // used; the 6 characters of the next row are enough.
        QTest::newRow("per song: short artist") << "Radio X" << format << "" << "" << 1 << "Abc" << ""
                                                << "Radio X - 18.May.2012_10.30";
        QTest::newRow("per song: artist of 6") << "Radio X" << format << "" << "" << 1 << "Abcdef" << ""
                                               << "Abcdef";
        // The separator stays even though there is no artist in front of it.
        QTest::newRow("per song: title alone") << "Radio X" << format << "" << "" << 1 << "" << "Hello World"
                                               << " - Hello World";
        // The artist alone fills the limit: 126 letters, the slash and the "b" make 128
        // characters. Nothing of the separator or the title is left, and the slash comes out as a
        // dash.
        QTest::newRow("200 characters cut to 128 before cleaning")
            << "Radio X" << format << "" << "" << 1 << QString(126, QLatin1Char('a')) + "/b"
            << QString(70, QLatin1Char('c')) << QString(126, QLatin1Char('a')) + "-b";
        // The date format "yyyy" leaves no trace here because the station's name format has no
        // %Date%.
        QTest::newRow("the station's own formats win") << "Radio X" << format << "%Time% %StationName%"
                                                       << "yyyy" << 2 << "" << "" << "10.30 Radio X";
        // The two formats are chosen separately: the empty name format falls back on the settings,
        // while the date format is the station's.
        QTest::newRow("the station's own date format") << "Radio X" << format << "" << "yyyy-MM-dd" << 2 << ""
                                                       << "" << "Radio X - 2012-05-18_10.30";
    }

    void recordingsAreNamedByTheirFormat()
    {
        QFETCH(QString, station);
        QFETCH(QString, format);
        QFETCH(QString, stationFormat);
        QFETCH(QString, stationDateFormat);
        QFETCH(int, mode);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, name);
        AppSettings::instance().SetRecordingFormat(format);
        AppStream stream;
        // The fixed clock makes the date and time part of the name predictable.
        stream.setClock([] { return kRecordingTime; });
        stream.GetStation().SetName(station);
        stream.GetStation().SetRecordingFormat(stationFormat);
        stream.GetStation().SetRecordingDateFormat(stationDateFormat);
        stream.SetSong(streamSong(artist, title));
        // Goes in as the folder and comes back with the name appended. The extension is not part
        // of this step; the next test sees it added when a recording starts.
        QString path = QStringLiteral("/rec/");
        stream.GetRecordingFileName(path, mode);
        QCOMPARE(path, QStringLiteral("/rec/") + withSystemMonth(name));
    }

    void aRecordingGetsItsExtensionAndAFreeName()
    {
        QTemporaryDir folder;
        AppStream stream;
        // The clock stands still, so both recordings want the same name and the second has to find
        // a free one.
        stream.setClock([] { return kRecordingTime; });
        stream.GetStation().SetName(QStringLiteral("Radio X"));
        stream.GetStation().EditStream().SetType(1);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
            stream.StopRecording();
        }
        // Sorted by name, the second recording comes first: after "10.30" it goes on with a space,
        // which sorts before the dot of ".mp3".
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), QStringList({withSystemMonth("Radio X - 18.May.2012_10.30 (1).mp3"),
                                                      withSystemMonth("Radio X - 18.May.2012_10.30.mp3")}));
    }

    // Stream types 1 MP3, 3 AAC, 4 OGG, 6 FLAC.
    void aFileTooSmallForItsStreamTypeIsDeletedUntagged_data()
    {
        QTest::addColumn<int>("streamType");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("tagged");
        // The limit itself is big enough: 511,999 bytes are deleted, 512,000 are kept and tagged.
        QTest::newRow("MP3 below 512,000 bytes") << 1 << 511999 << false;
        QTest::newRow("MP3 of 512,000 bytes") << 1 << 512000 << true;
        QTest::newRow("OGG below 128,000 bytes") << 4 << 127999 << false;
        QTest::newRow("AAC of 51,200 bytes") << 3 << 51200 << true;
        // Ten bytes are kept, as this type has no lower limit.
        QTest::newRow("FLAC of any size") << 6 << 10 << true;
    }

    void aFileTooSmallForItsStreamTypeIsDeletedUntagged()
    {
        QFETCH(int, streamType);
        QFETCH(int, size);
        QFETCH(bool, tagged);
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        AppStream stream;
        stream.GetStation().EditStream().SetType(streamType);
        // The name ends in .mp3 for every row, yet the limits differ: the rule goes by the
        // station's stream type and not by the file's extension.
        const QString path = m_folder.filePath(QStringLiteral("sized.mp3"));
        QVERIFY(TestSupport::writeFile(path, QByteArray(size, 'x')));
        BASS::Song record = streamSong(QStringLiteral("A"), QStringLiteral("B"));
        record.SetFile(path);
        stream.TagRecordedFile(record);
        // Checked before any tick has run: a file that is too small is already gone when
        // TagRecordedFile returns, and only the job goes out later.
        QCOMPARE(QFile::exists(path), tagged);
        const QList<QVariantMap> jobs = flushedJobs(stream, tagWriter, tagged ? 1 : 0);
        QCOMPARE(jobs.size(), tagged ? 1 : 0);
        if (tagged)
            QCOMPARE(jobs.first().value("File").toString(), path);
        // The rows share one path, so a kept file must not be left for the next.
        QFile::remove(path);
    }

    // A track or Last.fm recording, stream type 0 (no size limit) unless told.
    void aTrackRecordingTooShortIsDeletedWhenItStops_data()
    {
        QTest::addColumn<bool>("track");
        QTest::addColumn<int>("shortest"); // CleanUpSmallRecordingsSecs
        QTest::addColumn<int>("streamType");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("tagged");
        TestSupport::ToneSignal tenSeconds;
        tenSeconds.seconds = 10;
        // A real MP3, so that its length can be read from the file. The rows filled with "x" have
        // no readable length and show the fallback on the size rule.
        const QByteArray tone = MediaFixtures::contents(MediaFixtures::Mp3, tenSeconds);
        QTest::newRow("10 s with 20 s the shortest") << true << 20 << 0 << tone << false << false;
        QTest::newRow("10 s, no shortest length") << true << 0 << 0 << tone << true << true;
        // Without a length, type 1 decides by size: 600,000 bytes lie above the MP3 limit of
        // 512,000, the 1,000 of the next row far below it.
        QTest::newRow("no readable length, big enough") << true << 20 << 1 << QByteArray(600000, 'x') << true
                                                        << true;
        QTest::newRow("no readable length, too small") << true << 20 << 1 << QByteArray(1000, 'x') << false
                                                       << false;
        // The 10 seconds are below the shortest length of 20, but that rule is for tracks. With
        // type 0 there is no size limit either, so the file stays.
        QTest::newRow("an ordinary station's last song: no shortest length") << false << 20 << 0 << tone << true
                                                                             << true;
        // The same tone under type 1 is deleted for its size, since ten seconds of it stay below
        // the MP3 limit.
        QTest::newRow("an ordinary station's last song: the size rule") << false << 20 << 1 << tone << false
                                                                        << false;
    }

    void aTrackRecordingTooShortIsDeletedWhenItStops()
    {
        QFETCH(bool, track);
        QFETCH(int, shortest);
        QFETCH(int, streamType);
        QFETCH(QByteArray, contents);
        QFETCH(bool, kept);
        QFETCH(bool, tagged);
        // If the tone could not be made, rows that expect a deletion might pass for the wrong
        // reason.
        QVERIFY(!contents.isEmpty());
        AppSettings::instance().SetCleanUpSmallRecordingsSecs(shortest);
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        RecorderStream stream;
        // Nothing connects to this address; the preset only needs one. What matters is the track
        // mark set next, which brings in the rule of the shortest length.
        Preset preset = stationPreset({QStringLiteral("http://127.0.0.1:1/track.mp3")});
        preset.setTrack(track);
        stream = preset;
        stream.GetStation().EditStream().SetType(streamType);
        const QString path = m_folder.filePath(QStringLiteral("track.mp3"));
        QVERIFY(TestSupport::writeFile(path, contents));
        stream.setOutputFile(path);
        // Set beforehand to show that a stop uses the wish up: it is gone after
        // OnRecordingStopped.
        stream.setStopRecordingAfterSong(true);
        stream.OnRecordingStopped();
        QVERIFY(!stream.isStopAfterSong());
        QCOMPARE(QFile::exists(path), kept);
        QCOMPARE(flushedJobs(stream, tagWriter, tagged ? 1 : 0).size(), tagged ? 1 : 0);
        QFile::remove(path);
    }

    void aTagJobCarriesTheFinishedSong_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lyrics");
        QTest::addColumn<QString>("jobArtist");
        QTest::addColumn<QString>("jobTitle");
        QTest::addColumn<QString>("jobLyrics");
        // The two lengths lie on either side of the limit: lyrics of 128 characters are sent, 127
        // are left out as too short.
        const QString l127(127, QLatin1Char('l'));
        const QString l128(128, QLatin1Char('l'));
        QTest::newRow("lyrics of 128 characters") << "Band" << "Tune" << l128 << "Band" << "Tune" << l128;
        // With its three line breaks the text has 127 + 6 + 5 + 4 = 142 characters, which would be
        // enough. It is still dropped, so the length is taken after the breaks are removed, in all
        // three spellings.
        QTest::newRow("127 characters after the line breaks go")
            << "Band" << "Tune" << "<br />" + l127.left(60) + "<br/>" + l127.mid(60) + "<br>" << "Band" << "Tune"
            << "";
        // The station's name stands in for the artist only; the title stays empty.
        QTest::newRow("no artist and title: the stream's name") << "" << "" << "" << "Radio X" << "" << "";
    }

    void aTagJobCarriesTheFinishedSong()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, lyrics);
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        RecorderStream stream;
        stream.GetStation().SetName(QStringLiteral("Radio X"));
        const QString path = m_folder.filePath(QStringLiteral("Band - Tune.flac"));
        QVERIFY(TestSupport::writeFile(path, "fLaC"));
        stream.setOutputFile(path);
        BASS::Song ended = streamSong(artist, title);
        ended.SetLyrics(lyrics);
        ended.SetAlbum(QStringLiteral("Album"));
        QElapsedTimer sinceTheEnd;
        sinceTheEnd.start();
        stream.PrepareSongTags(ended);
        // Polls connectionTick() and not slot_SaveTags(), which shows that the stream's regular
        // tick gets the job out without a direct call.
        QTRY_VERIFY_WITH_TIMEOUT((stream.connectionTick(), tagJobs(tagWriter).size() == 1), 7000);
        // The wait above runs a little longer than this limit, so a job that is slightly late is
        // reported here with the time as the cause.
        QVERIFY(sinceTheEnd.elapsed() <= 6500);
        const QVariantMap job = tagJobs(tagWriter).first();
        QTEST(job.value("Artist").toString(), "jobArtist");
        QTEST(job.value("SongTitle").toString(), "jobTitle");
        QTEST(job.value("Lyrics").toString(), "jobLyrics");
        QCOMPARE(job.value("Album").toString(), QStringLiteral("Album"));
        QCOMPARE(job.value("Comment").toString(), QStringLiteral("Radio X"));
        QCOMPARE(job.value("File").toString(), path);
        QVERIFY(job.value("CoverArt").toString().isEmpty());
        // The seven keys must be there even when their values are empty, as CoverArt is in each
        // row.
        for (const char* key : {"Artist", "SongTitle", "Album", "CoverArt", "Lyrics", "Comment", "File"})
            QVERIFY2(job.contains(key), key);
        QFile::remove(path);
    }

    // Split files were tagged, a recording in one file was not. It holds
    // many songs, so it carries the station, and its own name as title;
    // no size rule drops it.
    void aRecordingInOneFileIsTaggedAsTheStationsWhenItStops()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        RecorderStream stream;
        stream.GetStation().SetName(QStringLiteral("Radio X"));
        stream.GetStation().SetGenre(QStringLiteral("Jazz"));
        stream.SetRecordingMode(2);
        const QString path = m_folder.filePath(QStringLiteral("Radio X - 18.May.2012_10.30.mp3"));
        QVERIFY(TestSupport::writeFile(path, "ID3"));
        stream.setOutputFile(path);
        stream.OnRecordingStopped();
        const QList<QVariantMap> jobs = flushedJobs(stream, tagWriter, 1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().value("File").toString(), path);
        QCOMPARE(jobs.first().value("Artist").toString(), QStringLiteral("Radio X"));
        // Only the last extension is cut off. The dots within the date and the time belong to the
        // title.
        QCOMPARE(jobs.first().value("SongTitle").toString(), QStringLiteral("Radio X - 18.May.2012_10.30"));
        QCOMPARE(jobs.first().value("Comment").toString(), QStringLiteral("Radio X"));
        QVERIFY(QFileInfo::exists(path));
        QFile::remove(path);
    }

    // A song's file ends once the next title's sound is reached, after that
    // title's look-ups replaced the cover the stream shows.
    void eachFinishedSongsJobCarriesItsOwnCoverAndLyrics()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        RecorderStream stream;
        const BASS::Song first = streamSong(QStringLiteral("Band"), QStringLiteral("Tune"));
        const BASS::Song second = streamSong(QStringLiteral("Band"), QStringLiteral("Next"));
        // Without the breaks this is 30 times 6, or 180 characters, well above the 128 that lyrics
        // need to be sent.
        const QString lyrics = QStringLiteral("A line<br>").repeated(30);
        stream.SetSong(first);
        stream.setCoverArtPixmap(solidPicture(Qt::blue));
        stream.setSongLyrics(lyrics);
        // The second song and its red cover take over before the file of the first is finished. A
        // job that took its cover from the stream's current state would carry red for both.
        stream.SetSong(second);
        stream.setCoverArtPixmap(solidPicture(Qt::red));

        const QString firstPath = finishFile(stream, QStringLiteral("Tune.flac"), first);
        const QString secondPath = finishFile(stream, QStringLiteral("Next.flac"), second);
        // This song was never set on the stream, so no cover or lyrics were stored for it, and it
        // must not inherit the red cover that is still showing.
        const QString lookedUpNothing =
            finishFile(stream, QStringLiteral("Other.flac"), streamSong(QStringLiteral("Band"), QStringLiteral("Other")));
        const QList<QVariantMap> jobs = flushedJobs(stream, tagWriter, 3);

        QCOMPARE(jobs.size(), 3);
        QCOMPARE(jobs.at(0).value("File").toString(), firstPath);
        QCOMPARE(coverColour(jobs.at(0)), QColor(Qt::blue));
        QCOMPARE(jobs.at(0).value("Lyrics").toString(), QString(lyrics).remove(QStringLiteral("<br>")));
        QCOMPARE(jobs.at(1).value("File").toString(), secondPath);
        QCOMPARE(coverColour(jobs.at(1)), QColor(Qt::red));
        // The second song had a cover but no lyrics; those of the first must not carry over.
        QVERIFY(jobs.at(1).value("Lyrics").toString().isEmpty());
        QVERIFY(jobs.at(2).value("CoverArt").toString().isEmpty());
        // The picture's name is derived from the path of the recording, so files that wait for
        // their jobs at the same time do not share one picture.
        const QString cover = AppSettings::instance().cacheFilePath(
            QStringLiteral("temp_%1.jpg").arg(asciiStringHash101(firstPath)));
        QCOMPARE(jobs.at(0).value("CoverArt").toString(), cover);
        // A JPEG file begins with these three bytes, so this shows that the picture was really
        // written in that format and not just given the extension.
        QVERIFY(TestSupport::fileContents(cover).startsWith("\xff\xd8\xff"));
        for (const QString& path : {firstPath, secondPath, lookedUpNothing})
            QFile::remove(path);
    }

    void withoutSavingTagsNoJobGoesOut()
    {
        AppSettings::instance().SetSaveAudioTags(false);
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        RecorderStream stream;
        const QString path = m_folder.filePath(QStringLiteral("Untagged.flac"));
        QVERIFY(TestSupport::writeFile(path, "fLaC"));
        stream.setOutputFile(path);
        stream.PrepareSongTags(streamSong(QStringLiteral("Band"), QStringLiteral("Tune")));
        // With 0 expected, the helper still ticks for its closing wait, so a job that had been
        // queued would be sent and seen.
        QVERIFY(flushedJobs(stream, tagWriter, 0).isEmpty());
        QVERIFY(QFile::exists(path));
        QFile::remove(path);
    }

    void aLastFMTrackIsRecordedUnderTheStreamsFolder_data()
    {
        QTest::addColumn<bool>("musicFolderStored");
        QTest::newRow("the user's music folder") << true;
        QTest::newRow("no music folder stored: the default one") << false;
    }

    void aLastFMTrackIsRecordedUnderTheStreamsFolder()
    {
        QFETCH(bool, musicFolderStored);
        AppSettings& settings = AppSettings::instance();
        if (!musicFolderStored)
            settings.SetMusicRecordingsFolder(QString());
        // Read after the change above, so it holds the folder in effect: the stored one, or the
        // default that the getter gives when the stored one is empty.
        const QString music = settings.GetMusicRecordingsFolder();
        AppStream stream;
        stream = stationPreset({QStringLiteral("lastfm://artist/Band/similarartists")}, QStringLiteral("Band Radio"));
        stream.GetStation().EditStream().SetType(1);
        stream.SetSong(streamSong(QStringLiteral("Band"), QStringLiteral("Tune: Live")));
        // The folder passed in is not used for a Last.fm station. The file goes into a folder
        // named after the station below the music folder.
        QVERIFY(stream.StartRecording(QStringLiteral("/ignored"), 1));
        QCOMPARE(stream.GetRecordingMode(), 1);
        // The colon cannot stay in a file name on Windows and becomes a dash, so "Tune: Live"
        // turns into "Tune- Live".
        QCOMPARE(stream.GetOutputFilePath(), QDir(music).filePath(QStringLiteral("Band Radio/Band - Tune- Live.mp3")));
        QVERIFY(QFile::exists(stream.GetOutputFilePath()));
        stream.StopRecording();
    }

    void aLastFMFolderThatCannotBeMadeIsReportedAndNothingRecords()
    {
        // A plain file cannot hold a folder, so creating one below it fails whatever rights the
        // user running the tests has.
        const QString blocker = m_folder.filePath(QStringLiteral("blocker"));
        QVERIFY(TestSupport::writeFile(blocker, "a file where a folder should be"));
        AppSettings::instance().SetMusicRecordingsFolder(blocker + QStringLiteral("/music"));
        ModalBoxHelper boxes;
        AppStream stream;
        stream = stationPreset({QStringLiteral("lastfm://artist/Band/similarartists")}, QStringLiteral("Band Radio"));
        stream.GetStation().EditStream().SetType(1);
        stream.SetSong(streamSong(QStringLiteral("Band"), QStringLiteral("Tune")));
        QVERIFY(!stream.StartRecording(QStringLiteral("/ignored"), 1));
        QVERIFY(!stream.IsRecording());
        QCOMPARE(boxes.texts().size(), 1);
        const QString folder = blocker + QStringLiteral("/music/Band Radio");
        // Only the start is compared, since the reason that follows may be worded by the system.
        // The check below makes sure that a reason is given.
        QVERIFY2(boxes.texts().first().startsWith("Failed to create recording path.<br><b>" + folder + "</b>"),
                 qPrintable(boxes.texts().first()));
        QVERIFY(boxes.texts().first().contains("Reason: "));
    }

    void stoppingEndsTheTimedLengthAndStoppingATrackKeepsIt()
    {
        AppStream stream;
        stream.setTimedRecord(40, true);
        // Ending one track's file leaves the remaining 40 and the timed state alone, so the limit
        // can span several tracks; only StopRecording() sets the rest to 0 and ends the timed
        // state.
        stream.stopTrackRecording();
        QCOMPARE(stream.timedRecordRemaining(), 40u);
        QVERIFY(stream.isTimedOrScheduled());
        stream.StopRecording();
        QCOMPARE(stream.timedRecordRemaining(), 0u);
        QVERIFY(!stream.isTimedOrScheduled());
    }

private:
    // The song's file, as if a title change had just ended it; empty when
    // it could not be written, which the caller's comparisons catch.
    QString finishFile(RecorderStream& stream, const QString& name, const BASS::Song& ended)
    {
        const QString path = m_folder.filePath(name);
        if (!TestSupport::writeFile(path, "fLaC"))
            return QString();
        // Comes before PrepareSongTags, which is given the song alone and takes the file from the
        // stream.
        stream.setOutputFile(path);
        stream.PrepareSongTags(ended);
        return path;
    }

    // Holds the files the tests write themselves and, in its "music" folder, the recordings; it is
    // removed together with the test object.
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestAppStreamRecording)
#include "test_appstream_recording.moc"
