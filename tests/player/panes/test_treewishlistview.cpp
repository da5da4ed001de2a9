/*
 * Real mouse, keyboard and context-menu events are sent to a song list view, and the tests check
 * which song its signals then carry. Most of them start from ShownSongList, which fills and shows
 * a view of five songs, attach a Received recorder to one signal, send the event and compare the
 * recorded pointers with the list's own tracks. The other tests call the view's methods directly,
 * before the first fill, after it and across a refill. Ticks belong to the shared song objects,
 * not to a view or model, and the refill test depends on that.
 */
#include "player/panes/treewishlistview.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/minitoolbar.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/testmain.h"

#include <QPointer>

using namespace WishListTesting;

namespace {

using Songs = Received<BASS::TrackInfo>;

// A shown list of five songs, sorted as given.
struct ShownSongList
{
    // The number in a song's text is also its row: "d - 3" sits in row 3 and is tracks.at(3).
    explicit ShownSongList(bool playButton)
        : view(nullptr, playButton)
        , tracks(songs({"a - 0", "b - 1", "c - 2", "d - 3", "e - 4"}))
    {
        // Sorting is off, so row n stays tracks.at(n); the expected pointers in the tests rest on
        // this.
        view.setTracks(tracks, false);
        view.resize(300, 400);
        view.show();
    }

    // visualRect() answers in viewport coordinates, so mouse events at this point must go to
    // view.viewport(), not to the view itself.
    QPoint rowCentre(int row) const { return view.visualRect(view.model()->index(row, 0)).center(); }

    TreeWishListView view;
    QList<TrackPtr> tracks;
};

} // namespace

// The song list's gestures become signals carrying the song.
class TestTreeWishListView : public QObject
{
    Q_OBJECT
private slots:
    void aContextMenuCarriesTheSongUnderTheMouseOrNull()
    {
        ShownSongList list(false);
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // The recorder is attached once the window is up, so only signals caused by the two
        // requests are counted.
        Songs menus(&list.view, &TreeWishListView::signal_trackContextMenu);
        requestContextMenu(list.view, list.rowCentre(3));
        // A request below the last row must still send the signal, with a null song, so receivers
        // have to be ready for null.
        requestContextMenu(list.view, belowTheRows(list.view));
        QCOMPARE(menus.count(), 2);
        QCOMPARE(menus.records, Songs::Records({list.tracks.at(3).data(), nullptr}));
    }

    void thePlayButtonPlaysItsOwnRowNotTheSelection()
    {
        ShownSongList list(true);
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // Row 1 is made current and the mouse then goes to row 4. A button that played the
        // selection would report "b - 1" instead of "e - 4".
        list.view.setCurrentIndex(list.view.model()->index(1, 0));
        Songs played(&list.view, &TreeWishListView::signal_trackActivated);
        QTest::mouseMove(list.view.viewport(), list.rowCentre(4));
        QCOMPARE(list.view.iconMenuIndex().row(), 4);
        auto* bar = list.view.findChild<QT_EXT::MiniToolbar*>();
        QVERIFY(bar);
        // Polled, because the strip need not be visible at the moment the mouse move has been
        // handled.
        QTRY_VERIFY(bar->isVisible());
        // The point is in the strip's own coordinates and has to fall on the play button.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(played.records, Songs::Records({list.tracks.at(4).data()}));
    }

    void withoutPlayButtonNoStripShows()
    {
        ShownSongList list(false);
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        QTest::mouseMove(list.view.viewport(), list.rowCentre(2));
        // This asks that no strip exists as a child at all, which is stricter than one that is
        // merely hidden.
        QVERIFY(!list.view.findChild<QT_EXT::MiniToolbar*>());
    }

    void enterActivatesTheCurrentSong()
    {
        ShownSongList list(false);
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.view.setFocus();
        list.view.setCurrentIndex(list.view.model()->index(2, 0));
        Songs activated(&list.view, &TreeWishListView::signal_trackActivated);
        QTest::keyClick(&list.view, Qt::Key_Return);
        QCOMPARE(activated.records, Songs::Records({list.tracks.at(2).data()}));
    }

    void aSettledSelectionReportsItsSong()
    {
        ShownSongList list(false);
        Songs selected(&list.view, &TreeWishListView::signal_trackSelected);
        // Two quick changes must end in a single signal for the last row. Row 1 is passed over, so
        // the recorder holds only "d - 3".
        list.view.setCurrentIndex(list.view.model()->index(1, 0));
        list.view.setCurrentIndex(list.view.model()->index(3, 0));
        QTRY_COMPARE_WITH_TIMEOUT(selected.count(), 1, 3000);
        QCOMPARE(selected.records, Songs::Records({list.tracks.at(3).data()}));
    }

    // Every call is harmless before the first fill.
    void callsBeforeTheFirstFillChangeNothing()
    {
        // No model exists until the first setTracks(), so these calls have nothing to forward to;
        // the last check shows that they did not create one either.
        TreeWishListView view;
        const TrackPtr track = song(QStringLiteral("a - 1"));
        QVERIFY(view.isEmpty());
        QVERIFY(!view.indexOfTrack(track.data()).isValid());
        QVERIFY(!view.indexOfTrack(nullptr).isValid());
        QVERIFY(!view.trackAt(0));
        view.checkAll(true);
        view.uncheckAll();
        view.refresh();
        // The list starts with one entry, so both a call that cleared it and one that added to it
        // would show up in the comparison.
        const WishListModel::TrackItems before {track.data()};
        WishListModel::TrackItems items = before;
        view.checkedItems(&items);
        view.allItems(&items);
        QCOMPARE(items, before);
        QVERIFY(!track->IsChecked());
        QVERIFY(!view.model());
    }

    void forwardersReachTheModel()
    {
        ShownSongList list(false);
        QVERIFY(!list.view.isEmpty());
        QCOMPARE(list.view.trackAt(2), list.tracks.at(2).data());
        QCOMPARE(list.view.indexOfTrack(list.tracks.at(4).data()).row(), 4);
        list.view.checkAll(true);
        WishListModel::TrackItems items;
        list.view.checkedItems(&items);
        QCOMPARE(items.size(), 5);
        list.view.uncheckAll();
        // Cleared by hand because checkedItems() adds to the list it is given; the five songs from
        // before would otherwise still be there.
        items.clear();
        list.view.checkedItems(&items);
        QVERIFY(items.isEmpty());
        // allItems() ignores ticks, so it still gives five songs right after uncheckAll().
        list.view.allItems(&items);
        QCOMPARE(items.size(), 5);
    }

    // The old model goes only after the new one is shown.
    void aRefillReplacesModelAndSelectionButKeepsTheTicks()
    {
        ShownSongList list(false);
        // A QPointer turns null when its object is destroyed. The two pointers therefore prove
        // that the refill deletes the old model and selection model instead of just detaching
        // them.
        QPointer<QAbstractItemModel> oldModel = list.view.model();
        QPointer<QItemSelectionModel> oldSelection = list.view.selectionModel();
        // setData() answers false although it does flip the tick; the check of row 2 after the
        // refill proves the flip.
        QVERIFY(!list.view.model()->setData(list.view.model()->index(2, 0), Qt::Checked, Qt::CheckStateRole));
        list.view.setTracks(list.tracks, false);
        QVERIFY(!oldModel);
        QVERIFY(!oldSelection);
        QCOMPARE(list.view.model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(list.view.selectionModel()->model(), list.view.model());

        // The same songs now arrive through a hash in a second view. Sorting puts them back in the
        // order a to e, so row 2 is "c - 2" again and shows the tick set through the first view.
        BASS::TrackInfoHash hash;
        for (const TrackPtr& track : list.tracks)
            hash.insert(track->GetID(), track);
        TreeWishListView other;
        other.setTracks(hash, true);
        QCOMPARE(other.model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(other.model()->index(2, 0).data().toString(), QStringLiteral("c - 2"));
    }
};

VELMORA_TEST_MAIN(TestTreeWishListView)
#include "test_treewishlistview.moc"
