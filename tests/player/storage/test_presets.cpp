/*
 * Checks the station lists together with the XML files they are kept in. Many tests change a list
 * through add() or setAt(), which save at once, and then compare the file by station names or byte
 * by byte. The signed-in user and the settings are shared by the whole process and decide file
 * names and list lengths, so init() sets them again before each test. Files that a list has to
 * read are built in memory by presetsDocument() and written before load().
 */
#include "bassqt/baseradioapi.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presets.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationhistorydatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDomDocument>
#include <QWidget>
#include <unistd.h>
#include <memory>

using namespace DatabaseTest;

namespace {

using PresetPtr = Preset::PresetPtr;

// Equal names must give equal station ids, because tests build a preset a second time just to ask
// for its id. The index -1 stands for no position of its own.
Preset namedPreset(const QString& name, int index = -1)
{
    Preset preset = station(name, {{"http://" + name.toLower() + ".test", 1}});
    preset.setIndex(index);
    return preset;
}

// The files carry the user id, whatever the name.
void signIn(const QString& userId)
{
    BASS::BaseRadioAPI::User user;
    user.userId = userId;
    // Every signed-in id gets the same name, so files named after the user name could not be told
    // apart. An empty id means signed out.
    user.userName = userId.isEmpty() ? QString() : QStringLiteral("Ann@Example.org");
    BASS::BaseRadioAPI::setUser(user);
}

// The station names of the file's "Preset" elements, in file order.
QStringList presetsInFile(const QString& path)
{
    QDomDocument doc;
    doc.setContent(StorageTest::readFile(path));
    QStringList result;
    const QDomNodeList nodes = doc.documentElement().elementsByTagName("Preset");
    for (int i = 0; i < nodes.size(); ++i)
        result << nodes.at(i).toElement().attribute("station_name");
    return result;
}

// None of the five has an index, so their order in the document is the order of this list.
QList<Preset> fivePresets()
{
    return {namedPreset("One"), namedPreset("Two"), namedPreset("Three"), namedPreset("Four"), namedPreset("Five")};
}

// Where the n-th "Preset" element (from 1) starts.
int presetStart(const QByteArray& document, int n)
{
    // Starting at -1 makes the first search begin at offset 0, and the + 1 steps past the last
    // hit, which would otherwise be found again. The document must hold at least n presets.
    int at = -1;
    for (int i = 0; i < n; ++i)
        at = document.indexOf("<Preset", at + 1);
    return at;
}

// Writes the same bytes for the same presets, which lets a test compare a file with a document
// made in a separate call.
QByteArray presetsDocument(const QList<Preset>& presets)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeStartElement("stations");
    for (Preset preset : presets)
        preset.writeXml(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

} // namespace

class TestPresets : public QObject
{
    Q_OBJECT

private:
    // Lives from init() to cleanup(), so each test function and each data row has its own.
    std::unique_ptr<ProgramFolder> m_folder;

    QString dataFile(const QString& name) const { return AppSettings::instance().dataFilePath(name); }

private slots:
    // Names are ordered by the collation of a real language, not the C locale's code units.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Runs before every test function and every data row. Tests change the user and the history
    // limit, so both return to a fixed start: signed out, and 20 stations. Left-over XML files are
    // removed because several tests check that a file does not exist.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        signIn(QString());
        AppSettings::instance().SetMaxStationHistory(20);
        QDir().mkpath(AppSettings::instance().dataFolder());
        QDir().mkpath(AppSettings::instance().cacheFolder());
        for (const QString& name : QDir(AppSettings::instance().dataFolder()).entryList({"*.xml"}))
            QFile::remove(dataFile(name));
    }

    // The lists are locals of the test functions, so their destructors have run, and any last
    // write is done, before the folder object goes.
    void cleanup() { m_folder.reset(); }

    // The lists exist before the sign-in, yet their paths change with it, so the name is worked
    // out when it is asked for. The slash in "a/b" becomes a dash, as it would otherwise split the
    // name into a folder and a file.
    void fileNamesFollowTheSignedInUser()
    {
        Presets presets;
        RecentStationList recent;
        QCOMPARE(presets.filePath(), dataFile("presets.xml"));
        QCOMPARE(recent.filePath(), AppSettings::instance().cacheFilePath("recent.xml"));
        signIn("a/b");
        QCOMPARE(presets.filePath(), dataFile("presets_a-b.xml"));
        QCOMPARE(recent.filePath(), AppSettings::instance().cacheFilePath("recent_a-b.xml"));
        // A name given as a full path keeps its folder.
        Presets report;
        report.setName(AppSettings::instance().cacheFilePath("report"), false);
        QCOMPARE(report.filePath(), AppSettings::instance().cacheFilePath("report_a-b.xml"));
        // Unlike setName(), setFileName() takes the path as it stands: no user id is added
        // although "a/b" is still signed in.
        presets.setFileName("/tmp/export.xml");
        QCOMPARE(presets.filePath(), QString("/tmp/export.xml"));
    }

    // An account signed in after the list was read keeps its own file.
    void aListIsWrittenBackToTheFileItWasReadFrom()
    {
        signIn("ann");
        Presets anns;
        anns.createEmpty(2);
        QCOMPARE(anns.setAt(0, namedPreset("Ann's")), 0);
        signIn("bob");
        Presets bobs;
        bobs.createEmpty(2);
        // Reading while bob is signed in ties the list to his file. The file does not exist yet,
        // and the two empty positions must outlast that, or setAt() would find no position and
        // return -1.
        bobs.load(false);
        QCOMPARE(bobs.setAt(0, namedPreset("Bob's")), 0);
        signIn("ann");
        // Ann is signed in again, so a path worked out at this moment would put Bob's stations
        // into her file.
        QCOMPARE(bobs.setAt(1, namedPreset("Bob's second")), 1);
        QCOMPARE(presetsInFile(dataFile("presets_ann.xml")), QStringList{"Ann's"});
        QCOMPARE(presetsInFile(dataFile("presets_bob.xml")), (QStringList{"Bob's", "Bob's second"}));
    }

    // Position 1 stays empty in memory but leaves no element in the file, so three positions give
    // two names. Position 7 lies outside the three, and setAt() refuses it with -1.
    void emptyPositionsAreNotWritten()
    {
        Presets presets;
        presets.createEmpty(3);
        QCOMPARE(presets.setAt(0, namedPreset("A", 0)), 0);
        QCOMPARE(presets.setAt(2, namedPreset("B", 2)), 2);
        QCOMPARE(presetsInFile(presets.filePath()), (QStringList{"A", "B"}));
        QCOMPARE(presets.presetAt(2)->stationName(), QString("B"));
        QVERIFY(presets.presetAt(1)->isEmpty(true));
        QCOMPARE(presets.setAt(7, namedPreset("C")), -1);
    }

    // A first save already leaves a backup equal to the new file, so the backup is not the
    // previous state of the list. Passing false to setName() turns the copy off.
    void backupCopiesFollowTheBackupFlag()
    {
        Presets presets;
        presets.add(namedPreset("A"));
        QVERIFY(QFile::exists(dataFile("presets.xml")));
        QCOMPARE(StorageTest::readFile(dataFile("presets_bak.xml")), StorageTest::readFile(dataFile("presets.xml")));
        Presets toolbar;
        toolbar.setName("toolbar", false);
        toolbar.add(namedPreset("T"));
        QVERIFY(QFile::exists(dataFile("toolbar.xml")));
        QVERIFY(!QFile::exists(dataFile("toolbar_bak.xml")));
    }

    // The second element has the id of the first. Its name still reaches the stored record, but
    // reading ends there and "Third" is lost: three elements give a count of 1.
    void repeatedIdEndsReading()
    {
        Preset first = namedPreset("First");
        Preset repeat = namedPreset("Repeat");
        repeat.setStationId(first.stationId());
        StorageTest::writeFile(dataFile("presets.xml"), presetsDocument({first, repeat, namedPreset("Third")}));
        Presets presets;
        presets.load(true);
        QCOMPARE(presets.count(), 1);
        QCOMPARE(presets.find(first.stationId())->stationName(), QString("Repeat"));
        QVERIFY(!presets.contains(namedPreset("Third").stationId()));
    }

    // Five presets in the backup; the list itself damaged in several ways.
    void damagedListIsReportedAndTheBackupSurvivesLaterSaves_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<int>("readable");
        const QByteArray whole = presetsDocument(fivePresets());
        const int fourth = presetStart(whole, 4);
        // The fourth start tag is cut after 20 characters, before it can close: "<Preset" takes 7,
        // and the station_name attribute alone needs more than the other 13. Three whole presets
        // remain.
        QTest::newRow("cut off") << whole.left(fourth + 20) << 3;
        // A file of zero bytes counts as damaged, not as a list without stations.
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("garbage") << QByteArray("\x01\x02 no list here \xff") << 0;
        // The bad tag goes in front of the fourth preset. The two whole presets behind it are not
        // read either, so the count is 3 and not 5.
        QTest::newRow("broken element") << QByteArray(whole).insert(fourth, "<Preset <broken") << 3;
    }

    void damagedListIsReportedAndTheBackupSurvivesLaterSaves()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(int, readable);
        const QByteArray backup = presetsDocument(fivePresets());
        StorageTest::writeFile(dataFile("presets_bak.xml"), backup);
        StorageTest::writeFile(dataFile("presets.xml"), damaged);
        // Created before load(), so that it is already there when the damage is reported.
        TestSupport::ModalBoxHelper boxes;
        Presets presets;
        presets.load(true);
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY2(boxes.boxes().first().informativeText.contains(dataFile("presets_damaged.xml")),
                 qPrintable(boxes.boxes().first().informativeText));
        QCOMPARE(presets.count(), readable);

        // The first save after the damage must set the unreadable file aside byte for byte before
        // the new list takes its name. In the "cut off" row the new file holds 3 + 1 = 4 presets.
        presets.add(namedPreset("New"));
        QCOMPARE(StorageTest::readFile(dataFile("presets_damaged.xml")), damaged);
        QCOMPARE(presetsInFile(dataFile("presets.xml")).size(), readable + 1);
        // A second save is the risky one: the file is whole again by now, and an ordinary backup
        // would replace the five stations with the shortened list. The backup must stay, with no
        // second damaged copy and no second message.
        presets.add(namedPreset("Newer"));
        QCOMPARE(StorageTest::readFile(dataFile("presets_bak.xml")), backup);
        QCOMPARE(presetsInFile(dataFile("presets_bak.xml")), (QStringList{"One", "Two", "Three", "Four", "Five"}));
        QCOMPARE(StorageTest::readFile(dataFile("presets_damaged.xml")), damaged);
        QVERIFY(!QFile::exists(dataFile("presets_damaged2.xml")));
        QCOMPARE(boxes.boxes().size(), 1);
    }

    // The backup is held back only until the list has been read whole. The first add() leaves it
    // alone; after the second load(), which reads the file that add() wrote, the next save copies
    // to it again.
    void wholeReadAfterADamagedOneRefreshesTheBackupAgain()
    {
        const QByteArray whole = presetsDocument(fivePresets());
        StorageTest::writeFile(dataFile("presets_bak.xml"), whole);
        StorageTest::writeFile(dataFile("presets.xml"), whole.left(whole.size() / 2));
        TestSupport::ModalBoxHelper boxes;
        Presets presets;
        presets.load(true);
        presets.add(namedPreset("New"));
        QCOMPARE(StorageTest::readFile(dataFile("presets_bak.xml")), whole);
        presets.load(true);
        presets.add(namedPreset("Newer"));
        QCOMPARE(StorageTest::readFile(dataFile("presets_bak.xml")), StorageTest::readFile(dataFile("presets.xml")));
        QCOMPARE(boxes.boxes().size(), 1);
    }

    void failedSaveKeepsFileAndBackup()
    {
        // Root ignores folder permissions, so the save would succeed and the test would prove
        // nothing.
        if (getuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString path = dir.filePath("list.xml");
        Presets presets;
        presets.add(namedPreset("A"));
        presets.saveTo(path);
        const QByteArray before = StorageTest::readFile(path);
        // Without write permission on the folder no file can be created or renamed in it. The
        // existing list.xml could still be written in place, and the byte comparison below would
        // show that.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        presets.add(namedPreset("B"));
        presets.saveTo(path);
        // Permissions return before the comparisons, because a failing QCOMPARE leaves the
        // function at once and the temporary folder could then not be deleted.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(StorageTest::readFile(path), before);
        QCOMPARE(StorageTest::readFile(dir.filePath("list_bak.xml")), before);
    }

    // A second add() with a known id keeps the stored name and takes only the time. This differs
    // from PresetCache::addOrUpdate(), which copies the name as well.
    void addingAKnownStationOnlyTakesItsLastPlayed()
    {
        Presets presets;
        Preset preset = namedPreset("Known");
        presets.add(preset);
        preset.setStationName("Changed");
        preset.setLastPlayed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        presets.add(preset);
        QCOMPARE(presets.count(), 1);
        const PresetPtr stored = presets.find(preset.stationId());
        QCOMPARE(stored->stationName(), QString("Known"));
        QCOMPARE(stored->lastPlayed(), preset.lastPlayed());
    }

    void recentListTakesTheLatestOfTheHistory()
    {
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < 12; ++i) {
            Preset preset = namedPreset(QString("R%1").arg(i));
            // Stations are one minute apart, from R0 at 00:00 to R11 at 00:11, so a limit of 5
            // leaves R11 down to R7.
            preset.setLastPlayed(start.addSecs(i * 60));
            QVERIFY(StationHistoryDatabase::instance().saveStation(&preset, 1));
        }
        AppSettings::instance().SetMaxStationHistory(5);
        RecentStationList recent;
        recent.load(true);
        Presets::PresetList list;
        recent.sortedList(list);
        QCOMPARE(names(list), (QStringList{"R11", "R10", "R9", "R8", "R7"}));
        // Zero means no stations, not unlimited, and loading again must drop the five already in
        // the list.
        AppSettings::instance().SetMaxStationHistory(0);
        recent.load(true);
        QCOMPARE(recent.count(), 0);
    }

    // The list is destroyed right after its last change: the program may
    // end there, and the file must then be as the newest change left it.
    void recentListFileHoldsTheLastChangeWhenTheListEnds_data()
    {
        QTest::addColumn<int>("additions");
        QTest::addColumn<bool>("removed");
        QTest::newRow("one addition") << 1 << false;
        // The additions follow each other without a return to the event loop, so a write put off
        // until later has to be made up for when the list is destroyed.
        QTest::newRow("quick additions") << 30 << false;
        QTest::newRow("quick additions, then the file removed") << 30 << true;
    }

    void recentListFileHoldsTheLastChangeWhenTheListEnds()
    {
        QFETCH(int, additions);
        QFETCH(bool, removed);
        QStringList added;
        QString path;
        {
            RecentStationList recent;
            // The path is taken now because the list no longer exists when the file is checked.
            path = recent.filePath();
            for (int i = 0; i < additions; ++i) {
                added << QString("R%1").arg(i);
                recent.add(namedPreset(added.last()));
            }
            // After this the destructor must not write the file again.
            if (removed)
                recent.removeFile(true);
        }
        QCOMPARE(QFile::exists(path), !removed);
        if (removed)
            return;
        QStringList inFile = presetsInFile(path);
        // Both sides are sorted because only the contents matter here, not the order in the file.
        // All 30 names are expected although the history limit is 20, so add() does not cut the
        // list to that limit.
        inFile.sort();
        added.sort();
        QCOMPARE(inFile, added);
        // Dropping the last 4 characters removes ".xml", which gives the name of the backup beside
        // the file.
        QCOMPARE(StorageTest::readFile(path.chopped(4) + "_bak.xml"), StorageTest::readFile(path));
    }

    // Higher play counts come first, and equal counts fall back to the name. "ABD" and "abc" both
    // have 3: comparing code units would put the capitals first, while the language's order puts
    // "abc" first.
    void sortingOrders()
    {
        Presets presets;
        for (const auto& entry : QList<QPair<QString, int>>{{"ABD", 3}, {"abc", 3}, {"Zulu", 9}, {"beta", 1}}) {
            auto preset = PresetPtr::create(namedPreset(entry.first));
            preset->setPlayCount(entry.second);
            presets.insert(preset);
        }
        Presets::PresetList list;
        presets.listByPlayCount(list);
        QCOMPARE(names(list), (QStringList{"Zulu", "abc", "ABD", "beta"}));
        // The same list is passed again, so the call must replace its contents, not append to
        // them.
        presets.sortedList(list);
        QCOMPARE(names(list), (QStringList{"abc", "ABD", "beta", "Zulu"}));
    }

    // A tool bar is known by its window title or its object name.
    void toolbarListsMatchTitleOrObjectNameInPositionOrder()
    {
        Presets presets;
        const QList<QPair<QString, QString>> entries = {
            {"C", "Jazz bar"}, {"A", "jazzBar"}, {"B", "Rock bar"}, {"D", "jazz bar"}};
        for (int i = 0; i < entries.size(); ++i) {
            // Positions run against the order of insertion: C gets 4, A 3, B 2 and D 1. The title
            // matches C and the object name matches A, so A comes before C. D differs from the
            // title only in case and must stay out.
            auto preset = PresetPtr::create(namedPreset(entries.at(i).first, entries.size() - i));
            preset->setToolbar(entries.at(i).second);
            presets.insert(preset);
        }
        QWidget toolbar;
        toolbar.setWindowTitle("Jazz bar");
        toolbar.setObjectName("jazzBar");
        Presets::PresetList list;
        presets.listForToolbar(&toolbar, list);
        QCOMPARE(names(list), (QStringList{"A", "C"}));
        presets.listForToolbarName("Rock bar", list);
        QCOMPARE(names(list), (QStringList{"B"}));
        presets.listForToolbarName("jazzBar", list);
        QCOMPARE(names(list), (QStringList{"A"}));
    }

    void findSearchesByValue()
    {
        Presets presets;
        presets.createEmpty(2);
        // The id changes after the record is in the list, so an index built at insertion would
        // miss it.
        presets.presetAt(1)->setStationId("LATER");
        QVERIFY(presets.contains("LATER"));
        QCOMPARE(presets.find("LATER"), presets.presetAt(1));
        // With -1 as the position, the preset lands in position 0, which is still empty. The list
        // below has its only position taken, so the same request returns -1.
        QCOMPARE(presets.setAt(-1, namedPreset("Free", 0)), 0);
        Presets full;
        full.insert(PresetPtr::create(namedPreset("Only", 0)));
        QCOMPARE(full.setAt(-1, namedPreset("None")), -1);
    }

    // Play counts run from 0 to 29. The 26 highest are 4 to 29, so F4 is the last one kept and F3
    // the first one left out.
    void fillFromFavoritesKeepsThe26MostPlayed()
    {
        FavoriteStations favorites;
        for (int i = 0; i < 30; ++i) {
            Preset preset = namedPreset(QString("F%1").arg(i));
            preset.setPlayCount(i);
            favorites.addStation(preset);
        }
        Presets presets;
        presets.fillFromFavorites(favorites);
        QCOMPARE(presets.count(), 26);
        QVERIFY(presets.contains(namedPreset("F4").stationId()));
        QVERIFY(!presets.contains(namedPreset("F3").stationId()));
    }
};

VELMORA_TEST_MAIN(TestPresets)
#include "test_presets.moc"
