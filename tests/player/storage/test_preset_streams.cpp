/*
 * Checks the stream list of a Preset: how streams are added, updated, removed, cleared and copied,
 * and which one counts as current. The preset holds its streams as shared pointers, and the tests
 * read the outcome through streams(), currentStream() and the helpers urls() and flaggedCount().
 * Two rules run through the tests: at most one stream carries the current flag, and without a flag
 * the first stream stands in. addStream() keeps the pointer it is given, while addStreamCopy() and
 * addStreamCopies() work from records and make an id from the url when a record has none.
 */
#include "player/storage/preset.h"
#include "tests/support/testmain.h"

#include <ctime>

namespace {

// The default leaves the flag off, so that the second argument of addStream() alone decides
// whether the stream becomes current.
Preset::StreamPtr streamOf(const QString& id, const QString& url, bool current = false)
{
    auto s = Preset::StreamPtr::create();
    s->setStreamId(id);
    s->setUrl(url);
    s->setCurrent(current);
    return s;
}

// Counts the flags themselves, because currentStream() also returns a stream when none is flagged
// and so can't tell zero flags from one or two.
int flaggedCount(const Preset& preset)
{
    int count = 0;
    for (const Preset::StreamPtr& s : preset.streams())
        count += s->isCurrent() ? 1 : 0;
    return count;
}

// Gives the urls in list order, so one comparison checks number, content and order of the streams.
QStringList urls(const Preset& preset)
{
    QStringList list;
    for (const Preset::StreamPtr& s : preset.streams())
        list.append(s->url());
    return list;
}

QList<PresetStream> parsedRecords(const QStringList& records)
{
    QList<PresetStream> streams;
    for (QString record : records) {
        PresetStream streamOf;
        // The star has to be looked for before remove() takes it out; record is a copy, so the
        // caller's list keeps it.
        streamOf.setCurrent(record.endsWith('*'));
        record.remove('*');
        streamOf.setUrl(record);
        streams << streamOf;
    }
    return streams;
}

// This thread's own processor time, which a busy machine inflates little.
qint64 threadProcessorMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Whole milliseconds: 2 s and 345678901 ns give 2000 + 345 = 2345. The seconds are widened to
    // qint64 before they are multiplied.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// The class has no fields and each test builds its own presets, so no test depends on what another
// one left behind.
class TestPresetStreams : public QObject
{
    Q_OBJECT
private slots:
    void firstStreamIsCurrentWhenNoneIsFlagged()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://a"), false);
        preset.addStream(streamOf("B", "http://b"), false);
        QCOMPARE(preset.currentUrl(), QStringLiteral("http://a"));
        // Falling back to the first stream sets no flag; A is only treated as current.
        QCOMPARE(flaggedCount(preset), 0);

        preset.setCurrentStream("B");
        QCOMPARE(preset.currentUrl(), QStringLiteral("http://b"));
        QCOMPARE(flaggedCount(preset), 1);
    }

    void unknownStreamIdChangesNoFlag()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://a"), false);
        preset.addStream(streamOf("B", "http://b"), true);
        // No stream has the id C. The flag must stay with B, so it can't be cleared before the id
        // has been found.
        preset.setCurrentStream("C");
        QVERIFY(!preset.streams().at(0)->isCurrent());
        QVERIFY(preset.streams().at(1)->isCurrent());
    }

    void addingMakesTheStreamTheOnlyCurrentOne()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://a", true), false);
        // Passing true moves the flag: A came in with one and loses it to B, whose own flag is
        // off.
        preset.addStream(streamOf("B", "http://b"), true);
        QCOMPARE(flaggedCount(preset), 1);
        QCOMPARE(preset.currentStream()->streamId(), QStringLiteral("B"));
    }

    // Lists, databases and copies bring their own flags: the first flagged
    // stream stays current, so no list loses a second "current" one.
    void secondFlaggedStreamLosesItsFlag()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://a", true), false);
        // addStreamCopy() can write an id into the record it is given, so it gets a named copy and
        // not a temporary.
        PresetStream copy = *streamOf("B", "http://b", true);
        preset.addStreamCopy(copy, false);
        QCOMPARE(flaggedCount(preset), 1);
        QCOMPARE(preset.currentStream()->streamId(), QStringLiteral("A"));
        QCOMPARE(preset.urlList(), QStringLiteral("http://a,http://b"));

        // With false, the record's own flag is dropped because A already holds one, and only the
        // url changes. With true, the flag moves to B although the record has none.
        preset.updateStream(*streamOf("B", "http://b2", true), false);
        QCOMPARE(flaggedCount(preset), 1);
        QCOMPARE(preset.currentStream()->streamId(), QStringLiteral("A"));
        preset.updateStream(*streamOf("B", "http://b3"), true);
        QCOMPARE(flaggedCount(preset), 1);
        QCOMPARE(preset.currentUrl(), QStringLiteral("http://b3"));
    }

    void addStreamRefusesAStreamThePresetHas_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("count");
        // A count of 1 means the stream was taken for the preset's A, 2 that it was added. An id
        // that is set decides alone, so B is added despite the same url; the url is compared only
        // when the id is missing. With neither, nothing matches and the stream is added.
        QTest::newRow("same id, other url") << "A"
                                            << "http://other" << 1;
        QTest::newRow("no id, same url") << QString() << "http://a" << 1;
        QTest::newRow("other id, same url") << "B"
                                            << "http://a" << 2;
        QTest::newRow("neither id nor url") << QString() << QString() << 2;
    }
    void addStreamRefusesAStreamThePresetHas()
    {
        QFETCH(QString, id);
        QFETCH(QString, url);
        QFETCH(int, count);
        Preset preset;
        preset.addStream(streamOf("A", "http://a"), false);
        const Preset::StreamPtr added = streamOf(id, url);
        // The pointer passed in comes back whether or not it was added, so a refusal shows only in
        // the stream count.
        QCOMPARE(preset.addStream(added, true), added);
        QCOMPARE(preset.streamCount(), count);
        // A refused stream does not become current even though true was passed; only the rows that
        // end with two streams may find it there.
        QCOMPARE(preset.currentStream() == added, count == 2);
    }

    void addStreamPassesANullPointerBack()
    {
        Preset preset;
        // A null entry must not get into the list, whose readers, such as urls(), use each pointer
        // without a check.
        QVERIFY(preset.addStream(Preset::StreamPtr(), true).isNull());
        QCOMPARE(preset.streamCount(), 0);
    }

    // The record gets an id from its url first and is then compared by id,
    // so the directory's stream with that url does not stop it.
    void copyOfAUrlWithADirectoryStreamIsAdded()
    {
        Preset preset;
        preset.addStream(streamOf("1a2b", "http://a"), false);
        PresetStream record;
        record.setUrl(QStringLiteral("http://a"));
        const Preset::StreamPtr copy = preset.addStreamCopy(record, false);
        QVERIFY(copy);
        // The id made from the url is written into the caller's record too, not just into the
        // copy.
        QCOMPARE(record.streamId(), makeStationId(QStringLiteral("http://a")));
        QCOMPARE(copy->streamId(), record.streamId());
        QCOMPARE(preset.streamCount(), 2);
        QVERIFY(copy != preset.streams().first());

        // The record now carries the id of the copy in the list, so it is refused. The refusal is
        // a null pointer here, while addStream() hands back its argument.
        QVERIFY(preset.addStreamCopy(record, true).isNull());
        QCOMPARE(preset.streamCount(), 2);
    }

    void copyWithoutIdAndUrlIsAlwaysAdded()
    {
        Preset preset;
        PresetStream empty;
        QVERIFY(preset.addStreamCopy(empty, false));
        // Without an id or a url there is nothing to compare, so the same record goes in a second
        // time and this copy takes the flag.
        QVERIFY(preset.addStreamCopy(empty, true));
        QCOMPARE(preset.streamCount(), 2);
        QCOMPARE(flaggedCount(preset), 1);
        QCOMPARE(preset.currentStream(), preset.streams().at(1));
    }

    void updateOverwritesTheStreamOfTheId()
    {
        Preset preset;
        // This is the very object the preset holds. Comparing it after the update shows that
        // updateStream() writes into the existing stream and does not put a new one in its place,
        // so pointers held elsewhere see the change.
        const Preset::StreamPtr kept = streamOf("A", "http://a");
        preset.addStream(kept, false);
        PresetStream record = *streamOf("A", "http://new");
        record.setBitrate(QStringLiteral("128"));
        preset.updateStream(record, false);
        QCOMPARE(*kept, record);

        // An unknown id and a null pointer both leave the list as it was: updateStream() does not
        // add what it can't find.
        preset.updateStream(*streamOf("X", "http://x"), true);
        preset.updateStream(Preset::StreamPtr(), true);
        QCOMPARE(urls(preset), QStringList{"http://new"});
    }

    void removeTakesTheFirstStreamOfTheId()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://a"), false);
        preset.addStream(streamOf("B", "http://b"), false);
        preset.removeStream("A");
        // An id that no stream has must leave the list alone, so B is still there after both
        // calls.
        preset.removeStream("none");
        QCOMPARE(urls(preset), QStringList{"http://b"});
    }

    void clearingStreamsKeepsTheUserDefinedOne()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://directory", true), false);
        const Preset::StreamPtr own = streamOf("U", "http://mine");
        own->setUserDefined(true);
        preset.addStream(own, false);

        // False spares the streams marked as user defined. The flagged A goes, and the one that is
        // left becomes current by being the first, without a flag of its own. True removes that
        // one as well.
        preset.clearStreams(false);
        QCOMPARE(urls(preset), QStringList{"http://mine"});
        QCOMPARE(preset.currentStream(), own);
        preset.clearStreams(true);
        QCOMPARE(preset.streamCount(), 0);
    }

    void resetLeavesOneEmptyCurrentStream()
    {
        Preset preset;
        preset.addStream(streamOf("A", "http://a"), false);
        // Unlike clearStreams(true), this does not leave an empty list: one flagged stream with an
        // empty url remains, so currentStream() is not null.
        preset.resetStreams();
        QCOMPARE(preset.streamCount(), 1);
        QVERIFY(preset.currentStream()->isCurrent());
        QVERIFY(preset.currentUrl().isEmpty());
    }

    void currentValuesWithoutStreams()
    {
        // Being const, the preset can't be given a stream by the getters, which have to answer
        // with empty texts, 0 and false when there is no current stream.
        const Preset preset;
        QVERIFY(preset.currentStream().isNull());
        QVERIFY(preset.currentUrl().isEmpty());
        QVERIFY(preset.currentListenUrl().isEmpty());
        QVERIFY(preset.currentBitrate().isEmpty());
        QCOMPARE(preset.currentBitrateValue(), 0);
        QVERIFY(!preset.currentHasMetadata());
        QVERIFY(!preset.currentUsesLastUrl());
        QCOMPARE(preset.currentStreamTypeCode(), 0);
        QVERIFY(!preset.opensAsWebsite());
    }

    void currentSettersMakeAStreamWhenThereIsNone()
    {
        Preset preset;
        // The first setter finds no stream and makes one. The next two must write to that same
        // stream, which the count of 1 shows.
        preset.setCurrentMetadata(true);
        preset.setCurrentListenUrl(QStringLiteral("http://listen"));
        preset.setCurrentUrl(QStringLiteral("http://play"));
        QCOMPARE(preset.streamCount(), 1);
        QVERIFY(preset.currentHasMetadata());
        QCOMPARE(preset.currentListenUrl(), QStringLiteral("http://listen"));
        QCOMPARE(preset.currentUrl(), QStringLiteral("http://play"));
    }

    void currentStreamValues()
    {
        Preset preset;
        PresetStream record = *streamOf("A", "http://a", true);
        // "12x" is not a number as a whole, so the bitrate value is 0 and not the leading 12.
        record.setBitrate(QStringLiteral("12x"));
        // Code 10 is the type named Website, and opensAsWebsite() is expected to be true for it.
        record.setStreamTypeCode(10);
        record.setLastUrl(true);
        preset.addStreamCopy(record, false);
        QCOMPARE(preset.currentBitrateValue(), 0);
        QVERIFY(preset.currentUsesLastUrl());
        QCOMPARE(preset.currentStream()->streamType(), QStringLiteral("Website"));
        QVERIFY(preset.opensAsWebsite());
    }

    void assignmentCopiesStreamsDeeplyAndKeepsTheShortcut()
    {
        Preset source;
        source.setStationName(QStringLiteral("Jazz FM"));
        source.setShortcut(3);
        source.addStream(streamOf("A", "http://a"), false);
        source.streams().first()->setBitrate(QStringLiteral("64"));
        source.addStream(streamOf("B", "http://b", true), false);

        Preset target;
        target.setShortcut(7);
        // Name and streams come from the source, but the target keeps its shortcut 7, and a newly
        // constructed copy has 0. Copying a preset therefore does not leave two with the same
        // shortcut.
        target = source;
        QCOMPARE(target.stationName(), QStringLiteral("Jazz FM"));
        QCOMPARE(target.shortcut(), 7);
        QCOMPARE(urls(target), urls(source));
        QCOMPARE(*target.streams().first(), *source.streams().first());
        QCOMPARE(target.currentStream()->streamId(), QStringLiteral("B"));

        // Changed after the assignment on purpose: if the copy shared the source's stream objects,
        // the target's url would change along with it.
        source.streams().first()->setUrl(QStringLiteral("http://changed"));
        QCOMPARE(target.streams().first()->url(), QStringLiteral("http://a"));
        QCOMPARE(Preset(source).shortcut(), 0);
    }

    void copyDropsASecondStreamOfTheSameId()
    {
        Preset source;
        source.addStream(streamOf("A", "http://a"), false);
        // A second stream of the same id can only come in through the list.
        source.addStream(streamOf("B", "http://b"), false);
        source.streams().at(1)->setStreamId(QStringLiteral("A"));

        Preset target;
        target = source;
        // Ids are compared again while copying and the first stream wins, so the target ends with
        // one stream where the source has two.
        QCOMPARE(urls(target), QStringList{"http://a"});
    }

    void manyRecordsAddedInOnePassFollowTheRulesOfOne_data()
    {
        // The column "ids" holds the records the preset already has, in the same short form as
        // "records". "kept" is the url list expected afterwards, and "current" the url of the
        // current stream.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("current");
        // A record is "url" or "url*" (flagged current); its id comes from its url.
        QTest::newRow("the first flagged stays current") << QStringList() << QStringList {"http://a", "http://b*", "http://c*"}
                                                        << QStringList {"http://a", "http://b", "http://c"} << "http://b";
        QTest::newRow("a url twice is added once") << QStringList() << QStringList {"http://a*", "http://a", "http://b"}
                                                  << QStringList {"http://a", "http://b"} << "http://a";
        QTest::newRow("a stream the preset has is left out") << QStringList {"http://a*"} << QStringList {"http://b", "http://a*"}
                                                            << QStringList {"http://a", "http://b"} << "http://a";
        QTest::newRow("the preset's current stays") << QStringList {"http://a*"} << QStringList {"http://b*"}
                                                   << QStringList {"http://a", "http://b"} << "http://a";
        QTest::newRow("empty records are all added") << QStringList() << QStringList {"*", "", ""}
                                                    << QStringList {"", "", ""} << "";
    }

    void manyRecordsAddedInOnePassFollowTheRulesOfOne()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, records);
        Preset preset;
        QList<PresetStream> existing = parsedRecords(ids);
        // These go in one by one with their own flags, as the starting state; only the batch below
        // tests the single pass.
        for (PresetStream& record : existing)
            preset.addStreamCopy(record, record.isCurrent());
        QList<PresetStream> streams = parsedRecords(records);
        preset.addStreamCopies(streams);
        // QTEST compares with the data column of the given name, so "kept" and "current" need no
        // QFETCH.
        QTEST(urls(preset), "kept");
        QTEST(preset.currentStream()->url(), "current");
        QCOMPARE(flaggedCount(preset), 1);
    }

    // A window message or a list can bring tens of thousands of streams:
    // each one added must not walk all the others again.
    void manyStreamsAreAddedWithoutASearchEach_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("empty records one by one") << "one by one";
        QTest::newRow("distinct urls in one pass") << "one pass";
        QTest::newRow("a copy of a preset") << "copy";
    }

    void manyStreamsAreAddedWithoutASearchEach()
    {
        QFETCH(QString, how);
        // Walking the earlier streams for each new one would add up to about 100000 * 100000 / 2,
        // or 5 billion, steps.
        const int count = 100000;
        const qint64 started = threadProcessorMs();
        Preset preset;
        if (how == QLatin1String("one by one")) {
            for (int i = 0; i < count; ++i) {
                PresetStream empty;
                // Only the first call asks for the flag; the other 99999 must leave it where it
                // is.
                preset.addStreamCopy(empty, i == 0);
            }
        } else {
            QList<PresetStream> streams;
            for (int i = 0; i < count; ++i) {
                streams << PresetStream();
                // The number makes each url different, so no record is dropped as a duplicate and
                // the count can be checked exactly.
                streams.last().setUrl(QStringLiteral("http://127.0.0.1:9/%1").arg(i));
            }
            preset.addStreamCopies(streams);
            // This row pays for filling the preset and then for copying it through a temporary.
            if (how == QLatin1String("copy"))
                preset = Preset(preset);
        }
        QCOMPARE(preset.streamCount(), count);
        // Records without a flag leave the whole list without one; the pass does not flag the
        // first stream by itself.
        QCOMPARE(flaggedCount(preset), how == QLatin1String("one by one") ? 1 : 0);
        // A search per stream takes minutes of processor time; without one,
        // well under a second, however busy the machine is.
        const qint64 spent = threadProcessorMs() - started;
        // The limit of 10 seconds lies well between the two times named above, so slower hardware
        // does not fail the test. On failure the measured milliseconds are printed.
        QVERIFY2(spent < 10000, qPrintable(QString::number(spent)));
    }

    void initKeepsTheDirectoryTextsAndTheDateAdded()
    {
        Preset preset;
        preset.setStationId(QStringLiteral("S"));
        preset.setStationName(QStringLiteral("Jazz FM"));
        preset.setTags(QStringLiteral("jazz"));
        preset.setFolder(QStringLiteral("Evening"));
        preset.setRecordingFolder(QStringLiteral("/music"));
        preset.setRadioTimeId(QStringLiteral("s123"));
        preset.setDateAdded(QDateTime(QDate(2020, 5, 1), QTime(8, 0)));
        // An old date, so that the check for a year after 2001 shows that init() has replaced it.
        preset.setLastPlayed(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        preset.setVolume(40);
        preset.setIndex(4);
        preset.setShortcut(2);
        preset.setFavorite(true);
        // There is no stream yet, so this makes one and gives init() a list to empty.
        preset.setCurrentUrl(QStringLiteral("http://a"));

        preset.init();
        QVERIFY(preset.stationId().isEmpty());
        QVERIFY(preset.stationName().isEmpty());
        QCOMPARE(preset.volume(), 0);
        // The index goes back to -1, while volume and shortcut go back to 0.
        QCOMPARE(preset.index(), -1);
        QCOMPARE(preset.shortcut(), 0);
        QVERIFY(!preset.isFavorite());
        QCOMPARE(preset.streamCount(), 0);
        QVERIFY(preset.lastPlayed().date().year() > 2001);
        // The values from here on outlive init(). Whoever reuses a preset for another station
        // carries them along unless they are set anew.
        QCOMPARE(preset.tags(), QStringLiteral("jazz"));
        QCOMPARE(preset.folder(), QStringLiteral("Evening"));
        QCOMPARE(preset.recordingFolder(), QStringLiteral("/music"));
        QCOMPARE(preset.radioTimeId(), QStringLiteral("s123"));
        QCOMPARE(preset.dateAdded(), QDateTime(QDate(2020, 5, 1), QTime(8, 0)));
    }
};

VELMORA_TEST_MAIN(TestPresetStreams)
#include "test_preset_streams.moc"
