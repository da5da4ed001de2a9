/*
 * Checks the frame around the favourites lists: its filter box, saved filters with their tag links
 * and menus, folder menu, paging button and station panel. A subclass writes down the filter
 * hooks, so tests call slots or pick menu entries and compare the recorded texts. Saved filters
 * live both in the frame and in the shared AppSettings, which are emptied before each test because
 * a frame stores its filters again when destroyed. The folder cache is not emptied, so the order
 * of the two folder tests matters.
 */
#include "player/panes/tagslabel.h"
#include "player/panes/treebasefavoritesframe.h"
#include "player/panes/treestationpanelframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The frame with its hooks written down.
class FilterRecordingFrame : public TreeBaseFavoritesFrame
{
public:
    explicit FilterRecordingFrame(QWidget* parent = nullptr)
        : TreeBaseFavoritesFrame(parent, QStringLiteral("FilterRecordingFrame"))
    {
        // The frame gets a plain label as its content, since these tests look only at the parts
        // around it.
        setCenterWidget(new QLabel(this));
    }
    // Holds the filter texts in the order of the calls, with <cleared> for a cleared filter, so
    // one list shows both kinds of call in sequence.
    QStringList filters;

protected:
    void onFilter(const QString& text) override { filters << text; }
    void onFilterCleared() override { filters << QStringLiteral("<cleared>"); }
};

// Reads the filters from the settings, so it shows what was really stored and not what a frame
// holds in memory.
QStringList storedFavouriteFilters()
{
    SearchHistoryList list;
    AppSettings::instance().GetFavSearchItem(list);
    QStringList texts;
    for (const auto& item : list)
        texts.append(item->text());
    return texts;
}

// The counterpart for the filters a frame holds in memory.
QStringList savedFilterTexts(const TreeBaseFavoritesFrame& frame)
{
    QStringList texts;
    for (const auto& item : frame.savedFilters())
        texts.append(item->text());
    return texts;
}

// Saves the way the user does: the text goes into the filter box first, because the save slot
// takes no text and reads it from there.
void saveFavouriteFilter(TreeBaseFavoritesFrame& frame, const QString& text)
{
    frame.filterBox()->lineEdit()->setText(text);
    frame.slot_buttSaveClicked();
}

// The key event goes to the native window, so that Qt also updates the modifier state of the whole
// application. The window must have been shown before, as windowHandle() is null until then, and
// each press needs its release or Control stays held for later tests.
void holdControl(QWidget* window, bool down)
{
    if (down)
        QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    else
        QTest::keyRelease(window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
}

// A tag link is the internal address, the object name of the tags label, an underscore and the
// filter text, such as FavSearchTags_rock at the end.
QString favouriteTagLink(const QString& text)
{
    return kInternalLinkAddress + QStringLiteral("FavSearchTags_") + text;
}

} // namespace

class TestTreeBaseFavoritesFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PresetListTesting::useOwnProgramFolder();
        // A QSignalSpy can record a pointer argument only if its type is known to the meta-object
        // system; the next-view signal carries a QPushButton pointer.
        qRegisterMetaType<QPushButton*>();
    }
    // QTest calls this before each test function and data row. It removes filters that the frame
    // of the previous test stored on destruction.
    void init() { AppSettings::instance().SetFavSearchItem({}); }

    void theTopRowHoldsTheControlsInOrder()
    {
        FilterRecordingFrame frame;
        QT_EXT::LineEditFilter* box = frame.filterBox();
        QCOMPARE(box->minimumSize(), QSize(80, 22));
        QCOMPARE(box->maximumSize(), QSize(100, 22));
        QCOMPARE(box->toolTip(), QStringLiteral("Type to filter"));
        auto* layout = qobject_cast<QGridLayout*>(frame.topWidget()->layout());
        QVERIFY(layout);
        QStringList order;
        for (int column = 0; column < layout->columnCount(); ++column) {
            QWidget* widget = layout->itemAtPosition(0, column)->widget();
            auto* button = qobject_cast<QAbstractButton*>(widget);
            // Buttons are named by their text and other widgets by their class, so one list of
            // strings describes the whole row. The last button has no text and appears as an empty
            // string.
            order << (button ? button->text() : QString::fromLatin1(widget->metaObject()->className()));
        }
        QCOMPARE(order, (QStringList{"QT_EXT::LineEditFilter", "Save", "Folders", "Group by", "TagsLabelScroll", ""}));
        // The tags in column 4 take the spare width, while the other controls keep theirs.
        for (int column = 0; column < layout->columnCount(); ++column)
            QCOMPARE(layout->columnStretch(column), column == 4 ? 1 : 0);
        QCOMPARE(frame.tagsLabel()->objectName(), QStringLiteral("FavSearchTags"));
    }

    void anEmptyFilterIsNotSaved()
    {
        FilterRecordingFrame frame;
        QSignalSpy saved(&frame, &TreeBaseFavoritesFrame::signal_searchHistorySaved);
        saveFavouriteFilter(frame, QString());
        QCOMPARE(saved.size(), 0);
        QVERIFY(frame.savedFilters().isEmpty());
    }

    void aTextSavedTwiceIsKeptOnce()
    {
        FilterRecordingFrame frame;
        QSignalSpy saved(&frame, &TreeBaseFavoritesFrame::signal_searchHistorySaved);
        saveFavouriteFilter(frame, QStringLiteral("rock"));
        saveFavouriteFilter(frame, QStringLiteral("rock"));
        QCOMPARE(saved.size(), 1);
        // The signal's first argument is the frame that saved, so a receiver can tell it apart
        // from other frames.
        QCOMPARE(saved.first().first().value<TreeBaseFrame*>(), &frame);
        QCOMPARE(storedFavouriteFilters(), QStringList{"rock"});
        QVERIFY(frame.tagsLabel()->text().contains(QStringLiteral("FavSearchTags_rock")));
    }

    void theSettingsKeepTwentyFiveOfThirtyInTheirOrder()
    {
        FilterRecordingFrame frame;
        QStringList expected;
        for (int i = 1; i <= 30; ++i) {
            saveFavouriteFilter(frame, QStringLiteral("f%1").arg(i));
            // The limit keeps the oldest entries: f1 to f25 stay and f26 to f30 are not stored.
            if (i <= 25)
                expected << QStringLiteral("f%1").arg(i);
        }
        QCOMPARE(storedFavouriteFilters(), expected);
        // A second frame reads the stored filters when it is built, which shows that the order
        // survives the way through the settings.
        FilterRecordingFrame again;
        QCOMPARE(savedFilterTexts(again), expected);
    }

    void withControlHeldTheTextGoesToTheDirectory()
    {
        RecordingWindow window;
        FilterRecordingFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        holdControl(&frame, true);
        frame.slot_Search(QStringLiteral("jazz"));
        // An empty text must not start a directory search, even with Control held.
        frame.slot_Search(QString());
        holdControl(&frame, false);
        QCOMPARE(window.calls, QStringList{"searchDirectory jazz"});
        // The search went to the window instead, so the frame's own list is left unfiltered.
        QVERIFY(frame.filters.isEmpty());
    }

    void aTagLinkFiltersByTheTextAfterTheName_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("filter");
        QTest::newRow("link") << favouriteTagLink(QStringLiteral("rock")) << "rock";
        // Only the part up to the underscore after the label's name is cut off. Cutting at the
        // last underscore would leave just bass.
        QTest::newRow("link with underscore") << favouriteTagLink(QStringLiteral("drum_bass")) << "drum_bass";
        // Percent encoding is undone, so %20 comes back as a space.
        QTest::newRow("encoded link") << favouriteTagLink(QStringLiteral("hip%20hop")) << "hip hop";
        // A text without the link address is taken whole, underscore included.
        QTest::newRow("plain text from a menu") << "drum_bass" << "drum_bass";
    }

    void aTagLinkFiltersByTheTextAfterTheName()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, filter);
        FilterRecordingFrame frame;
        frame.slot_linkClicked(clicked);
        QCOMPARE(frame.filters, QStringList{filter});
        QCOMPARE(frame.filterBox()->lineEdit()->text(), filter);
    }

    void theMenuLinkOffersTheSavedFilters()
    {
        FilterRecordingFrame frame;
        saveFavouriteFilter(frame, QStringLiteral("rock"));
        saveFavouriteFilter(frame, QStringLiteral("jazz"));
        frame.filterBox()->lineEdit()->clear();
        // Typing and saving above may have left entries, so the record is emptied to count just
        // what the menu causes.
        frame.filters.clear();
        TestSupport::PopupMenuHelper helper;
        // The link text menu is reserved: it opens the saved filters and does not filter by the
        // word menu.
        QVERIFY(helper.run([&] { frame.slot_linkClicked(favouriteTagLink(QStringLiteral("menu"))); }));
        QCOMPARE(helper.texts(), (QStringList{"jazz", "rock"}));
        // The helper closed the popup without a choice, and that must not filter.
        QVERIFY(frame.filters.isEmpty());
        QVERIFY(helper.run([&] { frame.slot_linkClicked(favouriteTagLink(QStringLiteral("menu"))); },
                           QStringLiteral("jazz")));
        QCOMPARE(frame.filters, QStringList{"jazz"});
    }

    void theSavedFilterMenuClearsOrRemovesOne()
    {
        FilterRecordingFrame frame;
        saveFavouriteFilter(frame, QStringLiteral("rock"));
        saveFavouriteFilter(frame, QStringLiteral("jazz"));
        TestSupport::PopupMenuHelper helper;
        QVERIFY(helper.run([&] { frame.slot_buttConfClicked(); }));
        QCOMPARE(helper.texts(), (QStringList{"Clear", "jazz", "rock"}));
        QVERIFY(helper.entry(QStringLiteral("rock")).checked);
        // Opening the menu and leaving it changes nothing. The stored order is still the order of
        // saving, while the menu shows jazz before rock.
        QCOMPARE(storedFavouriteFilters(), (QStringList{"rock", "jazz"}));
        // A saved filter appears checked, and choosing it removes it. The context menu request
        // leads to the same menu as the button.
        QVERIFY(helper.run([&] { frame.slot_customContextMenuRequested(QPoint()); }, QStringLiteral("rock")));
        QCOMPARE(storedFavouriteFilters(), QStringList{"jazz"});
        // Clear empties the stored list and also takes the links out of the tags label.
        QVERIFY(helper.run([&] { frame.slot_buttConfClicked(); }, QStringLiteral("Clear")));
        QCOMPARE(storedFavouriteFilters(), QStringList());
        QVERIFY(!frame.tagsLabel()->text().contains(QStringLiteral("FavSearchTags_jazz")));
    }

    // Runs before any folder is cached.
    void withoutFoldersTheMenuOnlyShowsAll()
    {
        // QTest runs the slots in the order they are declared, so this test has to stay ahead of
        // the next one, which adds a folder to the shared cache.
        FilterRecordingFrame frame;
        TestSupport::PopupMenuHelper helper;
        QVERIFY(helper.run([&] { frame.foldersButton()->menu()->exec(QPoint()); }));
        QCOMPARE(helper.entries().size(), 1);
        QCOMPARE(helper.texts(), QStringList{"Show all"});
    }

    void aFolderFiltersByItsNameAndShowAllClears()
    {
        PresetCache::addFolder(QStringLiteral("Morning"));
        FilterRecordingFrame frame;
        QMenu* menu = frame.foldersButton()->menu();
        TestSupport::PopupMenuHelper helper;
        QVERIFY(helper.run([&] { menu->exec(QPoint()); }, QStringLiteral("Morning")));
        // With a folder cached, a separator follows the first entry. The entries are those of the
        // popup just closed, as the helper keeps them after the run.
        QVERIFY(helper.entries().at(1).separator);
        QVERIFY(helper.run([&] { menu->exec(QPoint()); }, QStringLiteral("Show all")));
        // A folder filters by its name through onFilter, while Show all goes to onFilterCleared
        // and not to onFilter with an empty text.
        QCOMPARE(frame.filters, (QStringList{"Morning", "<cleared>"}));
    }

    void theNextViewButtonAsksForTheNextPage()
    {
        FilterRecordingFrame frame;
        QSignalSpy asked(&frame, &TreeBaseFavoritesFrame::signal_nextView);
        frame.nextViewButton()->click();
        frame.slot_nextView();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).at(0).value<QPushButton*>(), frame.nextViewButton());
        // The second argument tells the two ways apart: true for a click on the button, false for
        // a direct call of the slot.
        QCOMPARE(asked.at(0).at(1).toBool(), true);
        QCOMPARE(asked.at(1).at(1).toBool(), false);
    }

    void theStationPanelComesAndGoes()
    {
        FilterRecordingFrame frame;
        frame.resize(600, 400);
        frame.showStationPanel(true);
        QVERIFY(frame.stationPanelFrame());
        QCOMPARE(frame.rightWidget(), frame.stationPanelFrame());
        frame.showStationPanel(false);
        QCOMPARE(frame.rightWidget(), nullptr);
        // Hiding takes the panel out of the right-hand place but does not delete it, so
        // stationPanelFrame() still returns it.
        QVERIFY(frame.stationPanelFrame());
    }

    void destructionStoresTheFiltersWithoutSignalling()
    {
        auto* frame = new FilterRecordingFrame;
        saveFavouriteFilter(*frame, QStringLiteral("late"));
        // Emptying the settings after the save makes sure that the text found at the end was
        // written by the destructor.
        AppSettings::instance().SetFavSearchItem({});
        // The spy is created after the save, so the signal sent by that save is not counted.
        // During destruction a receiver would be handed a frame that is already being taken apart.
        QSignalSpy saved(frame, &TreeBaseFavoritesFrame::signal_searchHistorySaved);
        delete frame;
        QCOMPARE(saved.size(), 0);
        QCOMPARE(storedFavouriteFilters(), QStringList{"late"});
    }
};

VELMORA_TEST_MAIN(TestTreeBaseFavoritesFrame)
#include "test_treebasefavoritesframe.moc"
