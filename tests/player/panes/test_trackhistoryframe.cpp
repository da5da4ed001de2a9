#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treetrackhistory.h"
#include "tests/support/testmain.h"

#include <QHeaderView>

using TrackPtr = QSharedPointer<BASS::TrackInfo>;

namespace {

TrackPtr historyTrack(const QString& artist, const QString& title, const QTime& time)
{
    auto track = TrackPtr::create();
    track->SetArtist(artist);
    track->SetTitle(title);
    track->SetStation(QStringLiteral("Jazz FM"));
    track->SetDateTime(QDateTime(QDate(2026, 3, 9), time));
    return track;
}

QStringList historyRowTexts(const QTreeWidget& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

} // namespace

// The Track History pane: the window's songs, the newest on top.
class TestTrackHistoryFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    }

    void thePaneHoldsTheListUnderItsTitle()
    {
        TrackHistoryFrame frame;
        QCOMPARE(frame.objectName(), QString("TrackHistoryFrame"));
        QCOMPARE(frame.headerText(), QString("Track History"));
        TreeTrackHistory* list = frame.trackList();
        QCOMPARE(frame.centerWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->headerItem()->text(3), QString("Time"));
        QCOMPARE(list->columnWidth(1), 150);
        QVERIFY(!list->header()->sectionsMovable());
        QCOMPARE(list->iconSize(), QSize(64, 64));
        QCOMPARE(list->indentation(), 0);
        QVERIFY(list->isHeaderMenuEnabled());
    }

    // The window's list is oldest first.
    void theNewestSongIsOnTopAndSongsWithoutArtistAreLeftOut()
    {
        const QList<TrackPtr> tracks = {historyTrack("Old", "First", QTime(9, 5)),
                                        historyTrack("", "No artist", QTime(9, 10)),
                                        historyTrack("New", "", QTime(21, 30))};
        TrackHistoryFrame frame;
        frame.setTracks(tracks);
        TreeTrackHistory* list = frame.trackList();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(historyRowTexts(*list, 0), QStringList({"New", "", "Jazz FM", "21:30"}));
        QCOMPARE(historyRowTexts(*list, 1), QStringList({"Old", "First", "Jazz FM", "09:05"}));
        QCOMPARE(list->trackOfItem(list->topLevelItem(1)), tracks.first().data());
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
        frame.setTracks({historyTrack("Before", "Song", QTime(8, 0))});
        frame.setTracks(tracks);
        QCOMPARE(frame.trackList()->topLevelItemCount(), count);
        QVERIFY(frame.trackList()->isListLoaded());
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
        list->setCurrentItem(list->topLevelItem(1));
        QCOMPARE(selected, QList<const BASS::TrackInfo*>{tracks.first().data()});
        emit list->itemActivated(list->topLevelItem(0), 0);
        QCOMPARE(selected, (QList<const BASS::TrackInfo*>{tracks.first().data(), tracks.last().data()}));
    }

    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        window.tabsFrame->openPanes();
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::TrackHistoryPane);
        QVERIFY(qobject_cast<TrackHistoryFrame*>(pane));
        QCOMPARE(window.trackHistoryPane(), pane);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::TrackHistoryPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }
};

VELMORA_TEST_MAIN(TestTrackHistoryFrame)
#include "test_trackhistoryframe.moc"
