/*
 * Checks the settings that are more than one plain value: layouts, tool bars, colours, style
 * sheets, fonts, logins, recording folders, due dates and country lists. The tests write through
 * the shared settings object and look at the result twice, through its getters and as raw keys of
 * the ini file. init() removes that file before each test, so exact key lists and defaults can be
 * compared. State outside the file, such as the clock and the default locale, has to be put back,
 * because the tests run in one process.
 */
#include "bassqt/digesthelpers.h"
#include "player/storage/colorinfo.h"
#include "player/storage/ftplogin.h"
#include "player/storage/lastfmpasswordstore.h"
#include "player/storage/stylesheets.h"
#include "tests/player/storage/storagetest.h"
#include "tests/qtextlib/toolbartesting.h"
#include "tests/support/testmain.h"

#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QFont>
#include <QHeaderView>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QSignalSpy>
#include <QSplitter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>

#include <memory>

using namespace StorageTest;

namespace {

// Compares exact class names, so a derived class needs a line of its own here. A name that is not
// listed gives a plain QWidget, which is how the "QWidget" row gets its widget.
std::unique_ptr<QWidget> widgetOfClass(const QString& name)
{
    if (name == QLatin1String("QListWidget"))
        return std::make_unique<QListWidget>();
    if (name == QLatin1String("QListView"))
        return std::make_unique<QListView>();
    if (name == QLatin1String("QTreeWidget"))
        return std::make_unique<QTreeWidget>();
    if (name == QLatin1String("QFrame"))
        return std::make_unique<QFrame>();
    if (name == QLatin1String("QLabel"))
        return std::make_unique<QLabel>();
    if (name == QLatin1String("QPushButton"))
        return std::make_unique<QPushButton>();
    if (name == QLatin1String("QStatusBar"))
        return std::make_unique<QStatusBar>();
    if (name == QLatin1String("QSlider"))
        return std::make_unique<QSlider>();
    return std::make_unique<QWidget>();
}

// Reads the bytes on disk and goes round the settings object, so a value that is still held in
// memory does not count. A file that cannot be opened gives an empty array, and a following
// contains() check then fails.
QByteArray iniText()
{
    QFile file(iniFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The object name matters: the ini keys are built from it, as in mainSplitter_splitter1. The
// parent owns the splitter, so callers do not delete it.
QSplitter* makeSplitter(QWidget* parent, int panes)
{
    auto* splitter = new QSplitter(parent);
    splitter->setObjectName(QStringLiteral("mainSplitter"));
    for (int i = 0; i < panes; ++i)
        splitter->addWidget(new QWidget(splitter));
    return splitter;
}

// Leaves the third colour as ColorInfo sets it up; the peak meter test, which needs that colour,
// fills it in itself.
ColorInfo colors(const QColor& foreground, const QColor& background)
{
    ColorInfo info;
    info.foreground = foreground;
    info.background = background;
    return info;
}

// The program's window as it registers its tool bars at start-up.
struct PlayerWindow : ToolBarBench
{
    PlayerWindow()
    {
        play = action("play");
        stop = action("stop");
        // The null entry stands for a separator, which shown() lists as "|".
        main = defaultToolBar("main", {play, nullptr, stop}, "Player");
    }

    // Gives the first bar that the manager does not count as a default one, or null when there are
    // just the built-in bars. The tests make one such bar at most.
    QToolBar* customToolBar() const
    {
        for (QToolBar* bar : manager->toolBars()) {
            if (!full()->isDefaultToolBar(bar))
                return bar;
        }
        return nullptr;
    }

    QAction* play;
    QAction* stop;
    QToolBar* main;
};

// Customises the tool bars of a window, moves the main bar to the left and
// saves it all.
void saveCustomisedWindow()
{
    PlayerWindow window;
    // The main bar loses "play" and its separator, so a restored bar cannot be mistaken for the
    // one the constructor builds.
    window.full()->setToolBar(window.main, {window.stop});
    QToolBar* mine = window.full()->createToolBar("Mine");
    window.full()->setToolBar(mine, {window.play, nullptr});
    window.window.addToolBar(Qt::LeftToolBarArea, window.main);
    settings().saveToolBars(window.manager, &window.window);
    // The expected bytes are taken from the live window, so this must run before the window goes
    // out of scope. The version number 0 is part of the saved state, and QMainWindow refuses to
    // restore a state whose version differs.
    QCOMPARE(iniValue(iniFile(), "toolBarsState").toByteArray(), window.manager->saveState(0));
    QCOMPARE(iniValue(iniFile(), "docksState").toByteArray(), window.window.saveState(0));
}

} // namespace

class TestAppSettingsStructured : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
    }

    // A key left by an earlier test would break the exact key lists and the checks that reading
    // alone creates no file.
    void init() { removeFile(iniFile()); }

    // Two tests install a clock that holds a local date by reference. That date is gone once the
    // test returns, so the clock is dropped before another test can ask for the day.
    void cleanup() { settings().setClock(nullptr); }

    // ---- splitters and window layout

    void splitterSizesOfHiddenPanesAreZeroAndKeptAside()
    {
        QWidget window;
        QSplitter* splitter = makeSplitter(&window, 2);
        QList<int> sizes{200, 300};
        QList<int> stored;
        // The sizes passed in serve as the defaults. With nothing stored, 200 and 300 move to the
        // second list, and the first list turns to zero for both panes.
        settings().GetSplitterSizes(splitter, sizes, stored, false);
        QCOMPARE(sizes, (QList<int>{0, 0}));
        QCOMPARE(stored, (QList<int>{200, 300}));
        // Asking for sizes must not write them: the file is still absent after the read.
        QVERIFY(!QFileInfo::exists(iniFile()));
    }

    void splitterPanesAreStoredWithTheirVisibility()
    {
        QWidget window;
        QSplitter* splitter = makeSplitter(&window, 2);
        // Pane numbers in the keys start at 1, so the second pane, 250 wide and hidden, goes to
        // mainSplitter_splitter2 and mainSplitter_splitter_visible2.
        settings().saveSplitterPanes(splitter, {{150, true}, {250, false}});
        QCOMPARE(iniValue(iniFile(), "mainSplitter_splitter2").toInt(), 250);
        QCOMPARE(iniValue(iniFile(), "mainSplitter_splitter_visible2").toString(), QStringLiteral("false"));
        QList<int> sizes{10, 10};
        QList<int> stored;
        // The stored panes win over the tens passed in. The hidden pane gets 0 in the first list,
        // while its 250 stays in the second, so it can later be shown at its old width.
        settings().GetSplitterSizes(splitter, sizes, stored, true);
        QCOMPARE(sizes, (QList<int>{150, 0}));
        QCOMPARE(stored, (QList<int>{150, 250}));
    }

    void savingCurrentSplitterSizesLeavesVisibilityAlone()
    {
        QWidget window;
        window.resize(400, 300);
        QSplitter* splitter = makeSplitter(&window, 2);
        splitter->resize(400, 300);
        splitter->setSizes({100, 296});
        settings().saveSplitterSizes(splitter);
        QCOMPARE(iniKeys(iniFile()), (QStringList{"mainSplitter_splitter1", "mainSplitter_splitter2"}));
        // Compared with what the splitter reports and not with 100, because a QSplitter fits the
        // requested sizes to its space and handle.
        QCOMPARE(iniValue(iniFile(), "mainSplitter_splitter1").toInt(), splitter->sizes().at(0));
        // A null splitter is accepted and writes nothing, so the two keys from above remain the
        // whole content.
        settings().saveSplitterPanes(nullptr, {{1, true}});
        QCOMPARE(iniKeys(iniFile()).size(), 2);
    }

    void layoutStatesComeBackUnderTheirObjectNames()
    {
        QMainWindow window;
        window.setObjectName(QStringLiteral("SaffrelClass"));
        auto* dock = new QDockWidget(&window);
        dock->setObjectName(QStringLiteral("dockPlayer"));
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        auto* tree = new QTreeWidget(&window);
        tree->setObjectName(QStringLiteral("TreeRecordings"));
        tree->setColumnCount(3);
        tree->header()->resizeSection(1, 123);
        QSplitter* splitter = makeSplitter(&window, 2);
        // A splitter without an object name has nothing to build a key from; saving it must add no
        // key to the list below.
        auto* unnamed = new QSplitter(&window);

        settings().saveWindowGeometry(&window);
        settings().saveMainWindowState(&window);
        settings().saveDockFloating(dock);
        settings().saveTreeHeaderState(tree);
        settings().saveSplitterState(splitter);
        settings().saveSplitterState(unnamed);
        // The kinds of state must not collide under one name: the window's geometry takes "Window"
        // in front, its dock state the bare name, and the tree header "_tree" behind.
        QCOMPARE(iniKeys(iniFile()), (QStringList{"SaffrelClass", "TreeRecordings_tree", "WindowSaffrelClass",
                                                  "dockPlayer/floating", "mainSplitter"}));

        // The column is made 40 wide first, so that the 123 found afterwards can come from nothing
        // but the stored header state.
        tree->header()->resizeSection(1, 40);
        QVERIFY(tree->header()->restoreState(settings().GetTreeHeaderState(tree)));
        QCOMPARE(tree->header()->sectionSize(1), 123);
        settings().removeTreeHeaderState(tree);
        QVERIFY(settings().GetTreeHeaderState(tree).isEmpty());

        // The dock was docked when it was saved, so restoring has to undo the floating set here.
        dock->setFloating(true);
        settings().restoreDockFloating(dock);
        QVERIFY(!dock->isFloating());
    }

    // ---- tool bars

    void theToolBarsComeBackInANewWindow()
    {
        saveCustomisedWindow();

        // A second window, built like the first but not customised, stands for the next start.
        // What it shows after the restore must come from the settings, because the first window is
        // destroyed by now.
        PlayerWindow window;
        settings().restoreToolBars(window.manager, &window.window);
        QCOMPARE(shown(window.main), QStringList{"stop"});
        QToolBar* mine = window.customToolBar();
        QVERIFY(mine);
        QCOMPARE(mine->windowTitle(), QStringLiteral("Mine"));
        QCOMPARE(shown(mine), (QStringList{"play", "|"}));
        // The constructor leaves the main bar at the top, so the left area proves that the dock
        // state was applied as well.
        QCOMPARE(window.window.toolBarArea(window.main), Qt::LeftToolBarArea);
    }

    // The contents of the bars and their place in the window are stored apart. Without a window
    // argument the contents return, but the main bar stays at the top although it was saved on the
    // left.
    void withoutAWindowOnlyTheToolBarsAreRestored()
    {
        saveCustomisedWindow();

        PlayerWindow window;
        settings().restoreToolBars(window.manager);
        QCOMPARE(shown(window.main), QStringList{"stop"});
        QCOMPARE(window.window.toolBarArea(window.main), Qt::TopToolBarArea);
    }

    void nothingSavedLeavesTheToolBarsAsBuilt()
    {
        PlayerWindow window;
        settings().restoreToolBars(window.manager, &window.window);
        QCOMPARE(shown(window.main), (QStringList{"play", "|", "stop"}));
        // With no saved state, restoring must neither empty the built-in bar nor invent a custom
        // one.
        QCOMPARE(window.manager->toolBars(), QList<QToolBar*>{window.main});
        QCOMPARE(window.window.toolBarArea(window.main), Qt::TopToolBarArea);
        QVERIFY(!QFileInfo::exists(iniFile()));
    }

    // ---- shortcuts and equalizer

    void keyboardShortcutDefaults_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("keys");
        QTest::newRow("1") << 1 << "F2";
        QTest::newRow("6") << 6 << "Escape";
        QTest::newRow("10") << 10 << "Ctrl+0";
        QTest::newRow("11 has none") << 11 << "";
    }
    void keyboardShortcutDefaults()
    {
        QFETCH(int, n);
        QFETCH(QString, keys);
        QCOMPARE(settings().GetKeyboardShortcut(n), keys);
    }

    void storedKeyboardShortcutReplacesTheDefault()
    {
        settings().SetKeyboardShortcut(6, QStringLiteral("Ctrl+Q"));
        QCOMPARE(iniKeys(iniFile()), QStringList{"KeyboardShortcut_6"});
        QCOMPARE(settings().GetKeyboardShortcut(6), QStringLiteral("Ctrl+Q"));
        // An empty text does not switch a shortcut off. It counts as nothing stored, so number 6
        // goes back to Escape.
        settings().SetKeyboardShortcut(6, QString());
        QCOMPARE(settings().GetKeyboardShortcut(6), QStringLiteral("Escape"));
    }

    void equalizerBandsByPresetName()
    {
        // The blanks and commas belong to the value: the getter must hand back the same string,
        // padding included.
        const QString bands = QStringLiteral("  3.0, -1.5,  0.0");
        settings().SetEQPresetBands(QStringLiteral("Rock"), bands);
        // A preset without a name is dropped on writing, so the key list below holds the Rock
        // preset alone.
        settings().SetEQPresetBands(QString(), QStringLiteral("ignored"));
        QCOMPARE(iniKeys(iniFile()), QStringList{"EQPreset_Rock"});
        QCOMPARE(settings().GetEQPresetBands(QStringLiteral("Rock")), bands);
        // Reading follows the same rule: even when the file does hold a key for the empty name,
        // the getter answers with an empty text.
        writeIni(iniFile(), "EQPreset_", "stored under the empty name");
        QCOMPARE(settings().GetEQPresetBands(QString()), QString());
    }

    // ---- colours and style sheets

    void colourAreasGiveTheirDefaultsWhenAbsent()
    {
        // One object goes through the getters in turn, so a getter that fails to set its colours
        // shows up: the track bar check would find the dashboard's 0, 108, 162 in place of 49,
        // 148, 209.
        ColorInfo info;
        settings().GetDashboardColors(info);
        QCOMPARE(info.foreground, QColor(255, 255, 255));
        QCOMPARE(info.background, QColor(0, 108, 162));
        settings().GetTrackBarColors(info);
        QCOMPARE(info.foreground, QColor(Qt::white));
        QCOMPARE(info.background, QColor(49, 148, 209));
        settings().GetStationListHeaderColors(info);
        QCOMPARE(info.background, QColor(QStringLiteral("#696960")));
        settings().GetStationListNameColors(info);
        QCOMPARE(info.foreground, QColor(Qt::black));
        QCOMPARE(info.background, QColor(QStringLiteral("lightsteelblue")));
        settings().GetStationListAltColors(info);
        QCOMPARE(info.background, QColor(QStringLiteral("lightsteelblue")));
        QVERIFY(!QFileInfo::exists(iniFile()));
    }

    void storedColourNamesConvertAndOtherTextsAreInvalid()
    {
        writeIni(iniFile(), "DashboardColorFG", "red");
        // A text that is no colour does not bring the default back. The key exists, so the caller
        // receives an invalid QColor and has to be ready for it; the spectrum colours further down
        // behave differently.
        writeIni(iniFile(), "DashboardColorBG", "no colour");
        ColorInfo info;
        settings().GetDashboardColors(info);
        QCOMPARE(info.foreground, QColor(Qt::red));
        QVERIFY(!info.background.isValid());
    }

    void stationListReadsTheThemeWhateverIsStored()
    {
        // The station list colours are written to the file, yet GetThemeColors does not look at
        // them. Its answer changes with the style theme alone: lightsteelblue at first, then 89,
        // 89, 89 under theme 2.
        settings().SetStationListColors(colors(Qt::red, Qt::green));
        QCOMPARE(iniKeys(iniFile()), (QStringList{"StationListColorBG", "StationListColorFG"}));
        ColorInfo info;
        settings().GetThemeColors(info);
        QCOMPARE(info.background, QColor(QStringLiteral("lightsteelblue")));
        settings().SetStyleTheme(2);
        settings().GetThemeColors(info);
        QCOMPARE(info.background, QColor(89, 89, 89));
        QCOMPARE(info.foreground, QColor(229, 229, 229));
    }

    void resetColorsRestoresMetersAndRemovesTheAreas()
    {
        settings().SetDashboardColors(colors(Qt::red, Qt::green));
        settings().SetTrackBarColors(colors(Qt::red, Qt::green));
        settings().SetStationListColors(colors(Qt::red, Qt::green));
        settings().SetStationListAltColors(colors(Qt::red, Qt::green));
        settings().SetStationListHeaderColors(colors(Qt::red, Qt::green));
        settings().SetStationListNameColors(colors(Qt::red, Qt::green));
        ColorInfo peak = colors(Qt::red, Qt::green);
        peak.third = Qt::blue;
        settings().SetPeakColors(peak);
        // Shows which member goes where: the green background becomes the back colour and the blue
        // third colour the bottom of the bar. Colours are stored as "#rrggbb" texts.
        QCOMPARE(settings().GetPeakBackColor(), QStringLiteral("#00ff00"));
        QCOMPARE(settings().GetPeakBarColorBottom(), QStringLiteral("#0000ff"));
        // Six areas with two colours each make 12 keys, and the three peak meter colours bring the
        // number to 15.
        QCOMPARE(iniKeys(iniFile()).size(), 15);

        settings().resetColors();
        // The reset works in two ways. The area keys are removed, so those getters fall back to
        // their defaults, while the three peak keys stay in the file and are given the default
        // colours as values.
        QCOMPARE(iniKeys(iniFile()), (QStringList{"PeakBackColor", "PeakBarColorBottom", "PeakBarColorTop"}));
        settings().GetPeakColors(peak);
        QCOMPARE(peak.background, QColor(QStringLiteral("#3f7ebd")));
        QCOMPARE(peak.foreground, QColor(QStringLiteral("#ffaa00")));
        QCOMPARE(peak.third, QColor(QStringLiteral("#ffff7f")));
    }

    void htmlPlaceholdersTakeTheThemeColours_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("html");
        QTest::newRow("light") << 1 << "<body bgcolor=lightsteelblue text=black>{back_color}";
        // The dark colours are those of theme 2 in hexadecimal: 89 is 59 and 229 is e5. The
        // placeholder in small letters stays in both rows, because the names are matched by case.
        QTest::newRow("dark") << 2 << "<body bgcolor=#595959 text=#e5e5e5>{back_color}";
    }
    void htmlPlaceholdersTakeTheThemeColours()
    {
        QFETCH(int, theme);
        QFETCH(QString, html);
        settings().SetStyleTheme(theme);
        QString page = QStringLiteral("<body bgcolor={BACK_COLOR} text={FORE_COLOR}>{back_color}");
        settings().fillHtmlColors(page);
        QCOMPARE(page, html);
    }

    void themeWithoutColoursLeavesTheTextsAlone()
    {
        // Theme 3 has no colours of its own, and themeColors then leaves both arguments untouched.
        // A caller has to fill them with usable values beforehand.
        settings().SetStyleTheme(3);
        QString background = QStringLiteral("kept");
        QString foreground = QStringLiteral("kept");
        settings().themeColors(background, foreground);
        QCOMPARE(background, QStringLiteral("kept"));
        QCOMPARE(foreground, QStringLiteral("kept"));
    }

    void styleSheetsByKindAndTheme_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("theme");
        // The asked theme and the stored one differ in most rows, to show which of them decides. A
        // theme of 1 or more is taken as asked; 0 stands for the stored one, so the row with 0 and
        // 2 gives the dark sheet.
        QTest::addColumn<int>("storedTheme");
        QTest::addColumn<QString>("begins");
        QTest::newRow("tree, light") << 3 << 1 << 1 << "";
        QTest::newRow("slider, dark") << 10 << 2 << 1 << "QSlider::groove:horizontal {";
        QTest::newRow("widget, light") << 1 << 1 << 2 << "QWidget { background-color: lightsteelblue; }";
        QTest::newRow("widget, current dark") << 1 << 0 << 2 << "QWidget { background-color: rgb(89, 89, 89);";
        QTest::newRow("label, theme 3 is light") << 7 << 3 << 1 << "QLabel { background-color: white;";
        QTest::newRow("list, dark") << 4 << 2 << 1 << "QListView { color: rgb(229, 229, 229);";
        QTest::newRow("push button, light") << 6 << 1 << 1 << "";
        QTest::newRow("status bar, dark") << 9 << 2 << 1 << "";
        QTest::newRow("unknown kind") << 5 << 2 << 1 << "";
    }
    void styleSheetsByKindAndTheme()
    {
        QFETCH(int, kind);
        QFETCH(int, theme);
        QFETCH(int, storedTheme);
        QFETCH(QString, begins);
        settings().SetStyleTheme(storedTheme);
        const QString sheet = settings().styleSheet(kind, theme);
        QVERIFY2(sheet.startsWith(begins), qPrintable(sheet));
        // Needed beside the check above, because any text starts with an empty one. Without it,
        // the rows that expect no sheet would pass whatever came back.
        QCOMPARE(sheet.isEmpty(), begins.isEmpty());
    }

    // Rows: the widget's class and object name, the theme, and how the sheet
    // it gets begins (empty: no sheet, its own sheet gone).
    void aWidgetGetsTheSheetOfItsKindScopedToItsName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("begins");
        // QListWidget derives from QListView, and a type selector in a Qt style sheet also matches
        // derived classes, so the rule for the base class reaches it. Without an object name the
        // selector stays unscoped.
        QTest::newRow("list widget") << "QListWidget" << "" << 2 << "QListView { color: rgb(229, 229, 229);";
        QTest::newRow("named list view") << "QListView" << "songs" << 2
                                         << "QListView#songs { color: rgb(229, 229, 229);";
        QTest::newRow("named tree widget") << "QTreeWidget" << "stations" << 2 << "QTreeView#stations { color: white;";
        QTest::newRow("tree, light") << "QTreeWidget" << "stations" << 1 << "";
        QTest::newRow("named frame") << "QFrame" << "pane" << 1 << "QFrame#pane { background-color: lightsteelblue; }";
        // QLabel derives from QFrame, and applyStyleSheet treats it as one: the sheet begins with
        // QFrame and not with QLabel, as kind 7 does in the table above.
        QTest::newRow("a label takes the frame's") << "QLabel" << "title" << 2
                                                   << "QFrame#title { background-color: rgb(89, 89, 89);";
        QTest::newRow("push button, light") << "QPushButton" << "ok" << 1 << "";
        QTest::newRow("push button, dark") << "QPushButton" << "ok" << 2
                                           << "QPushButton#ok { background-color: rgb(89, 89, 89);";
        QTest::newRow("status bar, dark") << "QStatusBar" << "status" << 2 << "";
        // The object name has to stand directly behind the class and before "::groove", otherwise
        // the selector would not name the widget's part.
        QTest::newRow("slider, dark") << "QSlider" << "volume" << 2 << "QSlider#volume::groove:horizontal {";
        QTest::newRow("plain widget") << "QWidget" << "" << 2 << "QWidget { background-color: rgb(89, 89, 89);";
    }
    void aWidgetGetsTheSheetOfItsKindScopedToItsName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, theme);
        QFETCH(QString, begins);
        settings().SetStyleTheme(theme);
        const std::unique_ptr<QWidget> widget = widgetOfClass(kind);
        widget->setObjectName(name);
        // The widget starts with a sheet of its own, so the rows that expect an empty result show
        // that the old sheet is cleared and not merely left alone.
        widget->setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        applyStyleSheet(widget.get());
        // The theme goes back to 1 before the checks, since a failing check leaves the method at
        // once. The widget keeps the sheet it was given, so the checks still see the tested theme.
        settings().SetStyleTheme(1);
        QVERIFY2(widget->styleSheet().startsWith(begins), qPrintable(widget->styleSheet()));
        QCOMPARE(widget->styleSheet().isEmpty(), begins.isEmpty());
    }

    // Every rule of the view's class is scoped, the header's stays as it is.
    void aTreesItemRulesAreScopedAndItsHeaderRuleIsNot()
    {
        settings().SetStyleTheme(2);
        QTreeWidget tree;
        tree.setObjectName(QStringLiteral("stations"));
        applyStyleSheet(&tree);
        settings().SetStyleTheme(1);
        const QString sheet = tree.styleSheet();
        QVERIFY2(sheet.contains(QLatin1String("QTreeView#stations::item:alternate:selected {")), qPrintable(sheet));
        QVERIFY(sheet.contains(QLatin1String("QHeaderView::section {")));
        // An unscoped rule would have a blank or "::" straight after the class name, while a
        // scoped one has "#stations" there. Both counts must therefore be zero.
        QCOMPARE(sheet.count(QLatin1String("QTreeView ")) + sheet.count(QLatin1String("QTreeView::")), 0);
    }

    // A frame's colours stay with the frame: a button inside it sets none
    // and keeps the program's colours.
    void aFramesSheetDoesNotReachTheWidgetsInside()
    {
        settings().SetStyleTheme(2);
        QFrame frame;
        frame.setObjectName(QStringLiteral("pane"));
        auto* button = new QPushButton(QStringLiteral("Play"), &frame);
        // Polishing normally waits until a widget is shown. Forcing it here settles the button's
        // palette, so the copy taken next is a true picture of the state before the sheet.
        frame.ensurePolished();
        button->ensurePolished();
        const QPalette plain = button->palette();
        applyStyleSheet(&frame);
        settings().SetStyleTheme(1);
        button->ensurePolished();
        QVERIFY(!frame.styleSheet().isEmpty());
        QCOMPARE(button->palette().color(QPalette::ButtonText), plain.color(QPalette::ButtonText));
        QCOMPARE(button->palette().color(QPalette::Button), plain.color(QPalette::Button));
        // Equal palettes alone would prove little if the plain text colour were already that of
        // the dark sheet, so this rules out 229, 229, 229 by itself.
        QVERIFY(button->palette().color(QPalette::ButtonText) != QColor(229, 229, 229));
    }

    // A value the file holds already is not written again; whatever
    // happened to the file since the last write (the store being told), a
    // write ends with the value on disk.
    void aWriteEndsWithTheValueOnDisk_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing") << "";
        QTest::newRow("the file removed") << "remove";
        QTest::newRow("the value changed by another program") << "edit";
    }
    void aWriteEndsWithTheValueOnDisk()
    {
        QFETCH(QString, between);
        settings().SetHelpShown(true);
        // The first value has to be on disk before the file is touched, otherwise the rows would
        // not start from the same state.
        QVERIFY(settings().flush());
        QVERIFY(iniText().contains("HelpShown=true"));
        if (between == "remove") {
            QVERIFY(QFile::remove(iniFile()));
        } else if (between == "edit") {
            QFile file(iniFile());
            const QByteArray edited = iniText().replace("HelpShown=true", "HelpShown=false");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(edited);
            file.close();
        }
        // Tells the store that the file may have changed behind its back. This comes before the
        // read below, which must see the file as it is now and not the value set last.
        settings().settingsFilesReplaced();
        // The value survives in the first row alone: a removed file gives the default false, and
        // the edited one says false.
        QCOMPARE(settings().GetHelpShown(), between.isEmpty());
        // The same value as in the first write. A store that compared it with its own last write
        // would skip it and leave the file missing or at false.
        settings().SetHelpShown(true);
        QVERIFY(settings().flush());
        QVERIFY2(iniText().contains("HelpShown=true"), iniText().constData());
        QVERIFY(settings().GetHelpShown());
    }

    // ---- spectrum

    void spectrumDefaultsDifferInTheRecordingFlag()
    {
        const SpectrumSettings main = settings().GetSpectrumSettings();
        const SpectrumSettings mini = settings().GetSpectrumSettingsMP();
        QCOMPARE(main.bars, 32);
        QCOMPARE(main.width, 25);
        QCOMPARE(main.height, 38);
        QCOMPARE(main.barColor, QColor(85, 170, 255));
        // The two spectrums share their defaults except for this flag, so they cannot be built
        // from one common default object without setting it apart.
        QVERIFY(!main.useRecordingColor);
        QVERIFY(mini.useRecordingColor);
        QVERIFY(!QFileInfo::exists(iniFile()));
    }

    void spectrumSettingsComeBackAndBadColoursKeepTheDefault()
    {
        SpectrumSettings mini;
        mini.bars = 16;
        mini.width = 40;
        mini.height = 50;
        mini.barColor = Qt::yellow;
        mini.useRecordingColor = false;
        settings().SetSpectrumSettingsMP(mini);
        // The keys end in MP, which keeps them apart from those of the other spectrum; the last
        // check finds that one still at its 32 bars.
        QCOMPARE(iniKeys(iniFile()),
                 (QStringList{"SpectrumBarColorMP", "SpectrumBarColorRecMP", "SpectrumBarUseRecMP", "SpectrumBarsMP",
                              "SpectrumHeightMP", "SpectrumWidthMP"}));
        writeIni(iniFile(), "SpectrumBarColorRecMP", "not a colour");
        const SpectrumSettings read = settings().GetSpectrumSettingsMP();
        QCOMPARE(read.bars, 16);
        QCOMPARE(read.width, 40);
        QCOMPARE(read.height, 50);
        QCOMPARE(read.barColor, QColor(Qt::yellow));
        // An unreadable colour is replaced by the default red here, whereas the dashboard getter
        // passes an invalid colour on.
        QCOMPARE(read.recordingBarColor, QColor(255, 0, 0));
        QVERIFY(!read.useRecordingColor);
        QCOMPARE(settings().GetSpectrumSettings().bars, 32);
    }

    // ---- fonts

    void fontDefaults_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("2") << 2 << 9;
        QTest::newRow("3") << 3 << 9;
        QTest::newRow("4") << 4 << 8;
    }
    void fontDefaults()
    {
        QFETCH(int, n);
        QFETCH(int, pointSize);
        // Starts with another family and size, so both have to be replaced for the checks to pass.
        QFont font(QStringLiteral("Serif"), 20);
        settings().GetFont(font, n);
        QCOMPARE(font.family(), QStringLiteral("Segoe UI"));
        QCOMPARE(font.pointSize(), pointSize);
    }

    void fontOneFallsBackToTheApplicationFont()
    {
        QFont font(QStringLiteral("Serif"), 20);
        // Number 1 has no fixed default: without an application font the caller's font stays as it
        // is, here at 20 points. Once one is set, its 13 points are used.
        settings().GetFont(font, 1);
        QCOMPARE(font.pointSize(), 20);
        QFont application(QStringLiteral("Serif"), 13);
        settings().SetAppFont(application);
        settings().GetFont(font, 1);
        QCOMPARE(font.pointSize(), 13);
        settings().resetAppFont();
        QFont unchanged(QStringLiteral("Serif"), 21);
        // The return value tells whether a font is stored. On false the argument keeps its 21
        // points, so the caller's font remains usable.
        QVERIFY(!settings().GetAppFont(unchanged));
        QCOMPARE(unchanged.pointSize(), 21);
    }

    void storedFontsComeBack()
    {
        QFont bold(QStringLiteral("Serif"), 15);
        bold.setBold(true);
        settings().SetFont(bold, 3);
        settings().SetLyricsFont(bold);
        QCOMPARE(iniKeys(iniFile()), (QStringList{"Fonts3", "LyricsFont"}));
        QFont font;
        settings().GetFont(font, 3);
        QCOMPARE(font, bold);
        QFont lyrics;
        QVERIFY(settings().GetLyricsFont(lyrics));
        QCOMPARE(lyrics, bold);
    }

    // ---- logins

    // No secret service answers in this test: the digest lives for the run only.
    void lastFMPasswordStaysOutOfTheFile()
    {
        // The spy is set up before the login is stored, so that the signal cannot be missed
        // however early it comes.
        QSignalSpy stored(&settings().lastFMPasswords(), &LastFMPasswordStore::stored);
        settings().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("typed secret"));
        // The settings keep and hand out the MD5 digest, not the typed text. Neither form may
        // appear in the ini file, where the user name is the one key.
        const QString digest = md5HexUtf8(QStringLiteral("typed secret"));
        QCOMPARE(iniKeys(iniFile()), QStringList{"LastFM_Username"});
        QFile file(iniFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("typed secret"));
        QVERIFY(!text.contains(digest.toLatin1()));
        QVERIFY(isOwnerOnly(iniFile()));
        // The answer of the store arrives through the event loop, so the test waits for it. The
        // false in the signal goes with a digest that could not be kept beyond this run.
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(stored.first(), (QVariantList{"listener", false}));

        QString user;
        QString password;
        settings().GetLastFMLogin(user, password);
        QCOMPARE(user, QStringLiteral("listener"));
        QCOMPARE(password, digest);
        QVERIFY(settings().hasLastFMLogin());

        // A second store under a service name stands for the next start of the program. It shares
        // no memory with the first, so the digest is expected to be gone.
        LastFMPasswordStore nextRun(QStringLiteral("Velmora Last.fm"));
        QSignalSpy loaded(&nextRun, &LastFMPasswordStore::loaded);
        // The first request comes back empty and starts the loading; the loaded signal reports the
        // outcome later. With false the digest stays empty on the second request too.
        QVERIFY(nextRun.digest(QStringLiteral("listener")).isEmpty());
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first(), (QVariantList{"listener", false}));
        QVERIFY(nextRun.digest(QStringLiteral("listener")).isEmpty());
    }

    void lastFMPasswordOfAnOlderFileLeavesTheFile_data()
    {
        QTest::addColumn<QString>("inFile");
        QTest::addColumn<QString>("digest");
        // A plain text is turned into its digest on reading, while a value that is a digest
        // already is taken as it stands. Hashing that one again would give a password that no
        // longer fits.
        QTest::newRow("as typed") << "plain" << md5HexUtf8(QStringLiteral("plain"));
        QTest::newRow("its digest") << md5HexUtf8(QStringLiteral("old")) << md5HexUtf8(QStringLiteral("old"));
    }

    void lastFMPasswordOfAnOlderFileLeavesTheFile()
    {
        QFETCH(QString, inFile);
        QFETCH(QString, digest);
        writeIni(iniFile(), "LastFM_Username", "listener");
        writeIni(iniFile(), "LastFM_Password", inFile);
        QString user;
        QString password;
        settings().GetLastFMLogin(user, password);
        QCOMPARE(password, digest);
        // Reading the login is enough to move the password: its key is gone from the file
        // afterwards and the user name remains.
        QCOMPARE(iniKeys(iniFile()), QStringList{"LastFM_Username"});
    }

    void lastFMLoginAndSessionNeedBothTexts()
    {
        QVERIFY(!settings().hasLastFMLogin());
        QVERIFY(!settings().hasLastFMSession());
        settings().SetLastFMLogin(QStringLiteral("listener"), QString());
        QVERIFY(!settings().hasLastFMLogin());
        // The password is still empty here, so a session does not depend on it. The user name
        // stored above and the key together are enough.
        settings().SetLastFMSessionKey(QStringLiteral("key"));
        QVERIFY(settings().hasLastFMSession());
    }

    void ftpLoginIsStoredOwnerOnly()
    {
        settings().SetFtpLogin({QStringLiteral("127.0.0.1"), QStringLiteral("uploader"), QStringLiteral("pw")});
        // Unlike the Last.fm password, the FTP one has a key in the ini file, which is why the
        // file's owner-only mode is checked right after it.
        QCOMPARE(iniKeys(iniFile()), (QStringList{"ftp_host", "ftp_password", "ftp_username"}));
        QVERIFY(isOwnerOnly(iniFile()));
        FtpLogin login;
        settings().GetFtpLogin(login);
        QCOMPARE(login.userName, QStringLiteral("uploader"));
        QCOMPARE(login.password, QStringLiteral("pw"));
        QVERIFY(!login.isEmpty());
    }

    // ---- recording folders

    void noRecordingFolderChosen()
    {
        // Without a chosen folder the sub-folder is an empty text, although the main getter still
        // answers with the default. Callers have to treat the empty text as "none chosen".
        QCOMPARE(settings().musicRecordingSubFolder(QStringLiteral("Radio")), QString());
        const QString folder = settings().GetMusicRecordingsFolder();
        QCOMPARE(folder, settings().dataFilePath(QStringLiteral("Music")));
        // The folder exists as soon as the getter has returned, so a recording can be written
        // there without creating it first.
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(settings().GetVideoRecordingsFolder(), settings().dataFilePath(QStringLiteral("Videos")));
    }

    void relativeRecordingFolderLiesUnderTheProgramFolder()
    {
        settings().SetMusicRecordingsFolder(QStringLiteral("Recorded"));
        // A relative name is resolved against the program folder and not against the working
        // directory, which may differ from start to start.
        QCOMPARE(settings().GetMusicRecordingsFolder(), settings().appFilePath(QStringLiteral("Recorded")));
        QCOMPARE(settings().musicRecordingSubFolder(QStringLiteral("One")),
                 settings().appFilePath(QStringLiteral("Recorded/One")));
    }

    void recordingSubFoldersAreCleanedAndStayInsideTheirParent_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("folder");
        // The slash turns into a dash and the at sign disappears. The blanks on either side of it
        // both stay, hence the two blanks in the result.
        QTest::newRow("slash and at") << "AC/DC @ Radio" << "AC-DC  Radio";
        QTest::newRow("parent") << ".." << "-";
        // Once the at sign is gone, ".." is left, so the check for a parent folder has to work on
        // the cleaned text and not on the original.
        QTest::newRow("parent after at") << "@.." << "-";
        // The slashes become dashes, which gives "..-..-x", and the leading dots go, which leaves
        // "-..-x". Dots in the middle of a single folder name do not climb.
        QTest::newRow("climbing path") << "../../x" << "-..-x";
        QTest::newRow("dots and blanks around") << " . Jazz FM . " << "Jazz FM";
    }
    void recordingSubFoldersAreCleanedAndStayInsideTheirParent()
    {
        QFETCH(QString, sub);
        QFETCH(QString, folder);
        const QString parent = QDir::homePath() + QStringLiteral("/Recordings");
        settings().SetVideoRecordingsFolder(parent);
        const QString answered = settings().videoRecordingSubFolder(sub);
        QCOMPARE(answered, parent + QLatin1Char('/') + folder);
        QVERIFY(QFileInfo(answered).isDir());
        // Compares the real paths on disk, with links and dots resolved, so the folder is shown to
        // lie directly in its parent and not just to look so by its text.
        QCOMPARE(QFileInfo(answered).canonicalPath(), QFileInfo(parent).canonicalFilePath());
    }

    // ---- due dates

    void cleanUpIsDueAfterItsDays()
    {
        QDate today(2024, 3, 10);
        // The clock holds the local date by reference, so changing today moves the settings' day
        // without installing a new clock.
        settings().setClock([&today] { return today; });
        QVERIFY(!settings().isCleanUpEnabled());
        QVERIFY(!settings().isCleanUpDue());
        settings().SetCleanUpOldRecordingsDays(7);
        QVERIFY(settings().isCleanUpEnabled());
        // No clean-up date is stored yet, and a clean-up that has not run counts as due at once.
        QVERIFY(settings().isCleanUpDue());
        settings().SetCleanUpOldRecordingsDate(QStringLiteral("Sun Mar 10 2024"));
        QVERIFY(!settings().isCleanUpDue());
        // With 7 days from March 10, the 16th is six days on and still too early; the 17th is the
        // first day on which the clean-up is due.
        today = today.addDays(6);
        QVERIFY(!settings().isCleanUpDue());
        today = today.addDays(1);
        QVERIFY(settings().isCleanUpDue());
        // A negative number of days counts as switched off, even though the stored date is old
        // enough.
        settings().SetCleanUpOldRecordingsDays(-3);
        QVERIFY(!settings().isCleanUpDue());
    }

    void onlineBackupIsDueAfterItsDaysWhenSwitchedOn()
    {
        QDate today(2024, 3, 10);
        settings().setClock([&today] { return today; });
        settings().SetAutoBackupOnline(true);
        // Here a missing date means not due, the opposite of the clean-up: the backup waits until
        // a refresh date has been set.
        QVERIFY(!settings().isOnlineBackupDue());
        settings().SetRefreshDate();
        QVERIFY(settings().hasRefreshDate());
        QVERIFY(!settings().isOnlineBackupDue());
        // No number of days has been set so far, so March 17 being due rests on the default
        // interval.
        today = today.addDays(7);
        QVERIFY(settings().isOnlineBackupDue());
        settings().SetBackupOnlineDays(0);
        QVERIFY(!settings().isOnlineBackupDue());
        // Puts the interval back to a value that was due a moment ago, so the last check depends
        // on the switch alone.
        settings().SetBackupOnlineDays(7);
        settings().SetAutoBackupOnline(false);
        QVERIFY(!settings().isOnlineBackupDue());
    }

    void storedDatesDoNotDependOnTheLanguage()
    {
        settings().setClock([] { return QDate(2024, 1, 2); });
        // Under a German default locale the day and month names would come out in German if the
        // date were written with it. The file must hold the English names whatever the language.
        QLocale::setDefault(QLocale(QLocale::German));
        settings().SetRefreshDate();
        // Back to the C locale before the first check, because a failing check would leave the
        // German one to the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(iniValue(iniFile(), "RefreshDate").toString(), QStringLiteral("Tue Jan 2 2024"));
        QDate date;
        QVERIFY(settings().GetRefreshDate(date));
        QCOMPARE(date, QDate(2024, 1, 2));
        writeIni(iniFile(), "RefreshDate", "not a date");
        QVERIFY(!settings().GetRefreshDate(date));
    }

    // ---- language and countries

    void languageFileAndEntries()
    {
        // With no language file chosen the answer is no, so "nothing set" must not be read as
        // English.
        QVERIFY(!settings().isEnglishLanguage());
        settings().SetLangFile(QStringLiteral("English.lng"));
        QCOMPARE(settings().GetLangFile(), QStringLiteral("English.lng"));
        QVERIFY(settings().isEnglishLanguage());
        settings().SetLanguageEntry({QStringLiteral("Deutsch"), QStringLiteral("de")}, 2);
        AppSettings::LanguageEntry entry;
        settings().GetLanguageEntry(entry, 2);
        QCOMPARE(entry.name, QStringLiteral("Deutsch"));
        QCOMPARE(entry.code, QStringLiteral("de"));
        QVERIFY(iniKeys(iniFile()).contains(QStringLiteral("lang_code_2")));
    }

    void lastCountriesKeepTheTenLatest()
    {
        // The latest country goes to the front. After eleven calls Country11 leads, and Country1,
        // the oldest, has dropped off the end.
        for (int i = 1; i <= 11; ++i)
            settings().addLastCountry(QStringLiteral("Country%1").arg(i));
        const QStringList countries = settings().GetLastCountries();
        QCOMPARE(countries.size(), 10);
        QCOMPARE(countries.first(), QStringLiteral("Country11"));
        QCOMPARE(countries.last(), QStringLiteral("Country2"));
        QCOMPARE(iniValue(iniFile(), "LastCountry_ListCountries1").toString(), QStringLiteral("Country11"));
    }

    void shorterCountryListKeepsTheLaterKeys()
    {
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten.append(QStringLiteral("Old%1").arg(i));
        settings().SetLastCountries(ten, QStringLiteral("Featured"));
        // Three names overwrite the first three keys, and the other seven stay. The list reads A,
        // B, C, Old4 and so on up to Old10, so a shorter list does not shorten what is stored.
        settings().SetLastCountries({"A", "B", "C"}, QStringLiteral("Featured"));
        const QStringList countries = settings().GetLastCountries(QStringLiteral("Featured"));
        QCOMPARE(countries.size(), 10);
        QCOMPARE(countries.mid(2, 2), (QStringList{"C", "Old4"}));
        // The list name is part of the key, so filling "Featured" leaves the default list empty.
        QVERIFY(settings().GetLastCountries().isEmpty());
    }

    void countryChosenTwiceStandsTwice()
    {
        settings().addLastCountry(QStringLiteral("Norway"));
        // The list is not searched for the name before adding, so a repeated choice takes up a
        // second of the ten places.
        settings().addLastCountry(QStringLiteral("Norway"));
        QCOMPARE(settings().GetLastCountries(), (QStringList{"Norway", "Norway"}));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsStructured)
#include "test_appsettings_structured.moc"
