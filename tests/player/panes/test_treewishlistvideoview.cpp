/*
 * Checks that a video list turns menu requests, the Enter key and a settled selection into signals
 * carrying the video, and that ticking and listing calls reach the videos. Most tests start from a
 * filled and shown list and attach their recorders before the gesture, since a recorder gets only
 * what is emitted after it is connected. Expected videos come from the same map that filled the
 * view, so they are the very objects.
 */
#include "player/panes/treewishlistvideoview.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/testmain.h"


using namespace WishListTesting;

namespace {

using Videos = Received<Video>;

// A shown list of four videos; the rows come sorted by title.
struct ShownVideoList
{
    // The map is given out of order; the rows come out as alpha, bravo, charlie, delta, so row 2
    // is the video "c".
    ShownVideoList()
        : map(videos({{"d", "delta"}, {"a", "alpha"}, {"c", "charlie"}, {"b", "bravo"}}))
    {
        view.setVideos(map);
        view.resize(300, 400);
        view.show();
    }

    QPoint rowCentre(int row) const { return view.visualRect(view.model()->index(row, 0)).center(); }
    // An unknown id gives null.
    const Video* byId(const char* id) const { return map.value(QLatin1String(id)).data(); }

    TreeWishListVideoView view;
    WishListVideosModel::VideoMap map;
};

} // namespace

// The video list's gestures become signals carrying the video.
class TestTreeWishListVideoView : public QObject
{
    Q_OBJECT
private slots:
    void theContextMenuTakesTheCurrentRowWhereverTheMouseIs()
    {
        ShownVideoList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        Videos menus(&list.view, &TreeWishListVideoView::signal_videoContextMenu);
        // The signal for songs belongs to the base class and must stay silent for videos.
        Received<BASS::TrackInfo> songMenus(&list.view, &TreeWishListView::signal_trackContextMenu);
        // Without a current row: no video, and no signal.
        list.view.setCurrentIndex(QModelIndex());
        requestContextMenu(list.view, belowTheRows(list.view));
        requestContextMenu(list.view, list.rowCentre(2));
        QCOMPARE(menus.count(), 0);

        // Row 1 is "b". The requests over row 3 and below the rows must both report it.
        list.view.setCurrentIndex(list.view.model()->index(1, 0));
        requestContextMenu(list.view, list.rowCentre(3));
        requestContextMenu(list.view, belowTheRows(list.view));
        QCOMPARE(menus.records, Videos::Records({list.byId("b"), list.byId("b")}));
        QCOMPARE(songMenus.count(), 0);
    }

    void enterAndASettledSelectionReportTheVideo()
    {
        ShownVideoList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        Videos activated(&list.view, &TreeWishListVideoView::signal_videoActivated);
        Videos selected(&list.view, &TreeWishListVideoView::signal_videoSelected);
        list.view.setFocus();
        list.view.setCurrentIndex(list.view.model()->index(2, 0));
        QTest::keyClick(&list.view, Qt::Key_Return);
        QCOMPARE(activated.records, Videos::Records({list.byId("c")}));
        // Enter reports at once, but the selection only after it has settled, hence the wait of up
        // to three seconds.
        QTRY_COMPARE_WITH_TIMEOUT(selected.count(), 1, 3000);
        QCOMPARE(selected.records, Videos::Records({list.byId("c")}));
    }

    void callsBeforeTheFirstFillChangeNothing()
    {
        TreeWishListVideoView view;
        const VideoPtr kept = video(QStringLiteral("k"), QStringLiteral("kept"));
        // The list starts with one video, so a call that cleared it or added to it would show.
        const WishListVideosModel::VideoItems before {kept.data()};
        WishListVideosModel::VideoItems items = before;
        view.checkedVideos(&items);
        view.allVideos(&items);
        QCOMPARE(items, before);
        QVERIFY(!view.videoAt(0));
        QVERIFY(view.isEmpty());
        view.checkAll(true);
        view.uncheckAll();
        view.refresh();
        // The view never got this video, so ticking everything must not touch it.
        QVERIFY(!kept->isChecked());
    }

    void forwardersReachTheVideos()
    {
        ShownVideoList list;
        QVERIFY(!list.view.isEmpty());
        QCOMPARE(list.view.videoAt(3), list.byId("d"));
        // The rows hold videos, so asking for a song gives null.
        QVERIFY(!list.view.trackAt(0));
        list.view.checkAll(true);
        WishListVideosModel::VideoItems items;
        list.view.checkedVideos(&items);
        QCOMPARE(items, WishListVideosModel::VideoItems({list.byId("a"), list.byId("b"), list.byId("c"),
                                                         list.byId("d")}));
        list.view.uncheckAll();
        // Emptied by hand, so the four videos from before cannot hide what the next call brings.
        items.clear();
        list.view.checkedVideos(&items);
        QVERIFY(items.isEmpty());
        list.view.allVideos(&items);
        QCOMPARE(items.size(), 4);

        // A refill shows the ticks the videos keep.
        list.map.value("c")->setChecked(true);
        list.view.setVideos(list.map);
        QCOMPARE(list.view.model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }
};

VELMORA_TEST_MAIN(TestTreeWishListVideoView)
#include "test_treewishlistvideoview.moc"
