/*
 * Checks the General settings page in both directions: values in the settings file must show in
 * the controls, and values entered must end up in the file. A table of rows covers the plain
 * controls, while the other tests cover links between controls, choices stored without OK, the
 * dialogs and menu behind the buttons, and the Tab order. A Page loads the settings as it is
 * built, so a test has to store its keys first.
 */
#include "player/dialogs/settingsgeneraltab.h"
#include "tests/player/dialogs/settingscontrols.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace SettingsControls;
using namespace StorageTest;

namespace {

// Goes to the file by path instead of through an AppSettings getter, so a value that was set but
// not written out does not pass. A missing key gives an invalid QVariant, which tests use to prove
// that nothing was stored.
QVariant storedValue(const QString& key)
{
    return iniValue(settings().settingsFilePath(), key);
}

void store(const QString& key, const QVariant& value)
{
    writeIni(settings().settingsFilePath(), key, value);
}

using Page = SettingsControls::TabPage<SettingsGeneralTab>;

} // namespace

// The General page: each control shows its key and OK stores it; the
// start-up action, Last.fm user and hotkeys are stored when chosen.
class TestSettingsGeneralTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }
    // Without this, a key saved by one row would still be in the file for the next, and rows that
    // expect a default would fail.
    void cleanup() { removeFile(settings().settingsFilePath()); }

    // A row lists the value stored before loading, the one shown, the one entered and the one
    // saved after OK. An invalid stored value means the key is absent, so shown is then the
    // default. Where entered equals shown, the control is left untouched and saved tells what OK
    // makes of it.
    void everyControlShowsItsKeyAndOkStoresIt_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("entered");
        QTest::addColumn<QVariant>("saved");
        const QVariant absent;
        for (const SettingsControls::Switch& entry : SettingsControls::generalSwitches()) {
            // Both rows end at the opposite of the default by different ways: the first flips the
            // control, the second finds the flipped value in the file and must keep it.
            QTest::addRow("%s default", entry.key) << entry.control << entry.key << absent
                                                   << QVariant(entry.byDefault) << QVariant(!entry.byDefault)
                                                   << QVariant(!entry.byDefault);
            QTest::addRow("%s stored", entry.key) << entry.control << entry.key << QVariant(!entry.byDefault)
                                                  << QVariant(!entry.byDefault) << QVariant(!entry.byDefault)
                                                  << QVariant(!entry.byDefault);
        }
        QTest::newRow("horizontal pop-up ticked") << "chkShowPopupHorz" << "PopupInfoOrientation" << absent
                                                  << QVariant(false) << QVariant(true) << QVariant(1);
        QTest::newRow("horizontal pop-up stored") << "chkShowPopupHorz" << "PopupInfoOrientation" << QVariant(1)
                                                  << QVariant(true) << QVariant(true) << QVariant(1);
        // The key holds a number, not a bool: ticked is saved as 1, unticked as 2. A stored 5
        // shows as unticked, and OK replaces it with 2 although nobody touched the box.
        QTest::newRow("unknown pop-up layout") << "chkShowPopupHorz" << "PopupInfoOrientation" << QVariant(5)
                                               << QVariant(false) << QVariant(false) << QVariant(2);
        QTest::newRow("top stations") << "sbTopStationsToolbar" << "TopStationsToolbar" << absent << QVariant(5)
                                      << QVariant(8) << QVariant(8);
        // The box accepts at most 10. Typing 25 gets as far as "2"; the "5" would make 25 and is
        // refused, so 2 is saved, not 10. The 61 seconds below end as 6 in the same way, against a
        // limit of 60.
        QTest::newRow("top stations above ten") << "sbTopStationsToolbar" << "TopStationsToolbar" << QVariant(3)
                                                << QVariant(3) << QVariant(25) << QVariant(2);
        QTest::newRow("schedule delay") << "sbScheduleDelaySecs" << "ScheduleDelaySecs" << absent << QVariant(20)
                                        << QVariant(45) << QVariant(45);
        QTest::newRow("schedule delay above a minute") << "sbScheduleDelaySecs" << "ScheduleDelaySecs"
                                                       << QVariant(30) << QVariant(30) << QVariant(61)
                                                       << QVariant(6);
        QTest::newRow("opacity") << "sbMiniPlayerOpacity" << "MiniPlayerOpacity" << absent << QVariant(0.75)
                                 << QVariant(0.5) << QVariant(0.5);
        QTest::newRow("proxy") << "teProxy" << "Proxy" << absent << QVariant("") << QVariant("127.0.0.1:3128")
                               << QVariant("127.0.0.1:3128");
        // The edit shows bullets in place of the password, four of them for a six-letter one. OK
        // must turn untouched bullets back into the stored password; saving the shown text as it
        // stands would destroy it.
        QTest::newRow("proxy password masked and kept")
            << "teProxy" << "Proxy" << QVariant("ann:secret@127.0.0.1:3128")
            << QVariant("ann:\u2022\u2022\u2022\u2022@127.0.0.1:3128") << QVariant("ann:\u2022\u2022\u2022\u2022@127.0.0.1:3128")
            << QVariant("ann:secret@127.0.0.1:3128");
        QTest::newRow("proxy password typed anew") << "teProxy" << "Proxy" << QVariant("ann:secret@127.0.0.1:3128")
                                                   << QVariant("ann:\u2022\u2022\u2022\u2022@127.0.0.1:3128")
                                                   << QVariant("ann:other@127.0.0.1:3128")
                                                   << QVariant("ann:other@127.0.0.1:3128");
        // The bullets are resolved apart from the server part: the new address and port come from
        // the edit, while "secret" comes from the old value.
        QTest::newRow("proxy server changed, password kept")
            << "teProxy" << "Proxy" << QVariant("ann:secret@127.0.0.1:3128")
            << QVariant("ann:\u2022\u2022\u2022\u2022@127.0.0.1:3128") << QVariant("ann:\u2022\u2022\u2022\u2022@127.0.0.2:8080")
            << QVariant("ann:secret@127.0.0.2:8080");
        QTest::newRow("proxy without password") << "teProxy" << "Proxy" << QVariant("127.0.0.1:3128")
                                                << QVariant("127.0.0.1:3128") << QVariant("ann:pw@127.0.0.1:3128")
                                                << QVariant("ann:pw@127.0.0.1:3128");
        QTest::newRow("start-up action") << "cbStartUp" << "StartLastPlayedStation" << absent << QVariant(0)
                                         << QVariant(1) << QVariant(true);
        QTest::newRow("start-up action stored") << "cbStartUp" << "StartLastPlayedStation" << QVariant(true)
                                                << QVariant(1) << QVariant(0) << QVariant(false);
    }

    void everyControlShowsItsKeyAndOkStoresIt()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, entered);
        QFETCH(QVariant, saved);
        if (stored.isValid())
            store(key, stored);
        Page page;
        QWidget* widget = page.find<QWidget>(control);
        // Both sides go through toString() because their types can differ: a number or bool read
        // from an ini file can come back as text, so 8 has to match "8".
        QCOMPARE(shownValue(widget).toString(), shown.toString());
        // The top stations count is disabled while its check box is off, and a disabled widget
        // ignores simulated input.
        widget->setEnabled(true);
        if (entered != shown)
            enterValue(widget, entered);
        page.tab->saveSettings();
        QCOMPARE(storedValue(key).toString(), saved.toString());
        QVERIFY(!page.tab->isModified());
    }

    void theSpinBoxesKeepTheirRanges()
    {
        Page page;
        auto* opacity = page.find<QDoubleSpinBox>("sbMiniPlayerOpacity");
        QCOMPARE(opacity->minimum(), 0.0);
        QCOMPARE(opacity->maximum(), 1.0);
        QCOMPARE(opacity->singleStep(), 0.05);
        // This limit and the 10 below cut typed input short, so changing one also changes the
        // values expected for 61 and 25 in the rows above.
        QCOMPARE(page.find<QSpinBox>("sbScheduleDelaySecs")->maximum(), 60);
        QCOMPARE(page.find<QSpinBox>("sbTopStationsToolbar")->minimum(), 1);
        QCOMPARE(page.find<QSpinBox>("sbTopStationsToolbar")->maximum(), 10);
    }

    void popularQuickPresetsDisableSorting()
    {
        Page page;
        auto* popular = page.find<QCheckBox>("chkQuickPresetsAsPopular");
        auto* sort = page.find<QCheckBox>("chkSortPresetMenu");
        QVERIFY(sort->isEnabled());
        popular->click();
        QVERIFY(!sort->isEnabled());
        QVERIFY(page.tab->isModified());
        popular->click();
        QVERIFY(sort->isEnabled());
        popular->click();
        page.tab->saveSettings();
        QVERIFY(!sort->isEnabled());
        QCOMPARE(storedValue("QuickPresetsAsMostPopular").toBool(), true);
        // A second page proves that loading applies the rule as well as clicking: the stored key
        // alone has to disable the sort box.
        Page again;
        QVERIFY(!again.find<QCheckBox>("chkSortPresetMenu")->isEnabled());
    }

    void topStationsEnableTheirCount()
    {
        Page page;
        auto* count = page.find<QSpinBox>("sbTopStationsToolbar");
        auto* set = page.find<QPushButton>("btTopStationsToolbarSet");
        QVERIFY(!count->isEnabled());
        QVERIFY(!set->isEnabled());
        page.find<QCheckBox>("chkAddTopStationsTooolbar")->click();
        QVERIFY(count->isEnabled());
        QVERIFY(set->isEnabled());
        page.find<QCheckBox>("chkAddTopStationsTooolbar")->click();
        QVERIFY(!count->isEnabled());
    }

    // The page reads its settings when loaded, and only then; showing the
    // stored start-up action stores nothing, and checking OK saves nothing.
    void thePageReadsWhenLoadedAndOkChecksWithoutSaving()
    {
        store("StartLastPlayedStation", true);
        store("Proxy", "127.0.0.1:3128");
        store("TopStationsToolbar", 7);
        // A bare tab instead of a Page, because Page loads the settings itself and would hide the
        // state before loadSettings().
        SettingsGeneralTab tab;
        QCOMPARE(tab.findChild<QComboBox*>("cbStartUp")->currentIndex(), 0);
        QCOMPARE(tab.findChild<QLineEdit*>("teProxy")->text(), QString());
        tab.loadSettings();
        QCOMPARE(tab.findChild<QComboBox*>("cbStartUp")->currentData().toInt(), 1);
        QCOMPARE(tab.findChild<QLineEdit*>("teProxy")->text(), QString("127.0.0.1:3128"));
        QCOMPARE(tab.findChild<QSpinBox*>("sbTopStationsToolbar")->value(), 7);
        // Loading changes several controls from code, which must not count as an edit by the user.
        QVERIFY(!tab.isModified());
        tab.findChild<QCheckBox*>("chkMinimizeToSysTray")->click();
        tab.findChild<QLineEdit*>("teProxy")->setText("127.0.0.1:8080");
        QVERIFY(tab.canAccept());
        // canAccept() checks the page but writes nothing: the clicked box has no key yet and the
        // proxy still has its old port.
        QCOMPARE(storedValue("MinimizeToTray"), QVariant());
        QCOMPARE(storedValue("Proxy").toString(), QString("127.0.0.1:3128"));
    }

    void theStartUpActionIsStoredAtOnce()
    {
        Page page;
        auto* startUp = page.find<QComboBox>("cbStartUp");
        QCOMPARE(startUp->count(), 2);
        QCOMPARE(startUp->itemText(1), QString("Start last played station"));
        // No saveSettings() follows: the value has to be in the file right after the choice. The
        // page reports itself as modified all the same.
        startUp->setCurrentIndex(1);
        QCOMPARE(storedValue("StartLastPlayedStation").toBool(), true);
        QVERIFY(page.tab->isModified());
    }

    void aLastFmUserIsStoredWithoutPasswordOrSession_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a name") << true << "bob";
        QTest::newRow("an empty name") << true << "";
        QTest::newRow("cancelled") << false << "bob";
    }

    void aLastFmUserIsStoredWithoutPasswordOrSession()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, typed);
        settings().SetLastFMLogin("ann", "secret");
        settings().SetLastFMSessionKey("session");
        QString user;
        QString oldPassword;
        // The old password is read back and compared as the getter returns it, not as the literal,
        // so the cancelled row does not depend on how the password is held.
        settings().GetLastFMLogin(user, oldPassword);
        Page page;
        auto* shown = page.find<QLabel>("lblLastFMUsername");
        QCOMPARE(shown->text(), QString("ann"));
        TestSupport::DialogAnswers answers;
        if (accepted) {
            // The answer is set up before the click, since the click does not return until the
            // input dialog has closed. A failed QVERIFY in here leaves the lambda alone; the test
            // is marked as failed, but its body goes on.
            answers.acceptAfter([typed](QDialog* dialog) {
                auto* input = qobject_cast<QInputDialog*>(dialog);
                QVERIFY(input);
                QCOMPARE(input->textValue(), QString("ann"));
                input->setTextValue(typed);
            });
        } else {
            answers.reject();
        }
        page.find<QPushButton>("btSetLastFMUser")->click();
        QCOMPARE(answers.seen(), QStringList{"QInputDialog: LastFM | Username"});
        QString password;
        settings().GetLastFMLogin(user, password);
        // Accepting a name drops the password and session key, which belonged to the earlier
        // login. An empty name is an answer too and clears the user, whereas Cancel leaves the
        // three values as they were.
        QCOMPARE(user, accepted ? typed : QString("ann"));
        QCOMPARE(password, accepted ? QString() : oldPassword);
        QCOMPARE(settings().GetLastFMSessionKey(), accepted ? QString() : QString("session"));
        QCOMPARE(shown->text(), user);
    }

    // Keys are grabbed only on a real display; here the dialog is refused.
    void theHotkeyMenuOffersBothKeysAndARefusedDialogKeepsThem_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("menu closed") << "" << QStringList{};
        QTest::newRow("tray menu key") << "Show tray menu" << QStringList{"QT_EXT::SetHotkeyDlg"};
        QTest::newRow("next stream key") << "Next stream" << QStringList{"QT_EXT::SetHotkeyDlg"};
    }

    void theHotkeyMenuOffersBothKeysAndARefusedDialogKeepsThem()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, dialogs);
        settings().SetMenuHotkey("Ctrl+Alt+M");
        Page page;
        TestSupport::DialogAnswers answers;
        answers.reject();
        TestSupport::PopupMenuHelper menu;
        // The click is passed as a callable because the menu it opens blocks until closed, and the
        // helper has to pick the entry meanwhile. An empty entry closes the menu without a choice,
        // so no dialog may follow.
        QVERIFY(menu.run([&page] { page.find<QPushButton>("btSetHotkeys")->click(); }, entry));
        QCOMPARE(menu.texts(), (QStringList{"Show tray menu", "Next stream"}));
        QCOMPARE(answers.seen().filter("Hotkey"), dialogs);
        QCOMPARE(settings().GetMenuHotkey(), QString("Ctrl+Alt+M"));
        QCOMPARE(storedValue("StreamHotkey"), QVariant());
    }

    void theButtonsCarryEllipsesAndTooltips()
    {
        Page page;
        QVERIFY(page.find<QPushButton>("btSetHotkeys")->text().endsWith("..."));
        QVERIFY(page.find<QPushButton>("btSetLastFMUser")->text().endsWith("..."));
        QCOMPARE(page.find<QCheckBox>("chkAddTopStationsTooolbar")->toolTip(),
                 QString("Will add your 1-10 most popular stations to the main toolbar"));
        QCOMPARE(page.find<QCheckBox>("chkAllowMultipleStreams")->toolTip(),
                 QString("Allow more than one station to be played"));
        QCOMPARE(page.find<QCheckBox>("chkShowSpectrumBarsMain")->text().remove('&'),
                 QString("Show peakmeters in main window"));
    }

    void tabFollowsTheColumns()
    {
        const QStringList order{
            "chkShowSpectrumBarsMain", "chkShowSpectrumBarsMini", "chkMinimizeToSysTray", "chkSortPresetMenu",
            "chkAutoCheckNewVersion", "chkAllowMultipleStreams", "chkShowFavListLogos", "chkShowNewTrackPopup",
            "chkShowPopupHorz", "chkShowWin7ToolBar", "chkStationVolume", "chkAutoVolume",
            "chkQuickPresetsAsPopular", "chkStationListExpanded", "chkStationListFavsExpanded", "chkDownloadCoverArt",
            "chkShowWeather", "chkHideMainWindowScheduled", "btSetHotkeys", "cbStartUp",
            "chkAddTopStationsTooolbar", "sbTopStationsToolbar", "btTopStationsToolbarSet", "btSetLastFMUser",
            "teProxy"};
        // Without this key the count and its button are disabled, Tab would skip them, and the
        // visited names would stop matching from there on.
        store("AddTopStationsToolbar", true);
        Page page;
        page.host.activateWindow();
        // Keyboard focus needs an active window; until then QApplication::focusWidget() may be
        // null, and the lines below dereference it.
        QVERIFY(QTest::qWaitForWindowActive(&page.host));
        page.find<QWidget>(order.first())->setFocus();
        QStringList visited{QApplication::focusWidget()->objectName()};
        // The first control got the focus from code, so 24 Tab presses cover the 25 names.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // The spin box's editor takes the focus for its box.
            visited << (focus->objectName().isEmpty() ? focus->parentWidget()->objectName() : focus->objectName());
        }
        QCOMPARE(visited, order);
    }
};

VELMORA_TEST_MAIN(TestSettingsGeneralTab)
#include "test_settingsgeneraltab.moc"
