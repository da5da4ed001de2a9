/*
 * Tests the keys of the settings store, most of the work being done by one table. keyCases() pairs
 * each plain key with its default, a second value and its accessors; keyRows() turns the table
 * into test rows, and the first three tests look the key up again by its name. The remaining tests
 * cover keys that convert, pack, number or shorten what they store. The settings file is removed
 * before each row, so every check of its keys starts from nothing.
 */
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <functional>

using namespace StorageTest;

namespace {

// One plain key: its default, another value, and its accessors.
struct KeyCase
{
    // A QVariant lets bool, int, uint, double and text keys share one table.
    QVariant defaultValue;
    QVariant otherValue;
    // The accessors are wrapped in functions without arguments, so the tests can call them without
    // knowing the type of the key.
    std::function<QVariant()> get;
    std::function<void()> setOther;
    std::function<bool()> toggle; // flags only
};

// T is named by the PLAIN macro, while Arg is deduced from the setter. They are separate because a
// setter may take its value in another form than the getter returns it, such as a reference to a
// constant text.
template <typename T, typename Arg>
KeyCase plain(T defaultValue, T other, T (AppSettings::*get)() const, void (AppSettings::*set)(Arg))
{
    // The lambdas keep their own copies of the member pointers and the value, as they are called
    // long after this function has returned. The last member stays empty, which marks a key
    // without a toggle.
    return {QVariant::fromValue(defaultValue), QVariant::fromValue(other),
            [get] { return QVariant::fromValue((settings().*get)()); }, [set, other] { (settings().*set)(other); }, {}};
}

// A flag needs no second value in the table: it is the negated default, so setting it is sure to
// differ from the default.
KeyCase flag(bool defaultValue, bool (AppSettings::*get)() const, void (AppSettings::*set)(bool),
             bool (AppSettings::*toggle)())
{
    KeyCase key = plain(defaultValue, !defaultValue, get, set);
    key.toggle = [toggle] { return (settings().*toggle)(); };
    return key;
}

// The key is used as text and as part of the accessor names: Volume gives "Volume", GetVolume and
// SetVolume. A key whose accessors are named differently does not compile here.
#define PLAIN(Type, Key, Default, Other) {QStringLiteral(#Key), plain<Type>(Default, Other, &AppSettings::Get##Key, &AppSettings::Set##Key)}
// Also needs a Toggle accessor of the same name, so a flag without one has to be entered with
// PLAIN.
#define FLAG(Key, Default) {QStringLiteral(#Key), flag(Default, &AppSettings::Get##Key, &AppSettings::Set##Key, &AppSettings::Toggle##Key)}

// Every plain key with the default its table gives.
const QMap<QString, KeyCase>& keyCases()
{
    // The table is built at the first call and not at program start. Some defaults ask settings()
    // for a folder, and that must wait until initTestCase() has set the program folder.
    static const QMap<QString, KeyCase> cases = {
        // playback and sound
        PLAIN(int, Volume, 20, 55),
        FLAG(StationVolume, true),
        PLAIN(int, PlaylistVolume, 0, 40),
        PLAIN(int, LocalFileVolume, 0, 45),
        FLAG(AutoVolume, true),
        FLAG(AddDynamicBoostLastFM, false),
        FLAG(EqualizerEnabled, false),
        PLAIN(QString, EQPreset, QString(), QStringLiteral("Rock")),
        PLAIN(QString, EQPreamp, QString(), QStringLiteral("3.0")),
        PLAIN(int, SoundDevice, -1, 2),
        PLAIN(int, Playback32Bit, -1, 1),
        FLAG(MultipleStreams, true),
        FLAG(ShowStationsInList, true),
        PLAIN(QString, LastPlayedStation, QString(), QStringLiteral("1A2B3C")),
        FLAG(StartLastPlayedStation, false),
        FLAG(ShowSpectrumBars, true),
        FLAG(ShowSpectrumBarsMP, true),
        PLAIN(QString, PeakBackColor, QStringLiteral("#3f7ebd"), QStringLiteral("#010203")),
        PLAIN(QString, PeakBarColorTop, QStringLiteral("#ffaa00"), QStringLiteral("#040506")),
        PLAIN(QString, PeakBarColorBottom, QStringLiteral("#ffff7f"), QStringLiteral("#070809")),
        PLAIN(QString, MenuHotkey, QStringLiteral("Win+S"), QStringLiteral("Ctrl+Alt+M")),
        PLAIN(QString, StreamHotkey, QStringLiteral("Win+Z"), QStringLiteral("Ctrl+Alt+N")),
        // recording and schedules
        PLAIN(int, RecordingType, 1, 4),
        FLAG(SplitRecordings, true),
        PLAIN(QString, RecordingFormat, QStringLiteral("%StationName% - %Date%_%Time%"), QStringLiteral("%Date%")),
        PLAIN(QString, RecordingDateFormat, QStringLiteral("dd.MMM.yyyy"), QStringLiteral("yyyy-MM-dd")),
        PLAIN(QString, RecordingFolderFormat, QStringLiteral("{FOLDER_STATION_NAME}"), QStringLiteral("{FOLDER_NONE}")),
        PLAIN(QString, Mp3Params, QStringLiteral("--cbr -b128"), QStringLiteral("-V2")),
        FLAG(SaveAudioTags, true),
        PLAIN(int, CleanUpOldRecordingsDays, 0, 7),
        PLAIN(QString, CleanUpOldRecordingsDate, QString(), QStringLiteral("Tue Jan 2 2024")),
        PLAIN(int, CleanUpSmallRecordingsSecs, 20, 5),
        PLAIN(int, ScheduleDelaySecs, 20, 0),
        FLAG(HideMainWindowScheduled, true),
        PLAIN(QString, ConvertFolder, QString(), QStringLiteral("/music/in")),
        // windows and display
        FLAG(MinimizeToTray, false),
        PLAIN(int, TrayIconID, 1, 3),
        FLAG(ShowNewTrackMessage, true),
        PLAIN(int, PopupInfoOrientation, 2, 1),
        PLAIN(int, MiniPanelOrientation, 2, 1),
        FLAG(MiniStayOnTop, true),
        PLAIN(double, MiniPlayerOpacity, 0.75, 0.5),
        FLAG(CreateWin7ToolBar, true),
        FLAG(ShowSearchBox, true),
        FLAG(ShowCoverArt, true),
        FLAG(ScaleCoverArt, true),
        FLAG(ScrollTrackInfo, false),
        FLAG(UpdateArtistInfoTrackChanges, false),
        FLAG(SaveLyricsTextFile, false),
        PLAIN(int, StatusBarLabels, 0, 5),
        PLAIN(int, StyleTheme, 1, 2),
        FLAG(TreeStatusTips, false),
        FLAG(ShowMiniToolbarStationList, true),
        FLAG(ShowCountryFlag, true),
        FLAG(ShowWeather, true),
        FLAG(SendToLiveMessenger, false),
        PLAIN(QString, LiveMessengerString, QString(), QStringLiteral("{artist} - {title}")),
        // station lists and panes
        FLAG(GroupByStreamType, false),
        PLAIN(int, GroupColumn, 2, 4),
        PLAIN(int, GroupColumnSearch, 2, 3),
        FLAG(ShowBrowserOnlyStations, false),
        FLAG(ShowStationLogos, true),
        FLAG(ShowLogosFavList, false),
        FLAG(ShowComments, true),
        FLAG(StationListExpanded, true),
        FLAG(StationListFavsExpanded, true),
        PLAIN(int, MaxStationsPerPage, 200, 50),
        PLAIN(int, FavsView, 0, 1),
        PLAIN(int, SortFavsView, 0, 2),
        PLAIN(int, SortFavsViewDir, 0, 1),
        FLAG(ShowFavoritesCoverFlow, true),
        FLAG(ShowFavoritesStationPanel, true),
        PLAIN(QString, TabsDisallowed, QString(), QStringLiteral("3,14")),
        PLAIN(QString, SearchTabsOrder, QString(), QStringLiteral("2,1,3")),
        FLAG(SortQuickPresetMenu, true),
        FLAG(QuickPresetsAsMostPopular, false),
        FLAG(AddTopStationsToolbar, false),
        PLAIN(uint, TopStationsToolbar, 5u, 10u),
        PLAIN(uint, MaxTrackHistory, 20u, 50u),
        PLAIN(uint, MaxStationHistory, 20u, 30u),
        PLAIN(QString, LastOnlineDirectories, QString(), QStringLiteral("http://127.0.0.1/dir")),
        FLAG(YouTubeSupport, true),
        PLAIN(QString, NewLogoPath, settings().logosFolder(), QStringLiteral("/pictures/logo.png")),
        PLAIN(QString, AppCountry, QString(), QStringLiteral("Norway")),
        // services, network and start-up
        FLAG(ScrobbleLastFM, false),
        PLAIN(QString, LastFMSessionKey, QString(), QStringLiteral("d580d57f32848f5dcf574d1ce18d78b2")),
        FLAG(UseLastFMApi, false),
        FLAG(SaveHistory, false),
        PLAIN(QString, Live365SessionID, QString(), QStringLiteral("S1")),
        FLAG(Live365VIPMember, false),
        FLAG(ShowAllStations, false),
        FLAG(UseOldNetworkManager, false),
        PLAIN(QString, Proxy, QString(), QStringLiteral("user:secret@127.0.0.1:3128")),
        PLAIN(int, CoverArtProvider, 0, 10),
        FLAG(DownloadCoverArt, true),
        FLAG(DownloadCoverArtLyrics, true),
        FLAG(CoverArtArtistOnly, false),
        FLAG(BackupOnline, true),
        FLAG(AutoBackupOnline, false),
        PLAIN(uint, BackupOnlineDays, 7u, 14u),
        PLAIN(QString, BackupFolder, settings().databaseFolder(), QStringLiteral("/backups")),
        FLAG(AutoCheckNewVersion, false),
        PLAIN(QString, CheckedVersion, QString(), QStringLiteral("1.81")),
        PLAIN(QString, VLCPlayer, QString(), QStringLiteral("/usr/bin/vlc")),
    };
    return cases;
}

#undef PLAIN
#undef FLAG

void removeIniFile()
{
    removeFile(iniFile());
    // A file that survived would carry keys into the next row and spoil the checks for exactly one
    // key.
    QVERIFY(!QFileInfo::exists(iniFile()));
}

// The texts are numbered from 1, so the number is also the place in the list: "rock25" is the 25th
// entry. The tests for limits read from it which entries were kept.
SearchHistoryList historyItems(int count, const QString& prefix)
{
    SearchHistoryList items;
    for (int i = 1; i <= count; ++i) {
        auto item = QSharedPointer<SearchHistory>::create();
        item->setText(prefix + QString::number(i));
        items.append(item);
    }
    return items;
}

// Reduces the items to their texts, so that a whole list can be compared at once, order included.
QStringList texts(const SearchHistoryList& items)
{
    QStringList result;
    for (const auto& item : items)
        result.append(item->text());
    return result;
}

} // namespace

class TestAppSettingsKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
    }

    // Qt Test calls this before every row and not just once per function, so the rows of the key
    // table do not see each other's values.
    void init() { removeIniFile(); }

    void emptyFileGivesTheDefaultAndWritesNothing_data() { keyRows(false); }
    void emptyFileGivesTheDefaultAndWritesNothing()
    {
        QFETCH(QString, key);
        // The constant map returns a copy, which the reference keeps alive to the end of the
        // function. A name missing from the table would give an empty case, whose functions cannot
        // be called; the rows take their names from the same table.
        const KeyCase& c = keyCases()[key];
        QCOMPARE(c.get(), c.defaultValue);
        // Checked after the getter has run: the default is handed out but not stored.
        QVERIFY(!QFileInfo::exists(iniFile()));
    }

    void setterWritesExactlyItsKey_data() { keyRows(false); }
    void setterWritesExactlyItsKey()
    {
        QFETCH(QString, key);
        const KeyCase& c = keyCases()[key];
        c.setOther();
        // Comparing the full list of keys also catches a setter that writes a second key along
        // with its own.
        QCOMPARE(iniKeys(iniFile()), QStringList{key});
        // The file holds text, so both sides are compared as text; the getter below is compared in
        // the type of the key.
        QCOMPARE(iniValue(iniFile(), key).toString(), c.otherValue.toString());
        QCOMPARE(c.get(), c.otherValue);
    }

    void toggleOfAnAbsentFlagStoresTheNegatedDefault_data() { keyRows(true); }
    void toggleOfAnAbsentFlagStoresTheNegatedDefault()
    {
        QFETCH(QString, key);
        const KeyCase& c = keyCases()[key];
        // AutoVolume has the default true, so its first toggle must return and store false and its
        // second return true. A toggle that took a missing key for false would begin with true.
        const bool negated = !c.defaultValue.toBool();
        QCOMPARE(c.toggle(), negated);
        QCOMPARE(iniKeys(iniFile()), QStringList{key});
        QCOMPARE(c.get().toBool(), negated);
        QCOMPARE(c.toggle(), !negated);
    }

    void valuesWrittenByHandAreConvertedByTheirType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        // AutoVolume has the default true, so a false in these three rows must come from the text
        // in the file: the word in capitals, a zero or nothing at all.
        QTest::newRow("bool FALSE") << "AutoVolume" << "FALSE" << QVariant(false);
        QTest::newRow("bool 0") << "AutoVolume" << "0" << QVariant(false);
        QTest::newRow("bool empty") << "AutoVolume" << "" << QVariant(false);
        // ScrobbleLastFM has the default false, so the true comes from the text: a word that does
        // not stand for false counts as true.
        QTest::newRow("bool other text") << "ScrobbleLastFM" << "yes" << QVariant(true);
        // A text that is no number gives 0 and not the default of 20. The default stands in for a
        // missing key, not for an unusable value.
        QTest::newRow("int not a number") << "Volume" << "loud" << QVariant(0);
        QTest::newRow("uint") << "TopStationsToolbar" << "8" << QVariant(8u);
    }
    void valuesWrittenByHandAreConvertedByTheirType()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        // Written to the file directly, past the setters, as these texts are ones a typed setter
        // could not produce.
        writeIni(iniFile(), key, text);
        QCOMPARE(keyCases()[key].get(), expected);
    }

    void sortInfoPacksColumnAndOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<int>("readColumn");
        QTest::addColumn<int>("readOrder");
        // The column takes the low 16 bits and the order the bits above: 1 shifted left by 16,
        // plus 3, is 0x10003.
        QTest::newRow("column 3 descending") << 3 << 1 << 0x10003u << 3 << 1;
        // 0x12345 cut to 16 bits is 0x2345. The bit that is cut off must not spill into the order,
        // which is read back as 0.
        QTest::newRow("column too wide loses high bits") << 0x12345 << 0 << 0x2345u << 0x2345 << 0;
        // A stored zero counts as nothing stored, so the reader leaves both variables as they
        // were, 7 and 1.
        QTest::newRow("zero keeps the caller's values") << 0 << 0 << 0u << 7 << 1;
    }
    void sortInfoPacksColumnAndOrder()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(uint, stored);
        QFETCH(int, readColumn);
        QFETCH(int, readOrder);
        settings().SetStationSortInfo(QStringLiteral("TreeStationView"), column, order);
        // The name of the list is appended to a fixed prefix, which gives every list a key of its
        // own.
        QCOMPARE(iniKeys(iniFile()), QStringList{"StationSortInfoTreeStationView"});
        QCOMPARE(iniValue(iniFile(), "StationSortInfoTreeStationView").toUInt(), stored);
        // These are the caller's values that the zero row expects back. The other rows expect a
        // column other than 7, so a reader that does nothing is noticed.
        int gotColumn = 7;
        int gotOrder = 1;
        settings().GetStationSortInfo(QStringLiteral("TreeStationView"), gotColumn, gotOrder);
        QCOMPARE(gotColumn, readColumn);
        QCOMPARE(gotOrder, readOrder);
    }

    void expandLastColumnIsKeptPerList()
    {
        QWidget list;
        // The object name of the widget becomes the first part of the key, so two lists need
        // different names to be kept apart.
        list.setObjectName(QStringLiteral("TreeFavorites"));
        QVERIFY(settings().GetTreeExpandLastColumn(&list));
        // Without a stored key the answer is true, so the first toggle returns false and stores
        // it.
        QCOMPARE(settings().ToggleTreeExpandLastColumn(&list), false);
        QCOMPARE(iniKeys(iniFile()), QStringList{"TreeFavorites_TreeExpandLastCol"});
        QVERIFY(!settings().GetTreeExpandLastColumn(&list));
    }

    void websitesKeepTwentyAndLaterKeysSurviveAShorterList()
    {
        // One key is written per address, Website1 to Website20; the entries a21 to a25 are
        // dropped.
        settings().SetWebsites(historyItems(25, QStringLiteral("http://127.0.0.1/a")));
        QCOMPARE(iniKeys(iniFile()).size(), 20);
        QCOMPARE(iniValue(iniFile(), "Website20").toString(), QStringLiteral("http://127.0.0.1/a20"));
        // Three entries overwrite Website1 to Website3 and leave the other 17 keys as they were.
        // Reading gives 20 entries again: index 2 is b3 from the new list, index 3 is a4 from the
        // old one.
        settings().SetWebsites(historyItems(3, QStringLiteral("http://127.0.0.1/b")));
        SearchHistoryList read;
        settings().GetWebsites(read);
        QCOMPARE(read.size(), 20);
        QCOMPARE(read.at(2)->text(), QStringLiteral("http://127.0.0.1/b3"));
        QCOMPARE(read.at(3)->text(), QStringLiteral("http://127.0.0.1/a4"));
        // The test gave the items a text and no date, yet an item read back has one.
        QVERIFY(!read.at(0)->dateText().isEmpty());
    }

    void websitesSkipEmptyKeys()
    {
        writeIni(iniFile(), "Website1", "http://127.0.0.1/one");
        // An empty key in the middle is passed over and does not end the list: the third address
        // follows the first without a gap.
        writeIni(iniFile(), "Website2", "");
        writeIni(iniFile(), "Website3", "http://127.0.0.1/three");
        SearchHistoryList read;
        settings().GetWebsites(read);
        QCOMPARE(texts(read), (QStringList{"http://127.0.0.1/one", "http://127.0.0.1/three"}));
    }

    void searchHistoryKeepsTheFirstThirty()
    {
        settings().SetSearchHistory(historyItems(40, QStringLiteral("jazz")));
        // The whole history goes into a single key, unlike the numbered keys of the addresses.
        QCOMPARE(iniKeys(iniFile()), QStringList{"Search"});
        SearchHistoryList read;
        settings().GetSearchHistory(read);
        QCOMPARE(read.size(), 30);
        // Entries 1 to 30 of the 40 stay, so jazz30 is the last one in and jazz31 the first one
        // out. The check looks for the texts anywhere in the list and does not fix their order.
        QVERIFY(texts(read).contains(QStringLiteral("jazz30")));
        QVERIFY(!texts(read).contains(QStringLiteral("jazz31")));
    }

    void favouriteFiltersKeepTheFirstTwentyFiveInTheSettingsFile()
    {
        settings().SetFavSearchItem(historyItems(30, QStringLiteral("rock")));
        QCOMPARE(iniKeys(iniFile()), QStringList{"FavSearchItem"});
        SearchHistoryList read;
        settings().GetFavSearchItem(read);
        // The limit is 25 here and not 30 as for the search history. Of 30 entries the last five
        // are dropped, which makes rock25 the last one read.
        QCOMPARE(read.size(), 25);
        QCOMPARE(read.last()->text(), QStringLiteral("rock25"));
    }

    void absentSearchHistoryLeavesTheListAlone()
    {
        // The list is filled beforehand because the reader must not clear it when the key is
        // missing: the caller keeps what it had.
        SearchHistoryList list = historyItems(2, QStringLiteral("kept"));
        settings().GetSearchHistory(list);
        QCOMPARE(texts(list), (QStringList{"kept1", "kept2"}));
        settings().SetSearchHistory(historyItems(1, QStringLiteral("x")));
        // Clearing leaves an empty text under the key. Reading that back behaves like a missing
        // key, so the two older entries stay and "x" does not turn up.
        settings().ClearSearchHistory();
        QCOMPARE(iniValue(iniFile(), "Search").toString(), QString());
        settings().GetSearchHistory(list);
        QCOMPARE(list.size(), 2);
    }

    // The version is part of the expected text, so this line has to change along with the version
    // in the title.
    void applicationTitleNamesTheVersion() { QCOMPARE(AppSettings::appTitle(), QStringLiteral("Velmora 1.80")); }

private:
    // Shared by the data functions of the first three tests. The row carries the name of the key
    // instead of the case itself, and the test looks the case up again.
    static void keyRows(bool flagsOnly)
    {
        QTest::addColumn<QString>("key");
        const auto& cases = keyCases();
        for (auto c = cases.cbegin(); c != cases.cend(); ++c) {
            // An empty function tests as false, so with flagsOnly set the keys made by PLAIN are
            // left out.
            if (!flagsOnly || c.value().toggle)
                QTest::newRow(qPrintable(c.key())) << c.key();
        }
    }
};

VELMORA_TEST_MAIN(TestAppSettingsKeys)
#include "test_appsettings_keys.moc"
