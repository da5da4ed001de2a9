/*
 * Checks that the options, themes, fonts and colours chosen in the main window's menus reach
 * AppSettings and the widgets that show them. A test prepares the shared settings, builds a
 * window, arms a ModalBoxHelper and then calls the window's slot; the helper has to be armed first
 * because a modal box holds the slot until it is answered. The on/off options run through one
 * table, options(), which pairs a slot name with its flag and an optional display check. cleanup()
 * puts shared settings back, since they outlive the windows.
 */
#include "player/dialogs/colorbars.h"
#include "player/dialogs/logolabel.h"
#include "player/panes/treebase.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/peakmeter.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

using TestSupport::ModalBoxHelper;

namespace {

// An option slot, the flag it toggles, and what shows the flag.
struct Option
{
    // Looked up by name at run time, so the compiler does not notice a misspelt slot; the QVERIFY
    // around invokeMethod() does.
    const char* slot;
    bool (AppSettings::*getter)() const;
    void (AppSettings::*setter)(bool);
    // Null for an option where the test compares the stored flag alone.
    std::function<bool(Saffrel&)> shown;
};

const QList<Option>& options()
{
    // Built once and kept for the whole run, so the reference a test takes from it stays valid. A
    // further option needs one more row here and no new test code.
    static const QList<Option> list = {
        {"slot_toggleShowCountryFlag", &AppSettings::GetShowCountryFlag, &AppSettings::SetShowCountryFlag,
         [](Saffrel& w) { return w.actionShow_Country_Flag->isChecked() && !w.lblFlag->isHidden(); }},
        {"slot_showFavoritesStationPanel", &AppSettings::GetShowFavoritesStationPanel,
         &AppSettings::SetShowFavoritesStationPanel, [](Saffrel& w) { return w.favoritesPanelAction->isChecked(); }},
        {"slot_autoCheckNewVersion", &AppSettings::GetAutoCheckNewVersion, &AppSettings::SetAutoCheckNewVersion,
         [](Saffrel& w) { return w.actionAutomatically_check_for_new_version->isChecked(); }},
        {"slot_showCoverArt", &AppSettings::GetShowCoverArt, &AppSettings::SetShowCoverArt,
         [](Saffrel& w) { return !w.lblCoverArt->isHidden(); }},
        {"slot_alwaysOnTop", &AppSettings::GetMiniStayOnTop, &AppSettings::SetMiniStayOnTop, nullptr},
        {"slot_showMiniToolbarInStationList", &AppSettings::GetShowMiniToolbarStationList,
         &AppSettings::SetShowMiniToolbarStationList, nullptr},
        {"slot_showFavoritesCoverFlow", &AppSettings::GetShowFavoritesCoverFlow,
         &AppSettings::SetShowFavoritesCoverFlow, nullptr},
        {"slot_win7ToolBar", &AppSettings::GetCreateWin7ToolBar, &AppSettings::SetCreateWin7ToolBar, nullptr},
        {"slot_showSearchBox", &AppSettings::GetShowSearchBox, &AppSettings::SetShowSearchBox, nullptr},
    };
    return list;
}

ColorInfo pair(const QString& background, const QString& foreground)
{
    ColorInfo colors;
    colors.background = QColor(background);
    colors.foreground = QColor(foreground);
    return colors;
}

// The press carries the modifier while the release carries none, so after the second call the key
// no longer counts as held. Calls have to come in pairs around the slot under test.
void holdKey(Saffrel& window, Qt::Key key, Qt::KeyboardModifier modifier, bool held)
{
    if (held)
        QTest::keyPress(&window, key, modifier);
    else
        QTest::keyRelease(&window, key, Qt::NoModifier);
}

// The window's station list of a pane type, added as the panes will add it.
TreeBase* addStationList(Saffrel& window, int type)
{
    // Handed to the window's tab frame; the tests use the returned pointer but do not delete it.
    auto* list = new TreeBase;
    window.tabsFrame->addStationList(list, type, QStringLiteral("Stations %1").arg(type));
    return list;
}

} // namespace

// The View and Configure menus' options: each stored in the settings and
// shown at once, or after the restart the window offers.
class TestSaffrelViewOptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowTesting::useInstalledProgram(); }
    // AppSettings is one instance for all tests, so a colour, font, theme or account left behind
    // would change what the next window starts with. The flags of options() are not reset here, as
    // their test sets a flag before it reads it.
    void cleanup()
    {
        AppSettings& settings = AppSettings::instance();
        settings.resetColors();
        settings.resetAppFont();
        settings.SetStyleTheme(1);
        settings.SetSaveHistory(false);
        settings.setAccount(QString(), QString());
    }

    void anOptionFlipsItsStoredFlagAndItsDisplay_data()
    {
        QTest::addColumn<int>("option");
        // The row holds the index into options() and is named after the slot, so a failure report
        // tells which option broke.
        for (int i = 0; i < options().size(); ++i)
            QTest::newRow(options().at(i).slot) << i;
    }
    void anOptionFlipsItsStoredFlagAndItsDisplay()
    {
        QFETCH(int, option);
        const Option& tested = options().at(option);
        AppSettings& settings = AppSettings::instance();
        Saffrel window;
        // Both starting values are tried, which tells a real toggle from a slot that just sets one
        // value: true has to become false, then false has to become true. The window already
        // exists when the setter runs, so the display can follow only through the slot.
        for (const bool start : {true, false}) {
            (settings.*tested.setter)(start);
            QVERIFY(QMetaObject::invokeMethod(&window, tested.slot));
            QCOMPARE((settings.*tested.getter)(), !start);
            // An empty std::function converts to false, which skips the display check.
            if (tested.shown)
                QCOMPARE(tested.shown(window), !start);
        }
    }

    void saveHistoryNeedsASignedInUser_data()
    {
        QTest::addColumn<bool>("signedIn");
        // The texts of the message boxes expected, in order; an empty list demands that no box
        // appears.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nobody signed in") << false << QStringList{"You must be signed in to use this option"} << false;
        QTest::newRow("signed in") << true << QStringList{} << true;
    }
    void saveHistoryNeedsASignedInUser()
    {
        QFETCH(bool, signedIn);
        QFETCH(QStringList, boxes);
        QFETCH(bool, saved);
        // Stored before the window is built, so the window starts with the user already there.
        if (signedIn)
            AppSettings::instance().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        Saffrel window;
        ModalBoxHelper helper;
        // The menu checks the entry before the slot runs.
        window.actionSave_History->setChecked(true);
        window.slot_toggleSaveHistory();
        QCOMPARE(helper.texts(), boxes);
        QCOMPARE(AppSettings::instance().GetSaveHistory(), saved);
        // With nobody signed in the slot has to take back the check set above: the entry starts
        // checked and must end unchecked, in step with the stored flag.
        QCOMPARE(window.actionSave_History->isChecked(), saved);
    }

    void aThemeIsStoredAndOffersTheRestart_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << "Dark" << 2;
        QTest::newRow("light") << "Light" << 1;
    }
    void aThemeIsStoredAndOffersTheRestart()
    {
        QFETCH(QString, entry);
        QFETCH(int, theme);
        // Starts from the other theme, so the stored value has to change: for Dark (2) it begins
        // at 1, for Light (1) at 2.
        AppSettings::instance().SetStyleTheme(theme == 1 ? 2 : 1);
        Saffrel window;
        ModalBoxHelper helper;
        QAction* chosen = nullptr;
        for (QAction* action : window.themesMenu->actions()) {
            if (WindowTesting::plainText(action) == entry)
                chosen = action;
        }
        // Stops the test before a null pointer is triggered when no entry carries the expected
        // text.
        QVERIFY(chosen);
        chosen->trigger();
        QCOMPARE(AppSettings::instance().GetStyleTheme(), theme);
        QCOMPARE(helper.texts(), QStringList{Saffrel::restartText() + "\n\nContinue?"});
        // The themes exclude one another: the chosen entry is checked and the others are not.
        for (QAction* action : window.themesMenu->actions())
            QCOMPARE(action->isChecked(), action == chosen);
    }

    void statusTipsFollowTheOptionInTheStationListsAfterARestart()
    {
        Saffrel window;
        TreeBase* list = addStationList(window, TreeTabsFrame::SearchPane);
        ModalBoxHelper helper;
        // The test works relative to the stored value, whatever it is. The first call flips it and
        // the second flips it back, so the setting ends as it was found and needs no reset in
        // cleanup().
        const bool before = AppSettings::instance().GetTreeStatusTips();
        window.slot_statusTips();
        QCOMPARE(AppSettings::instance().GetTreeStatusTips(), !before);
        QCOMPARE(list->hasMouseTracking(), !before);
        QCOMPARE(helper.texts(), QStringList{"A restart is required for this option"});
        window.slot_statusTips();
        QCOMPARE(list->hasMouseTracking(), before);
    }

    void controlResetsTheApplicationFontAfterAsking_data()
    {
        // Carries a QMessageBox button as a plain int; the test casts it back before giving it to
        // the helper.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("stored");
        // Yes leads to a second box that offers the restart, and the stored font is gone. No ends
        // after the first box and keeps the font.
        QTest::newRow("yes") << int(QMessageBox::Yes)
                             << QStringList{"Do you wish to reset the application font?",
                                            Saffrel::restartText() + "\n\nContinue?"}
                             << false;
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{"Do you wish to reset the application font?"} << true;
    }
    void controlResetsTheApplicationFontAfterAsking()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, stored);
        // A stored font is needed first; without one, the stored check could not tell a reset from
        // a refusal.
        AppSettings::instance().SetAppFont(QFont("DejaVu Sans", 14));
        Saffrel window;
        ModalBoxHelper helper;
        helper.answer(QMessageBox::StandardButton(answer));
        // Control is down during the slot call, which makes the slot ask about a reset instead of
        // opening the font dialog; the check on fontDialogs() below proves that the dialog stayed
        // away.
        holdKey(window, Qt::Key_Control, Qt::ControlModifier, true);
        window.slot_changeAppFont();
        holdKey(window, Qt::Key_Control, Qt::ControlModifier, false);
        QCOMPARE(helper.texts(), boxes);
        QVERIFY(helper.fontDialogs().isEmpty());
        QFont font;
        // GetAppFont() returns whether a font is stored, and that result is what counts here, not
        // the font it fills in.
        QCOMPARE(AppSettings::instance().GetAppFont(font), stored);
    }

    void aChosenFontIsStoredAndSetOnTheWindowsParts()
    {
        Saffrel window;
        TreeBase* list = addStationList(window, TreeTabsFrame::SearchPane);
        ModalBoxHelper helper;
        const QFont chosen("DejaVu Serif", 15);
        helper.answerFontDialog(chosen);
        window.slot_changeAppFont();
        QCOMPARE(helper.fontDialogs().size(), 1);
        QFont stored;
        QVERIFY(AppSettings::instance().GetAppFont(stored));
        QCOMPARE(stored.family(), chosen.family());
        QCOMPARE(stored.pointSize(), 15);
        QCOMPARE(Saffrel::appFont().pointSize(), 15);
        // Menus and toolbar are checked one by one next to the station list, because a new
        // application font alone would not show that these parts took it. Family and size are
        // compared separately.
        QList<QWidget*> parts = {list, window.menuBar, window.menuFile, window.menu_View, window.mainToolBar};
        for (QWidget* part : qAsConst(parts)) {
            QCOMPARE(part->font().family(), chosen.family());
            QCOMPARE(part->font().pointSize(), 15);
        }
    }

    void aCancelledFontDialogChangesNothing()
    {
        Saffrel window;
        const QFont before = window.menuBar->font();
        ModalBoxHelper helper;
        helper.cancelFontDialog();
        window.slot_changeAppFont();
        QCOMPARE(helper.fontDialogs().size(), 1);
        QFont stored;
        // False means that no font is stored, which holds because cleanup() resets the font after
        // a test that stored one.
        QVERIFY(!AppSettings::instance().GetAppFont(stored));
        QCOMPARE(window.menuBar->font(), before);
    }

    // Reset stores the defaults at once; OK applies what the dialog shows.
    void coloursAcceptedAfterResetAreStoredAndApplied()
    {
        AppSettings& settings = AppSettings::instance();
        // Colours unlike the defaults are stored first, so the inequality checks below can tell
        // that the reset replaced them.
        settings.SetDashboardColors(pair("#102030", "#eeeeee"));
        settings.SetTrackBarColors(pair("#203040", "#dddddd"));
        settings.SetPeakBackColor("#010203");
        Saffrel window;
        TreeBase* list = addStationList(window, TreeTabsFrame::SearchPane);
        ModalBoxHelper helper;
        // Registered before slot_Colors(), as the handler has to press the buttons while the
        // dialog is open. The static_cast is unchecked and relies on the name given here matching
        // the dialog's class.
        helper.onDialog("ColorBars", [](QDialog* dialog) {
            static_cast<ColorBars*>(dialog)->btReset->click();
            dialog->accept();
        });
        window.slot_Colors();

        ColorInfo dashboard;
        settings.GetDashboardColors(dashboard);
        QVERIFY(dashboard.background != QColor("#102030"));
        // The casts give the list one element type; widgets of different classes could not share
        // the braces otherwise.
        for (QWidget* widget : {static_cast<QWidget*>(window.frameInfo), static_cast<QWidget*>(window.lblInfo),
                                static_cast<QWidget*>(window.lblTrack)})
            QVERIFY2(widget->styleSheet().contains("background-color: " + dashboard.background.name()),
                     qPrintable(widget->styleSheet()));
        ColorInfo trackBar;
        settings.GetTrackBarColors(trackBar);
        QVERIFY(trackBar.background != QColor("#203040"));
        for (PeakMeter* meter : {window.lblSpectrum1, window.lblSpectrum2}) {
            QCOMPARE(meter->backgroundColor(), QColor(AppSettings::kDefaultPeakBackColor));
            QCOMPARE(meter->topColor(), QColor(AppSettings::kDefaultPeakBarColorTop));
            QCOMPARE(meter->bottomColor(), QColor(AppSettings::kDefaultPeakBarColorBottom));
        }
        ColorInfo header;
        settings.GetStationListHeaderColors(header);
        // QColor::name() yields the #rrggbb form, so the style sheet has to spell the colour in
        // the same way.
        QVERIFY2(list->styleSheet().contains("QHeaderView::section { background-color: " + header.background.name()),
                 qPrintable(list->styleSheet()));
    }

    void pickedColoursAreStoredAndOnlyTheTrackBarWaitsForTheNextStart()
    {
        AppSettings& settings = AppSettings::instance();
        Saffrel window;
        TreeBase* list = addStationList(window, TreeTabsFrame::SearchPane);
        ModalBoxHelper helper;
        // The answers are used up in the order given, so they have to match the clicks below:
        // #a1b2c3 for the dashboard, #c3b2a1 for the station list, #0a0b0c for the top of the peak
        // meter.
        helper.answerColorDialog(QColor("#a1b2c3"));
        helper.answerColorDialog(QColor("#c3b2a1"));
        helper.answerColorDialog(QColor("#0a0b0c"));
        helper.onDialog("ColorBars", [](QDialog* dialog) {
            auto* bars = static_cast<ColorBars*>(dialog);
            bars->btDashboardColorBg->click();
            bars->btStationListColorBg->click();
            bars->btPeakmeterTopGradient->click();
            dialog->accept();
        });
        window.slot_Colors();
        ColorInfo stored;
        settings.GetDashboardColors(stored);
        QCOMPARE(stored.background, QColor("#a1b2c3"));
        QVERIFY(window.lblInfo->styleSheet().contains("background-color: #a1b2c3"));
        // The station list button sets the alternate row colour, so it is read back through the
        // Alt getter and looked for as alternate-background-color.
        settings.GetStationListAltColors(stored);
        QCOMPARE(stored.background, QColor("#c3b2a1"));
        QVERIFY(list->styleSheet().contains("alternate-background-color: #c3b2a1"));
        QCOMPARE(settings.GetPeakBarColorTop(), QString("#0a0b0c"));
        QCOMPARE(window.lblSpectrum2->topColor(), QColor("#0a0b0c"));
    }

    void cancelledColoursChangeNothing()
    {
        AppSettings& settings = AppSettings::instance();
        Saffrel window;
        const QString sheet = window.lblInfo->styleSheet();
        ModalBoxHelper helper;
        helper.answerColorDialog(QColor("#a1b2c3"));
        helper.onDialog("ColorBars", [](QDialog* dialog) {
            // A colour is really picked before the dialog is rejected, so the test covers throwing
            // away a pending choice and not just closing an untouched dialog.
            static_cast<ColorBars*>(dialog)->btDashboardColorBg->click();
            dialog->reject();
        });
        window.slot_Colors();
        ColorInfo stored;
        settings.GetDashboardColors(stored);
        QVERIFY(stored.background != QColor("#a1b2c3"));
        QCOMPARE(window.lblInfo->styleSheet(), sheet);
    }

    void viewMenuEntriesOpenTheirPanes_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("type");
        QTest::newRow("favourites") << "slot_showFavorites" << int(TreeTabsFrame::FavoritesPane);
        QTest::newRow("search results") << "slot_showQuickSearch" << int(TreeTabsFrame::SearchPane);
    }
    void viewMenuEntriesOpenTheirPanes()
    {
        QFETCH(QString, slot);
        QFETCH(int, type);
        Saffrel window;
        WindowTesting::openPanes(window);
        // Recent is the target of neither row, so the slot has to switch panes for the check to
        // pass.
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecentPane);
        QVERIFY(QMetaObject::invokeMethod(&window, qPrintable(slot)));
        QCOMPARE(window.currentPaneType(), type);
    }

    void openingTheViewMenuIsNoted()
    {
        Saffrel window;
        QVERIFY(!window.isViewMenuOpened());
        // Emitting the signal directly does what opening the menu would do, without a popup on
        // screen.
        emit window.menu_View->aboutToShow();
        QVERIFY(window.isViewMenuOpened());
    }

    void spectrumBarsFollowTheirSetting()
    {
        Saffrel window;
        // Ends with true, so the bars are switched on again for whatever runs next.
        for (const bool show : {false, true}) {
            AppSettings::instance().SetShowSpectrumBars(show);
            window.applySpectrumBarsVisibility();
            // isHidden() tells the label's own state; isVisible() would also depend on the window
            // being shown.
            QCOMPARE(window.lblSpectrum1->isHidden(), !show);
            QCOMPARE(window.lblSpectrum2->isHidden(), !show);
        }
    }
};

VELMORA_TEST_MAIN(TestSaffrelViewOptions)
#include "test_saffrel_viewoptions.moc"
