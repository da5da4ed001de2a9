/*
 * Checks the frame that holds the pane list, the tab pages and the library tree: which panes open,
 * how list and pages follow each other, and when a pane gets its web view. A new TreeTabsFrame has
 * no tabs; openPanes fills it, and panes are then reached by type or by tab index, two different
 * numberings. Hidden panes and the theme are settings shared between tests, so they are written
 * before the frame is constructed. Selection changes are read from signal_selectionChanged.
 */
#include "player/panes/treelibrary.h"
#include "player/panes/treelisttabs.h"
#include "player/panes/treelisttabsframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treestationview.h"
#include "player/panes/treewrapper.h"
#include "player/storage/stationevents.h"
#include "player/storage/stylesheets.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QWebView>

using namespace StorageTest;

namespace {

// Keeps tab order, so comparing with an expected list checks both which panes are there and how
// they are ordered.
QList<int> pageTypes(const TreeTabsFrame& frame)
{
    QList<int> types;
    for (int index = 0; index < frame.tabCount(); ++index)
        types << frame.paneTypeAt(index);
    return types;
}

// In ascending order, which is also the tab order, so with nothing hidden a position here is the
// tab index: type 9 is at index 4. The numbers have gaps, for instance 7, 8, 18 and 19.
const QList<int> kAllPanes = {3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22};

} // namespace

class TestTreeTabsFrame : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests, so the program folder is set before the first frame is made.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }
    // Runs after every test and data row, also after a failed one, so hidden panes do not carry
    // over to the next frame.
    void cleanup() { settings().SetTabsDisallowed(QString()); }

    void theHostHoldsPaneListPagesAndLibraryInOneSplitter()
    {
        TreeTabsFrame frame;
        QCOMPARE(frame.objectName(), QStringLiteral("TreeTabsFrame"));
        // The lookup goes by object name, so renaming the splitter breaks it. The list frame has
        // position 0 and the library tree position 2, which leaves 1 for the pages.
        auto* splitter = frame.findChild<QSplitter*>(QStringLiteral("TreeTabsFrameSplitter"));
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Horizontal);
        QCOMPARE(splitter->count(), 3);
        auto* listFrame = qobject_cast<TreeListTabsFrame*>(splitter->widget(0));
        QVERIFY(listFrame);
        QCOMPARE(listFrame->tabList(), frame.paneList());
        QCOMPARE(listFrame->headerText(), QStringLiteral("Library"));
        QCOMPARE(splitter->widget(2), frame.libraryTree());
        QCOMPARE(frame.libraryTree()->parentWidget(), splitter);
        // Before openPanes there is no current pane: the pointer is null and the type is -1.
        QCOMPARE(frame.tabCount(), 0);
        QCOMPARE(frame.currentPane(), nullptr);
        QCOMPARE(frame.currentPaneType(), -1);
    }

    void panesOpenInTypeOrderWithoutTheHiddenOnes_data()
    {
        QTest::addColumn<QString>("disallowed");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("none hidden") << QString() << QList<int>();
        QTest::newRow("new stations and last.fm") << "5,21" << QList<int>{5, 21};
        // The unreadable and the empty entry hide nothing, and they do not keep the 4 after them
        // from being read.
        QTest::newRow("unreadable entry counts as no pane") << "x,,4" << QList<int>{4};
        QTest::newRow("favourites") << "3" << QList<int>{3};
    }

    void panesOpenInTypeOrderWithoutTheHiddenOnes()
    {
        QFETCH(QString, disallowed);
        QFETCH(QList<int>, hidden);
        settings().SetTabsDisallowed(disallowed);
        TreeTabsFrame frame;
        frame.openPanes();
        // Removing types from a copy keeps the order of the rest. With "5,21" hidden, 14 panes
        // remain and type 6 moves from index 3 to index 2.
        QList<int> expected = kAllPanes;
        for (int type : hidden)
            expected.removeAll(type);
        QCOMPARE(pageTypes(frame), expected);
        for (int type : hidden) {
            QVERIFY(frame.isPaneDisallowed(type));
            QCOMPARE(frame.paneByType(type), nullptr);
        }
        QList<QWidget*> panes;
        frame.allPanes(panes);
        QCOMPARE(panes.size(), expected.size());
        // Widget, type and tab index must agree at every position, so allPanes has to return the
        // panes in tab order.
        for (int index = 0; index < panes.size(); ++index) {
            QCOMPARE(frame.paneByType(expected.at(index)), panes.at(index));
            QCOMPARE(frame.tabIndexOf(expected.at(index)), index);
        }
    }

    void typesWithoutAPaneFindNothing_data()
    {
        QTest::addColumn<int>("type");
        // Covers the gaps between the types, numbers beyond both ends, and -1, which is what
        // currentPaneType returns when there is no pane.
        for (int type : {0, 2, 7, 8, 18, 19, 23, 24, -1})
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    void typesWithoutAPaneFindNothing()
    {
        QFETCH(int, type);
        TreeTabsFrame frame;
        frame.openPanes();
        QCOMPARE(frame.paneByType(type), nullptr);
        QCOMPARE(frame.tabIndexOf(type), -1);
        // An unknown type must leave the selection alone and not clear it or jump to another page.
        const QWidget* before = frame.currentPane();
        frame.setCurrentPane(type);
        QCOMPARE(frame.currentPane(), before);
    }

    void thePaneListShowsEveryPageWithItsTitle()
    {
        TreeTabsFrame frame;
        frame.openPanes();
        const QListWidget* list = frame.paneList();
        QCOMPARE(list->count(), kAllPanes.size());
        QCOMPARE(list->item(0)->text(), QStringLiteral("Favorites"));
        QCOMPARE(list->item(0)->toolTip(), QStringLiteral("Current favorites"));
        QCOMPARE(list->item(5)->text(), QStringLiteral("Track History"));
        QCOMPARE(list->item(5)->toolTip(), QStringLiteral("The last 20 songs that were played"));
        // The item data holds the tab index and not the pane type: row 0 carries 0, although its
        // pane has type 3.
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), row);
    }

    // Every entry has its picture and so starts at the same place, and
    // the list is wide enough for the longest title.
    void everyPaneEntryHasAPictureAndRoomForItsTitle()
    {
        TreeTabsFrame frame;
        frame.openPanes();
        const QListWidget* list = frame.paneList();
        for (int row = 0; row < list->count(); ++row) {
            QVERIFY2(!list->item(row)->icon().isNull(), qPrintable(list->item(row)->text()));
            // An icon that is not null may still be smaller than asked for. actualSize then
            // returns the smaller size, which would shift the start of that title.
            QVERIFY2(list->item(row)->icon().actualSize(list->iconSize()) == list->iconSize(),
                     qPrintable(list->item(row)->text()));
            // This is a lower bound: text and picture must fit, while margins and spacing are not
            // counted.
            const int textWidth = list->fontMetrics().horizontalAdvance(list->item(row)->text());
            QVERIFY2(list->minimumWidth() >= textWidth + list->iconSize().width(),
                     qPrintable(list->item(row)->text()));
        }
    }

    void theDarkThemeTakesInThePaneListAndThePages_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("darkPages");
        QTest::newRow("light") << 1 << false;
        QTest::newRow("dark") << 2 << true;
    }

    void theDarkThemeTakesInThePaneListAndThePages()
    {
        QFETCH(int, theme);
        QFETCH(bool, darkPages);
        settings().SetStyleTheme(theme);
        TreeTabsFrame frame;
        // The theme goes back to 1 before anything is compared, so a failing check cannot leave it
        // dark. It also means the frame must have taken its style sheets on construction; the
        // expected ones are asked for by theme number.
        settings().SetStyleTheme(1);
        QCOMPARE(frame.paneList()->styleSheet(), settings().styleSheet(StyleSheetListView, theme));
        auto* pages = frame.findChild<QTabWidget*>();
        QVERIFY(pages);
        // The list has a style sheet in both themes, the pages only in the dark one.
        QCOMPARE(pages->styleSheet(), darkPages ? settings().styleSheet(StyleSheetWidget, theme) : QString());
    }

    void openingReportsTheFirstPaneOnce()
    {
        // Hiding type 3 makes type 4 the first pane, at row 0. The report can then be seen to
        // carry the type and not the row.
        settings().SetTabsDisallowed(QStringLiteral("3"));
        TreeTabsFrame frame;
        QSignalSpy selected(&frame, &TreeTabsFrame::signal_selectionChanged);
        frame.openPanes();
        // Many tabs are added, but only one report may come out of it.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(0).toUInt(), 4u);
        QCOMPARE(selected.first().at(1).toBool(), false);
        QCOMPARE(frame.currentPaneType(), 4);
        QCOMPARE(frame.paneList()->currentRow(), 0);
    }

    void everyChangeOfThePageReportsItsType()
    {
        TreeTabsFrame frame;
        frame.openPanes();
        QSignalSpy selected(&frame, &TreeTabsFrame::signal_selectionChanged);
        // Changes the page in three ways: by type, by tab index and by list row. Index 1 is type 4
        // and row 2 is type 5, so the types reported are 20, 4, 5. List and tabs update each
        // other, yet each change is reported once.
        frame.setCurrentPane(TreeTabsFrame::SchedulesPane);
        frame.setCurrentIndex(1);
        frame.paneList()->setCurrentRow(2);
        QList<uint> types;
        for (const QList<QVariant>& arguments : selected)
            types << arguments.first().toUInt();
        QCOMPARE(types, (QList<uint>{20, 4, 5}));
        QCOMPARE(frame.currentPane(), frame.paneByType(5));
        QCOMPARE(frame.paneList()->currentRow(), 2);
    }

    // The first web page starts the whole web engine: the window opens
    // every pane, and only the one shown makes its page.
    void aStationPageComesWhenItsPaneFirstShows()
    {
        TreeTabsFrame frame;
        frame.openPanes();
        frame.show();
        // The frame is visible here with its first pane current, and still no web view exists. The
        // wrapper of a station pane is there already, but its view() is null until the pane is
        // shown.
        QVERIFY(frame.findChildren<QWebView*>().isEmpty());
        QVERIFY(!frame.wrapper(TreeTabsFrame::FeaturedPane)->view());
        frame.setCurrentPane(TreeTabsFrame::FeaturedPane);
        TreeStationView* featured = frame.wrapper(TreeTabsFrame::FeaturedPane)->view();
        QVERIFY(featured);
        QVERIFY(frame.paneByType(TreeTabsFrame::FeaturedPane)->isAncestorOf(featured));
        QVERIFY(featured->isVisible());
        // Showing one station pane must not create the view of another.
        QVERIFY(!frame.wrapper(TreeTabsFrame::NewStationsPane)->view());
    }

    void reopeningAPaneTypeMakesNoSecondPage()
    {
        TreeTabsFrame frame;
        frame.openPanes();
        // The search pane is open already, so the number of tabs must not grow.
        frame.openPane(TreeTabsFrame::SearchPane);
        QCOMPARE(frame.tabCount(), kAllPanes.size());
    }

    // A list whose row keeps a record of its own gets the edited streams;
    // the others share the record already.
    void editedStreamsReachTheListsOwnRecords()
    {
        TreeTabsFrame frame;
        auto* list = new StationListTesting::TestStationList(5);
        frame.addStationList(list, TreeTabsFrame::SearchPane, QStringLiteral("Search"));
        StationListTesting::keep(QStringLiteral("upd-1"), QStringLiteral("Update Radio"), {QStringLiteral("128")});
        BASS::Station station;
        StationListTesting::fill(station, {QStringLiteral("upd-1"), QStringLiteral("Update Radio"), 1, QStringLiteral("Rock")});
        list->feed(station);
        TreeStationItem* record = list->stationItemById(QStringLiteral("upd-1"));
        QVERIFY(record && record->sharedStation());
        // Gives the row a copy of its own, cut off from the record it shared. From here on a
        // change of the streams can reach the row only if the list passes it on.
        record->setStation(Preset::PresetPtr::create(*record->sharedStation()));
        Preset edited = *record->sharedStation();
        // The edited station is a further copy with the same id. Its old streams go first, so the
        // count of 2 below comes from the new ones alone.
        edited.clearStreams(true);
        for (const QString& url : {QStringLiteral("http://127.0.0.1:9/one"), QStringLiteral("http://127.0.0.1:9/two")}) {
            PresetStream stream;
            stream.setUrl(url);
            // The second argument is true only for the address ending in "two", which makes that
            // stream the current one.
            edited.addStreamCopy(stream, url.endsWith(QLatin1String("two")));
        }
        emit StationEvents::instance().streamsChanged(edited);
        // The checks follow the emit directly with no event loop in between, so the update must be
        // finished when the signal returns.
        QCOMPARE(record->sharedStation()->streamCount(), 2);
        QCOMPARE(record->sharedStation()->currentUrl(), QStringLiteral("http://127.0.0.1:9/two"));
    }
};

VELMORA_TEST_MAIN(TestTreeTabsFrame)
#include "test_treetabsframe.moc"
