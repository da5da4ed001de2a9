/*
 * Checks the pane that lists the songs played: its rows, its two menus, the icon strip over the
 * hovered row and its place in the main window. Songs arrive through setTracks as a whole list,
 * oldest first, and are shown newest first, so row numbers run against list positions. A new list
 * that overlaps the old one updates the rows in place, which selection and scroll position depend
 * on. Whether a Last.fm login is stored decides which menu entries and icons exist. That login is
 * shared program state, so each test that stores one removes it again.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/minitoolbar.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/trackhistorytesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QCursor>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSet>

using namespace TrackHistoryTesting;
using TestSupport::PopupMenuHelper;

namespace {

// Storing two empty strings is how the tests express that there is no login.
void storeLastFMLogin(bool stored)
{
    AppSettings::instance().SetLastFMLogin(stored ? QStringLiteral("listener") : QString(),
                                           stored ? QStringLiteral("secret") : QString());
}

// An empty string stands for a separator, the form in which menuLayout returns the entries.
const QStringList kMenuWithoutLastFM = {"Artist tracks", "", "Google", "YouTube", "Artist Information", "",
                                        "Bookmark Song", "Play", "", "Copy track name"};
const QStringList kMenuWithLastFM = {"Artist tracks", "", "Google", "YouTube", "Artist Information", "",
                                     "Bookmark Song", "Play", "", "Last.fm track", "Last.fm artist", "Love track",
                                     "Add to playlist", "", "Copy track name"};

// The entries of the last menu, a separator as "".
QStringList menuLayout(const PopupMenuHelper& menu)
{
    QStringList layout;
    for (const PopupMenuHelper::Entry& entry : menu.entries())
        layout << entry.text;
    return layout;
}

// The letter after the "&" of each action in the entries, lower case;
// empty for one without.
QStringList menuLetters(const TreeTrackHistory& list, const QStringList& entries)
{
    // Walks the actions by id, so the letters come in id order and not in menu order. Their
    // callers may compare counts and uniqueness but not positions.
    QStringList letters;
    for (int id = 0; id < TreeTrackHistory::ActionCount; ++id) {
        const QString text = list.action(TreeTrackHistory::ActionId(id))->text();
        // Action texts carry the "&" of their shortcut letter and the expected entries do not, so
        // it is removed for the comparison.
        if (!entries.contains(QString(text).remove(QLatin1Char('&'))))
            continue;
        const int amp = text.indexOf(QLatin1Char('&'));
        letters << (amp < 0 ? QString() : text.mid(amp + 1, 1).toLower());
    }
    return letters;
}

} // namespace

// The Track History pane: the window's songs, the newest on top.
class TestTrackHistoryFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Keeps the tests from being handed the session bus of the desktop they run on.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Gives the program a folder below the home directory before the first test creates a
        // pane.
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    }

    void thePaneHoldsTheListUnderItsTitle()
    {
        TrackHistoryFrame frame;
        QCOMPARE(frame.objectName(), QString("TrackHistoryFrame"));
        QCOMPARE(frame.headerText(), QString("Track History"));
        TreeTrackHistory* list = frame.trackList();
        QCOMPARE(frame.centerWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->model()->headerData(3, Qt::Horizontal).toString(), QString("Time"));
        QCOMPARE(list->columnWidth(1), 150);
        QVERIFY(!list->header()->sectionsMovable());
        QCOMPARE(list->iconSize(), QSize(64, 64));
        QCOMPARE(list->indentation(), 0);
    }

    // The first column always stays.
    void theHeaderMenuHidesAndShowsTheOtherColumns()
    {
        TrackHistoryFrame frame;
        frame.resize(600, 300);
        frame.show();
        TreeTrackHistory* list = frame.trackList();
        PopupMenuHelper menu;
        // Choosing an entry toggles its column, so the first run hides Station, column 2, and the
        // second shows it again.
        QVERIFY(menu.run([list] { list->showHeaderMenu(list->mapToGlobal(QPoint(5, 5))); }, "Station"));
        // Song, Station and Time are columns 1 to 3. Column 0 has no entry, which is how it stays
        // visible.
        QCOMPARE(menu.texts(), (QStringList{"Song", "Station", "Time", "Expand last column", "Reset columns"}));
        QVERIFY(list->isColumnHidden(2));
        QVERIFY(menu.run([list] { list->showHeaderMenu(list->mapToGlobal(QPoint(5, 5))); }, "Station"));
        QVERIFY(!list->isColumnHidden(2));
    }

    // The window's list is oldest first.
    void theNewestSongIsOnTopAndSongsWithoutArtistAreLeftOut()
    {
        // The middle song lacks an artist and gets no row. The last lacks only its title and keeps
        // one, with an empty cell.
        const QList<TrackPtr> tracks = {historyTrack("Old", "First", QTime(9, 5)),
                                        historyTrack("", "No artist", QTime(9, 10)),
                                        historyTrack("New", "", QTime(21, 30))};
        TrackHistoryFrame frame;
        frame.setTracks(tracks);
        TreeTrackHistory* list = frame.trackList();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(rowTexts(*list, 0), QStringList({"New", "", "Jazz FM", "21:30"}));
        QCOMPARE(rowTexts(*list, 1), QStringList({"Old", "First", "Jazz FM", "09:05"}));
        // The row gives back the very track object that was passed in, not an equal one. Row 1 is
        // the oldest song, the first of the list.
        QCOMPARE(list->trackAt(1), tracks.first().data());
        // Only two rows exist, so row 2 is past the end and yields null.
        QVERIFY(!list->trackAt(2));
    }

    void eachFillReplacesTheRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
    }

    void eachFillReplacesTheRows()
    {
        QFETCH(int, count);
        QList<TrackPtr> tracks;
        for (int i = 0; i < count; ++i)
            tracks << historyTrack(QString("Artist %1").arg(i), "Song", QTime(10, i));
        TrackHistoryFrame frame;
        // Fills the list once beforehand, so that the empty case has a row to remove.
        frame.setTracks({historyTrack("Before", "Song", QTime(8, 0))});
        frame.setTracks(tracks);
        QCOMPARE(frame.trackList()->model()->rowCount(), count);
        // An empty fill counts as loaded too.
        QVERIFY(frame.trackList()->isListLoaded());
    }

    // The window hands its whole list after each song; rows of songs still
    // in it stay, a list of other songs replaces them all.
    void aNewSongKeepsTheRowsOfTheSongsStillThere_data()
    {
        // The numbers are positions in the test's five songs, A to E. The list starts with 0, 1
        // and 2, so a case overlaps it if it contains one of these.
        QTest::addColumn<QList<int>>("next");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("kept");
        QTest::newRow("one more") << QList<int>{0, 1, 2, 3} << QStringList{"D", "C", "B", "A"} << true;
        QTest::newRow("oldest dropped, one more") << QList<int>{1, 2, 3} << QStringList{"D", "C", "B"} << true;
        QTest::newRow("two dropped, two more") << QList<int>{2, 3, 4} << QStringList{"E", "D", "C"} << true;
        // D and E share nothing with A, B and C, so the rows are built anew and old indexes become
        // invalid.
        QTest::newRow("other songs") << QList<int>{3, 4} << QStringList{"E", "D"} << false;
        QTest::newRow("none") << QList<int>() << QStringList() << false;
    }

    void aNewSongKeepsTheRowsOfTheSongsStillThere()
    {
        QFETCH(QList<int>, next);
        QFETCH(QStringList, rows);
        QFETCH(bool, kept);
        const QList<TrackPtr> songs = {historyTrack("A", "1"), historyTrack("B", "2"), historyTrack("C", "3"),
                                       historyTrack("D", "4"), historyTrack("E", "5")};
        TreeTrackHistory list;
        list.setTracks(songs.mid(0, 3));
        // Points at C, the newest of the first three songs and so at row 0. A persistent index
        // follows its row through insertions and removals but turns invalid when the model is
        // reset or the row removed.
        const QPersistentModelIndex third = list.model()->index(0, 0);
        QList<TrackPtr> tracks;
        for (int index : next)
            tracks << songs.at(index);
        list.setTracks(tracks);
        QStringList shown;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            shown << rowTexts(list, row).first();
            // Compares the shown text with the track behind the row, as the two could drift apart
            // when rows are inserted or dropped.
            QCOMPARE(list.trackAt(row)->GetArtist(), shown.last());
        }
        QCOMPARE(shown, rows);
        // A row that stays keeps its place in the views (and their
        // selection); a refill lays every row out anew.
        QCOMPARE(third.isValid(), kept);
        // Each newer song pushes C down by one: with D added it is at row 1, with D and E at row
        // 2.
        if (kept)
            QCOMPARE(third.row(), rows.indexOf(QStringLiteral("C")));
    }

    // Enough songs that the list scrolls; the pointer rests on the second
    // row, or lies beside the list.
    void aSongThatComesWhileThePointerRestsLeavesTheRowUnderIt_data()
    {
        QTest::addColumn<bool>("pointerOnTheList");
        QTest::addColumn<QString>("rowUnderThePoint");
        // With 40 songs row 0 is "Artist 39" and row 1 is "Artist 38". When song 40 arrives, the
        // list scrolls along under a resting pointer and "Artist 38" stays put. Otherwise the rows
        // move down and "Artist 39" takes its place.
        QTest::newRow("pointer on the list") << true << "Artist 38";
        QTest::newRow("pointer elsewhere") << false << "Artist 39";
    }

    void aSongThatComesWhileThePointerRestsLeavesTheRowUnderIt()
    {
        QFETCH(bool, pointerOnTheList);
        QFETCH(QString, rowUnderThePoint);
        QList<TrackPtr> songs;
        for (int i = 0; i < 41; ++i)
            songs << historyTrack(QString("Artist %1").arg(i), "Song");
        TrackHistoryFrame frame;
        frame.resize(600, 300);
        frame.setTracks(songs.mid(0, 40));
        frame.show();
        // Row positions and pointer coordinates mean something only once the window is on screen
        // and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        TreeTrackHistory* list = frame.trackList();
        // Taken before the new song arrives and reused after it, so both lookups ask about the
        // same spot of the viewport.
        const QPoint point = rowRect(*list, 1).center();
        QCOMPARE(list->trackAt(list->indexAt(point).row())->GetArtist(), QString("Artist 38"));
        const QPoint away = frame.mapToGlobal(QPoint(-50, -50));
        QCursor::setPos(pointerOnTheList ? list->viewport()->mapToGlobal(point) : away);
        frame.setTracks(songs);
        QCOMPARE(list->trackAt(list->indexAt(point).row())->GetArtist(), rowUnderThePoint);
        // The new song is the top row in both cases; only the scroll position differs.
        QCOMPARE(list->trackAt(0)->GetArtist(), QString("Artist 40"));
    }

    void choosingARowReportsItsTrack()
    {
        const QList<TrackPtr> tracks = {historyTrack("A", "One", QTime(9, 0)), historyTrack("B", "Two", QTime(9, 5))};
        TrackHistoryFrame frame;
        frame.setTracks(tracks);
        TreeTrackHistory* list = frame.trackList();
        QList<const BASS::TrackInfo*> selected;
        connect(list, &TreeTrackHistory::signal_trackSelected, this,
                [&selected](const BASS::TrackInfo* track) { selected << track; });
        // Row 1 is the older song, hence tracks.first().
        list->setCurrentIndex(list->model()->index(1, 0));
        QCOMPARE(selected, QList<const BASS::TrackInfo*>{tracks.first().data()});
        // Activation reports the track of the activated row, although the current row is still row
        // 1.
        emit list->activated(list->model()->index(0, 0));
        QCOMPARE(selected, (QList<const BASS::TrackInfo*>{tracks.first().data(), tracks.last().data()}));
    }

    void theMenuOffersTheLastFMEntriesOnlyWithALogin_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no stored login") << false << kMenuWithoutLastFM;
        QTest::newRow("login stored") << true << kMenuWithLastFM;
    }

    void theMenuOffersTheLastFMEntriesOnlyWithALogin()
    {
        QFETCH(bool, login);
        QFETCH(QStringList, entries);
        storeLastFMLogin(login);
        // QVERIFY and QCOMPARE leave the function on failure. The guard removes the login on that
        // path too, so the next test starts without one.
        const auto forget = qScopeGuard([] { storeLastFMLogin(false); });
        TrackHistoryFrame frame;
        frame.resize(600, 300);
        frame.setTracks({historyTrack("A", "B")});
        frame.show();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame] { rightClickRow(*frame.trackList(), 0); }));
        QCOMPARE(menuLayout(menu), entries);
        // Each entry must have something connected to it, or choosing it would do nothing.
        QVERIFY(menu.unconnected().isEmpty());
        const QStringList letters = menuLetters(*frame.trackList(), entries);
        // One letter per entry once separators are taken off: 10 less 3 is 7 without a login, 15
        // less 4 is 11 with one.
        QCOMPARE(letters.size(), entries.size() - entries.count(QString()));
        QVERIFY2(!letters.contains(QString()), qPrintable(letters.join(',')));
        // A set drops repeats, so equal sizes mean that no two entries of the menu share a
        // shortcut letter.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }

    void aRightClickBelowTheRowsOpensNoMenu()
    {
        TrackHistoryFrame frame;
        frame.resize(600, 300);
        frame.setTracks({historyTrack("A", "B")});
        frame.show();
        PopupMenuHelper menu;
        QVERIFY(!menu.run([&frame] { rightClickRow(*frame.trackList(), -1); }));
    }

    // The strip is made once; the menu asks at each opening.
    void theLastFMIconsFollowTheLoginAtConstruction_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<int>("icons");
        // A login adds three icons to the strip but four entries to the menu, so the two counts
        // are not tied to each other.
        QTest::newRow("no stored login") << false << 4;
        QTest::newRow("login stored") << true << 7;
    }

    void theLastFMIconsFollowTheLoginAtConstruction()
    {
        QFETCH(bool, login);
        QFETCH(int, icons);
        storeLastFMLogin(login);
        const auto forget = qScopeGuard([] { storeLastFMLogin(false); });
        TreeTrackHistory list;
        QT_EXT::IconMenu* strip = list.iconMenu();
        QVERIFY(strip);
        QVERIFY(strip->onlyOverBar());
        QCOMPARE(strip->count(), icons);
        QCOMPARE(strip->item(0)->action, list.action(TreeTrackHistory::BuyTrackAction));
        // YouTube is last with or without a login, so the Last.fm icons must come somewhere before
        // it.
        QCOMPARE(strip->item(icons - 1)->toolTip, QStringLiteral("YouTube"));
        QCOMPARE(strip->item(icons - 1)->action, list.action(TreeTrackHistory::YouTubeAction));
        for (int icon = 0; icon < icons; ++icon)
            QVERIFY2(!strip->item(icon)->image.isNull(), qPrintable(strip->item(icon)->toolTip));
    }

    // The newer row is selected; the icons act on the hovered older one.
    void theStripsIconsActOnTheHoveredRow()
    {
        // Has to exist before the click, so that the web address is caught here and not opened in
        // a browser.
        TestSupport::UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        TrackHistoryFrame frame;
        frame.resize(600, 300);
        frame.setTracks({historyTrack("A & B", "C/D?"), historyTrack("E", "F")});
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        TreeTrackHistory* list = frame.trackList();
        // Selects the row that is not hovered. If the icon used the selection, the address would
        // name "E" and "F".
        list->setCurrentIndex(list->model()->index(0, 0));
        QT_EXT::IconMenu* strip = list->iconMenu();
        const int y = rowRect(*list, 1).center().y();
        // Still on the row but to the right of the strip. The bar stays hidden, as it appears only
        // with the pointer over its own area.
        QTest::mouseMove(list->viewport(), QPoint(strip->rect().right() + 20, y));
        QVERIFY(!strip->bar()->isVisible());
        QTest::mouseMove(list->viewport(), QPoint(strip->rect().left() + 2, y));
        QVERIFY(strip->bar()->isVisible());
        // The point lies on the first icon, the one tied to BuyTrackAction.
        QTest::mouseClick(strip->bar(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(browser.opened.size(), 1);
        // The search text is "A & B - C/D?" with "&" turned into "and", the slash and question
        // mark dropped and each space written as a plus sign.
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 AppSettings::instance().musicShopSearchUrl() + QStringLiteral("A+and+B+-+CD"));
    }

    void aLoginStoredLaterAddsMenuEntriesButNoIcons()
    {
        storeLastFMLogin(false);
        TrackHistoryFrame frame;
        frame.resize(600, 300);
        frame.setTracks({historyTrack("A", "B")});
        frame.show();
        // The login comes after the pane was built. The menu, made up at each opening, picks it
        // up, while the strip keeps the four icons it was given at construction.
        storeLastFMLogin(true);
        const auto forget = qScopeGuard([] { storeLastFMLogin(false); });
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame] { rightClickRow(*frame.trackList(), 0); }));
        QCOMPARE(menuLayout(menu), kMenuWithLastFM);
        QCOMPARE(frame.trackList()->iconMenu()->count(), 4);
    }

    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        // Opens the panes first, so that the lookup by type has a pane to find.
        WindowTesting::openPanes(window);
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::TrackHistoryPane);
        QVERIFY(qobject_cast<TrackHistoryFrame*>(pane));
        // The window's own accessor and the lookup by type must lead to the same widget; with two
        // panes, songs could go to one that is not shown.
        QCOMPARE(window.trackHistoryPane(), pane);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::TrackHistoryPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }
};

VELMORA_TEST_MAIN(TestTrackHistoryFrame)
#include "test_trackhistoryframe.moc"
