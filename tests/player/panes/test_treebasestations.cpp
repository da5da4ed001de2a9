/*
 * Drives the station list as the program would: stations are fed in directly or requested from a
 * local server that plays the directory, and the cases then read rows, icons, header and signals.
 * Requests run through the event loop, so these cases wait on signal spies, and a route must be
 * set before the request that uses it. The server, the settings, the kept presets and the
 * application's cursor are shared by the cases.
 */
#include "player/panes/stationtreewidgetitem.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

using namespace StationListTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

// The widget station list: columns, rows from the directory, grouping,
// paging, sorting and drag.
class TestTreeBaseStations : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all cases and points the directory at the local server. Without it the
    // request cases would have nothing to answer them.
    void initTestCase() { QVERIFY(DirectoryTest::startDirectory(m_server)); }
    // Runs after each case and each data row. The settings object is a singleton, so grouping
    // switched on in one case would change the nodes in the next. A busy cursor left behind fails
    // the case that caused it.
    void cleanup()
    {
        AppSettings::instance().SetGroupByStreamType(false);
        QVERIFY(!QApplication::overrideCursor());
    }

    void theColumnsStartWithTheirWidthsAndTheDatesHidden()
    {
        TestStationList list;
        const QHeaderView* head = list.header();
        QCOMPARE(list.columnCount(), 8);
        QCOMPARE(list.headerItem()->text(4), QStringLiteral("Metadata"));
        QCOMPARE(head->sectionSize(0), 200);
        QCOMPARE(head->sectionSize(1), 60);
        QCOMPARE(head->sectionSize(2), 60);
        QCOMPARE(head->sectionSize(4), 18);
        QVERIFY(head->isSectionHidden(6));
        QVERIFY(head->isSectionHidden(7));
        // Column 5 is the last one before the hidden pair, so this pins where the hiding begins.
        QVERIFY(!head->isSectionHidden(5));
    }

    void aDoubleClickOnTheMetadataHeaderResetsItsWidth_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("width");
        QTest::newRow("metadata") << 4 << 18;
        QTest::newRow("location") << 3 << 90;
    }
    void aDoubleClickOnTheMetadataHeaderResetsItsWidth()
    {
        QFETCH(int, section);
        QFETCH(int, width);
        TestStationList list;
        // Both rows start from 90, a width neither column has to begin with for this check. Only
        // section 4 goes back to 18; section 3 keeps the 90.
        list.header()->resizeSection(section, 90);
        emit list.header()->sectionDoubleClicked(section);
        QCOMPARE(list.header()->sectionSize(section), width);
    }

    void resettingTheColumnsForgetsTheLayoutForGood()
    {
        AppSettings& settings = AppSettings::instance();
        // Held by pointer so that the list can be destroyed in the middle of the case.
        auto list = std::make_unique<TestStationList>();
        list->header()->resizeSection(0, 250);
        settings.saveTreeHeaderState(list.get());
        // Set up ahead of the menu, because choosing the entry leads to the box that this helper
        // has to answer.
        ModalBoxHelper boxes;
        TestSupport::PopupMenuHelper menu;
        list->setHeaderMenuEnabled(true);
        QVERIFY(menu.run([&] { list->showHeaderMenu(QPoint(5, 5)); }, "Reset columns"));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"A restart is required for this option"});
        QVERIFY(settings.GetTreeHeaderState(list.get()).isEmpty());
        // The state is looked up through a list object. This second list serves for the lookup
        // once the first is gone.
        TestStationList probe;
        // Destroying the list must not store its layout again, or the reset would be undone at the
        // next start.
        list.reset();
        QVERIFY(settings.GetTreeHeaderState(&probe).isEmpty());
    }

    void aLongResultWaitsBehindThePagingRow()
    {
        TestStationList list;
        list.setPageSize(100);
        feedStations(list, 250);
        // 250 stations with a page of 100 give 100 station rows and the paging row, which sits at
        // index 100. 150 are left and the next page takes 100 of them.
        QCOMPARE(list.topLevelItemCount(), 101);
        QCOMPARE(list.topLevelItem(100)->text(0), QStringLiteral("Show 100 more... (150 remaining)"));
        QCOMPARE(list.shownCount(), 100);

        list.moreRowClicked();
        // The paging row moves behind the new rows: 200 stations plus one. Its text offers the
        // smaller of page size and rest, here 50 of 50.
        QCOMPARE(list.topLevelItemCount(), 201);
        QCOMPARE(list.topLevelItem(200)->text(0), QStringLiteral("Show 50 more... (50 remaining)"));
        QCOMPARE(list.stationItem(list.topLevelItem(200))->linkText(), list.topLevelItem(200)->text(0));

        list.moreRowClicked();
        // With nothing left to wait, the paging row is removed and the last index, 249, holds a
        // station.
        QCOMPARE(list.topLevelItemCount(), 250);
        QVERIFY(!list.pagingRow());
        QCOMPARE(list.topLevelItem(249)->text(0), QStringLiteral("S 250"));
    }

    void withoutPageSizeEveryStationIsARowAtOnce()
    {
        // No page size is set, so the list starts without paging and nothing is held back.
        TestStationList list;
        feedStations(list, 250);
        QCOMPARE(list.topLevelItemCount(), 250);
        QVERIFY(!list.pagingRow());
        QCOMPARE(list.pendingCount(), 0);
    }

    void realPlayerAndWebsiteStationsGetNoRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("RealPlayer") << 5;
        QTest::newRow("Website") << 10;
    }
    void realPlayerAndWebsiteStationsGetNoRow()
    {
        QFETCH(int, type);
        // Kind 5 groups by genre, as the rows of the grouping case show. Both stations are
        // \"Rock\", so a skipped one that still counted would turn the node text into 2 stations.
        TestStationList list(5);
        BASS::Station skipped;
        fill(skipped, {"X1", "Skipped", type, "Rock"});
        list.feed(skipped);
        BASS::Station kept;
        fill(kept, {"X2", "Kept", 1, "Rock"});
        list.feed(kept);
        QCOMPARE(list.shownCount(), 1);
        QCOMPARE(topTexts(list), QStringList{"Rock (1 station)"});
        // The skipped station's id is not remembered either, so the list does not claim to hold
        // it.
        QVERIFY(!list.containsStationId("X1"));
    }

    void stationsGroupUnderOneNodePerCategory_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<StationSpec>>("stations");
        QTest::addColumn<QStringList>("nodes");
        // The node keeps the spelling of the station that came first: \"Rock\" then \"rock\" gives
        // one node named \"Rock\" with 2 stations.
        QTest::newRow("genre ignores case") << 5 << QList<StationSpec>{{"G1", "One", 1, "Rock"}, {"G2", "Two", 1, "rock"}}
                                            << QStringList{"Rock (2 stations)"};
        // A station with a state gets a node of its own beside the plain country. The nodes stand
        // in the order of feeding, not of the alphabet.
        QTest::newRow("country keeps states apart")
            << 3
            << QList<StationSpec>{{"C1", "One", 1, "", "Germany", "Bavaria"}, {"C2", "Two", 1, "", "Germany"}}
            << QStringList{"Germany, Bavaria (1 station)", "Germany (1 station)"};
    }
    void stationsGroupUnderOneNodePerCategory()
    {
        QFETCH(int, kind);
        QFETCH(QList<StationSpec>, stations);
        QFETCH(QStringList, nodes);
        TestStationList list(kind);
        for (const StationSpec& spec : stations) {
            BASS::Station station;
            fill(station, spec);
            list.feed(station);
        }
        QCOMPARE(topTexts(list), nodes);
    }

    void streamTypeNodesGroupBelowTheCategory()
    {
        // Switched on before the list is made, since the list has its indentation of 10 right
        // after construction. cleanup() switches it off.
        AppSettings::instance().SetGroupByStreamType(true);
        TestStationList list(5);
        QCOMPARE(list.indentation(), 10);
        BASS::Station mp3;
        fill(mp3, {"T1", "One", 1, "Jazz"});
        list.feed(mp3);
        BASS::Station aac;
        fill(aac, {"T2", "Two", 3, "Jazz"});
        list.feed(aac);
        QCOMPARE(list.topLevelItemCount(), 1);
        QTreeWidgetItem* genre = list.topLevelItem(0);
        // The two children are stream type nodes, one for type 1 and one for type 3, so the
        // stations sit on the third level: genre, stream type, station.
        QCOMPARE(genre->childCount(), 2);
        QCOMPARE(list.countStations(genre), 2);
        QCOMPARE(list.stationItem(genre->child(1))->type(), int(TreeStationItem::StreamTypeNode));
        QCOMPARE(genre->child(1)->child(0)->text(0), QStringLiteral("Two"));
    }

    void aRequestFillsTheListFromTheDirectory()
    {
        m_server.route(DirectoryTest::kListPath,
                       HttpRoute::text(DirectoryTest::stationsReply("E", 3).toUtf8(), "text/xml"));
        TestStationList list;
        QSignalSpy started(&list, &TreeBaseStations::signal_downloadStarted);
        QSignalSpy finished(&list, &TreeBaseStations::signal_downloadFinished);
        list.request(QStringLiteral("jazz"));
        // wait() only notices signals sent after it is called. That is enough here because the
        // answer arrives through the event loop, after request() has returned.
        QVERIFY(finished.wait(30000));
        QCOMPARE(started.count(), 1);
        QCOMPARE(topTexts(list), (QStringList{"E 1", "E 2", "E 3"}));
        QCOMPARE(list.topLevelItem(0)->text(1), QStringLiteral("128"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void aNodeRequestThatFindsNothingSaysSo()
    {
        m_server.route(DirectoryTest::kListPath, HttpRoute::text("<stations></stations>", "text/xml"));
        TestStationList list(3);
        QTreeWidgetItem* node = list.createItem(TreeStationItem::CountryNode);
        list.stationItem(node)->setName(QStringLiteral("Germany"));
        // The tree owns the node from here on, and the request below fills in the children of this
        // node instead of the top level.
        list.addTopLevelItem(node);
        list.setNodeTitle(QStringLiteral("Germany"));
        QSignalSpy finished(&list, &TreeBaseStations::signal_downloadFinished);
        list.request(QStringLiteral("country:Germany"), node);
        QVERIFY(finished.wait(30000));
        // The one child is a message, not a station, so the node's count stays at 0 although
        // childCount() is 1.
        QCOMPARE(node->childCount(), 1);
        QCOMPARE(node->child(0)->text(0), QStringLiteral("Nothing found"));
        QCOMPARE(node->text(0), QStringLiteral("Germany (0 stations)"));
    }

    void aFailedRequestIsSaidInTheListUnlessStopped_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("failed") << false;
        QTest::newRow("stopped") << true;
    }
    void aFailedRequestIsSaidInTheListUnlessStopped()
    {
        QFETCH(bool, stop);
        HttpRoute route = HttpRoute::withStatus(500);
        // For the stopped row the server leaves one request without an answer, which keeps it
        // running until the test stops it. The other row gets the status 500 straight away.
        route.silentRequests = stop ? 1 : 0;
        m_server.route(DirectoryTest::kListPath, route);
        TestStationList list;
        ModalBoxHelper boxes;
        QSignalSpy finished(&list, &TreeBaseStations::signal_downloadFinished);
        QSignalSpy started(&list, &TreeBaseStations::signal_downloadStarted);
        list.request(QStringLiteral("fails"));
        // The signal may already have come inside request(). Waiting alone would then run into the
        // timeout, so the count is looked at first.
        QVERIFY(started.count() == 1 || started.wait(30000));
        QVERIFY(QApplication::overrideCursor());
        if (stop)
            list.directory()->stopAllRequests();
        // Stopping may finish the request inside the call, so the same double check is needed
        // here.
        QVERIFY(finished.count() == 1 || finished.wait(30000));
        QVERIFY(!QApplication::overrideCursor());
        // The failure is said in the list, naming the service: no box.
        QVERIFY(boxes.texts().isEmpty());
        if (stop) {
            // A stop is the user's own wish and not a failure: the list stays empty, with no
            // message row.
            QCOMPARE(list.topLevelItemCount(), 0);
        } else {
            QCOMPARE(list.topLevelItemCount(), 1);
            const QString said = list.topLevelItem(0)->text(0);
            // Only the start and the end of the sentence are compared. The reason in the brackets
            // between them is left open.
            QVERIFY2(said.startsWith(QStringLiteral("The service at 127.0.0.1 did not answer (")), qPrintable(said));
            QVERIFY2(said.endsWith(QStringLiteral("). Check the connection to the internet, then load the list again.")),
                     qPrintable(said));
            // The message spans all columns; otherwise it would be cut at the width of the first
            // one.
            QVERIFY(list.topLevelItem(0)->isFirstColumnSpanned());
        }
    }

    void theStationEditRequestAlsoGetsAndDropsTheBusyCursor()
    {
        TestStationList list;
        // The directory's signals are sent by hand, with no server involved. Qt keeps override
        // cursors on a stack, so each start needs exactly one matching finish to bring the normal
        // cursor back.
        emit list.directory()->signal_requestStarted(100);
        QVERIFY(QApplication::overrideCursor());
        emit list.directory()->signal_requestFinished(100, false);
        QVERIFY(!QApplication::overrideCursor());
    }

    void aBusyListAsksForPatience()
    {
        // No request is answered: a late one from an earlier case must not
        // use up the silence and let this list finish early.
        HttpRoute route = HttpRoute::text("<stations></stations>", "text/xml");
        route.silentRequests = -1;
        m_server.route(DirectoryTest::kListPath, route);
        TestStationList list;
        QSignalSpy started(&list, &TreeBaseStations::signal_downloadStarted);
        list.request(QStringLiteral("slow"));
        QVERIFY(started.count() == 1 || started.wait(30000));
        // Made before checkNotBusy(), which opens the box this helper answers.
        ModalBoxHelper boxes;
        QVERIFY(!list.checkNotBusy());
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Application is currently working"});
        // A busy client takes no second request.
        list.request(QStringLiteral("second"));
        // The count staying at 1 shows that the second request was not started while the first one
        // was running.
        QCOMPARE(started.count(), 1);
        // Stopping takes effect within the call: the list is free on the next line without the
        // event loop running, and the busy cursor is gone before cleanup() looks for it.
        list.directory()->stopAllRequests();
        QVERIFY(list.checkNotBusy());
    }

    void sortingByBitrateSortsByNameFirstAndKeepsThePagingRowLast()
    {
        // The kept names run against the order of the ids: B1 is Beta and B2 is Alpha. Rows show
        // the id as text, so the results tell whether the kept name or the feeding order settles a
        // tie.
        keep("B1", "Beta", {"128 kbps"});
        keep("B2", "Alpha", {"128000"});
        keep("B3", "Gamma", {"64"});
        keep("B4", "Delta", {"1000"});
        TestStationList list;
        list.setPageSize(4);
        // Five stations with a page of 4 leave B5 waiting, which is why the texts end with a
        // paging row for 1 more.
        for (const char* id : {"B1", "B2", "B3", "B4", "B5"}) {
            BASS::Station station;
            fill(station, {id, id});
            list.feed(station);
        }
        list.header()->setSortIndicator(1, Qt::AscendingOrder);
        list.setSorting();
        // Delta 1000 counts as 1, Alpha's 128000 as 128 and stays before Beta.
        QCOMPARE(topTexts(list), (QStringList{"B4", "B3", "B2", "B1", "Show 1 more... (1 remaining)"}));

        // A later sort reads the records afresh.
        PresetCache::find("B1")->streams().first()->setBitrate("10");
        // B1 now counts as 10, so the ascending values are 1, 10, 64 and 128, and B1 moves from
        // fourth to second place.
        list.setSorting();
        QCOMPARE(topTexts(list), (QStringList{"B4", "B1", "B3", "B2", "Show 1 more... (1 remaining)"}));
        // Once sorting is set up, changing the indicator sorts again by itself. B2 with 128 comes
        // first, while the paging row stays at the end instead of turning to the top with the
        // order.
        list.header()->setSortIndicator(1, Qt::DescendingOrder);
        QCOMPARE(topTexts(list).first(), QStringLiteral("B2"));
        QCOMPARE(topTexts(list).last(), QStringLiteral("Show 1 more... (1 remaining)"));
    }

    void thePagingRowComparesWithNoRow()
    {
        TestStationList list;
        QTreeWidgetItem* paging = list.createItem(TreeStationItem::PagingRow);
        QTreeWidgetItem* station = list.createItem(TreeStationItem::StationRow);
        // Neither row is less than the other, so the comparison alone cannot keep the paging row
        // last; the list has to see to its place separately.
        QVERIFY(!(*paging < *station));
        QVERIFY(!(*station < *paging));
        // These rows were never added to the list, so the test has to delete them.
        delete paging;
        delete station;
    }

    void aDragCarriesTheIdOfTheFirstRow_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("bytes");
        // The bytes have the form in which QDataStream writes a QString: a length of 6 in bytes,
        // then two bytes for each of the three characters. A null string has FFFFFFFF in place of
        // the length.
        QTest::newRow("abc") << "abc" << QByteArray::fromHex("00000006006100620063");
        QTest::newRow("no station") << QString() << QByteArray::fromHex("FFFFFFFF");
    }
    void aDragCarriesTheIdOfTheFirstRow()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, bytes);
        // Without this call the first row's id, \"none\", has no kept station behind it, and the
        // drag carries a null id.
        if (!id.isEmpty())
            keep(id, QStringLiteral("Dragged"), {"128"});
        TestStationList list;
        for (const QString& rowId : {id.isEmpty() ? QStringLiteral("none") : id, QStringLiteral("D2"), QStringLiteral("D3")}) {
            BASS::Station station;
            fill(station, {rowId, rowId});
            list.feed(station);
        }
        // Three rows are dragged but the data holds one id, that of the first. The caller owns the
        // returned object, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(list.dragData({list.topLevelItem(0), list.topLevelItem(1), list.topLevelItem(2)}));
        QVERIFY(data);
        QCOMPARE(data->data("text/station_id"), bytes);
        QCOMPARE(list.mimeTypes(), QStringList{"text/station_id"});
        // The event only borrows the mime data, which is declared before it and so outlives it.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &enter);
        // The list is a source for drags only: it turns down even its own format.
        QVERIFY(!enter.isAccepted());
    }

    void idleIconsFollowTheSourceAndTheFavouritesFlag_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("favoritesFirst");
        QTest::addColumn<QString>("icon");
        const QString station = ":/Saffrel/Resources/RadioStation.png";
        const QString favorites = ":/Saffrel/Resources/favorites.ico";
        const QString lastfm = ":/Saffrel/Resources/lastfm.png";
        QTest::newRow("plain") << "http://127.0.0.1:9/a" << false << false << station;
        QTest::newRow("favourite") << "http://127.0.0.1:9/a" << true << false << favorites;
        QTest::newRow("last.fm favourite") << "lastfm://globaltags/rock" << true << false << lastfm;
        // The same address and favourite as in the row above, so the flag alone decides whether
        // the favourite icon beats the source's.
        QTest::newRow("last.fm favourite, favourites first") << "lastfm://globaltags/rock" << true << true << favorites;
        // The flag is on but the station is no favourite, so the source icon stays: the flag only
        // changes the order of the two.
        QTest::newRow("shoutcast") << "http://yp.shoutcast.com/sbin/tunein?id=1" << false << true
                                   << ":/Saffrel/Resources/shoutcast.gif";
        QTest::newRow("live365") << "http://www.live365.com/play/x" << false << false
                                 << ":/Saffrel/Resources/live365.ico";
    }
    void idleIconsFollowTheSourceAndTheFavouritesFlag()
    {
        QFETCH(QString, url);
        QFETCH(bool, favorite);
        QFETCH(bool, favoritesFirst);
        QFETCH(QString, icon);
        TestStationList list;
        list.setFavoritesFirst(favoritesFirst);
        QTreeWidgetItem* row = list.createItem(TreeStationItem::StationRow);
        list.addTopLevelItem(row);
        TreeStationItem* record = list.stationItem(row);
        // The address is set on the row's record and, for a favourite, on the kept preset's stream
        // too, so both name the same source.
        record->setUrl(url);
        if (favorite) {
            auto preset = keep(QStringLiteral("I1"), QStringLiteral("Icon"), {"128"});
            preset->streams().first()->setUrl(url);
            preset->setFavorite(true);
            record->setStation(preset);
        }
        list.sourceIcon(row, 0);
        QVERIFY(sameIcon(row->icon(0), icon));
        // State 0 above shows the source icon. States 3 and 8 both show the speaker, yet the
        // record keeps the exact number, so the icon alone does not tell them apart.
        list.sourceIcon(row, 3);
        QVERIFY(sameIcon(row->icon(0), ":/Saffrel/Resources/speaker_medium_16.png"));
        QCOMPARE(record->listenState(), 3);
        list.sourceIcon(row, 8);
        QVERIFY(sameIcon(row->icon(0), ":/Saffrel/Resources/speaker_medium_16.png"));
        QCOMPARE(record->listenState(), 8);
    }

    void theCurrentStationShowsTheSpeakerWhenAdded()
    {
        RecordingWindow window;
        // Must be set before the station is fed, because the row gets its icon and listen state 1
        // while it is being added, with no later update in this case.
        window.currentStation = QStringLiteral("P1");
        keep("P1", "Playing", {"128"});
        TestStationList list;
        BASS::Station station;
        fill(station, {"P1", "Playing"});
        list.feed(station);
        QVERIFY(sameIcon(list.topLevelItem(0)->icon(0), ":/Saffrel/Resources/speaker_medium_16.png"));
        QCOMPARE(list.stationItem(list.topLevelItem(0))->listenState(), 1);
    }

private:
    // One server for the whole run. Its routes stay set from case to case, so a case that sends a
    // request sets its own route first.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTreeBaseStations)
#include "test_treebasestations.moc"
