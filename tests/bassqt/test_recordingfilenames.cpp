/*
 * Checks how the engine makes up a recording's path: the base name from the song or from the
 * station and start time, the extension from the recording type or the channel type, and a number
 * when the path is taken. A small subclass sets those types directly, so the naming runs without a
 * stream. Names that contain the time are compared with the clock read before and after the call.
 * The later tests use real files in a temporary folder, and reservations shared between engines.
 */
#include "bassqt/basscpp.h"
#include "bassqt/openingpaths.h"
#include "tests/support/testmain.h"

#include <QLocale>

using BASS::CBass;

namespace {

// An engine whose recording type and channel type a test can set.
class NamingEngine : public CBass
{
public:
    using CBass::UniqueRecordingPath;
    void SetRecordingType(int type) { m_recordingType = type; }
    void SetChannelType(DWORD type)
    {
        m_channelInfo.ctype = type;
        m_channelInfo.freq = 44100;
        m_channelInfo.chans = 2;
    }
};

// Gives "Radio One - 03.Jan.2011_14.05" under an English locale, for example; the month's short
// name is the system's. The three values go into one arg call, which replaces in a single pass, so
// a %2 inside a station name would stay as it is.
QString stationForm(const QString& station, const QDateTime& at)
{
    return QStringLiteral("%1 - %2_%3")
        .arg(station, QLocale::system().toString(at.date(), QStringLiteral("dd.MMM.yyyy")),
             at.time().toString(QStringLiteral("hh.mm")));
}

// The name made now: the clock may pass a minute during the call.
void verifyStationForm(const QString& folder, const QString& station, const std::function<QString()>& make)
{
    // A call that begins at 14.05 and ends at 14.06 may have used either minute, so both names are
    // accepted.
    const QDateTime before = QDateTime::currentDateTime();
    const QString path = make();
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList expected {folder + stationForm(station, before), folder + stationForm(station, after)};
    QVERIFY2(expected.contains(path), qPrintable(path));
}

// The name the engine appends to `folder`.
QString recordingFileName(CBass& engine, const QString& folder, int mode)
{
    // The engine appends to the string it is given, so it gets a copy. Mode 1 names a split file
    // after its song, mode 2 a single file after the station.
    QString path = folder;
    engine.GetRecordingFileName(path, mode);
    return path;
}

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestRecordingFileNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void oneFileIsNamedAfterTheStationAndTheStartTime()
    {
        NamingEngine engine;
        engine.GetStation().SetName(QStringLiteral("Radio One"));
        // The song is filled in to show that mode 2 ignores it.
        engine.GetSong().SetArtist(QStringLiteral("ABBA"));
        engine.GetSong().SetTitle(QStringLiteral("Waterloo"));
        verifyStationForm(QStringLiteral("/rec/"), QStringLiteral("Radio One"),
                          [&] { return recordingFileName(engine, QStringLiteral("/rec/"), 2); });
    }

    void theDateHasTwoDigitDaysTheShortMonthAndTheYear()
    {
        // Pins the helper itself to a fixed time, since the station names expected elsewhere come
        // from it.
        const QDateTime at(QDate(2011, 1, 3), QTime(14, 5));
        const QString expected = QStringLiteral("Radio One - 03.%1.2011_14.05")
                                     .arg(QLocale::system().monthName(1, QLocale::ShortFormat));
        QCOMPARE(stationForm(QStringLiteral("Radio One"), at), expected);
    }

    void aSplitFileIsNamedAfterTheSong_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name"); // empty: the station form
        QTest::newRow("artist and title") << "ABBA" << "Waterloo" << "ABBA - Waterloo";
        // Without a title the artist has to be long enough: four characters fall back to the
        // station form, six are used.
        QTest::newRow("artist alone, 4 characters") << "ABBA" << "" << "";
        QTest::newRow("artist alone, 6 characters") << "Queens" << "" << "Queens";
        QTest::newRow("title alone") << "" << "Intro" << " - Intro";
        QTest::newRow("no song") << "" << "" << "";
        // Here each such character becomes one hyphen, the percent sign included, and blanks stay:
        // AC/DC gives AC-DC and 100% gives 100-.
        QTest::newRow("characters a file name cannot hold")
            << "AC/DC" << "Who? Me: *Live* <1> | \"2\" \\ 100%" << "AC-DC - Who- Me- -Live- -1- - -2- - 100-";
        // These are removed with nothing put in their place, so the title closes up to CDE.
        QTest::newRow("line breaks, tabs, @ and commas go") << "A\tB" << "C,\nD@E" << "AB - CDE";
    }

    void aSplitFileIsNamedAfterTheSong()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, name);
        NamingEngine engine;
        engine.GetStation().SetName(QStringLiteral("Radio One"));
        engine.GetSong().SetArtist(artist);
        engine.GetSong().SetTitle(title);
        const auto make = [&] { return recordingFileName(engine, QStringLiteral("/rec/"), 1); };
        // The station form holds the current time, so it cannot be compared with a fixed text.
        if (name.isEmpty())
            verifyStationForm(QStringLiteral("/rec/"), QStringLiteral("Radio One"), make);
        else
            QCOMPARE(make(), QStringLiteral("/rec/") + name);
    }

    void aLongNameIsCutTo120CharactersBeforeCleaning()
    {
        NamingEngine engine;
        // 118 letters and "/b" make 120, and " - " with the nine letters of the title brings the
        // name to 132. The cut at 120 removes just the separator and the title, and the slash
        // becomes a hyphen.
        engine.GetSong().SetArtist(QString(118, QLatin1Char('a')) + QStringLiteral("/b"));
        engine.GetSong().SetTitle(QString(9, QLatin1Char('c')));
        QCOMPARE(recordingFileName(engine, QString(), 1), QString(118, QLatin1Char('a')) + QStringLiteral("-b"));
    }

    void theStationNameIsCutTo50Characters()
    {
        NamingEngine engine;
        // The limit is for the station's part alone: 60 letters become 50, and the date and time
        // follow uncut.
        engine.GetStation().SetName(QString(60, QLatin1Char('s')));
        verifyStationForm(QString(), QString(50, QLatin1Char('s')),
                          [&] { return recordingFileName(engine, QString(), 2); });
    }

    void aStationWithoutANameIsUnknown()
    {
        NamingEngine engine;
        verifyStationForm(QString(), QStringLiteral("Unknown Station"),
                          [&] { return recordingFileName(engine, QString(), 2); });
    }

    void theExtensionFollowsTheRecordingType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("extension");
        QTest::newRow("MP3") << 1 << "mp3";
        QTest::newRow("WMA") << 2 << "wma";
        QTest::newRow("AAC+") << 3 << "aac";
        QTest::newRow("Ogg Vorbis") << 4 << "ogg";
        QTest::newRow("FLAC") << 6 << "flac";
        QTest::newRow("AAC") << 8 << "aac";
        // A type without an extension of its own falls back to mp3.
        QTest::newRow("unknown") << 5 << "mp3";
    }

    void theExtensionFollowsTheRecordingType()
    {
        QFETCH(int, type);
        NamingEngine engine;
        engine.SetRecordingType(type);
        QTEST(engine.GetRecordingFileExtension(false), "extension");
        QCOMPARE(engine.GetRecordingFileExtension(true), QLatin1Char('.') + engine.GetRecordingFileExtension(false));
    }

    void theStreamsOwnFormatFollowsTheChannelType_data()
    {
        // A data row's values must have exactly the column's type, hence the uint casts on the
        // constants.
        QTest::addColumn<uint>("channelType");
        QTest::addColumn<QString>("extension");
        QTest::newRow("MP3") << uint(BASS_CTYPE_STREAM_MP3) << "mp3";
        QTest::newRow("WMA") << uint(BASS_CTYPE_STREAM_WMA) << "wma";
        // The container decides here, whereas FLAC in Ogg below goes by the codec.
        QTest::newRow("WMA with MP3 inside") << uint(BASS_CTYPE_STREAM_WMA_MP3) << "wma";
        QTest::newRow("AAC") << uint(BASS_CTYPE_STREAM_AAC) << "aac";
        QTest::newRow("MP4") << uint(BASS_CTYPE_STREAM_MP4) << "aac";
        QTest::newRow("Ogg Vorbis") << uint(BASS_CTYPE_STREAM_OGG) << "ogg";
        QTest::newRow("FLAC") << uint(BASS_CTYPE_STREAM_FLAC) << "flac";
        QTest::newRow("FLAC in Ogg") << uint(BASS_CTYPE_STREAM_FLAC_OGG) << "flac";
        QTest::newRow("WAV") << uint(0x50001) << "mp3";
    }

    void theStreamsOwnFormatFollowsTheChannelType()
    {
        QFETCH(uint, channelType);
        // The recording type is left as constructed, so the channel type decides.
        NamingEngine engine;
        engine.SetChannelType(channelType);
        QTEST(engine.GetRecordingFileExtension(false), "extension");
    }

    void theExtensionOfAStreamType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("extension");
        QTest::newRow("MP3") << 1 << "mp3";
        QTest::newRow("MP3 Pro") << 7 << "mp3";
        QTest::newRow("WMA") << 2 << "wma";
        QTest::newRow("AAC") << 3 << "aac";
        QTest::newRow("Ogg") << 4 << "ogg";
        QTest::newRow("FLAC") << 6 << "flac";
        QTest::newRow("MP4") << 8 << "aac";
        QTest::newRow("RealPlayer") << 5 << "mp3";
    }

    void theExtensionOfAStreamType()
    {
        QFETCH(int, type);
        QTEST(CBass::ExtensionForStreamType(type), "extension");
    }

    void anExistingFileGetsTheNextFreeNumber()
    {
        NamingEngine engine;
        engine.SetRecordingType(1);
        const QString base = m_folder.filePath(QStringLiteral("a"));
        QCOMPARE(engine.UniqueRecordingPath(base), base + ".mp3");
        touch(base + ".mp3");
        touch(base + " (1).mp3");
        // The numbers are tried upwards: the plain name and (1) are taken, so (2) is the first
        // free one.
        QCOMPARE(engine.UniqueRecordingPath(base), base + " (2).mp3");
        // Another extension is another name.
        engine.SetRecordingType(4);
        QCOMPARE(engine.UniqueRecordingPath(base), base + ".ogg");
    }

    // Two engines naming a file for the same song at once (their splits
    // run on threads of their own) get two names.
    void aNameAnotherEngineIsOpeningIsNotTaken()
    {
        NamingEngine first;
        NamingEngine second;
        first.SetRecordingType(6);
        second.SetRecordingType(6);
        const QString base = m_folder.filePath(QStringLiteral("same song"));
        // The reservation hands the chooser the set of paths being opened and keeps the returned
        // path in it until release.
        const auto choose = [&base](NamingEngine& engine) {
            return BASS::OpeningPaths::reserve(
                [&](const QSet<QString>& opening) { return engine.UniqueRecordingPath(base, opening); });
        };
        const QString taken = choose(first);
        QCOMPARE(taken, base + ".flac");
        // No file exists yet; the first engine's reservation alone pushes the second on to (1).
        QCOMPARE(choose(second), base + " (1).flac");
        BASS::OpeningPaths::release(taken);
        BASS::OpeningPaths::release(base + " (1).flac");
        QCOMPARE(choose(first), base + ".flac");
        // Reservations are kept outside the engines and would outlast them, so the test gives its
        // last one back.
        BASS::OpeningPaths::release(base + ".flac");
    }

    void aNameThatLooksLikeAPatternStaysAsItIs()
    {
        NamingEngine engine;
        engine.SetRecordingType(1);
        // Filling in the number with a placeholder over the whole name would replace the %1 in it;
        // the base has to come through unchanged.
        const QString base = m_folder.filePath(QStringLiteral("100% %1"));
        touch(base + ".mp3");
        QCOMPARE(engine.UniqueRecordingPath(base), base + " (1).mp3");
    }

    void startingARecordingCompletesThePathInPlace()
    {
        NamingEngine engine;
        // The path goes in without an extension and by reference. As b.mp3 exists, it comes back
        // as b (1).mp3, which is also the output path the engine reports.
        QString path = m_folder.filePath(QStringLiteral("b"));
        touch(path + ".mp3");
        QVERIFY(engine.StartRecordingFile(path, 2, 0));
        QCOMPARE(path, m_folder.filePath(QStringLiteral("b (1).mp3")));
        QCOMPARE(engine.GetOutputFilePath(), path);
        QCOMPARE(engine.GetOutputFileName(), QStringLiteral("b (1).mp3"));
        engine.StopRecording();
    }

    void aTypeWithoutAnEncoderStartsNothing()
    {
        NamingEngine engine;
        // A folder of its own, because the shared one holds other tests' files and could not be
        // checked for being empty.
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("c"));
        QVERIFY(!engine.StartRecordingFile(path, 2, 5));
        QVERIFY(!engine.IsRecording());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

private:
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestRecordingFileNames)
#include "test_recordingfilenames.moc"
