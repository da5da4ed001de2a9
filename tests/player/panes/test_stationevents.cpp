/*
 * Checks that three kinds of station list follow changes announced by the one station store.
 * ThreeLists shows the same station in a widget list, a model list and an HTML list; apply()
 * changes the stored data where there is any and emits the matching signal; widgetShows(),
 * modelShows() and htmlShows() then read the outcome from each list. ThreeLists::open() has to
 * come before apply(), because it loads the page and starts counting the model's changes.
 * Schedules and recording marks outlive a test in program-wide objects, so the fixture clears them
 * for its station when it is destroyed.
 */
#include "player/music/appicons.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/treestations.h"
#include "player/panes/treestationview.h"
#include "player/playback/schedulelist.h"
#include "player/storage/schedule.h"
#include "player/storage/stationevents.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/testmain.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>

using StationListTesting::sameIcon;

namespace {

// The HTML selectors further down spell this id out, as in "#idStationName_ev1", so both have to
// change together.
const QString kId = QStringLiteral("ev1");
const QString kResources = QStringLiteral(":/Saffrel/Resources/");

enum Change {
    ListenState,
    Rename,
    Remove,
    ScheduledOn,
    ScheduledOff,
    FavoriteOn,
    FavoriteOff,
    RecordingOn,
    RecordingOff
};

// One station shown at once by a widget list, a model list and an HTML
// list. The program's record of it is cached; the model list and the HTML
// list show copies of their own, as lists fed by a directory do.
class ThreeLists
{
public:
    ThreeLists()
    {
        // The cached record comes first, because the copies for the model list and the HTML list
        // are made from it.
        cached = StationListTesting::keep(kId, QStringLiteral("Event Radio"), {QStringLiteral("128")});
        BASS::Station found;
        StationListTesting::fill(found, {kId, QStringLiteral("Event Radio")});
        widget.feed(found);

        modelRecord = Preset::PresetPtr::create(*cached);
        // The list holds a plain pointer; modelRecord is the member that keeps the copy alive.
        modelRecords << modelRecord.data();
        model.resize(600, 200);
        model.setGroupColumn(-1);
        model.initTree();
        model.setStationList(&modelRecords);

        html.resize(600, 400);
        html.appendStation(Preset::PresetPtr::create(*cached));
    }

    // Schedules and the recording mark are kept in program-wide objects and would show up in the
    // next row. Favourites need no clearing, as they are stored in this fixture's own window. The
    // lists still exist while this body runs.
    ~ThreeLists()
    {
        QList<Dravik::Schedule*> schedules;
        ScheduleList::instance().schedulesForStation(kId, schedules);
        ScheduleList::instance().removeSchedules(schedules);
        emit StationEvents::instance().recordingChanged(kId, false);
    }

    bool open()
    {
        model.show();
        // Created after the list was filled, so that changes made while setting up are not
        // counted. Until then the pointer is null, and modelRowChanged() must not be called.
        modelChanges.reset(new QSignalSpy(model.model(), &QAbstractItemModel::dataChanged));
        return QTest::qWaitForWindowExposed(&model)
               && StationViewTesting::loadPage(html, [this] { html.showStations(false); });
    }

    // The model list's view paints a row again only when told.
    bool modelRowChanged() const { return !modelChanges->isEmpty(); }

    // Null once the list no longer knows the station, which is what the check for a removal looks
    // for.
    QTreeWidgetItem* widgetRow() const
    {
        const TreeStationItem* record = widget.stationItemById(kId);
        return record ? record->treeItem() : nullptr;
    }

    QModelIndex modelRow() const { return model.model()->index(0, 0); }

    // A selector that matches nothing gives a null element, so this also serves to prove that a
    // mark is absent.
    bool htmlHas(const QString& selector) { return !StationViewTesting::element(html, selector).isNull(); }

    // The play/stop strip over the hovered row of the model list.
    bool modelStripShowsStop()
    {
        // The strip belongs to the hovered row, so a mouse move is sent to the middle of that row
        // first. sendEvent() delivers it before returning, and the item can be read right after
        // it.
        const QPoint centre = model.visualRect(modelRow()).center();
        QMouseEvent move(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(model.viewport(), &move);
        const QT_EXT::IconMenuItem* item = model.iconMenu()->itemById(model.playAction());
        return item && item->state;
    }

    // The first member, so it is built before the lists and destroyed after them.
    RecordingWindow window;
    Preset::PresetPtr cached;
    StationListTesting::TestStationList widget;
    Preset::PresetPtr modelRecord;
    // The model is given the address of this list. Being declared before the model, it is
    // destroyed after it.
    QList<Preset*> modelRecords;
    TreeStations model;
    std::unique_ptr<QSignalSpy> modelChanges;
    TreeStationView html;
};

void addSchedule()
{
    Dravik::Schedule schedule;
    // The id is what ties the schedule to the station: schedulesForStation() finds it by that when
    // it is to be removed again.
    schedule.preset.setStationId(kId);
    schedule.preset.setStationName(QStringLiteral("Event Radio"));
    ScheduleList::instance().addSchedule(schedule, false);
}

// What the stores do, then what they tell the lists.
void apply(Change change, ThreeLists& lists)
{
    StationEvents& events = StationEvents::instance();
    switch (change) {
    case ListenState:
        emit events.listenStateChanged(kId, 1);
        break;
    case Rename:
        // Only the cached record is renamed. The model list and the HTML list hold copies with the
        // old name, so the new one can reach them only as a result of the signal.
        lists.cached->setStationName(QStringLiteral("Renamed Radio"));
        emit events.stationChanged(kId);
        break;
    case Remove:
        emit events.stationRemoved(kId);
        break;
    case ScheduledOn:
        addSchedule();
        emit events.scheduledChanged(kId, true);
        break;
    case ScheduledOff: {
        // Turned on first, so that there is a mark to take away. The recorded changes are then
        // cleared; otherwise the repaint from turning it on would pass for the one expected from
        // turning it off.
        apply(ScheduledOn, lists);
        lists.modelChanges->clear();
        QList<Dravik::Schedule*> schedules;
        ScheduleList::instance().schedulesForStation(kId, schedules);
        ScheduleList::instance().removeSchedules(schedules);
        emit events.scheduledChanged(kId, false);
        break;
    }
    case FavoriteOn:
        // The recording window stands in as the store of favourites, so its set is changed before
        // the signal goes out.
        lists.window.favorites.insert(kId);
        emit events.favoriteChanged(kId, true);
        break;
    case FavoriteOff:
        apply(FavoriteOn, lists);
        lists.modelChanges->clear();
        lists.window.favorites.remove(kId);
        emit events.favoriteChanged(kId, false);
        break;
    case RecordingOn:
        emit events.recordingChanged(kId, true);
        break;
    case RecordingOff:
        // Nothing but the signal is needed here: the station store itself remembers what records.
        apply(RecordingOn, lists);
        lists.modelChanges->clear();
        emit events.recordingChanged(kId, false);
        break;
    }
}

// Pictures for the widget list only; the model list marks a favourite with Favorites.png instead.
// The changes that turn a mark off fall to the default, the plain station picture.
const char* markPicture(Change change)
{
    switch (change) {
    case ScheduledOn: return "scheduled.png";
    case FavoriteOn: return "favorites.ico";
    case RecordingOn: return "Recording_Mini.png";
    default: return "RadioStation.png";
    }
}

bool widgetShows(Change change, ThreeLists& lists)
{
    QTreeWidgetItem* row = lists.widgetRow();
    switch (change) {
    case ListenState: return row && sameIcon(row->icon(0), kResources + QStringLiteral("speaker_medium_16.png"));
    case Rename: return row && row->text(0) == QStringLiteral("Renamed Radio");
    // Both conditions are needed: the station has to be unknown by its id, and no row may be left
    // in the tree.
    case Remove: return !row && lists.widget.topLevelItemCount() == 0;
    default: return row && sameIcon(row->icon(0), kResources + QLatin1String(markPicture(change)));
    }
}

QIcon modelMark(const ThreeLists& lists)
{
    return qvariant_cast<QIcon>(lists.modelRow().data(Qt::DecorationRole));
}

bool modelShows(Change change, ThreeLists& lists)
{
    const QModelIndex row = lists.modelRow();
    const QIcon mark = modelMark(lists);
    // Answered before the test for changed rows, because a removed row is not reported through
    // dataChanged.
    if (change == Remove)
        return lists.model.model()->rowCount() == 0;
    // The model may already return the right data while the view still paints the old row, so a
    // report of the change is required as well.
    if (!lists.modelRowChanged())
        return false;
    switch (change) {
    case ListenState: return lists.modelStripShowsStop();
    case Rename: return row.data().toString() == QStringLiteral("Renamed Radio");
    case ScheduledOn: return sameIcon(mark, kResources + QStringLiteral("scheduled.png"));
    case FavoriteOn: return sameIcon(mark, kResources + QStringLiteral("Favorites.png"));
    case RecordingOn: return sameIcon(mark, kResources + QStringLiteral("Recording_Mini.png"));
    default: return sameIcon(mark, kResources + QStringLiteral("RadioStation.png"));
    }
}

bool htmlShows(Change change, ThreeLists& lists)
{
    TreeStationView& html = lists.html;
    switch (change) {
    case ListenState:
        return StationViewTesting::element(html, QStringLiteral("#idListenImage_ev1")).attribute(QStringLiteral("src"))
               == QStringLiteral("qrc:/Saffrel/Resources/stop_large_over.png");
    case Rename:
        return StationViewTesting::element(html, QStringLiteral("#idStationName_ev1")).toPlainText()
               == QStringLiteral("Renamed Radio");
    // The list's own bookkeeping and the page are checked separately, as either could keep the
    // station without the other.
    case Remove: return !html.containsStation(kId) && !lists.htmlHas(QStringLiteral("#idStationName_ev1"));
    case ScheduledOn: return lists.htmlHas(QStringLiteral("#idScheduledImage_ev1 img"));
    // Only the image inside the holder is looked for, so an empty holder may stay on the page.
    case ScheduledOff: return !lists.htmlHas(QStringLiteral("#idScheduledImage_ev1 img"));
    case FavoriteOn: return lists.htmlHas(QStringLiteral("#idFavoritesImage_ev1 img"));
    case FavoriteOff: return !lists.htmlHas(QStringLiteral("#idFavoritesImage_ev1 img"));
    case RecordingOn: return lists.htmlHas(QStringLiteral("#idRecordingImage_ev1 img"));
    case RecordingOff: return !lists.htmlHas(QStringLiteral("#idRecordingImage_ev1 img"));
    }
    return false;
}

} // namespace

// Every kind of station list follows the station changes told to the
// program's one station store, without anyone calling into a list.
class TestStationEvents : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PresetListTesting::useOwnProgramFolder();
        // The window fills these at start-up; the model list marks its rows with them.
        g_iconStation = QIcon(kResources + QStringLiteral("RadioStation.png"));
        g_iconFavorites = QIcon(kResources + QStringLiteral("Favorites.png"));
        g_iconScheduled = QIcon(kResources + QStringLiteral("scheduled.png"));
        g_iconRecordingMini = QIcon(kResources + QStringLiteral("Recording_Mini.png"));
    }

    void everyKindOfListShowsTheChange_data()
    {
        QTest::addColumn<int>("change");
        // The change travels as an int, a type the test table can hold without registration, and
        // is cast back in the test.
        QTest::newRow("listen state") << int(ListenState);
        QTest::newRow("rename") << int(Rename);
        QTest::newRow("remove") << int(Remove);
        QTest::newRow("scheduled on") << int(ScheduledOn);
        QTest::newRow("scheduled off") << int(ScheduledOff);
        QTest::newRow("favourite on") << int(FavoriteOn);
        QTest::newRow("favourite off") << int(FavoriteOff);
        QTest::newRow("recording on") << int(RecordingOn);
        QTest::newRow("recording off") << int(RecordingOff);
    }

    void everyKindOfListShowsTheChange()
    {
        QFETCH(int, change);
        ThreeLists lists;
        QVERIFY(lists.open());
        apply(Change(change), lists);
        QVERIFY2(widgetShows(Change(change), lists), "the widget list");
        QVERIFY2(modelShows(Change(change), lists), "the model list");
        // The widget list and the model list are checked straight after the signal. The page is
        // given time to catch up, so its check is repeated until it holds or times out.
        QTRY_VERIFY2(htmlShows(Change(change), lists), "the HTML list");
    }

    // A list made after a recording started shows it from the start.
    void aListMadeLaterAsksTheStoreWhatRecords()
    {
        // Sent while none of the three lists exists, so they cannot have heard the signal and have
        // to ask the store. The fixture's destructor takes the mark back.
        emit StationEvents::instance().recordingChanged(kId, true);
        QVERIFY(StationEvents::instance().isRecording(kId));
        ThreeLists lists;
        QVERIFY(lists.open());
        QVERIFY(widgetShows(RecordingOn, lists));
        QVERIFY(sameIcon(modelMark(lists), kResources + QStringLiteral("Recording_Mini.png")));
        // Needs no waiting, unlike a change to an open page: open() has already waited for the
        // page to load.
        QVERIFY(htmlShows(RecordingOn, lists));
    }

    void aChangeOfAnotherStationLeavesTheRowsAlone()
    {
        ThreeLists lists;
        QVERIFY(lists.open());
        // Same signals as for the station shown, but with another id: a list that ignored the id
        // would lose its row or gain a recording mark.
        emit StationEvents::instance().stationRemoved(QStringLiteral("other"));
        emit StationEvents::instance().recordingChanged(QStringLiteral("other"), true);
        QVERIFY(lists.widgetRow());
        QCOMPARE(lists.model.model()->rowCount(), 1);
        QVERIFY(lists.html.containsStation(kId));
        QVERIFY(sameIcon(modelMark(lists), kResources + QStringLiteral("RadioStation.png")));
        // The fixture clears the recording mark of its own station only, so this one is taken back
        // here.
        emit StationEvents::instance().recordingChanged(QStringLiteral("other"), false);
    }
};

VELMORA_TEST_MAIN(TestStationEvents)
#include "test_stationevents.moc"
