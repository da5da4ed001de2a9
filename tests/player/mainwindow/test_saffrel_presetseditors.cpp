/*
 * Drives the two editors of the window, one for quick presets and one for station buttons, by
 * clicking their rows and buttons, and checks that edits stay pending until OK. After OK the
 * result is compared in several places: the shared list, the menus, the tool bars and the stored
 * file, which is read through a separate object. The quick presets dialog stays open beside the
 * test, while the preset editor and the station buttons editor are run by handlers registered
 * before the command that opens them. Quick presets are static, so tests lay out their slots after
 * creating the window, which can load a stored list.
 */
#include "player/mainwindow/saffrel.h"

#include "player/dialogs/comboboxtoolbars.h"
#include "player/dialogs/presetsdlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "qtextlib/qttoolbarmanager.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

using namespace WindowTesting;
using TestSupport::ModalBoxHelper;

namespace {

// Serves only as station data: no test in this class starts a stream.
const QString kEditorsUrl = QStringLiteral("http://127.0.0.1:9/radio");
const int kEditorSlots = 26;

// Replaces every record by fresh empty slots and then fills them from 0 on, so an empty list of
// names gives empty slots only. The checks return from this helper alone, so a failure is recorded
// but the test goes on.
void fillPresetSlots(const QStringList& names)
{
    Presets& list = Saffrel::presets();
    list.createEmpty(kEditorSlots);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(list.setAt(i, PlayingTesting::station(names.at(i), {kEditorsUrl})), i);
}

QStringList rowTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Skips empty slots. A removed middle station thus gives two adjacent names although its slot
// still lies between them.
QStringList presetNames(Presets& list)
{
    Presets::PresetList presets;
    list.listByPosition(presets);
    QStringList names;
    for (const Preset::PresetPtr& preset : qAsConst(presets)) {
        if (!preset->isEmpty(true))
            names << preset->stationName();
    }
    return names;
}

// Only actions named StationButton count, so the tool bar's other actions do not disturb the
// comparison.
QStringList buttonTexts(const QToolBar* toolBar)
{
    QStringList texts;
    const QList<QAction*> actions = toolBar->actions();
    for (const QAction* action : actions) {
        if (action->objectName() == QLatin1String("StationButton"))
            texts << action->text();
    }
    return texts;
}

// Presses a button of the dialog: one of its own, or OK or Cancel.
void press(QDialog* dialog, const QString& name)
{
    // The name is the object name of the button and has to exist in the dialog, as the result of
    // the search is used unchecked.
    dialog->findChild<QPushButton*>(name)->click();
}

void finish(QDialog* dialog, bool accept)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // Goes through the standard button and not through accept or reject, so the dialog's own
    // checks on OK take part.
    box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

// What the user does in a presets editor: a row made current and a button.
void edit(QDialog* dialog, int row, const QString& button)
{
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listPresets"));
    // The row has to be current before the click, because the dialog's buttons act on the current
    // row.
    list->setCurrentRow(row);
    press(dialog, button);
}

// Null when no station button has this text, which tests also use to show that a button is absent.
QAction* stationButton(const QToolBar* toolBar, const QString& name)
{
    const QList<QAction*> actions = toolBar->actions();
    for (QAction* action : actions) {
        if (action->objectName() == QLatin1String("StationButton") && action->text() == name)
            return action;
    }
    return nullptr;
}

// A station button on the main tool bar whose quick preset holds it, as
// the presets of station buttons do.
Preset::PresetPtr presetOnMainToolBar(Saffrel& window, const QString& name)
{
    Preset station = PlayingTesting::station(name, {kEditorsUrl});
    Saffrel::favoriteStations().addStation(station);
    // A refused button gives a null pointer, as does a station not found in the quick presets.
    // Callers check the result or go on to use the button only.
    if (!window.addStationToToolBar(window.mainToolBar, &station, true))
        return Preset::PresetPtr();
    const Preset::PresetPtr quick = Saffrel::presets().find(station.stationId());
    // Ties the preset to its action. The editor needs this link to rename the button or to ask
    // before removing it.
    if (quick)
        quick->setUserData(stationButton(window.mainToolBar, name));
    // Saved here so that the file already holds the station before the editor changes anything.
    Saffrel::presets().save();
    return quick;
}

// Loads the file into a separate object, so changes that exist only in memory don't show. The
// returned pointers keep their records alive after that object is gone.
Presets::PresetList rereadPresets()
{
    Presets reread;
    reread.setFileName(Saffrel::presets().filePath());
    reread.load(true);
    Presets::PresetList stored;
    reread.listByPosition(stored);
    return stored;
}

// The quick presets editor opened from the window's command.
PresetsDlg* openPresetsEditor(Saffrel& window)
{
    window.slot_editPresets();
    auto* dialog = window.findChild<PresetsDlg*>();
    // A dialog that never becomes visible also gives null, so callers have a single check for both
    // failures.
    if (dialog && !TestSupport::waitFor([dialog] { return dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

QStringList menuTips(const QMenu* menu)
{
    QStringList tips;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions)
        tips << action->toolTip();
    return tips;
}

} // namespace

// The quick presets editor and the station buttons editor, opened from
// the window's commands.
class TestSaffrelPresetsEditors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }
    // Quick presets are not reset here, because a test that needs them lays out its slots itself.
    // The station buttons are cleared in the file too, so a new window starts without any.
    void init()
    {
        AppSettings::instance().SetQuickPresetsAsMostPopular(false);
        AppSettings::instance().SetSortQuickPresetMenu(true);
        Saffrel::favoriteStations().stations().clear();
        Saffrel::toolbarPresets().clear();
        Saffrel::toolbarPresets().save();
    }

    // Removed rows leave the list and the menus at OK, and nothing before.
    void aRemovedPresetLeavesTheListAndTheMenuAtOk()
    {
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({QStringLiteral("Alpha FM"), QStringLiteral("Beta FM"), QStringLiteral("Gamma FM")});
        // Filling the slots changes the list only, so the menu is built explicitly before the
        // command is triggered.
        window.createQuickPresetsMenu();
        ModalBoxHelper boxes;

        window.action_Edit_Presets->trigger();
        auto* dialog = window.findChild<PresetsDlg*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listPresets"));
        QCOMPARE(rowTexts(list), QStringList({"Alpha FM", "Beta FM", "Gamma FM"}));
        edit(dialog, 1, QStringLiteral("btDelete"));
        QCOMPARE(rowTexts(list), QStringList({"Alpha FM", "Gamma FM"}));
        // The row is gone from the dialog, but the shared list must still hold three stations
        // until OK.
        QCOMPARE(presetNames(Saffrel::presets()).size(), 3);

        finish(dialog, true);

        QCOMPARE(presetNames(Saffrel::presets()), QStringList({"Alpha FM", "Gamma FM"}));
        // The slot is emptied and not closed up: Gamma FM keeps position 2 and position 1 becomes
        // free.
        QVERIFY(Saffrel::presets().presetAt(1)->isEmpty(true));
        QStringList entries;
        const QList<QAction*> actions = window.quickPresetsMenu()->actions();
        for (const QAction* action : actions)
            entries << action->text();
        QCOMPARE(entries, QStringList({"Alpha FM", "Gamma FM"}));
        QVERIFY(!window.setPresetsMenu()->actions().at(1)->text().contains(QLatin1String("Beta FM")));
        QVERIFY(boxes.texts().isEmpty());
        // The dialog is deleted in a later turn of events, so its disappearance is polled.
        QTRY_VERIFY(!window.findChild<PresetsDlg*>());

        // Stored: a fresh read of the file has the same stations.
        Presets reread;
        reread.setFileName(Saffrel::presets().filePath());
        reread.load(true);
        QCOMPARE(presetNames(reread), QStringList({"Alpha FM", "Gamma FM"}));
    }

    // Cancel keeps the dialog for the next command, which shows the list
    // as it is.
    void cancelKeepsTheListAndTheDialog()
    {
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({QStringLiteral("Alpha FM"), QStringLiteral("Beta FM")});
        window.slot_editPresets();
        auto* dialog = window.findChild<PresetsDlg*>();
        QTRY_VERIFY(dialog->isVisible());
        edit(dialog, 0, QStringLiteral("btDelete"));
        finish(dialog, false);
        QVERIFY(!dialog->isVisible());

        // Changes the list while the dialog is hidden, so reopening must read it again and not
        // show the rows of the first time.
        QVERIFY(Saffrel::presets().setAt(2, PlayingTesting::station(QStringLiteral("Gamma FM"), {kEditorsUrl})) == 2);

        window.slot_editPresets();

        // The same object is found again, which shows that Cancel hides the dialog while OK lets
        // it go.
        QCOMPARE(window.findChild<PresetsDlg*>(), dialog);
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listPresets"));
        QCOMPARE(rowTexts(list), QStringList({"Alpha FM", "Beta FM", "Gamma FM"}));
        QCOMPARE(presetNames(Saffrel::presets()), QStringList({"Alpha FM", "Beta FM", "Gamma FM"}));
        // The removal before Cancel is forgotten.
        finish(dialog, true);
        QCOMPARE(presetNames(Saffrel::presets()), QStringList({"Alpha FM", "Beta FM", "Gamma FM"}));
    }

    // A new order is stored and asks for a restart; sorted menus have
    // no order to move.
    void aMovedPresetAsksForARestart()
    {
        // Without this the Down button would be disabled, as the order of sorted menus can't be
        // moved.
        AppSettings::instance().SetSortQuickPresetMenu(false);
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({QStringLiteral("Alpha FM"), QStringLiteral("Beta FM"), QStringLiteral("Gamma FM")});
        ModalBoxHelper boxes;
        window.slot_editPresets();
        auto* dialog = window.findChild<PresetsDlg*>();
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("btDown"))->isEnabled());

        // Moves Alpha FM from row 0 to row 1, so Beta FM takes its place and Gamma FM stays where
        // it was.
        edit(dialog, 0, QStringLiteral("btDown"));
        finish(dialog, true);

        QCOMPARE(boxes.texts(), QStringList({"A restart is required for this option"}));
        QCOMPARE(presetNames(Saffrel::presets()), QStringList({"Beta FM", "Alpha FM", "Gamma FM"}));
        QTRY_VERIFY(!window.findChild<PresetsDlg*>());
        // Keyed by the window's first station tool bar: positions from 0
        // in row order, and the empty slots kept after them.
        const Presets::PresetList stored = rereadPresets();
        QCOMPARE(Saffrel::presets().count(), kEditorSlots);
        const QStringList order({"Beta FM", "Alpha FM", "Gamma FM"});
        for (int position = 0; position < order.size(); ++position) {
            // Each stored record must carry the position it stands at. A swap of the names alone,
            // or old indexes on moved records, would fail here.
            QCOMPARE(stored.at(position)->index(), position);
            QCOMPARE(stored.at(position)->stationName(), order.at(position));
        }

        AppSettings::instance().SetSortQuickPresetMenu(true);
        // Built after the setting was changed, so this dialog is created for sorted menus.
        PresetsDlg sorted(Saffrel::presets());
        QVERIFY(!sorted.findChild<QPushButton*>(QStringLiteral("btUp"))->isEnabled());
    }

    // Rows of records the list let go while the dialog was open change
    // nothing at OK.
    void aListFilledAnewMeanwhileIsKept()
    {
        AppSettings::instance().SetSortQuickPresetMenu(false);
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({QStringLiteral("Alpha FM"), QStringLiteral("Beta FM")});
        ModalBoxHelper boxes;
        window.slot_editPresets();
        auto* dialog = window.findChild<PresetsDlg*>();
        QTRY_VERIFY(dialog->isVisible());
        // Three edits are left pending: the first takes Alpha FM away, and the moves then act on
        // the one row that remains, which has nowhere to go.
        edit(dialog, 0, QStringLiteral("btDelete"));
        edit(dialog, 0, QStringLiteral("btUp"));
        edit(dialog, 0, QStringLiteral("btDown"));

        // Creates new records in the same slots, so the rows of the open dialog now refer to
        // records that the list no longer holds.
        fillPresetSlots({QStringLiteral("Delta FM"), QStringLiteral("Echo FM")});
        finish(dialog, true);

        QCOMPARE(presetNames(Saffrel::presets()), QStringList({"Delta FM", "Echo FM"}));
        // The empty slots must survive as well, so applying outdated rows may neither add records
        // nor drop any.
        QCOMPARE(Saffrel::presets().count(), kEditorSlots);
    }

    // The station buttons editor: each tool bar through the chooser; OK
    // makes the buttons anew, Cancel keeps them.
    void theStationButtonsFollowTheEditor_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("mainButtons");
        QTest::addColumn<QStringList>("otherButtons");
        QTest::newRow("moved down") << "btDown" << QStringList({"Two FM", "One FM"}) << QStringList({"Three FM"});
        QTest::newRow("removed") << "btDelete" << QStringList({"Two FM"}) << QStringList({"Three FM"});
        // An empty action makes no edit and ends the dialog with Cancel.
        QTest::newRow("cancelled") << "" << QStringList({"One FM", "Two FM"}) << QStringList({"Three FM"});
    }

    void theStationButtonsFollowTheEditor()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, mainButtons);
        QFETCH(QStringList, otherButtons);
        Saffrel window;
        setMainWindow(&window);
        auto* other = new QToolBar(QStringLiteral("Other stations"), &window);
        other->setObjectName(QStringLiteral("otherStations"));
        window.addToolBar(other);
        // Registered with the manager as well as added to the window, because the editor's chooser
        // must be able to offer it.
        window.toolBarManager()->addToolBar(other, QStringLiteral("otherStations"));
        for (const QString& name : {QStringLiteral("One FM"), QStringLiteral("Two FM"), QStringLiteral("Three FM")}) {
            Preset station = PlayingTesting::station(name, {kEditorsUrl});
            Saffrel::favoriteStations().addStation(station);
            // Two stations go to the main tool bar and one to the other, so a list that mixed the
            // bars would be noticed.
            QToolBar* target = name == QLatin1String("Three FM") ? other : window.mainToolBar;
            QVERIFY(window.addStationToToolBar(target, &station, true));
        }
        ModalBoxHelper boxes;
        QStringList shownFirst;
        QStringList shownOther;
        // The handler is registered before the command because the trigger comes back only after
        // the dialog is closed. What the dialog showed is kept in variables and compared
        // afterwards.
        boxes.onDialog(QStringLiteral("dlgToolbarPresets"), [&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listPresets"));
            auto* chooser = dialog->findChild<ComboBoxToolBars*>(QStringLiteral("cbToolBars"));
            chooser->setCurrentIndex(chooser->findText(QStringLiteral("Other stations")));
            shownOther = rowTexts(list);
            // Going back to the main tool bar matters for more than the comparison: the edit below
            // acts on the bar chosen last.
            chooser->setCurrentIndex(chooser->findText(window.mainToolBar->windowTitle()));
            shownFirst = rowTexts(list);
            if (!action.isEmpty())
                edit(dialog, 0, action);
            // Queued so that the handler returns before the dialog closes. The lambda copies what
            // it needs, as it runs after the handler has ended.
            QMetaObject::invokeMethod(
                dialog, [dialog, action] { finish(dialog, !action.isEmpty()); }, Qt::QueuedConnection);
        });

        window.editToolbarStationsAction->trigger();

        QCOMPARE(shownFirst, QStringList({"One FM", "Two FM"}));
        QCOMPARE(shownOther, QStringList({"Three FM"}));
        QCOMPARE(buttonTexts(window.mainToolBar), mainButtons);
        // The other tool bar was shown but not edited, so its button must be the same in each row.
        QCOMPARE(buttonTexts(other), otherButtons);
        Presets::PresetList onMain;
        // The stored presets must agree with the buttons in number and order, or a later window
        // would build another tool bar.
        Saffrel::toolbarPresets().listForToolbar(window.mainToolBar, onMain);
        QStringList listed;
        for (const Preset::PresetPtr& preset : qAsConst(onMain)) {
            if (!preset->isEmpty(true))
                listed << preset->stationName();
        }
        QCOMPARE(listed, mainButtons);
    }

    // A rename reaches the file, the station button and the menus at OK;
    // a rejected editor or an empty name changes nothing.
    void aRenameReachesTheFileTheButtonAndTheMenus_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("name");
        QTest::newRow("renamed") << "Jazz Two" << true << "Jazz Two";
        QTest::newRow("rejected") << "Jazz Two" << false << "Jazz FM";
        // Here OK is refused and the editor is then cancelled, so the old name is expected
        // although the row accepts.
        QTest::newRow("empty name") << "" << true << "Jazz FM";
    }
    void aRenameReachesTheFileTheButtonAndTheMenus()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, name);
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({});
        QVERIFY(presetOnMainToolBar(window, QStringLiteral("Jazz FM")));
        // The action is fetched before the rename, so the checks below prove that this very button
        // was changed and not replaced by a new one.
        QAction* button = stationButton(window.mainToolBar, QStringLiteral("Jazz FM"));
        QVERIFY(button);
        PresetsDlg* dialog = openPresetsEditor(window);
        QVERIFY(dialog);
        ModalBoxHelper boxes;
        // The editor opens inside the click on btEdit, so its handler has to be in place before
        // that click.
        boxes.onDialog(QStringLiteral("EditPresetDlg"), [&](QDialog* editor) {
            QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("teName"))->text(), QString("Jazz FM"));
            editor->findChild<QLineEdit*>(QStringLiteral("teName"))->setText(typed);
            finish(editor, accept);
            // An empty name keeps the editor open; the user gives up.
            if (editor->isVisible())
                finish(editor, false);
        });

        edit(dialog, 0, QStringLiteral("btEdit"));
        // The row takes the new name as soon as the editor closes. The file, the button and the
        // menus follow only at the OK below.
        QCOMPARE(dialog->findChild<QListWidget*>(QStringLiteral("listPresets"))->item(0)->text(), name);
        finish(dialog, true);

        // The dialog can still be read at this point because it is deleted in a later turn of
        // events.
        QVERIFY(!dialog->isModified());
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(rereadPresets().first()->stationName(), name);
        QCOMPARE(button->text(), name);
        QCOMPARE(button->toolTip(), name);
        QCOMPARE(button->statusTip(), name);
        QCOMPARE(menuTips(window.quickPresetsMenu()), QStringList({name}));
    }

    // Another tool bar is a new layout: stored, and a restart announced.
    void anotherToolBarAsksForARestart()
    {
        Saffrel window;
        setMainWindow(&window);
        auto* other = new QToolBar(QStringLiteral("Other stations"), &window);
        other->setObjectName(QStringLiteral("otherStations"));
        window.addToolBar(other);
        window.toolBarManager()->addToolBar(other, QStringLiteral("otherStations"));
        fillPresetSlots({});
        QVERIFY(presetOnMainToolBar(window, QStringLiteral("Jazz FM")));
        PresetsDlg* dialog = openPresetsEditor(window);
        QVERIFY(dialog);
        ModalBoxHelper boxes;
        boxes.onDialog(QStringLiteral("EditPresetDlg"), [](QDialog* editor) {
            auto* chooser = editor->findChild<ComboBoxToolBars*>(QStringLiteral("cbToolBars"));
            // Chosen by the title shown to the user. The preset stores that title too, not the
            // object name, as the last check shows.
            chooser->setCurrentIndex(chooser->findText(QStringLiteral("Other stations")));
            finish(editor, true);
        });

        edit(dialog, 0, QStringLiteral("btEdit"));
        // Choosing another tool bar counts as a change even though the name stays the same.
        QVERIFY(dialog->isModified());
        finish(dialog, true);

        QCOMPARE(boxes.texts(), QStringList({"A restart is required for this option"}));
        QCOMPARE(rereadPresets().first()->toolbar(), QString("Other stations"));
    }

    // A preset with a station button is removed only after a Yes, and
    // then from the tool bar too.
    void removingAPresetOnAToolBarAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void removingAPresetOnAToolBarAsksFirst()
    {
        // Follows one removal through both stages: the question at Delete decides about the row,
        // and OK decides about the list, the file and the tool bar.
        QFETCH(bool, yes);
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({});
        QVERIFY(presetOnMainToolBar(window, QStringLiteral("Jazz FM")));
        QAction* button = stationButton(window.mainToolBar, QStringLiteral("Jazz FM"));
        PresetsDlg* dialog = openPresetsEditor(window);
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listPresets"));
        ModalBoxHelper boxes;
        boxes.answer(yes ? QMessageBox::Yes : QMessageBox::No);

        edit(dialog, 0, QStringLiteral("btDelete"));

        QCOMPARE(boxes.texts(), QStringList({"This preset is currently in use by a toolbar. If you continue it will "
                                             "be deleted from the toolbar.<br><br><b>Continue?</b>"}));
        QCOMPARE(list->count(), yes ? 0 : 1);
        // Even after a Yes the button and the shared list are untouched here, since the dialog
        // could still be cancelled.
        QVERIFY(window.mainToolBar->actions().contains(button));
        QCOMPARE(presetNames(Saffrel::presets()), QStringList({"Jazz FM"}));
        finish(dialog, true);

        // The pointer is only compared and not followed, because after a Yes the action may
        // already be deleted.
        QCOMPARE(window.mainToolBar->actions().contains(button), !yes);
        QCOMPARE(Saffrel::presets().presetAt(0)->isEmpty(true), yes);
        // The file keeps the stations only.
        QCOMPARE(rereadPresets().size(), yes ? 0 : 1);
    }

    // A button the window dropped while the dialog was open is left
    // alone at OK; the rename still reaches the list.
    void aButtonGoneMeanwhileIsNotTouched()
    {
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({});
        const Preset::PresetPtr jazz = presetOnMainToolBar(window, QStringLiteral("Jazz FM"));
        QVERIFY(jazz);
        // The guarded pointer turns null when the action is deleted, which is how the test knows
        // that the button is gone.
        QPointer<QAction> button = stationButton(window.mainToolBar, QStringLiteral("Jazz FM"));
        PresetsDlg* dialog = openPresetsEditor(window);
        QVERIFY(dialog);
        ModalBoxHelper boxes;
        boxes.onDialog(QStringLiteral("EditPresetDlg"), [](QDialog* editor) {
            editor->findChild<QLineEdit*>(QStringLiteral("teName"))->setText(QStringLiteral("Jazz Two"));
            finish(editor, true);
        });
        edit(dialog, 0, QStringLiteral("btEdit"));

        // Comes between the edit and OK, so the dialog has a pending rename for a button that no
        // longer exists.
        window.removeStationButton(jazz->stationId());
        // Deletion happens in a later turn of events. OK must wait for it, or the test would still
        // meet a living button.
        QTRY_VERIFY(!button);
        finish(dialog, true);

        QCOMPARE(rereadPresets().first()->stationName(), QString("Jazz Two"));
        // The rename may not bring the button back under its new name.
        QVERIFY(stationButton(window.mainToolBar, QStringLiteral("Jazz Two")) == nullptr);
    }

    // The window's station tool bar takes a row dragged out of the dialog.
    void aDraggedRowBecomesAStationButton()
    {
        Saffrel window;
        setMainWindow(&window);
        fillPresetSlots({QStringLiteral("Alpha FM"), QStringLiteral("Beta FM")});
        for (const QString& name : {QStringLiteral("Alpha FM"), QStringLiteral("Beta FM")})
            PresetCache::insert(Saffrel::presets().find(makeStationId(name)));
        PresetsDlg* dialog = openPresetsEditor(window);
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listPresets"));
        QAbstractItemModel* rows = list->model();
        // Taken from the model because the list widget's own mimeData is protected. The caller
        // owns the result, hence the scoped pointer. The rows are given in reverse, Beta FM first
        // and Alpha FM second.
        QScopedPointer<QMimeData> data(rows->mimeData({rows->index(1, 0), rows->index(0, 0)}));
        QVERIFY(data);
        ModalBoxHelper boxes;

        // Calls the drop handler directly with the list as the source, so no real drag is needed.
        window.dropStationsOnToolBar(window.mainToolBar, list, data.data());

        // Two rows were in the data but a single button results, the one for the row given first.
        QCOMPARE(buttonTexts(window.mainToolBar), QStringList({"Beta FM"}));
    }
};

VELMORA_TEST_MAIN(TestSaffrelPresetsEditors)
#include "test_saffrel_presetseditors.moc"
