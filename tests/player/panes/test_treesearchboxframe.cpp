/*
 * Drives the search box frame with a real results list, a plain QLabel as the map and a
 * RecordingWindow, whose calls list notes as text the searches that reach the window. A test acts
 * on the box through its line, its buttons or its tag links, then compares the recorded calls, the
 * emitted signals or the stored tags. The tags live in AppSettings under SearchTags and outlast a
 * single box, so they are emptied before each test. The fixture tells the box its result widgets;
 * one test leaves that step out on purpose.
 */
#include "player/panes/searchboxpanel.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treesearchboxframe.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using TestSupport::PopupMenuHelper;

namespace {

// Reads the tags back from the settings instead of asking a box, so a test sees what was written
// and not what a label shows.
QStringList savedSearchTags()
{
    SearchHistoryList stored;
    AppSettings::instance().GetSavedSearches(QStringLiteral("SearchTags"), stored);
    QStringList texts;
    for (const QSharedPointer<SearchHistory>& item : stored)
        texts << item->text();
    return texts;
}

// Members are built in the order of their declaration and destroyed in reverse. The window, the
// results and the map thus exist before the box and outlive it, which matters because the box is
// handed pointers to two of them.
struct SearchBoxFixture
{
    // Runs once the members are complete. Without this call searchLine() is null and
    // setSearchText() saves no tag.
    SearchBoxFixture() { box.setResultsWidgets(&results, &map); }
    RecordingWindow window;
    TreeStations results;
    QLabel map;
    TreeSearchBoxFrame box;
};

} // namespace

// The Search pane's search box: the search button, the saved tags and the
// counts of the filtered result lists.
class TestTreeSearchBoxFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PresetListTesting::useOwnProgramFolder(); }
    void init() { AppSettings::instance().SetSavedSearches(QStringLiteral("SearchTags"), {}, 0); }

    void theSearchButtonHandsTheTextToTheWindowAndShowsTheResults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << "http://127.0.0.1:9/live";
        QTest::newRow("text") << "jazz";
    }
    void theSearchButtonHandsTheTextToTheWindowAndShowsTheResults()
    {
        QFETCH(QString, text);
        SearchBoxFixture fixture;
        QSignalSpy shown(&fixture.box, &TreeSearchBoxFrame::signal_mainWidget);
        fixture.box.searchLine()->lineEdit()->setText(text);
        QTest::mouseClick(fixture.box.panel()->btSearch, Qt::LeftButton);
        // The blank after "search" keeps "searchDirectory ..." entries out of the filtered list.
        // For "jazz" the one entry left has to read "search jazz 1".
        QCOMPARE(fixture.window.calls.filter("search "), QStringList {"search " + text + " 1"});
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).value<QWidget*>(), &fixture.results);
        QCOMPARE(fixture.box.mainWidget(), &fixture.results);
    }

    void theTagsAreSavedOnceAndNeverEmpty()
    {
        SearchBoxFixture fixture;
        QCOMPARE(fixture.box.tagsLabel()->objectName(), QStringLiteral("SearchTags"));
        fixture.box.setSearchText(QStringLiteral("jazz"));
        fixture.box.setSearchText(QStringLiteral("jazz"));
        // An empty text still clears the line, but must not become a tag.
        fixture.box.setSearchText(QString());
        QCOMPARE(fixture.box.searchLine()->lineEdit()->text(), QString());
        QCOMPARE(savedSearchTags(), QStringList {"jazz"});
        QVERIFY(fixture.box.tagsLabel()->text().contains("http://velmora.local/SearchTags_jazz"));
        // The second box is made while the first still lives, so its single tag has to come from
        // the settings.
        SearchBoxFixture reopened;
        QCOMPARE(reopened.box.tagsLabel()->items().size(), 1);
    }

    void atMostFiftyTagsAreWritten()
    {
        SearchBoxFixture fixture;
        // Counting from 1 makes the number in a tag its place in the order of entry. 52 goes two
        // past the limit, so the checks can look at both sides of it: 50 is kept, 51 is not.
        for (int i = 1; i <= 52; ++i)
            fixture.box.setSearchText(QStringLiteral("tag %1").arg(i));
        const QStringList saved = savedSearchTags();
        QCOMPARE(saved.size(), 50);
        QVERIFY(saved.contains("tag 50"));
        QVERIFY(!saved.contains("tag 51"));
    }

    void aTagLinkSearchesTheTextAfterTheFirstUnderscore_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("searched");
        QTest::newRow("tag") << "http://velmora.local/SearchTags_jazz" << "jazz";
        // The first underscore is the one after SearchTags, so the rest, "drum_bass", keeps its
        // own. "blues" below has no underscore and is taken whole.
        QTest::newRow("tag with underscore") << "http://velmora.local/SearchTags_drum_bass" << "drum_bass";
        QTest::newRow("plain") << "blues" << "blues";
    }
    void aTagLinkSearchesTheTextAfterTheFirstUnderscore()
    {
        QFETCH(QString, link);
        QFETCH(QString, searched);
        SearchBoxFixture fixture;
        // Emitted by the label and not called on the slot, so the connection between label and box
        // is tested too.
        emit fixture.box.tagsLabel()->linkActivated(link);
        QCOMPARE(fixture.window.calls, QStringList {"searchDirectory " + searched});
    }

    void theMenuLinkOpensTheTagsAndDismissingItStartsNothing()
    {
        SearchBoxFixture fixture;
        fixture.box.setSearchText(QStringLiteral("soul"));
        fixture.box.setSearchText(QStringLiteral("drum_bass"));
        PopupMenuHelper menu;
        // The ending "menu" is reserved: it opens the list of tags instead of searching for
        // "menu". With no entry named, the helper dismisses the menu.
        QVERIFY(menu.run([&] { fixture.box.slot_tagsLinkClicked(QStringLiteral("http://velmora.local/SearchTags_menu")); }));
        // The inner parentheses are needed because the preprocessor would take the comma between
        // the braces as one between macro arguments. Newest first and alphabetical order would
        // both pass here.
        QCOMPARE(menu.texts(), (QStringList {"drum_bass", "soul"}));
        QVERIFY(fixture.window.calls.filter("searchDirectory").isEmpty());
        QVERIFY(menu.run([&] { fixture.box.slot_tagsLinkClicked(QStringLiteral("http://velmora.local/SearchTags_menu")); },
                         QStringLiteral("drum_bass")));
        QCOMPARE(fixture.window.calls.filter("searchDirectory"), QStringList {"searchDirectory drum_bass"});
    }

    // The tag button opens the label's own menu; a tag chosen there is
    // searched whole.
    void aTagChosenInTheLabelsMenuIsSearchedWhole()
    {
        SearchBoxFixture fixture;
        fixture.box.setSearchText(QStringLiteral("drum_bass"));
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { QTest::mouseClick(fixture.box.panel()->btSaveTag, Qt::LeftButton); },
                         QStringLiteral("drum_bass")));
        // "Clear" belongs to the label's own menu only; the menu opened by the link above lists
        // just the tags.
        QVERIFY(menu.texts().contains("Clear"));
        // Cutting the chosen text at its first underscore, as is done for links, would search for
        // "bass".
        QCOMPARE(fixture.window.calls.filter("searchDirectory"), QStringList {"searchDirectory drum_bass"});
    }

    void beforeItsSetUpTheBoxChangesNothingButTagsStillSearch()
    {
        RecordingWindow window;
        // Made without the fixture, so setResultsWidgets() is never called. The calls that follow
        // must cope with a search line that is not there, while a tag link goes to the window
        // without needing one.
        TreeSearchBoxFrame box;
        box.setSearchText(QStringLiteral("jazz"));
        box.setFocus();
        QVERIFY(!box.searchLine());
        QVERIFY(savedSearchTags().isEmpty());
        box.slot_tagsLinkClicked(QStringLiteral("http://velmora.local/SearchTags_jazz"));
        QCOMPARE(window.calls, QStringList {"searchDirectory jazz"});
    }

    void filterCountsOfEveryWatchedListGoToThePane()
    {
        SearchBoxFixture fixture;
        TreeStations other;
        fixture.box.watchList(&fixture.results);
        fixture.box.watchList(&other);
        QSignalSpy counts(&fixture.box, &TreeSearchBoxFrame::signal_updateSearchCount);
        // Emitted in the opposite order to the watching: the spy's rows follow the emissions, so
        // row 0 is the count of 4 from the second list.
        emit other.signal_Filtered(4, QStringLiteral("rock"));
        emit fixture.results.signal_Filtered(25, QString());
        QCOMPARE(counts.count(), 2);
        QCOMPARE(counts.at(0).at(0).toInt(), 4);
        QCOMPARE(counts.at(0).at(1).toString(), QStringLiteral("rock"));
        QCOMPARE(counts.at(1).at(0).toInt(), 25);
    }

    void quietSwitchesOnlyRememberTheShownWidget()
    {
        SearchBoxFixture fixture;
        QSignalSpy shown(&fixture.box, &TreeSearchBoxFrame::signal_mainWidget);
        fixture.box.showMap(true);
        QCOMPARE(fixture.box.mainWidget(), &fixture.map);
        QCOMPARE(shown.count(), 0);
        // The first signal comes only now and carries the map, the widget that the quiet switch
        // had remembered.
        fixture.box.showMap(false);
        QCOMPARE(shown.at(0).at(0).value<QWidget*>(), &fixture.map);
    }

    void theFocusGoesToTheSearchLine()
    {
        SearchBoxFixture fixture;
        fixture.box.show();
        // QApplication::focusWidget() is null while no window of the program is active, so
        // activation is waited for before the focus is set.
        QApplication::setActiveWindow(&fixture.box);
        QVERIFY(QTest::qWaitForWindowActive(&fixture.box));
        fixture.box.setFocus();
        // isAncestorOf() is false for the widget itself, hence the second test: the focus may sit
        // on the search line or on a child such as its line edit.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.box.searchLine()->isAncestorOf(QApplication::focusWidget())
                                     || QApplication::focusWidget() == fixture.box.searchLine(),
                                 3000);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
VELMORA_TEST_MAIN(TestTreeSearchBoxFrame)
#include "test_treesearchboxframe.moc"
