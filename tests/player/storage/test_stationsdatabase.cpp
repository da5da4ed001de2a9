/*
 * Checks the station favourites database through its public calls on a real file: saving one or
 * several stations, loading them, and updating single values. A test saves Preset objects, then
 * loads them into a Loaded list or reads the tables directly with column and rowCount, which shows
 * what was stored apart from how it is loaded. Where a test needs a particular stored state, it
 * writes the rows by SQL. The database object and its folder are made anew by init and dropped by
 * cleanup. Some tests run the same checks over both allStations and mostPlayed, which have to
 * agree.
 */
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QLocale>

#include <algorithm>

#include <memory>

using namespace DatabaseTest;

namespace {

using Presets = QList<Preset*>;
using StreamList = QList<QPair<QString, int>>;

// A preset without a current stream gives an empty string, so a comparison fails instead of
// following a null pointer.
QString currentUrl(const Preset& preset)
{
    return preset.currentStream() ? preset.currentStream()->url() : QString();
}

// Every setting a settings block can hold.
QVariantList settingsOf(const Preset& preset)
{
    // Compared as one list, so a value carried over from another station's block shows whichever
    // setting it hits. A setting added to the block has to be added here as well, or the
    // comparison will not notice it.
    return {preset.comment(),         preset.equalizer(),           preset.folder(),
            preset.radioTimeId(),     preset.recordingDateFormat(), preset.recordingFolder(),
            preset.recordingFormat(), preset.toolbar(),             preset.userTags(),
            preset.volume(),          preset.dynamicBoost()};
}

// Counts the flags on the streams themselves, since currentStream() answers with one stream and
// cannot show that several are flagged.
int flaggedStreams(const Preset& preset)
{
    return int(std::count_if(preset.streams().cbegin(), preset.streams().cend(),
                             [](const Preset::StreamPtr& stream) { return stream->isCurrent(); }));
}

} // namespace

class TestStationsDatabase : public QObject
{
    Q_OBJECT

private:
    // Declared before m_db, so that the folder also outlives the database object when the members
    // are destroyed in reverse order.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<StationFavoritesDatabase> m_db;

    QString file() const { return m_db->filePath(); }

    // The preset comes by value, so saveStation gets the address of a copy. Mode 1 updates a row
    // that is already stored; mode 2 leaves that row alone and replaces only its streams. A
    // failing QVERIFY returns from this helper only: the failure is recorded, but the calling test
    // runs on.
    void save(Preset preset, int mode = 1) { QVERIFY(m_db->saveStation(&preset, mode)); }

    // A load that fails shows one box and leaves the caller's list as it
    // was; answers the box's text, empty when none came.
    QString loadShowsAMessage()
    {
        // The helper has to exist before the load, so that it is in place when the box appears.
        TestSupport::ModalBoxHelper boxes;
        Loaded loaded;
        // A preset put into the list beforehand acts as a marker. The lists are compared by
        // pointer, so a failed load that clears, replaces or extends the list makes this function
        // answer with an empty string, just as a missing box does.
        auto* untouched = new Preset;
        loaded.list << untouched;
        m_db->allStations(loaded.list);
        if (!boxes.waitForBoxes(1) || loaded.list != Presets{untouched})
            return QString();
        return boxes.texts().first();
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so rows of one
    // test do not see each other's stations.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_db = std::make_unique<StationFavoritesDatabase>();
        m_db->setDatabaseFile(m_folder->shippedFile("stationfavorites"));
    }

    void cleanup()
    {
        // The database object goes first, while the folder with its file still exists.
        m_db.reset();
        m_folder.reset();
    }

    void stationWithTwoStreamsReadsBackEqual()
    {
        Preset preset = station("Alpha FM", {{"http://a.test/1", 1}, {"http://a.test/2", 3}});
        preset.setGenre("Jazz, Blues");
        preset.setCountry("Norway");
        preset.setCountryState("Oslo");
        preset.setLogoUrl("http://logo.test/a.png");
        preset.setFavorite(true);
        preset.setDateAddedText("2024-01-02 03:04:05");
        preset.setLastPlayedText("2025-06-07 08:09:10");
        preset.setPlayCount(7);
        preset.setFolder("Evening");
        preset.setVolume(40);
        preset.setExternal(true);
        preset.setWebsite("http://a.test");
        preset.setCity("Bergen");
        preset.setTags("smooth, late");
        // The second stream has type 3, while the first is an MP3 stream (type 1) and would be
        // picked if no stream were marked. A flag lost in saving or loading would therefore show
        // as address 1 instead of 2.
        preset.setCurrentStream(preset.streams().at(1)->streamId());
        save(preset);

        Loaded loaded;
        m_db->allStations(loaded.list);
        // QCOMPARE leaves the test function on a mismatch, so first() below is not reached with an
        // empty list.
        QCOMPARE(loaded.list.size(), 1);
        const Preset& back = *loaded.list.first();
        QCOMPARE(back.stationId(), preset.stationId());
        QCOMPARE(back.stationName(), preset.stationName());
        QCOMPARE(back.genre(), preset.genre());
        QCOMPARE(back.country(), preset.country());
        QCOMPARE(back.countryState(), preset.countryState());
        QCOMPARE(back.logoUrl(), preset.logoUrl());
        QCOMPARE(back.isFavorite(), true);
        QCOMPARE(back.dateAdded(), preset.dateAdded());
        QCOMPARE(back.lastPlayed(), preset.lastPlayed());
        QCOMPARE(back.playCount(), 7);
        QCOMPARE(back.folder(), QString("Evening"));
        QCOMPARE(back.volume(), 40);
        QCOMPARE(back.isExternal(), true);
        QCOMPARE(back.website(), preset.website());
        QCOMPARE(back.city(), preset.city());
        QCOMPARE(back.tags(), preset.tags());
        QCOMPARE(back.streamCount(), 2);
        // Streams are compared position by position, so their order has to survive the round trip
        // too.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(*back.streams().at(i), *preset.streams().at(i));
        QCOMPARE(currentUrl(back), QString("http://a.test/2"));
    }

    void selectStatementHasTheCountClauseOnlyForACount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("statement");
        QTest::newRow("no limit") << 0 << "select * from Stations order by Stations.PlayCount desc ";
        QTest::newRow("five") << 5 << "select * from Stations order by Stations.PlayCount desc limit 5";
    }

    void selectStatementHasTheCountClauseOnlyForACount()
    {
        QFETCH(int, count);
        QFETCH(QString, statement);
        // Seven stations are more than the limit of five, so an ignored limit would load 7 instead
        // of 5. A count of 0 means no limit and has to load all 7.
        for (int i = 0; i < 7; ++i)
            save(station(QString("S%1").arg(i), {{QString("http://s.test/%1").arg(i), 1}}));
        Loaded loaded;
        LogCapture log;
        m_db->mostPlayed(loaded.list, count);
        // This finds the first statement logged after the capture began, so the select has to be
        // the first one that mostPlayed runs.
        const int sql = log.indexOf("SqliteDatabaseConn Sql: ");
        QVERIFY(sql >= 0);
        // The quotes belong to the searched text, so nothing may stand before or after the
        // statement. The trailing space of the form without a limit counts as well.
        QVERIFY2(log.lines().at(sql).contains('"' + statement + '"'), qPrintable(log.lines().at(sql)));
        QCOMPARE(loaded.list.size(), count ? count : 7);
    }

    void emptyOrIdlessPresetIsNotSaved()
    {
        // This preset has an id but neither name nor stream; the next one has a name and a stream
        // but no id. Both saves must be refused without leaving a row behind.
        Preset empty;
        empty.setStationId("X1");
        QVERIFY(!m_db->saveStation(&empty, 1));
        Preset idless = station("No Id", {{"http://n.test", 1}});
        idless.setStationId(QString());
        QVERIFY(!m_db->saveStation(&idless, 1));
        QCOMPARE(rowCount(file(), "Stations"), 0);
    }

    void modeTwoKeepsTheRowAndReplacesStreams()
    {
        Preset preset = station("Beta", {{"http://b.test/old", 1}});
        preset.setComment("kept");
        save(preset);
        // The test relies on station() giving the same id for the same name. With a different id,
        // the save in mode 2 would add a second row instead of meeting the stored one.
        Preset changed = station("Beta", {{"http://b.test/new1", 1}, {"http://b.test/new2", 2}});
        changed.setStationName("Renamed");
        save(changed, 2);
        Loaded loaded;
        m_db->allStations(loaded.list);
        // The stored name stays "Beta" although "Renamed" was saved over it, while the single old
        // stream gives way to the two new ones.
        QCOMPARE(loaded.names(), QStringList{"Beta"});
        QCOMPARE(loaded.list.first()->comment(), QString("kept"));
        QCOMPARE(column(file(), "select URL from Streams order by URL"),
                 (QVariantList{"http://b.test/new1", "http://b.test/new2"}));
    }

    void modeOneUpdatesTheRowButNotThePlayCount()
    {
        Preset preset = station("Gamma", {{"http://g.test", 1}});
        preset.setPlayCount(3);
        save(preset);
        // The count of 99 must not reach the stored row, which stays at 3, while the genre set
        // next to it does. Saving a preset with an outdated count thus cannot undo the counting
        // done in the database.
        preset.setPlayCount(99);
        preset.setGenre("Rock");
        save(preset, 1);
        QCOMPARE(column(file(), "select PlayCount from Stations"), QVariantList{3});
        QCOMPARE(column(file(), "select Genre from Stations"), QVariantList{"Rock"});
        // Saving the same station twice replaces its stream row instead of adding another.
        QCOMPARE(rowCount(file(), "Streams"), 1);
    }

    void failedStreamInsertKeepsTheStoredStreams()
    {
        save(station("Delta", {{"http://d.test/1", 1}}));
        // A stream without id breaks the table's key.
        Preset broken = station("Delta", {{"http://d.test/2", 1}});
        // The faulty stream stands behind a good one. A save that did not undo its own work could
        // leave address 2 in the table or address 1 missing.
        broken.addStream(Preset::StreamPtr::create(), false);
        // Makes sure that addStream accepted the faulty stream, as the save would otherwise have
        // nothing to fail on.
        QCOMPARE(broken.streamCount(), 2);
        QVERIFY(!m_db->saveStation(&broken, 1));
        QCOMPARE(column(file(), "select URL from Streams"), QVariantList{"http://d.test/1"});
    }

    void stationsSharingAnAddressKeepTheirOwnStreams()
    {
        save(station("One", {{"http://shared.test/live", 1}}));
        Preset two = station("Two", {{"http://shared.test/live", 1}});
        save(two);
        // Stream rows belong to a station, not to an address. Deleting by URL would take the
        // stream of "One" along with that of "Two".
        QVERIFY(m_db->removeStation(&two));
        Loaded loaded;
        m_db->allStations(loaded.list);
        QCOMPARE(loaded.names(), QStringList{"One"});
        QCOMPARE(currentUrl(*loaded.list.first()), QString("http://shared.test/live"));
    }

    void currentStreamRules_data()
    {
        QTest::addColumn<StreamList>("streams");
        QTest::addColumn<QString>("current");
        // The MP3 stream, type 1, stands second, so simply taking the first stream would fail this
        // row.
        QTest::newRow("first mp3") << StreamList{{"http://c.test/aac", 3}, {"http://c.test/mp3", 1}}
                                   << "http://c.test/mp3";
        // Without an MP3 stream the first one wins, whatever its type: 4 stands before 3 and is
        // chosen.
        QTest::newRow("no mp3") << StreamList{{"http://c.test/ogg", 4}, {"http://c.test/aac", 3}}
                                << "http://c.test/ogg";
    }

    void currentStreamRules()
    {
        QFETCH(StreamList, streams);
        QFETCH(QString, current);
        save(station("Current", streams, true));
        Loaded loaded;
        m_db->allStations(loaded.list);
        QCOMPARE(currentUrl(*loaded.list.first()), current);
    }

    // Stream rows as another version left them: the Current flag on any
    // number of them.
    void flaggedStreamRows_data()
    {
        QTest::addColumn<QList<int>>("flagged");
        QTest::addColumn<QString>("current");
        // Of the three streams, number 0 has type 3 and numbers 1 and 2 are MP3, type 1. With no
        // flag the first MP3 is chosen, number 1. A flag outranks the type, so with all three
        // flagged number 0 wins although it is not MP3.
        QTest::newRow("none: the first mp3") << QList<int>{} << "http://f.test/1";
        QTest::newRow("the last one") << QList<int>{2} << "http://f.test/2";
        QTest::newRow("two: the first of them") << QList<int>{1, 2} << "http://f.test/1";
        QTest::newRow("all: the first") << QList<int>{0, 1, 2} << "http://f.test/0";
    }

    void flaggedStreamRows()
    {
        QFETCH(QList<int>, flagged);
        QFETCH(QString, current);
        save(station("Flags", {{"http://f.test/0", 3}, {"http://f.test/1", 1}, {"http://f.test/2", 1}}, true));
        // A second station shows that streams are handed out by station: it must keep its one
        // stream while the other has three.
        save(station("Other", {{"http://o.test/0", 1}}));
        // The flags are set in the stored rows by SQL, past the save code, so that several rows of
        // one station can carry one at the same time. column() serves here to run an update with
        // bound values.
        for (int index : flagged)
            column(file(), "update Streams set Current=1 where URL=?", {QString("http://f.test/%1").arg(index)});
        // Both ways of loading must give the same result: allStations, and mostPlayed with 0 for
        // no limit.
        for (const bool oneSelect : {true, false}) {
            Loaded loaded;
            if (oneSelect)
                m_db->allStations(loaded.list);
            else
                m_db->mostPlayed(loaded.list, 0);
            const Preset* back = loaded.byName("Flags");
            QVERIFY(back);
            QCOMPARE(back->streamCount(), 3);
            QCOMPARE(currentUrl(*back), current);
            // Whatever the rows held, none or three flags, a loaded station ends up with exactly
            // one.
            QCOMPARE(flaggedStreams(*back), 1);
            QCOMPARE(loaded.byName("Other")->streamCount(), 1);
        }
    }

    // Stations of one list often share a settings block; each still reads
    // its own block as a record of its own would.
    void eachStationReadsItsOwnSettingsBlock_data()
    {
        const QString evening = R"({"folder":"Evening","volume":40,"dynamic_boost":1,"equalizer":"Rock"})";
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("one block twice") << QStringList{evening, evening};
        // The middle block has no folder. A reader that carried over the result of the station
        // before would put that station into "Evening" too.
        QTest::newRow("a folder, then a block without") << QStringList{evening, R"({"volume":40})", evening};
        QTest::newRow("plain comments between blocks") << QStringList{evening, "a note", evening, "a note"};
        QTest::newRow("empty, then a block, then empty") << QStringList{"", evening, ""};
        // [1,2] and 42 are valid JSON without being objects, {not json does not parse, and {} is
        // an object without settings. A block that holds a comment stands between them, to show
        // that it is neither lost nor passed on to its neighbours.
        QTest::newRow("texts that are no object")
            << QStringList{"[1,2]", "{}", "42", R"({"comment":"from the block"})", "{not json"};
        // The first block sets every value and the second only a volume of 0, so anything left
        // over from the first shows up in the second.
        QTest::newRow("every setting")
            << QStringList{R"({"comment":"c","equalizer":"e","folder":"f","radiotime_id":"s1","recording_date_format":"d",)"
                           R"("recording_folder":"/r","recording_format":"%StationName%","toolbar":"t","user_tags":"u",)"
                           R"("volume":12,"dynamic_boost":1})",
                           R"({"volume":0})"};
    }

    void eachStationReadsItsOwnSettingsBlock()
    {
        QFETCH(QStringList, blocks);
        for (int i = 0; i < blocks.size(); ++i) {
            const Preset preset = station(QString("S%1").arg(i), {{QString("http://s.test/%1").arg(i), 1}});
            save(preset);
            // The settings block is stored in the Comment column. It is written there by SQL after
            // the save, so the stored text is exactly the one given in the data row.
            column(file(), "update Stations set Comment=? where StationID=?", {blocks.at(i), preset.stationId()});
        }
        for (const bool oneSelect : {true, false}) {
            Loaded loaded;
            if (oneSelect)
                m_db->allStations(loaded.list);
            else
                m_db->mostPlayed(loaded.list, 0);
            QCOMPARE(loaded.list.size(), blocks.size());
            for (int i = 0; i < blocks.size(); ++i) {
                // The expected values come from a new Preset that parses the same text by itself.
                // This ties loading a whole list to reading one block, without spelling out the
                // defaults here.
                Preset alone;
                alone.setSettingsJson(blocks.at(i));
                // Looked up by name, because these stations have equal play counts and the order
                // by PlayCount in mostPlayed does not settle their sequence.
                const Preset* back = loaded.byName(QString("S%1").arg(i));
                QVERIFY(back);
                QCOMPARE(settingsOf(*back), settingsOf(alone));
            }
        }
    }

    void removingAnAbsentStationChangesNothing()
    {
        save(station("Kept", {{"http://k.test", 1}}));
        // The absent station has the same address as the stored one, so a removal that went by
        // address would delete the stream of "Kept".
        Preset absent = station("Absent", {{"http://k.test", 1}});
        QVERIFY(!m_db->removeStation(&absent));
        QCOMPARE(rowCount(file(), "Streams"), 1);
    }

    void playCountUpdates()
    {
        Preset preset = station("Counted", {{"http://p.test", 1}});
        save(preset);
        m_db->increasePlayCount(&preset);
        m_db->increasePlayCount(&preset);
        QCOMPARE(column(file(), "select PlayCount from Stations"), QVariantList{2});
        // The count is set to the given number and not added to: 2 becomes 0.
        m_db->updatePlayCount(preset.stationId(), 0);
        QCOMPARE(column(file(), "select PlayCount from Stations"), QVariantList{0});
        LogCapture log;
        // An id that is not stored changes no row, which can be told from outside only by the
        // logged number.
        m_db->updatePlayCount("NOSUCH");
        const int line = log.indexOf("StationsDatabase::updatePlayCount rows affected: ");
        QVERIFY(line >= 0);
        // The leading space keeps a number such as 10 from passing as 0.
        QVERIFY(log.lines().at(line).endsWith(" 0"));
    }

    void volumeIsWrittenIntoTheSettingsBlock()
    {
        Preset preset = station("Loud", {{"http://l.test", 1}});
        preset.setFolder("Mine");
        save(preset);
        // Volume and folder share one settings block, so the new volume has to be merged into it;
        // writing a block with the volume alone would lose the folder "Mine".
        m_db->setStationVolume(preset.stationId(), 77);
        // An unknown id must not create a row, which the row count at the end confirms.
        m_db->setStationVolume("NOSUCH", 5);
        Loaded loaded;
        m_db->allStations(loaded.list);
        QCOMPARE(loaded.list.first()->volume(), 77);
        QCOMPARE(loaded.list.first()->folder(), QString("Mine"));
        QCOMPARE(rowCount(file(), "Stations"), 1);
    }

    void renameFolderMovesOnlyThatFolder()
    {
        Preset inFolder = station("In", {{"http://i.test", 1}});
        // The name holds two characters that matter in SQL: the quote would end a text literal,
        // and % matches any run of characters in a LIKE pattern.
        inFolder.setFolder("Rock's 100%");
        save(inFolder);
        Preset mentions = station("Mentions", {{"http://m.test", 1}});
        mentions.setFolder("Other");
        // The same text appears in another setting of the block, so finding it somewhere in the
        // block is not enough to move a station.
        mentions.setRecordingFolder("/music/Rock's 100%");
        save(mentions);
        Preset similar = station("Similar", {{"http://s.test", 1}});
        // Used as a LIKE pattern, Rock's 100% also matches Rock's 1000, so this station would be
        // moved if the name were not compared exactly.
        similar.setFolder("Rock's 1000");
        save(similar);
        m_db->renameFolder("Rock's 100%", "Classic");
        Loaded loaded;
        m_db->allStations(loaded.list);
        QCOMPARE(loaded.byName("In")->folder(), QString("Classic"));
        QCOMPARE(loaded.byName("Mentions")->folder(), QString("Other"));
        QCOMPARE(loaded.byName("Similar")->folder(), QString("Rock's 1000"));
    }

    void directoryLogoIsStored()
    {
        Preset preset = station("Logo", {{"http://logo.test", 1}});
        save(preset);
        m_db->setDirectoryLogo(preset.stationId());
        const QString logo = column(file(), "select Logo from Stations").value(0).toString();
        // Only the station id is required to be part of the stored logo; the rest of the text is
        // left open.
        QVERIFY2(logo.contains(preset.stationId()), qPrintable(logo));
    }

    void aLogoIsStoredForItsStationOnly()
    {
        Preset preset = station("Logo", {{"http://logo.test", 1}});
        Preset other = station("Other", {{"http://other.test", 1}});
        save(preset);
        save(other);
        m_db->updateLogo(preset.stationId(), "http://127.0.0.1:9/images/logos/logo.jpg");
        QCOMPARE(column(file(), QString("select Logo from Stations where StationID='%1'").arg(preset.stationId()))
                     .value(0).toString(),
                 QString("http://127.0.0.1:9/images/logos/logo.jpg"));
        // The second station was saved before the update, so an update that is not limited to one
        // id would show here.
        QVERIFY(column(file(), QString("select Logo from Stations where StationID='%1'").arg(other.stationId()))
                    .value(0).toString() != "http://127.0.0.1:9/images/logos/logo.jpg");
    }

    void unopenableFileIsLoggedOrShown()
    {
        // The missing folder keeps SQLite from creating the file, so each call that opens it
        // fails.
        m_db->setDatabaseFile(m_folder->databaseFolder() + "/missing/none.sqlite");
        Preset preset = station("Lost", {{"http://lost.test", 1}});
        LogCapture log;
        QVERIFY(!m_db->saveStation(&preset, 1));
        const int line = log.indexOf("SqliteException: ");
        QVERIFY2(line >= 0 && log.lines().at(line).contains(" mess: "), qPrintable(log.text()));

        // A failed load is reported in a message box, whereas the failed save above answers false
        // and leaves a log line.
        QVERIFY(!loadShowsAMessage().isEmpty());
    }

    void fileThatIsNoDatabaseIsShownAndLeftUntouched()
    {
        const QByteArray bytes = QByteArray("favourites, but not a database\n").repeated(40);
        // This replaces the database file that init set up, under the same path, so m_db meets the
        // foreign content on its next call.
        QVERIFY(StorageTest::writeFile(file(), bytes));
        const QString message = loadShowsAMessage();
        QVERIFY2(message.contains("not a database"), qPrintable(message));

        Preset preset = station("Kept", {{"http://kept.test", 1}});
        QVERIFY(!m_db->saveStation(&preset, 1));
        QVERIFY(!m_db->removeStation(&preset));
        // The results of these two updates are not looked at; the comparison of the bytes below
        // shows that they wrote nothing.
        m_db->updatePlayCount(preset.stationId());
        m_db->setStationVolume(preset.stationId(), 40);
        QCOMPARE(StorageTest::readFile(file()), bytes);
    }

    // Many stations saved in one call share one transaction.
    void threeStationsSavedTogetherReadBackEqual()
    {
        Preset alpha = station("Alpha", {{"http://a.test/1", 1}, {"http://a.test/2", 3}});
        alpha.setGenre("Jazz");
        alpha.setPlayCount(4);
        alpha.setCurrentStream(alpha.streams().at(1)->streamId());
        Preset beta = station("Beta", {{"http://b.test/1", 4}});
        beta.setFolder("Evening");
        Preset gamma = station("Gamma", {{"http://g.test/1", 1}});
        gamma.setCountry("Norway");
        // A loaded station has a current stream, so each saved preset gets one as well before the
        // streams are compared. For alpha this was done above, with its second stream.
        for (Preset* preset : {&beta, &gamma})
            preset->setCurrentStream(preset->streams().first()->streamId());
        // A preset without name and streams is passed over inside a list: the call still answers
        // true, and gamma behind it is stored, which makes three stations. Saved alone through
        // saveStation, such a preset gives false.
        Preset empty;
        empty.setStationId("E0");
        QVERIFY(m_db->saveStations({&alpha, &beta, &empty, &gamma}, 1));

        Loaded loaded;
        m_db->allStations(loaded.list);
        QCOMPARE(loaded.list.size(), 3);
        for (const Preset* saved : {&alpha, &beta, &gamma}) {
            const Preset* back = loaded.byName(saved->stationName());
            QVERIFY(back);
            QCOMPARE(back->stationId(), saved->stationId());
            QCOMPARE(back->genre(), saved->genre());
            QCOMPARE(back->country(), saved->country());
            QCOMPARE(back->folder(), saved->folder());
            QCOMPARE(back->playCount(), saved->playCount());
            QCOMPARE(back->streamCount(), saved->streamCount());
            for (int i = 0; i < saved->streamCount(); ++i)
                QCOMPARE(*back->streams().at(i), *saved->streams().at(i));
        }
    }

    // Streams of several stations stored interleaved: each station gets
    // back exactly its own, in stored order, as a select per station finds
    // them; the dates read as the stored text parses.
    void aLoadOfSeveralStationsMatchesAReadOfEachStation()
    {
        QList<Preset> stations;
        for (const QString& name : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}) {
            Preset preset = station(name, {{QStringLiteral("http://%1.test/0").arg(name), 4}}, true);
            // The preset joins the list only after this line, so the size runs 0, 1, 2 and the
            // dates become 1, 2 and 3 June. A date given to the wrong station would show.
            preset.setLastPlayedText(QStringLiteral("2025-06-0%1 08:09:10").arg(stations.size() + 1));
            preset.setDateAddedText(QStringLiteral("2024-01-02 03:04:05"));
            stations << preset;
            save(preset);
        }
        // Streams added round by round, so the rows of one station are apart.
        for (int round = 1; round < 3; ++round) {
            for (Preset& preset : stations) {
                auto stream = Preset::StreamPtr::create();
                stream->setUrl(QStringLiteral("http://%1.test/%2").arg(preset.stationName()).arg(round));
                // With the first stream of type 4, the types of each station run 4, 1, 4. The only
                // MP3 stream is therefore address 1, neither the first nor the last.
                stream->setStreamTypeCode(round == 1 ? 1 : 4);
                // The id has to be there before the station is written, since the table's key
                // refuses a stream without one.
                stream->ensureStreamId();
                preset.addStream(stream, false);
                QVERIFY(m_db->rewriteStation(&preset));
            }
        }
        Loaded loaded;
        m_db->allStations(loaded.list);
        // The stations come back in the order they were saved; sorted by name, "Three" would stand
        // before "Two".
        QCOMPARE(loaded.names(), (QStringList{"One", "Two", "Three"}));
        for (const Preset& saved : qAsConst(stations)) {
            const Preset* back = loaded.byName(saved.stationName());
            QVERIFY(back);
            QStringList storedUrls;
            // The expected streams and their order are read from the table itself by rowid,
            // independently of the loading code.
            const QVariantList urls = column(file(), "select URL from Streams where StationID=? order by rowid",
                                             {saved.stationId()});
            for (const QVariant& url : urls)
                storedUrls << url.toString();
            QStringList backUrls;
            for (const auto& stream : back->streams())
                backUrls << stream->url();
            QCOMPARE(storedUrls.size(), 3);
            QCOMPARE(backUrls, storedUrls);
            const QString stored =
                column(file(), "select DateLastPlayed from Stations where StationID=?", {saved.stationId()}).value(0).toString();
            // The stored text is parsed here with the C locale and a fixed pattern, which gives
            // the loaded date something to be measured against besides the saved preset.
            QCOMPARE(back->lastPlayed(), QLocale::c().toDateTime(stored, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            QCOMPARE(back->lastPlayed(), saved.lastPlayed());
            QCOMPARE(back->dateAdded(), saved.dateAdded());
            // No stream is marked current: the first MP3 one is.
            QCOMPARE(currentUrl(*back), QStringLiteral("http://%1.test/1").arg(saved.stationName()));
        }
    }

    // The same rules as one station at a time: mode 2 keeps a stored row.
    void storedStationsFollowTheSaveModes()
    {
        Preset alpha = station("Alpha", {{"http://a.test/old", 1}});
        alpha.setPlayCount(3);
        QVERIFY(m_db->saveStation(&alpha, 1));
        Preset changed = station("Alpha", {{"http://a.test/new", 1}});
        changed.setGenre("Rock");
        Preset beta = station("Beta", {{"http://b.test/1", 1}});
        // One call covers both cases of mode 2: Alpha is stored, so its row stays and only its
        // streams change, while Beta is new and is inserted.
        QVERIFY(m_db->saveStations({&changed, &beta}, 2));
        // The genre "Rock" must not have been written. Converting to a string lets a null and an
        // empty column both pass, as QString treats them as equal.
        QCOMPARE(column(file(), "select Genre from Stations where StationName='Alpha'").value(0).toString(), QString());
        QCOMPARE(column(file(), "select URL from Streams order by URL"),
                 (QVariantList{"http://a.test/new", "http://b.test/1"}));

        // Mode 1 now writes the genre into the stored row, yet the play count stays at 3, as it
        // does when a single station is saved.
        QVERIFY(m_db->saveStations({&changed}, 1));
        QCOMPARE(column(file(), "select Genre from Stations where StationName='Alpha'"), QVariantList{"Rock"});
        QCOMPARE(column(file(), "select PlayCount from Stations where StationName='Alpha'"), QVariantList{3});
    }

    void aFailureMidwayLeavesTheFileAsItWas()
    {
        Preset kept = station("Kept", {{"http://k.test/1", 1}});
        QVERIFY(m_db->saveStation(&kept, 1));
        // It has the name of the stored station and another address, so saving it would replace
        // address 1 with address 2.
        Preset changed = station("Kept", {{"http://k.test/2", 1}});
        Preset fresh = station("Fresh", {{"http://f.test/1", 1}});
        // A stream without id breaks the table's key.
        Preset broken = station("Broken", {{"http://x.test/1", 1}});
        broken.addStream(Preset::StreamPtr::create(), false);
        Preset late = station("Late", {{"http://l.test/1", 1}});
        // The faulty preset stands third, after one that changes a stored station and one that
        // adds a new station, and before one more. The failure has to undo the first two and keep
        // the last from being saved, leaving only "Kept" with its old stream.
        QVERIFY(!m_db->saveStations({&changed, &fresh, &broken, &late}, 1));

        QCOMPARE(column(file(), "select StationName from Stations"), QVariantList{"Kept"});
        QCOMPARE(column(file(), "select URL from Streams"), QVariantList{"http://k.test/1"});
    }
};

VELMORA_TEST_MAIN(TestStationsDatabase)
#include "test_stationsdatabase.moc"
