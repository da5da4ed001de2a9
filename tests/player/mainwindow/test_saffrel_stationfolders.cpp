/*
 * Moves favourites between folders, renames folders through the folder dialog and plays bare
 * addresses, all through the main window's slots. The folder tests compare the record in memory
 * with the database row, because a change has to reach both. Dialogs and questions are answered by
 * a helper that is prepared before the slot is called.
 */
#include "player/dialogs/foldersdlg.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QSignalSpy>

using namespace WindowTesting;
using TestSupport::ModalBoxHelper;

namespace StationFoldersTest {

QString storedFolder(const QString& stationId)
{
    QList<Preset*> list;
    StationFavoritesDatabase::instance().allStations(list);
    QString folder = QStringLiteral("<none>");
    for (const Preset* preset : qAsConst(list)) {
        if (preset->stationId() == stationId)
            folder = preset->folder();
    }
    // The rows are deleted only after the folder was copied out of them.
    qDeleteAll(list);
    return folder;
}

} // namespace StationFoldersTest

using namespace StationFoldersTest;
using PlayingTesting::storeFavorite;

// Favourites moved between folders and folders renamed, a station's
// address and the clipboard's played.
class TestSaffrelStationFolders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void droppingOnAFolderMovesFavoritesOnly()
    {
        RestartCountingWindow window;
        const Preset::PresetPtr favorite = storeFavorite("Moved", "Old");
        // One id of a favourite and one unknown id are dropped together. The unknown one must
        // neither stop the move of the first nor create a row of its own.
        window.slot_dropFolder({favorite->stationId(), "NOT-A-FAVORITE"}, "Rock");
        QCOMPARE(favorite->folder(), QString("Rock"));
        QCOMPARE(storedFolder(favorite->stationId()), QString("Rock"));
        QCOMPARE(storedFolder("NOT-A-FAVORITE"), QString("<none>"));
    }

    // The rename takes effect at once, without a restart that would stop
    // every station.
    void renamedFoldersChangeInTheDatabaseAndInMemory_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void renamedFoldersChangeInTheDatabaseAndInMemory()
    {
        QFETCH(bool, accept);
        // The folder list is the program's: each row has folders of its own.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The tag is part of each name, so the first row works on "Jazz accepted" and the second
        // on "Jazz cancelled". What the first leaves in the shared folder list cannot affect the
        // second.
        const QString oldName = "Jazz " + tag;
        const QString newName = "Smooth Jazz " + tag;
        RestartCountingWindow window;
        const Preset::PresetPtr favorite = storeFavorite("Filed " + tag, oldName);
        // A favourite in another folder, to show that the rename touches only stations filed under
        // the old name.
        const Preset::PresetPtr other = storeFavorite("Kept " + tag, "Blues");
        PresetCache::addFolder(oldName);
        PresetCache::addFolder("Blues");
        QSignalSpy changes(&StationEvents::instance(), &StationEvents::stationChanged);
        ModalBoxHelper boxes;
        // Set before slot_Folders, which brings the dialog up. The item is renamed in both rows,
        // so a cancelled dialog has a pending change to discard.
        boxes.onDialog("FoldersDlg", [&](QDialog* dialog) {
            QListWidget* list = static_cast<FoldersDlg*>(dialog)->folderList();
            const QList<QListWidgetItem*> rows = list->findItems(oldName, Qt::MatchExactly);
            // first() must not be called on an empty list; a missing folder then shows up in the
            // comparisons below.
            if (!rows.isEmpty())
                rows.first()->setText(newName);
            accept ? dialog->accept() : dialog->reject();
        });
        window.slot_Folders();
        // Cancelled, everything has to read as before; accepted, the database, the record and the
        // folder list all show the new name.
        const QString expected = accept ? newName : oldName;
        QCOMPARE(storedFolder(favorite->stationId()), expected);
        QCOMPARE(favorite->folder(), expected);
        QCOMPARE(other->folder(), QString("Blues"));
        QCOMPARE(PresetCache::folders().contains(newName), accept);
        QCOMPARE(PresetCache::folders().contains(oldName), !accept);
        // A stationChanged signal with an empty id is expected only after an accepted rename.
        QCOMPARE(changes.contains(QVariantList{QString()}), accept);
        QCOMPARE(window.restarts, 0);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The question has to show the address itself, so the user sees what would be played. With No
    // as the answer no stream may be opened.
    void theClipboardAddressPlaysOnlyAfterYes()
    {
        Saffrel window;
        const QString address = "http://127.0.0.1:9/clip";
        QApplication::clipboard()->setText(address);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        window.slot_playFromClipboard();
        QCOMPARE(boxes.texts(), QStringList{address});
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aStationAddressWithoutAStationPlaysByItself()
    {
        Saffrel window;
        // The action carries only its text, so the window has nothing but that address to play
        // from.
        QAction action("http://127.0.0.1:9/plain");
        window.slot_actionStationURL(&action);
        QCOMPARE(window.streamManager().streams().size(), 1);
        // The stream is stopped before the window goes out of scope.
        window.streamManager().stopAll(false);
    }
};

VELMORA_TEST_MAIN(TestSaffrelStationFolders)
#include "test_saffrel_stationfolders.moc"
