/*
 * Compares a newly built main window with tables of expected texts, sizes, positions and menu
 * entries. One window is created before the first test and shared by all of them through m_window,
 * so the tests only read it; a change made in one would leak into those after it. Where a test has
 * a partner ending in _data, Qt Test runs that first and then the test once per row, and the rows
 * name widgets, actions and menus by objectName, so renaming one in the form breaks its row.
 */
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QStackedWidget>

using namespace WindowTesting;

// The window's form as the start-up leaves it: sizes, actions, widgets,
// tab order and the menus the user sees.
class TestSaffrelForm : public QObject
{
    Q_OBJECT
private slots:
    // The program setup comes before the constructor so that the window is built with it in
    // effect.
    void initTestCase()
    {
        useInstalledProgram();
        m_window = new Saffrel;
    }

    // The window has no parent to delete it, so it is freed here, after the last test. Deleting
    // the initial null does no harm if it was never built.
    void cleanupTestCase() { delete m_window; }

    void windowHasTheFormsNameAndSizes()
    {
        QCOMPARE(m_window->objectName(), QString("SaffrelClass"));
        QCOMPARE(m_window->size(), QSize(675, 596));
        QCOMPARE(m_window->minimumSize(), QSize(598, 434));
        // The title includes the version number, so this value changes with it.
        QCOMPARE(m_window->windowTitle(), QString("Velmora 1.80"));
    }

    void actionsCarryTheirTextsTipsAndKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("icon");

        QTest::newRow("add favorite") << "actionAdd_Favorite" << "Add to Favorites"
                                      << "Add the current station to your favorites"
                                      << "Add the current station to your favorites" << "Ctrl+F" << false << true;
        QTest::newRow("refresh") << "action_Refresh" << "Refresh" << "Refresh the current station listing"
                                 << "Refresh" << "F5" << false << false;
        // An empty status tip is an expected value here, not a skipped check: each column is
        // compared for each row.
        QTest::newRow("online help") << "actionOnline_Help" << "Online help" << "" << "Online help" << "F1" << false
                                     << true;
        QTest::newRow("search") << "actionSearch" << "URL or search..."
                                << "Play a station URL or search for stations" << "URL or search" << "Ctrl+U"
                                << false << false;
        QTest::newRow("country flag") << "actionShow_Country_Flag" << "Show country flag"
                                      << "Shows the station's country flag when playing a station"
                                      << "Show country flag" << "" << true << false;
        QTest::newRow("scroll made checkable") << "actionScroll_track_bar" << "Scroll track bar"
                                               << "Automatically scroll track information" << "Scroll track bar"
                                               << "" << true << false;
        QTest::newRow("mini player") << "actionShow_mini_window" << "MiniVEL" << "Show the mini player"
                                     << "Show the mini player" << "" << false << true;
        QTest::newRow("clear temp files") << "action_Clear_local_cache" << "Clear temp files"
                                          << "Clear any temporary or cached files so you have the latest data available"
                                          << "Clear temporary files" << "" << false << false;
        // The space at the end of the status tip counts, since the strings are compared exactly.
        QTest::newRow("record to raw") << "actionRecord_to_RAW" << "Record to RAW"
                                       << "Record using the station stream type " << "Record to RAW" << ""
                                       << true << false;
    }

    void actionsCarryTheirTextsTipsAndKeys()
    {
        QFETCH(QString, name);
        auto* action = m_window->findChild<QAction*>(name);
        // Stops the row here if no action has that name, before the pointer is used.
        QVERIFY(action);
        QTEST(plainText(action), "text");
        QTEST(action->statusTip(), "statusTip");
        // An action without a tool tip of its own reports one that Qt derives from its text,
        // dropping the closing dots. The '&' is removed here so that the table can hold plain
        // words.
        QTEST(QString(action->toolTip()).remove('&'), "toolTip");
        // toString gives the portable form by default, so "Ctrl+F" is the same on every platform,
        // and an action without a key gives an empty string.
        QTEST(action->shortcut().toString(), "shortcut");
        QTEST(action->isCheckable(), "checkable");
        QTEST(!action->icon().isNull(), "icon");
    }

    // Positions are relative to each widget's parent, so rectangles of widgets with different
    // parents can't be measured against each other.
    void widgetsSitWhereTheFormPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("logo") << "lblLogo" << QRect(139, 2, 76, 76);
        QTest::newRow("cover art") << "lblCoverArt" << QRect(458, 2, 76, 76);
        QTest::newRow("volume") << "sldVolume" << QRect(560, 56, 81, 20);
        QTest::newRow("right meter") << "lblSpectrum2" << QRect(660, 2, 12, 76);
        QTest::newRow("play") << "btPlay" << QRect(5, 10, 32, 32);
        QTest::newRow("library") << "swLibrary" << QRect(0, 79, 672, 424);
    }

    void widgetsSitWhereTheFormPutsThem()
    {
        QFETCH(QString, name);
        // Looked up as plain QWidget so that one table can cover labels, sliders, buttons and the
        // library area.
        auto* widget = m_window->findChild<QWidget*>(name);
        QVERIFY(widget);
        QTEST(widget->geometry(), "geometry");
    }

    void panelShowsNoPlaceholderTextBeforeAnythingPlays()
    {
        for (const char* name : {"lblInfo", "lblStreamType", "lblStatus", "lblActiveStations", "lblLogo", "lblCoverArt"}) {
            auto* label = m_window->findChild<QLabel*>(QLatin1String(name));
            // The name is passed as the message so that a failure tells which label in the loop
            // was missing or not empty.
            QVERIFY2(label, name);
            QVERIFY2(label->text().isEmpty(), name);
        }
        QVERIFY(m_window->lblTrack->text().isEmpty());
    }

    // Widgets that take no tab focus are passed over.
    void focusMovesInTheFormsTabOrder()
    {
        // Only the relative order of these eight matters; other widgets may sit between them in
        // the chain.
        const QStringList order = {"teSearch", "tbSearch", "btPlay", "btRecord",
                                   "btForward", "btVolumeMute", "sldVolume", "btCancel"};
        QStringList visited;
        QWidget* widget = m_window->findChild<QWidget*>(order.first());
        // The focus chain is a ring, so the walk ends even when a name is missing from it: after a
        // full lap teSearch is added a second time, the list still reaches eight entries, and the
        // comparison fails instead of the loop running on.
        while (visited.size() < order.size()) {
            if (order.contains(widget->objectName()))
                visited.append(widget->objectName());
            widget = widget->nextInFocusChain();
        }
        QCOMPARE(visited, order);
    }

    void libraryAreaHoldsOnlyThePaneHost()
    {
        QCOMPARE(m_window->swLibrary->count(), 1);
        // QCOMPARE wants the same type on both sides, hence the cast to the base class. The cast
        // needs the full class definition, which is why treetabsframe.h is included.
        QCOMPARE(m_window->swLibrary->currentWidget(), static_cast<QWidget*>(m_window->tabsFrame));
    }

    // Entries are listed without their mnemonic marks: the action text "Slee&p timer..." appears
    // as "Sleep timer...". Separators are part of the expected list, so adding, dropping or moving
    // one fails the row just as a changed entry does.
    void menusHoldTheirEntriesInOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("entries");
        const QString s = kSeparator;
        QTest::newRow("file") << "menuFile"
                              << QStringList{"Stop All", s, "Add new station...", s, "URL or search...", s,
                                             "Convert file...", s, "Clear cache", s, "Import...", "Export", s,
                                             "Sleep timer...", s, "Minimize to tray", s, "Exit"};
        QTest::newRow("view") << "menu_View"
                              << QStringList{"MiniVEL", s, "Connect Log...", s, "Task Scheduler", s, "Group by", s,
                                             "Show favorites station panel", s, "Themes"};
        QTest::newRow("configure") << "menuConfigure"
                                   << QStringList{"Customize toolbars...", s, "Change application font...", s,
                                                  "Settings...", s, "Folders...", s, "Toggle volume mute", "Volume",
                                                  s, "Scrobble to LastFM", s, "Normalize volume", s,
                                                  "Multiple streams", s, "Equalizer", s, "Quick Presets", s,
                                                  "Set quick preset", s, "Edit presets...", s,
                                                  "Edit toolbar stations..."};
        QTest::newRow("recordings") << "menuRecordings"
                                    << QStringList{"Edit scheduled recordings...", "Schedule recording...", s,
                                                   "Change recording folder...",
                                                   "Open recording folder", s, "Clean up...", s, "Split recordings",
                                                   s, "Record to RAW", "Record to MP3", "Record to AAC",
                                                   "Record to WMA", "Record to OGG"};
        QTest::newRow("help") << "menuHelp"
                              << QStringList{"Online help", "Local help", s, "Website", s, "Open data folder",
                                             "Check for new version", s, "Suggest new station...",
                                             "Send a comment...", s, "Restart", s, "About..."};
    }

    void menusHoldTheirEntriesInOrder()
    {
        QFETCH(QString, menu);
        QTEST(menuEntries(m_window->findChild<QMenu*>(menu)), "entries");
    }

    void everyMenuHasUniqueMnemonics()
    {
        // The two grouping menus are added by hand because the loop below takes only the menus
        // directly on the bar and does not descend into submenus.
        QList<QMenu*> menus = {m_window->searchGroupMenu, m_window->favoritesGroupMenu};
        const QList<QAction*> bar = m_window->menuBar->actions();
        for (QAction* action : bar)
            menus.append(action->menu());
        QStringList titles;
        for (QAction* action : bar)
            titles.append(action->text());
        // The raw titles keep their '&', so this also pins the bar's own letters F, V, C, R and H,
        // which the loop below does not cover.
        QCOMPARE(titles, QStringList({"&File", "&View", "&Configure", "&Recordings", "&Help"}));
        for (QMenu* menu : qAsConst(menus)) {
            const QStringList letters = mnemonics(menu);
            // A set drops repeats, so its size matches the list's only when no letter occurs
            // twice: F, S, S would give 2 against 3.
            QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        }
    }

    void ellipsisFollowsTheMnemonic()
    {
        // These read the raw action text, where both the '&' and the dots are still present, so
        // they show that adding the dots leaves the mnemonic in its place.
        QCOMPARE(m_window->actionAbout->text(), QString("&About..."));
        QCOMPARE(m_window->sleepTimerAction->text(), QString("Slee&p timer..."));
    }

    // A "None" of its own per menu: choosing it ungroups that pane alone.
    void eachGroupByMenuHasItsOwnNoneEntry()
    {
        // Relies on "None" being the last entry, after the separator; the full lists compared
        // below confirm that.
        QAction* none = m_window->searchGroupMenu->actions().last();
        QAction* favoritesNone = m_window->favoritesGroupMenu->actions().last();
        QVERIFY(favoritesNone != none);
        // An action with no data would give 0 from toInt, so -1 shows that the value was really
        // set.
        QCOMPARE(none->data().toInt(), -1);
        QCOMPARE(favoritesNone->data().toInt(), -1);
        const QStringList search = menuEntries(m_window->searchGroupMenu);
        QCOMPARE(search, QStringList({"Name", "Country", "Genre", "Bitrate", kSeparator, "None"}));
        // The favourites can also be grouped by Played and Folder, which the search menu does not
        // offer.
        QCOMPARE(menuEntries(m_window->favoritesGroupMenu),
                 QStringList({"Name", "Country", "Genre", "Bitrate", "Played", "Folder", kSeparator, "None"}));
    }

    void busyPictureIsAnAnimation()
    {
        QMovie busy(":/Saffrel/Resources/busy.gif");
        QVERIFY(busy.isValid());
        // A still picture has a single frame, so being valid is not enough. More than one frame is
        // what makes the picture move.
        QVERIFY(busy.frameCount() > 1);
    }

private:
    // Null until initTestCase has run; the tests use it without checking.
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestSaffrelForm)
#include "test_saffrel_form.moc"
