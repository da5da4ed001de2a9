/*
 * Checks the model behind the list of bookmarked videos: its row order, its ticks and its
 * treatment of null entries. The cases build a map of shared videos keyed by id, hand its address
 * to the model, then compare rows by position and ticks through the videos themselves. A tick is
 * stored in the video and not in the model, so a change made on one side shows on the other.
 */
#include "player/panes/wishlistvideosmodel.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using namespace WishListTesting;

namespace {

// Ids in another order than the titles.
WishListVideosModel::VideoMap threeVideos()
{
    // The ids sort as a1, b2, c3 but the titles as Alpha, mike, zulu, so row 0 is b2, row 1 is c3
    // and row 2 is a1.
    return videos({{"a1", "zulu"}, {"b2", "Alpha"}, {"c3", "mike"}});
}

} // namespace

// The rows of the bookmarked videos.
class TestWishListVideosModel : public QObject
{
    Q_OBJECT
private slots:
    void rowsAreSortedByTitleWhateverTheMapsOrder()
    {
        const WishListVideosModel::VideoMap map = threeVideos();
        WishListVideosModel model(nullptr, QFont(), &map);
        QCOMPARE(rowTexts(model), QStringList({"Alpha", "mike", "zulu"}));
        QCOMPARE(rowTexts(model, Qt::ToolTipRole), QStringList({"Alpha", "mike", "zulu"}));
        QCOMPARE(model.videoAt(0), map.value("b2").data());
        QVERIFY(!model.trackAt(0));
        QVERIFY(!model.index(0, 0).data(Qt::FontRole).isValid());
        QCOMPARE(iconImage(model.index(0, 0).data(Qt::DecorationRole)), resourceIcon("video.png"));

        // The new map is a temporary that ends with this statement, so the row read next comes
        // from what the model kept.
        model.setVideos(videos({{"d4", "bravo"}}));
        QCOMPARE(rowTexts(model), QStringList({"bravo"}));
    }

    void theTickIsTheVideosOwn()
    {
        const WishListVideosModel::VideoMap map = threeVideos();
        map.value("c3")->setChecked(true);
        WishListVideosModel model(nullptr, QFont(), &map);
        QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The passed value is not what decides: row 0 is unticked, Qt::Unchecked is passed, and b2
        // still ends up ticked. The call returns false although the tick changed, so dataChanged
        // is the sign to go by.
        QVERIFY(!model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(map.value("b2")->isChecked());
        QCOMPARE(changed.count(), 1);
        // Row 3 lies past the last row, 2, so the index is invalid and no signal may follow.
        QVERIFY(!model.setData(model.index(3, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);

        WishListVideosModel::VideoItems checked;
        model.checkedVideos(&checked);
        QCOMPARE(checked, WishListVideosModel::VideoItems({map.value("b2").data(), map.value("c3").data()}));

        // A second model of the same videos shows the same ticks.
        WishListVideosModel other(nullptr, QFont(), &map);
        QCOMPARE(other.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void checkAllTicksEveryVideoAndAllVideosKeepsGaps()
    {
        WishListVideosModel::VideoMap map = threeVideos();
        // A null video under its own id still takes a row. Ticking has to step over it,
        // checkedVideos leaves it out, and allVideos hands it on as nullptr, which makes 4 items
        // for 3 real videos.
        map.insert(QStringLiteral("x"), VideoPtr());
        WishListVideosModel model(nullptr, QFont(), &map);
        model.checkAll(true);
        for (const char* id : {"a1", "b2", "c3"})
            QVERIFY(map.value(QLatin1String(id))->isChecked());
        model.uncheckAll();
        WishListVideosModel::VideoItems items;
        model.checkedVideos(&items);
        QVERIFY(items.isEmpty());
        model.allVideos(&items);
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.count(nullptr), 1);
        QCOMPARE(model.rowCount(), 4);
    }
};

VELMORA_TEST_MAIN(TestWishListVideosModel)
#include "test_wishlistvideosmodel.moc"
