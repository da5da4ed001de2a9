/*
 * Runs the window's exports and imports on real files in a temporary folder, then checks the
 * messages shown, the stations in the favourites database and the state of the window. The helpers
 * write the fixtures, and modal boxes are answered by an object that has to be set up before the
 * call that opens them. The database, the favourites list and the quick presets outlive each
 * window, so init() empties the favourites, and tests that use the presets clear them first. A
 * database import can finish after its call returns, so its tests wait for a box or a signal.
 */
#include "bassqt/trackinfo.h"
#include "player/dialogs/importfavsdlg.h"
#include "player/playback/appstream.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/filecontents.h"
#include "tests/support/hostiledatabase.h"
#include "tests/support/icytestserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

using namespace WindowTesting;
using TestSupport::ModalBoxHelper;

namespace ImportExportTest {

using ImportWindow = RestartCountingWindow;

// Two calls with the same name have to give the same station id: tests look up an imported station
// by the id of a freshly made one.
Preset::PresetPtr stationNamed(const QString& name)
{
    return Preset::PresetPtr(new Preset(PlayingTesting::station(name, {"http://127.0.0.1:9/" + name})));
}

// Reads the names from the database, not from the favourites list in memory, so a test sees what
// was really stored. The names are sorted, which keeps comparisons independent of the row order.
// The caller of allStations() owns the presets it gets, hence the qDeleteAll.
QStringList storedNames()
{
    QList<Preset*> list;
    StationFavoritesDatabase::instance().allStations(list);
    QStringList names;
    for (const Preset* preset : list)
        names << preset->stationName();
    qDeleteAll(list);
    names.sort();
    return names;
}

// Empties both places that hold favourites, the database and the static list in memory. Clearing
// only one would let a station from an earlier test count as known or as stored. The presets are
// deleted after the loop because removeStation() still needs them.
void clearFavorites()
{
    QList<Preset*> list;
    StationFavoritesDatabase::instance().allStations(list);
    for (Preset* preset : list)
        StationFavoritesDatabase::instance().removeStation(preset);
    qDeleteAll(list);
    Saffrel::favoriteStations().stations().clear();
}

// A favourites database of another installation holding the stations.
void writeDatabase(const QString& path, const QStringList& names)
{
    // The copy brings the tables with it, so stations can be saved at once. QFile::copy does not
    // overwrite, so each caller needs a path that no earlier test has used in the shared folder.
    QVERIFY(QFile::copy(StationFavoritesDatabase::instance().emptyFilePath(), path));
    // An object of its own is bound to the new file, so the stations do not land in the favourites
    // that instance() holds.
    StationFavoritesDatabase other;
    other.setDatabaseFile(path);
    for (const QString& name : names) {
        Preset preset = PlayingTesting::station(name, {"http://127.0.0.1:9/" + name});
        QVERIFY(other.saveStation(&preset, 1));
    }
}

// The older product's favourites: its own columns, one station with a stream.
void writeOlderDatabase(const QString& path)
{
    // The tables come before their rows, and the values are given by position, so they must follow
    // the column order exactly. The stream belongs to its station through the shared StationID,
    // OLD1.
    const QStringList statements{
        "create table Stations (StationID text, Genre text, Country text, CountryState text, Logo text, "
        "Favorite integer, DateAdded text, PlayCount integer, DateLastPlayed text, StationName text, Comment text, "
        "Rating integer, Website text, City text, Tags text, FolderName text)",
        "create table Streams (URL text, ListenURL text, Bitrate integer, MetaData integer, StreamType integer, "
        "StationID text, StreamID text, Current integer, LastURL integer, CustomTag text)",
        "insert into Stations values('OLD1','Pop','','','',1,'2020-01-01 00:00:00',4,'','Old One','',3,'','','',"
        "'Saved')",
        "insert into Streams values('http://127.0.0.1:9/old','',64,1,1,'OLD1','S1',1,0,'')"};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "olderproduct");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements)
            QVERIFY(QSqlQuery(db).exec(statement));
        db.close();
    }
    // The connection may be removed only when no QSqlDatabase object uses it any more, which is
    // why db lives in the block above. Removing the name also lets a later call add it again.
    QSqlDatabase::removeDatabase("olderproduct");
}

// Writes the XML that serves both as a station list and as a quick presets file. The content does
// not differ; the file name given by the caller decides how the window reads it.
void writeStationList(const QString& path, const QStringList& names)
{
    Presets list;
    list.setName("fixture", false);
    for (const QString& name : names)
        list.insert(stationNamed(name));
    list.saveTo(path);
}

// Accepts the import dialog with the path.
void chooseInImportDialog(ModalBoxHelper& boxes, const QString& path)
{
    // Only sets up the answer, so it has to be called before the import is started: the dialog is
    // modal and the importing call does not return while it is open. The path is captured by value
    // because the function runs after this one has returned. The cast is unchecked and relies on
    // the name matching just this dialog.
    boxes.onDialog("ImportFavsDlgClass", [path](QDialog* dialog) {
        static_cast<ImportFavsDlg*>(dialog)->setFilePath(path);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace ImportExportTest

using namespace ImportExportTest;

// The favourites and the track history written to files, and stations,
// quick presets and schedules read from the files the user picks or drops.
class TestSaffrelImportExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(PlayingTesting::openAudioLibrary());
        QVERIFY(PlayingTesting::startRadio(m_radio));
    }
    // Frees the audio library once the last test is done; the windows and their streams are local
    // to the tests and gone by then.
    void cleanupTestCase() { BASS::CBass::Free(); }
    void init()
    {
        clearFavorites();
        QVERIFY(m_folder.isValid());
    }

    void anImportLeavesThePlayingStationAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("favorites");
        // Empty contents tell the test to write a station list itself; a row with contents has
        // them written as they are.
        QTest::newRow("station list") << "one.xml" << QByteArray() << "1 station imported" << QStringList{"One"};
        QTest::newRow("playlist")
            << "radio.pls" << QByteArray("[playlist]\nFile1=http://127.0.0.1:9/one\nNumberOfEntries=1\nVersion=2\n")
            << "Velmora cannot import radio.pls. It imports station lists, quick presets and schedules (*.xml) "
               "and favourites databases (*.sqlite)."
            << QStringList();
    }
    void anImportLeavesThePlayingStationAlone()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QFETCH(QStringList, favorites);
        const QString path = m_folder.filePath(name);
        if (contents.isEmpty())
            writeStationList(path, {"One"});
        else
            QVERIFY(TestSupport::writeFile(path, contents));
        ImportWindow window;
        AppStream* stream = window.connectStation(PlayingTesting::station("Playing", {m_radio.url("/").toString()}),
                                                  PlayingTesting::asGiven());
        QVERIFY(stream && PlayingTesting::waitForPlaying(stream));
        // Taken once the station plays. A reconnect during the import would raise the server's
        // count even if the stream were playing again by the time its status is checked.
        const int connections = m_radio.requestCount();
        ModalBoxHelper boxes;
        chooseInImportDialog(boxes, path);
        window.slot_importFavorites();
        // The row's message names the bare file, but the window shows the full path in native
        // form, which is put in here. The station list row does not contain that name and stays as
        // it is.
        QCOMPARE(boxes.texts(), QStringList{message.replace("radio.pls", QDir::toNativeSeparators(path))});
        QCOMPARE(storedNames(), favorites);
        QCOMPARE(window.restarts, 0);
        QCOMPARE(window.currentStream(), stream);
        QCOMPARE(stream->GetStatus(), AppStream::STATUS_PLAYING);
        QCOMPARE(m_radio.requestCount(), connections);
        window.stopStreams(false, false);
    }

    void aTrackHistoryLineEndsWithATabAndCarriageReturn_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::newRow("artist and title") << "B" << "A - B\tStation\t14:05\t\r\n";
        // The separator goes with the title: the line starts with "A" alone, not with "A - ".
        QTest::newRow("no title") << "" << "A\tStation\t14:05\t\r\n";
    }
    void aTrackHistoryLineEndsWithATabAndCarriageReturn()
    {
        QFETCH(QString, title);
        QFETCH(QString, line);
        BASS::TrackInfo track;
        track.SetArtist("A");
        track.SetTitle(title);
        track.SetStation("Station");
        // Only the hours and minutes reach the line, so the date does not show up in the expected
        // text.
        track.SetDateTime(QDateTime(QDate(2026, 3, 1), QTime(14, 5)));
        QCOMPARE(Saffrel::trackHistoryLine(track), line);
    }

    void theTrackHistoryIsExportedAndOpened()
    {
        Saffrel window;
        AppStream stream;
        for (const QString artist : {"A", "C"}) {
            BASS::TrackInfo track;
            track.SetArtist(artist);
            // Each track has an id of its own, so the two cannot be taken for one entry by it.
            track.SetUniqueID("key " + artist);
            track.SetTitle(artist == "A" ? "B" : "");
            track.SetStation("Station");
            stream.setTrackInfo(track);
            window.addToTrackHistory(&stream);
        }
        // Replaces the time each entry holds with a fixed one, because the file is compared byte
        // by byte and has to show 14:05 on both lines.
        for (const auto& entry : window.trackHistory())
            entry->SetDateTime(QDateTime(QDate(2026, 3, 1), QTime(14, 5)));
        const QString path = m_folder.filePath("history.txt");
        ModalBoxHelper boxes;
        boxes.answerFileDialog(path);
        // Takes the request to open the exported file, so the test can check which address was
        // opened.
        TestSupport::UrlCatcher catcher({"file"});
        window.slot_exportTrackHistory();
        // Opened without the text flag, so the carriage returns are compared as they stand in the
        // file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("A - B\tStation\t14:05\t\r\nC\tStation\t14:05\t\r\n"));
        QCOMPARE(boxes.texts(), QStringList{path + " Exported"});
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(boxes.fileDialogs().first().title, QString("Export"));
    }

    void aCancelledExportWritesNothing()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        // An empty path is what a file dialog gives back when the user cancels.
        boxes.answerFileDialog(QString());
        window.slot_exportTrackHistory();
        window.slot_exportFavorites();
        // Both exports must have asked for a file. Without this check the test would also pass if
        // neither had run.
        QCOMPARE(boxes.fileDialogs().size(), 2);
        QVERIFY(boxes.texts().isEmpty());
    }

    void theFavoritesAreExportedAsAStationList()
    {
        Saffrel window;
        for (const QString name : {"One", "Two"})
            Saffrel::favoriteStations().addStation(*stationNamed(name));
        const QString path = m_folder.filePath("favorites.xml");
        ModalBoxHelper boxes;
        boxes.answerFileDialog(path);
        window.slot_exportFavorites();
        QCOMPARE(boxes.texts(), QStringList{"Favorites exported.\n\n" + QDir::toNativeSeparators(path)});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.contains("<stations"));
        // Counts opening tags only, since a closing tag has a slash before the name: two stations
        // give 2. Reading the file back then shows that the export can be loaded again.
        QCOMPARE(xml.count("<Preset"), 2);
        Presets back;
        back.setNoCache(true);
        back.loadFrom(path, true);
        QCOMPARE(back.count(), 2);
    }

    void theChosenFileGoesToItsReader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("schedules") << "schedules_x.xml" << "Schedules imported";
        QTest::newRow("presets") << "presets_x.xml" << "Presets imported";
        QTest::newRow("station list") << "fav.xml" << "2 stations imported";
        QTest::newRow("database") << "other.sqlite" << "2 stations imported";
    }
    // The file name alone separates the cases. presets_x.xml and fav.xml are written from the same
    // two stations, yet the first must fill the quick presets and the second the favourites.
    void theChosenFileGoesToItsReader()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString path = m_folder.filePath(name);
        if (name.startsWith("schedules_")) {
            ScheduleList list;
            list.setFilePath(path);
            Dravik::Schedule schedule;
            schedule.preset = *stationNamed("Timed");
            schedule.frequency = Dravik::Schedule::kDaily;
            schedule.startTime = QTime(7, 0);
            list.addSchedule(schedule, false);
            list.save();
        } else if (name.endsWith(".xml")) {
            writeStationList(path, {"One", "Two"});
        } else {
            writeDatabase(path, {"One", "Two"});
        }
        ImportWindow window;
        Saffrel::presets().clear();
        // Three empty positions leave room for both imported stations; an import uses only
        // positions that are free.
        Saffrel::presets().createEmpty(3);
        ModalBoxHelper boxes;
        chooseInImportDialog(boxes, path);
        window.slot_importFavorites();
        // The database is read on a worker, so its message can come after the call has returned.
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{message});
        if (name.startsWith("schedules_")) {
            QList<Dravik::Schedule*> schedules;
            Saffrel::scheduleList().allSchedules(schedules);
            QCOMPARE(schedules.size(), 1);
            QCOMPARE(schedules.first()->preset.stationName(), QString("Timed"));
            QCOMPARE(window.restarts, 0);
        } else if (name.startsWith("presets_")) {
            QVERIFY(Saffrel::presets().contains(stationNamed("One")->stationId()));
            // Quick presets must not turn up among the favourites as well.
            QVERIFY(storedNames().isEmpty());
        } else {
            QCOMPARE(storedNames(), (QStringList{"One", "Two"}));
        }
        // What was imported shows at once: no restart.
        QCOMPARE(window.restarts, 0);
    }

    void presetsTakeFreePositionsOnly()
    {
        const QString path = m_folder.filePath("presets_full.xml");
        writeStationList(path, {"New"});
        ImportWindow window;
        Saffrel::presets().clear();
        // The only position is taken by "Kept", so the imported station has nowhere to go. It is
        // left out without an error: the message is the same as for a full import.
        Saffrel::presets().createEmpty(1);
        Saffrel::presets().setAt(0, *stationNamed("Kept"));
        ModalBoxHelper boxes;
        window.importPresetsFile(path, true);
        QCOMPARE(boxes.texts(), QStringList{"Presets imported"});
        QCOMPARE(Saffrel::presets().presetAt(0)->stationName(), QString("Kept"));
        QVERIFY(!Saffrel::presets().contains(stationNamed("New")->stationId()));
    }

    void aDatabaseImportBacksUpTheFavoritesFirst()
    {
        ImportWindow window;
        Preset before = *stationNamed("Before");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&before, 1));
        const QString current = StationFavoritesDatabase::instance().filePath();
        const QString backup = QString(current).replace(".sqlite", ".sqlite.bak");
        // Puts a file that is no database where the backup goes. The import has to replace it, or
        // opening the backup below would not give the one station expected.
        QFile stale(backup);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        const QString path = m_folder.filePath("backup.sqlite");
        writeDatabase(path, {"One"});
        QSignalSpy imported(&window, &Saffrel::signal_stationsImported);
        window.importStationDatabase(path, false);
        // wait() counts only a signal that arrives while it runs, so the import has to report from
        // the event loop and not from inside the call above.
        QVERIFY(imported.wait());
        StationFavoritesDatabase saved;
        saved.setDatabaseFile(backup);
        QList<Preset*> list;
        saved.allStations(list);
        // The backup holds "Before" alone, which proves that it was made before the imported
        // station was stored. The live database then holds both, as an import adds to the
        // favourites and does not replace them.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->stationName(), QString("Before"));
        qDeleteAll(list);
        QCOMPARE(storedNames(), (QStringList{"Before", "One"}));
    }

    // An endless view where the stations should be: read on a worker and
    // refused with its message; nothing imported, no backup made.
    void aDatabaseThatIsNotOursIsRefusedAndNothingChanges()
    {
        Preset kept = *stationNamed("Kept");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&kept, 1));
        // The station is put into the list in memory too, so that the end of the test can show
        // neither place has changed.
        Saffrel::favoriteStations().addStation(kept);
        const QString current = StationFavoritesDatabase::instance().filePath();
        const QString backup = QString(current).replace(".sqlite", ".sqlite.bak");
        // An earlier test may have left a backup behind, and this one checks that none is made.
        QFile::remove(backup);
        const QByteArray before = TestSupport::fileContents(current);
        const QString path = m_folder.filePath("endless.sqlite");
        QVERIFY(TestSupport::HostileDatabase::write(path, TestSupport::HostileDatabase::EndlessStationsView,
                                                    StationFavoritesDatabase::instance().emptyFilePath()));
        ImportWindow window;
        ModalBoxHelper boxes;
        // A reader that collected the rows of an endless view would grow until memory ran out. The
        // limit of 50 * 1024 * 1024 bytes, 50 MB, shows that reading stops early.
        TestSupport::PeakMemory memory;
        window.importStationDatabase(path, true);
        QVERIFY(boxes.waitForBoxes(1, 20000));
        QCOMPARE(boxes.texts(), QStringList{QDir::toNativeSeparators(path) + " is not a Velmora favorites database."});
        QVERIFY2(memory.growthBytes() < 50 * 1024 * 1024, qPrintable(QString::number(memory.growthBytes())));
        QCOMPARE(TestSupport::fileContents(current), before);
        QVERIFY(!QFile::exists(backup));
        QCOMPARE(Saffrel::favoriteStations().stations().keys(), QStringList{kept.stationId()});
        QCOMPARE(window.restarts, 0);
    }

    void theOlderProductsDatabaseIsReadInItsColumns()
    {
        const QString folder = m_folder.filePath("QuorinRadio");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/favorites.sqlite";
        // This file is not a copy of the empty favourites database, so the import has to cope with
        // the other column layout. The single StationName, "Old One", is what must arrive.
        writeOlderDatabase(path);
        ImportWindow window;
        ModalBoxHelper boxes;
        window.importStationDatabase(path, true);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"1 station imported"});
        QCOMPARE(storedNames(), QStringList{"Old One"});
    }

    void existingFavoritesAreSkippedAndNotCounted()
    {
        Preset::PresetPtr known = stationNamed("One");
        Saffrel::favoriteStations().addStation(*known);
        ImportWindow window;
        ModalBoxHelper boxes;
        // Of the two stations "One" is already in the favourites list, found by its id although it
        // is a different object, so 1 is returned and reported. It was put only into the list in
        // memory, which is why the database shows just "Two".
        const int stored = window.importStationList({stationNamed("One"), stationNamed("Two")}, true);
        QCOMPARE(stored, 1);
        QCOMPARE(boxes.texts(), QStringList{"1 station imported"});
        QCOMPARE(storedNames(), QStringList{"Two"});
    }

    void cancelKeepsTheStoredBatches()
    {
        QList<Preset::PresetPtr> stations;
        // Two full batches and 50 more, so a cancel after the first batch leaves plenty undone.
        // The number is padded to four digits, S0000, S0001 and so on, which gives each station
        // its own name.
        for (int i = 0; i < Saffrel::kImportBatchSize * 2 + 50; ++i)
            stations << stationNamed(QString("S%1").arg(i, 4, 10, QChar('0')));
        ImportWindow window;
        // A zero timer fires as soon as events are processed. The import gets there after storing
        // its first batch, so one batch stays and the rest is dropped.
        QTimer::singleShot(0, &window, &Saffrel::slot_Cancel);
        const int stored = window.importStationList(stations, false);
        QCOMPARE(stored, Saffrel::kImportBatchSize);
        QCOMPARE(storedNames().size(), Saffrel::kImportBatchSize);
        // The cancel button belongs to a running import and must be gone after a cancelled one
        // too.
        QVERIFY(window.btCancel->isHidden());
    }

    void aDroppedFavoritesDatabaseIsOnlyOfferedForImport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("questions");
        // The expected texts hold the question and, after a Yes, the result, so two boxes are
        // awaited here and one in the other row.
        QTest::newRow("favourites database")
            << "favorites.sqlite" << QStringList{"Do you wish to import your stations?", "1 station imported"};
        QTest::newRow("other database, not played") << "other.sqlite" << QStringList{"Do you wish to play %1?"};
    }
    void aDroppedFavoritesDatabaseIsOnlyOfferedForImport()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, questions);
        const QString folder = m_folder.filePath("dropped");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/" + name;
        writeDatabase(path, {"Dropped"});
        ImportWindow window;
        ModalBoxHelper boxes;
        // Yes lets the import go ahead. The other database is only offered for playing, and No
        // keeps the window from trying to play it.
        boxes.answer(name == "favorites.sqlite" ? QMessageBox::Yes : QMessageBox::No);
        window.playDroppedItem(path);
        QVERIFY(boxes.waitForBoxes(questions.size()));
        QCOMPARE(boxes.texts(), questions.replaceInStrings("%1", path));
    }

private:
    QTemporaryDir m_folder;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelImportExport)
#include "test_saffrel_importexport.moc"
