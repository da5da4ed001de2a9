/*
 * WishListModel, the flat one-column model behind the song list, is tested without a view.
 * setTracks() fills it from a list or a hash, sorted or not, and the tests read texts, ticks,
 * icons and fonts back through the model's roles. The tick is stored in the song object, so it
 * outlives a refill and shows in every model that holds the same song. Changes are followed with a
 * spy on dataChanged, because setData() returns false even when it has flipped a tick.
 */
#include "player/panes/wishlistmodel.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using namespace WishListTesting;

// The rows of a song list: texts, ticks, icons, fonts and their order.
class TestWishListModel : public QObject
{
    Q_OBJECT
private slots:
    void aRowOffTheListHasNoDataAndCannotBeTicked_data()
    {
        QTest::addColumn<int>("row");
        // With three songs the valid rows are 0 to 2, so 3 is the first row past the end.
        QTest::newRow("past the end") << 3;
        QTest::newRow("negative") << -1;
    }

    void aRowOffTheListHasNoDataAndCannotBeTicked()
    {
        QFETCH(int, row);
        WishListModel model(nullptr, QFont());
        const QList<TrackPtr> tracks = songs({"a - 1", "b - 2", "c - 3"});
        model.setTracks(tracks, false);
        // Created after the fill, so signals from setTracks() cannot disturb the count.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex index = model.index(row, 0);
        for (int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole), int(Qt::DecorationRole)})
            QVERIFY(!model.data(index, role).isValid());
        // The false alone proves nothing, as a successful click returns it too; the signal count
        // and the songs' ticks below show that nothing happened.
        QVERIFY(!model.setData(index, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!model.trackAt(row));
        for (const TrackPtr& track : tracks)
            QVERIFY(!track->IsChecked());
    }

    // The box flips the tick, whatever state the click asks for.
    void aCheckClickFlipsTheSongsTick_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("asked");
        // The telling row: the click asks for the state the song already has, and the tick must
        // change all the same.
        QTest::newRow("unchecked, asked unchecked") << false << int(Qt::Unchecked);
        QTest::newRow("unchecked, asked checked") << false << int(Qt::Checked);
        QTest::newRow("checked, asked checked") << true << int(Qt::Checked);
    }

    void aCheckClickFlipsTheSongsTick()
    {
        QFETCH(bool, ticked);
        QFETCH(int, asked);
        const QList<TrackPtr> tracks = songs({"a - 1", "b - 2"});
        // The tick is set on the song before a model exists, and the model must pick it up from
        // there.
        tracks.at(1)->SetChecked(ticked);
        WishListModel model(nullptr, QFont());
        model.setTracks(tracks, false);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex index = model.index(1, 0);
        // Callers cannot learn from the return value whether the tick changed; they have to read
        // the role again or listen for dataChanged.
        QVERIFY(!model.setData(index, asked, Qt::CheckStateRole));
        QCOMPARE(tracks.at(1)->IsChecked(), !ticked);
        // The role must follow the song at once: a song that was ticked now reads as unchecked,
        // and the other way round.
        QCOMPARE(index.data(Qt::CheckStateRole).toInt(), ticked ? int(Qt::Unchecked) : int(Qt::Checked));
        QCOMPARE(changed.count(), 1);
        // Both corners are the clicked index, so the signal covers one row and leaves the rest of
        // the list alone.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), index);
        QCOMPARE(changed.at(0).at(1).toModelIndex(), index);
        QVERIFY(!tracks.at(0)->IsChecked());
        // Other roles leave the tick alone.
        QVERIFY(!model.setData(index, QStringLiteral("x"), Qt::EditRole));
        QCOMPARE(tracks.at(1)->IsChecked(), !ticked);
    }

    void theIconTellsSongsFromVideos_data()
    {
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("icon");
        QTest::newRow("song") << false << QString() << "song.png";
        // A video id alone does not make a video: the flag decides first, and the id only chooses
        // between the two video icons.
        QTest::newRow("song with a video id") << false << "v1" << "song.png";
        QTest::newRow("video without id") << true << QString() << "Video.ico";
        QTest::newRow("video with id") << true << "v1" << "video.png";
    }

    void theIconTellsSongsFromVideos()
    {
        QFETCH(bool, isVideo);
        QFETCH(QString, videoId);
        QFETCH(QString, icon);
        TrackPtr track = song(QStringLiteral("Artist - Title"));
        track->SetVideo(isVideo);
        track->SetVideoID(videoId);
        WishListModel model(nullptr, QFont());
        model.setTracks(QList<TrackPtr>{track}, false);
        const QImage shown = iconImage(model.index(0, 0).data(Qt::DecorationRole));
        // Without this check two null images would compare as equal, and a missing icon file would
        // pass unnoticed.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, resourceIcon(icon));
    }

    void onlySongsWithAFoundVideoAreItalic_data()
    {
        QTest::addColumn<bool>("hasVideoLink");
        QTest::addColumn<bool>("isVideo");
        QTest::newRow("video link found") << true << false;
        // Being a video is not what the italic font stands for; only a found link counts, so this
        // row expects no font.
        QTest::newRow("video entry, no link") << false << true;
        QTest::newRow("plain song") << false << false;
    }

    void onlySongsWithAFoundVideoAreItalic()
    {
        QFETCH(bool, hasVideoLink);
        QFETCH(bool, isVideo);
        TrackPtr track = song(QStringLiteral("Artist - Title"));
        track->SetHasVideoLink(hasVideoLink);
        track->SetVideo(isVideo);
        // The size is set explicitly so that the test can see whether the italic font was made
        // from the list's font or from a default one.
        QFont listFont(QStringLiteral("Sans"), 11);
        WishListModel model(nullptr, listFont);
        model.setTracks(QList<TrackPtr>{track}, false);
        const QVariant font = model.index(0, 0).data(Qt::FontRole);
        // Songs without a link give no font at all, which leaves the choice to the view.
        QCOMPARE(font.isValid(), hasVideoLink);
        if (hasVideoLink) {
            QVERIFY(font.value<QFont>().italic());
            QCOMPARE(font.value<QFont>().pointSize(), 11);
        }
    }

    void theTextIsArtistAndTitleUncut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("artist and title") << "Artist - Title (Live)" << "Artist - Title (Live)";
        // Without a title the separator must go as well: "Artist", not "Artist - ".
        QTest::newRow("artist alone") << "Artist" << "Artist";
    }

    void theTextIsArtistAndTitleUncut()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        WishListModel model(nullptr, QFont());
        model.setTracks(songs({text}), false);
        QCOMPARE(model.index(0, 0).data().toString(), shown);
        // The tooltip repeats the full text, so a row that is too narrow on screen can still be
        // read.
        QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), shown);
        // The comparison is exact, so any further flag, such as editable or draggable, would fail
        // here.
        QCOMPARE(model.flags(model.index(0, 0)),
                 Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    }

    void theHashFillsInItsOwnOrderUnlessSorted_data()
    {
        QTest::addColumn<bool>("sort");
        QTest::newRow("unsorted") << false;
        QTest::newRow("sorted") << true;
    }

    void theHashFillsInItsOwnOrderUnlessSorted()
    {
        QFETCH(bool, sort);
        BASS::TrackInfoHash hash;
        for (const TrackPtr& track : songs({"bce - z", "Bcd - y", "abc - x", "Zed - 1", "aaa - 2"}))
            hash.insert(track->GetID(), track);
        WishListModel model(nullptr, QFont());
        model.setTracks(hash, sort);
        QStringList expected;
        // The expected order is read from the same hash the model was filled from, because the
        // order of its entries is not something a test can write down beforehand.
        for (const TrackPtr& track : hash)
            expected << track->GetArtistTitle(false);
        // The sort ignores case: "Bcd" falls between "abc" and "bce". By character code, "Bcd" and
        // "Zed" would come before all the lower-case names.
        if (sort)
            expected = QStringList({"aaa - 2", "abc - x", "Bcd - y", "bce - z", "Zed - 1"});
        QCOMPARE(rowTexts(model), expected);
    }

    void aListKeepsItsOrderUnlessSorted()
    {
        WishListModel model(nullptr, QFont());
        const QList<TrackPtr> tracks = songs({"bce - z", "Bcd - y", "abc - x"});
        model.setTracks(tracks, false);
        QCOMPARE(rowTexts(model), QStringList({"bce - z", "Bcd - y", "abc - x"}));
        // The same model is filled again, so its rows must be replaced and not added to: three
        // rows remain, now sorted.
        model.setTracks(tracks, true);
        QCOMPARE(rowTexts(model), QStringList({"abc - x", "Bcd - y", "bce - z"}));
    }

    void checkedItemsTakeOnlyTickedSongsInRowOrder()
    {
        QList<TrackPtr> tracks = songs({"a - 1", "b - 2", "c - 3"});
        // A null song goes into row 1 and moves the others down: "b - 2" is now row 2 and "c - 3"
        // is row 3.
        tracks.insert(1, TrackPtr());
        WishListModel model(nullptr, QFont());
        model.setTracks(tracks, false);
        // The target list starts with one song in it. With nothing ticked it must come back
        // unchanged, so the model neither clears it nor adds the null row.
        const WishListModel::TrackItems before {tracks.at(0).data()};
        WishListModel::TrackItems items = before;
        model.checkedItems(&items);
        QCOMPARE(items, before);

        // The later row is ticked first, to show that the result follows the rows and not the
        // order of ticking.
        tracks.at(3)->SetChecked(true);
        tracks.at(0)->SetChecked(true);
        model.checkedItems(&items);
        // The first entry is the one that was there before; the two ticked songs, rows 0 and 3,
        // are added behind it. The same song may therefore appear twice.
        QCOMPARE(items, WishListModel::TrackItems({tracks.at(0).data(), tracks.at(0).data(), tracks.at(3).data()}));

        WishListModel::TrackItems all;
        model.allItems(&all);
        // Unlike checkedItems(), allItems() keeps the null entry, so a position in the result is
        // still a row number. Callers must be ready for null.
        QCOMPARE(all, WishListModel::TrackItems(
                          {tracks.at(0).data(), nullptr, tracks.at(2).data(), tracks.at(3).data()}));
        // A row holding a null song answers like a row off the list: no data and no track.
        QVERIFY(!model.data(model.index(1, 0)).isValid());
        QVERIFY(!model.trackAt(1));
    }

    void checkAllSetsEveryTickAndRepaintsEveryRow()
    {
        const QList<TrackPtr> tracks = songs({"a - 1", "b - 2"});
        WishListModel model(nullptr, QFont());
        model.setTracks(tracks, false);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.checkAll(true);
        QVERIFY(tracks.at(0)->IsChecked() && tracks.at(1)->IsChecked());
        model.uncheckAll();
        QVERIFY(!tracks.at(0)->IsChecked() && !tracks.at(1)->IsChecked());
        // Two calls give two signals, one for the whole list each time and not one per song.
        QCOMPARE(changed.count(), 2);
        // The corners are invalid indexes, which here stand for the whole list instead of naming
        // the rows 0 to 1.
        QVERIFY(!changed.at(0).at(0).toModelIndex().isValid());
        QVERIFY(!changed.at(0).at(1).toModelIndex().isValid());
    }

    void aSongIsFoundByItsId()
    {
        const QList<TrackPtr> tracks = songs({"a - 1", "b - 2", "b - 2"});
        WishListModel model(nullptr, QFont());
        model.setTracks(tracks, false);
        // A newly made song finds the row, so the match goes by id and not by pointer, and the
        // capital B makes no difference to it. Rows 1 and 2 hold the same song, and the first one
        // wins. The temporary song lives until the end of the statement, so its raw pointer stays
        // valid during the call.
        QCOMPARE(model.indexOfTrack(song(QStringLiteral("B - 2")).data()), model.index(1, 0));
        QVERIFY(!model.indexOfTrack(song(QStringLiteral("c - 3")).data()).isValid());
        // Null is a permitted argument and simply finds nothing.
        QVERIFY(!model.indexOfTrack(nullptr).isValid());
    }

    // The list is flat: a row has no rows below it.
    void rowsHaveNoChildren()
    {
        WishListModel model(nullptr, QFont());
        model.setTracks(songs({"a - 1", "b - 2"}), false);
        QCOMPARE(model.rowCount(), 2);
        // A valid parent has to give 0. If it gave the list's length, a tree view would take every
        // row for one that can be expanded.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(), 1);
        QVERIFY(!model.parent(model.index(1, 0)).isValid());
        QVERIFY(!model.isEmpty());
        // Filling with an empty list must empty the model; the two rows from before may not
        // remain.
        model.setTracks(QList<TrackPtr>(), false);
        QVERIFY(model.isEmpty());
    }

    void ticksSurviveARebuildAndShowInEveryModelOfTheSameSongs()
    {
        const QList<TrackPtr> tracks = songs({"a - 1", "b - 2", "c - 3"});
        WishListModel first(nullptr, QFont());
        first.setTracks(tracks, true);
        // Both fills of this model are sorted, so row 2 is "c - 3" before and after the rebuild.
        QVERIFY(!first.setData(first.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        first.setTracks(tracks, true);
        QCOMPARE(first.index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        WishListModel second(nullptr, QFont());
        second.setTracks(tracks, false);
        // The first model is sorted and the second is not, but the songs were given in
        // alphabetical order, so equal row numbers mean equal songs and the ticks can be compared
        // row by row.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(second.index(row, 0).data(Qt::CheckStateRole), first.index(row, 0).data(Qt::CheckStateRole));
    }
};

VELMORA_TEST_MAIN(TestWishListModel)
#include "test_wishlistmodel.moc"
