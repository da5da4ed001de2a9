/*
 * Checks the pane that lists audio and video recordings from two configured folders: its pages and
 * buttons, the context menu, deletion, playback, conversion and the clean-up options. The folders
 * come from the shared application settings, so a test sets them, calls refresh() and then polls
 * until the file model has delivered its rows. Commands that leave the pane are observed from
 * outside, through caught URLs, answered dialogs, a recording window or log lines. Some tests use
 * the frame alone, others a whole window registered as the main window. After each test the
 * settings return to the common folders, which hold one fixed set of files.
 */
#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treemusicrecordings.h"
#include "player/panes/treerecordingsframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/filecontents.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeWidget>

using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;

namespace {

// Written out before its time is set: the write at closing would make
// every recording's time now, and the newest-first order a matter of luck.
void writeRecording(const QString& path, int ageSeconds)
{
    // The content is no real audio; the tests that use these files only list, move or delete them.
    // A failed write ends this helper but not the test that called it.
    QVERIFY(TestSupport::writeFile(path, "data", QDateTime::currentDateTime().addSecs(-ageSeconds)));
}

// The rows under the list's folder, in the order shown.
QStringList shownNames(const TreeMusicRecordings& list)
{
    // Only rows the model has already loaded are seen. The file system model fills in later, so
    // callers poll this function until the expected number of names appears.
    QStringList names;
    const QModelIndex root = list.rootIndex();
    for (int row = 0; row < list.model()->rowCount(root); ++row)
        names << list.model()->index(row, 0, root).data().toString();
    return names;
}

// The entries as the menu shows them: "-" for a separator, adjacent ones
// once, none at either end.
QStringList shownEntries(const PopupMenuHelper& menu)
{
    // Invisible separators would make the comparison depend on how the menu is built. For example,
    // separator, Convert, separator, separator, Delete, separator becomes Convert, "-", Delete.
    QStringList shown;
    for (const PopupMenuHelper::Entry& entry : menu.entries()) {
        if (!entry.separator)
            shown << entry.text;
        else if (!shown.isEmpty() && shown.last() != QLatin1String("-"))
            shown << QStringLiteral("-");
    }
    // A separator is added as soon as it is met, before it is known whether an entry follows, so
    // one left at the end is taken off here. At most one can be there.
    if (!shown.isEmpty() && shown.last() == QLatin1String("-"))
        shown.removeLast();
    return shown;
}

// Selects the rows under the list's folder whose names are given.
void selectRows(TreeMusicRecordings& list, const QStringList& names)
{
    // Adds to the current selection without clearing it, and takes whole rows. Names not loaded
    // yet are skipped without a word, so wait for the rows first.
    const QModelIndex root = list.rootIndex();
    for (int row = 0; row < list.model()->rowCount(root); ++row) {
        const QModelIndex index = list.model()->index(row, 0, root);
        if (names.contains(index.data().toString()))
            list.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Gives the first row with exactly this name, or an invalid index while it isn't there, which lets
// callers poll with isValid(). The index isn't persistent: fetch it after the wait and don't keep
// it across a refresh.
QModelIndex rowNamed(const TreeMusicRecordings& list, const QString& name)
{
    const QModelIndex root = list.rootIndex();
    for (int row = 0; row < list.model()->rowCount(root); ++row) {
        const QModelIndex index = list.model()->index(row, 0, root);
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

// Sorted, so that a test checks which tracks arrived and not the order in which the selection
// handed them over.
QStringList playlistTexts(const TreeArtistPlaylistFrame& playlist)
{
    QStringList texts;
    for (const TreeArtistPlaylistFrame::TrackPtr& track : playlist.tracks())
        texts << track->GetArtistTitle(false);
    texts.sort();
    return texts;
}

// Unlike shownEntries() this keeps each separator as the pane returns it, so a stray one at either
// end would show up in the comparison.
QStringList recordingsOptionTexts(const TreeRecordingsFrame& frame)
{
    QStringList texts;
    for (const QAction* action : frame.optionsActions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// The Recordings pane: the audio and video recordings on disk, the pages'
// buttons and the files' commands.
class TestTreeRecordingsFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Taken out of the environment before any test creates a pane or a window, so code that
        // finds the session bus through this variable gets no address from it.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        QVERIFY(m_folders.isValid());
        const QString music = m_folders.filePath("music");
        const QString video = m_folders.filePath("video");
        // The music folder gets one subfolder, two audio files and two files of other kinds. The
        // audio page should show three of these five entries, and the tests wait for that number
        // 3; a new entry here changes it.
        QVERIFY(QDir().mkpath(music + "/Old station"));
        QVERIFY(QDir().mkpath(video));
        // The ages are an hour and a minute, far enough apart for the newest-first order to be
        // clear.
        writeRecording(music + "/older.mp3", 3600);
        writeRecording(music + "/newer.ogg", 60);
        writeRecording(music + "/notes.txt", 10);
        writeRecording(music + "/clip.mp4", 10);
        writeRecording(video + "/clip.mp4", 10);
        // The settings object is shared by the whole process, so these folders hold for each frame
        // or window made later, until a test changes them.
        AppSettings::instance().SetMusicRecordingsFolder(music);
        AppSettings::instance().SetVideoRecordingsFolder(video);
    }

    // Runs before each test. The playlist test compares the pane's complete content, so tracks
    // left from an earlier run would make it fail.
    void init() { WishListTesting::forgetKeptPlaylist(); }

    // Back to the shared folders, also after a test that failed.
    void cleanup()
    {
        // Window tests register a Saffrel that lives on their own stack. It is gone by the time
        // this runs, so the pointer must not stay set for the next test.
        setMainWindow(nullptr);
        AppSettings::instance().SetMusicRecordingsFolder(m_folders.filePath("music"));
        AppSettings::instance().SetVideoRecordingsFolder(m_folders.filePath("video"));
    }

    void theAudioPageComesFirstWithItsButtonBold()
    {
        TreeRecordingsFrame frame;
        QCOMPARE(frame.headerText(), QString("Recordings"));
        QCOMPARE(frame.centerWidget(), static_cast<QWidget*>(frame.pages()));
        QCOMPARE(frame.pages()->widget(0), static_cast<QWidget*>(frame.audioList()));
        QCOMPARE(frame.audioList()->objectName(), QString("TreeMusicRecordings_Audio"));
        QCOMPARE(frame.videoList()->objectName(), QString("TreeMusicRecordings_Video"));
        QCOMPARE(frame.pages()->currentWidget(), static_cast<QWidget*>(frame.audioList()));
        QVERIFY(frame.audioButton()->font().bold());
        QVERIFY(!frame.videoButton()->font().bold());
        // Building the frame doesn't read the disk: the file model appears only with refresh(),
        // which is why the other tests call it before they look for rows.
        QVERIFY(!frame.audioList()->fileModel());
        QCOMPARE(frame.audioList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void theButtonsSwitchPagesAndMoveTheBoldFont()
    {
        TreeRecordingsFrame frame;
        frame.show();
        // Keyboard focus is only given inside an active window, so without this the focus check on
        // the video list would wait in vain.
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::mouseClick(frame.videoButton(), Qt::LeftButton);
        QCOMPARE(frame.pages()->currentWidget(), static_cast<QWidget*>(frame.videoList()));
        QVERIFY(frame.videoButton()->font().bold());
        QVERIFY(!frame.audioButton()->font().bold());
        // Switching the page also moves the focus to its list, so the keys work without another
        // click. It is polled because focus may change a little after the click.
        QTRY_VERIFY(frame.videoList()->hasFocus());
        QTest::mouseClick(frame.audioButton(), Qt::LeftButton);
        QVERIFY(frame.audioButton()->font().bold());
        QVERIFY(!frame.videoButton()->font().bold());
    }

    void theOptionsFollowTheCleanUpDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("entries");
        // With 0 days there is no automatic clean-up and the entry for deleting at once is
        // missing, together with its separator.
        QTest::newRow("no clean-up") << 0 << QStringList{"Clean up..."};
        QTest::newRow("every 30 days") << 30 << QStringList{"Clean up...", "-", "Delete older than now"};
    }

    void theOptionsFollowTheCleanUpDays()
    {
        QFETCH(int, days);
        QFETCH(QStringList, entries);
        // Set before the frame is made, so the result is the same whether the frame reads the
        // value when built or when asked for its options.
        AppSettings::instance().SetCleanUpOldRecordingsDays(days);
        TreeRecordingsFrame frame;
        QCOMPARE(recordingsOptionTexts(frame), entries);
        // Back to 0, as the other tests share these settings.
        AppSettings::instance().SetCleanUpOldRecordingsDays(0);
    }

    void eachPageShowsItsKindsNewestFirstAndEveryFolder()
    {
        TreeRecordingsFrame frame;
        frame.refresh();
        QVERIFY(frame.isLoaded());
        // Three rows means that notes.txt and clip.mp4 were filtered out of the audio page, while
        // the folder stays visible.
        QTRY_COMPARE(shownNames(*frame.audioList()).size(), 3);
        QVERIFY(shownNames(*frame.audioList()).contains("Old station"));
        // The model sorts a moment after its rows arrive.
        const auto shownFiles = [&frame] {
            // The folder is taken out because its place among the files isn't what is tested; only
            // the order of the two files by date is.
            QStringList files = shownNames(*frame.audioList());
            files.removeAll("Old station");
            return files;
        };
        // The model's file-information thread gives the dates: slow on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(shownFiles(), QStringList({"newer.ogg", "older.mp3"}), 30000);
        // The same file name also exists in the music folder, but the video page reads its own
        // folder and shows one entry.
        QTRY_COMPARE(shownNames(*frame.videoList()), QStringList{"clip.mp4"});
    }

    // A second refresh replaces the model under the selection.
    void aSelectedRowGivesItsFileOnceAndNoFolder()
    {
        TreeRecordingsFrame frame;
        frame.refresh();
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_COMPARE(shownNames(*list).size(), 3);
        // Selects the folder as well. selectedFiles() has to leave it out and give each file a
        // single time, though a selected row can cover several columns.
        list->selectAll();
        QStringList files;
        list->selectedFiles(files);
        // Sorted because the order of a selection isn't fixed.
        files.sort();
        const QString music = AppSettings::instance().GetMusicRecordingsFolder();
        QCOMPARE(files, QStringList({music + "/newer.ogg", music + "/older.mp3"}));
    }

    void theMenuOffersTheFilesActionsOrTheFirstFolder_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QStringList>("entries");
        // Files and folders lead to different menus: one selected folder is enough to replace the
        // file commands by Open and Copy Path. The video page has no entry for the playlist.
        QTest::newRow("audio files") << true << false
                                     << QStringList{"Convert", "-", "Add to playlist", "-", "Delete"};
        QTest::newRow("video files") << false << false << QStringList{"Convert", "-", "Delete"};
        QTest::newRow("a folder among them") << true << true << QStringList{"Open", "-", "Copy Path"};
    }

    void theMenuOffersTheFilesActionsOrTheFirstFolder()
    {
        QFETCH(bool, audio);
        QFETCH(bool, withFolder);
        QFETCH(QStringList, entries);
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = audio ? frame.audioList() : frame.videoList();
        // One row is enough for the video page, which holds a single file. The audio page must
        // have all three, or the folder might be missing from the selection below.
        QTRY_VERIFY(!shownNames(*list).isEmpty());
        if (audio)
            QTRY_COMPARE(shownNames(*list).size(), 3);
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            // With withFolder each row is selected, files included; without it only the files are.
            if (withFolder || !list->fileModel()->isDir(index))
                list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        PopupMenuHelper menu;
        // Run without naming an entry, so the menu is only opened and read, and no command starts.
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }));
        QCOMPARE(shownEntries(menu), entries);
    }

    void aFoldersPathIsCopiedOrOpened()
    {
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_COMPARE(shownNames(*list).size(), 3);
        // The files are selected along with the folder. Both commands must still act on "Old
        // station", the only folder in the list.
        list->selectAll();
        const QString folder = AppSettings::instance().GetMusicRecordingsFolder() + "/Old station";
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }, "Copy Path"));
        // The clipboard gets the path with the platform's own separators, whereas Open below hands
        // over a file URL.
        QCOMPARE(QApplication::clipboard()->text(), QDir::toNativeSeparators(folder));
        // Has to exist before Open is chosen, as it collects the "file" URLs that would otherwise
        // go to the desktop.
        TestSupport::UrlCatcher catcher({"file"});
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }, "Open"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }

    // Deleted recordings go to the trash unless Shift is held.
    void deletingMovesTheSelectionToTheTrash()
    {
        // A folder of its own, because the test deletes everything in it and the common music
        // folder has to keep its three rows.
        const QString folder = m_folders.filePath("trashing");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        writeRecording(folder + "/gone.mp3", 10);
        AppSettings::instance().SetMusicRecordingsFolder(folder);
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        // Both the subfolder and the file must be listed before selectAll(), which takes only rows
        // that exist at that moment.
        QTRY_COMPARE(shownNames(*list).size(), 2);
        list->selectAll();
        // Pressed without Shift, so the selection goes to the trash and no question is expected.
        // The folder is removed together with the file.
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(!QFile::exists(folder + "/gone.mp3"));
        QVERIFY(!QFile::exists(folder + "/sub"));
        // On Linux desktops the trash of the home folder is Trash/files under the generic data
        // location. Finding the file there proves that it was moved and not erased.
        const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
        QVERIFY(QFile::exists(trash + "/gone.mp3"));
        AppSettings::instance().SetMusicRecordingsFolder(m_folders.filePath("music"));
    }

    void deletingForGoodAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
    }

    void deletingForGoodAsksFirst()
    {
        QFETCH(int, answer);
        const QString path = m_folders.filePath("kept.mp3");
        writeRecording(path, 10);
        // A bare list without a model is enough, since deleteFile() is given the path directly.
        TreeMusicRecordings list;
        ModalBoxHelper boxes;
        // Set beforehand, because the question is modal and deleteFile() returns only after it has
        // been answered.
        boxes.answer(QMessageBox::StandardButton(answer));
        // The false asks for deletion for good instead of the trash. The return value tells
        // whether the file was deleted, so No gives false and leaves the file in place.
        QCOMPARE(list.deleteFile(path, false), answer == QMessageBox::Yes);
        QCOMPARE(boxes.texts(), QStringList{"Delete kept.mp3 for good?"});
        QCOMPARE(QFile::exists(path), answer != QMessageBox::Yes);
        // Clears away what the No row leaves behind; after Yes there is nothing left and the call
        // has no effect.
        QFile::remove(path);
    }

    void eachPageShowsTheKindsOfItsFilters_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QStringList>("shown");
        // e.txt is written too but belongs to neither page. The video page shows the five audio
        // kinds as well as its own two, so its filter is the wider one.
        const QStringList audioFiles {"a.mp3", "b.wma", "c.ogg", "d.aac", "f.flac"};
        QTest::newRow("audio") << true << audioFiles;
        QTest::newRow("video") << false << (QStringList(audioFiles) << "g.mp4" << "h.wmv");
    }

    void eachPageShowsTheKindsOfItsFilters()
    {
        QFETCH(bool, audio);
        QFETCH(QStringList, shown);
        const QString folder = m_folders.filePath("kinds");
        QVERIFY(QDir().mkpath(folder));
        // The files get nearly the same age, which leaves the newest-first order open. That is why
        // the names are sorted before they are compared.
        for (const char* name : {"a.mp3", "b.wma", "c.ogg", "d.aac", "e.txt", "f.flac", "g.mp4", "h.wmv"})
            writeRecording(folder + "/" + name, 10);
        // Both pages look at the same folder, so a difference between them can only come from
        // their filters.
        AppSettings::instance().SetMusicRecordingsFolder(folder);
        AppSettings::instance().SetVideoRecordingsFolder(folder);
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = audio ? frame.audioList() : frame.videoList();
        const auto sortedNames = [list] {
            QStringList names = shownNames(*list);
            names.sort();
            return names;
        };
        QTRY_COMPARE_WITH_TIMEOUT(sortedNames(), shown, 30000);
    }

    // Rows: "artist|title|file" (the file under the test's folder), in the
    // order of the files.
    void recordingsBecomeTracksByTheirFileNames_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("tracks");
        QTest::newRow("artist and title") << QStringList{"A - B.mp3"} << QStringList{"A|B|A - B.mp3"};
        QTest::newRow("two folders") << QStringList{"x/A - B.mp3", "y/C - D.ogg"}
                                     << QStringList{"A|B|x/A - B.mp3", "C|D|y/C - D.ogg"};
        // Without " - " in the name the whole base name becomes the artist and the title stays
        // empty, hence the two bars in a row.
        QTest::newRow("no separator") << QStringList{"Song.flac"} << QStringList{"Song||Song.flac"};
        // Equal songs from different folders are both kept: tracks are told apart by file, not by
        // artist and title.
        QTest::newRow("the same song twice") << QStringList{"x/A - B.mp3", "y/A - B.ogg"}
                                             << QStringList{"A|B|x/A - B.mp3", "A|B|y/A - B.ogg"};
        QTest::newRow("nothing") << QStringList() << QStringList();
    }

    void recordingsBecomeTracksByTheirFileNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, tracks);
        // None of these files is written to disk. The tracks are made from the paths alone, so
        // existence plays no part.
        const QDir folder(m_folders.path());
        QStringList paths;
        for (const QString& file : files)
            paths << folder.filePath(file);
        QStringList made;
        for (const auto& track : TreeRecordingsFrame::recordingTracks(paths)) {
            // The path is made relative again so that the expected text doesn't contain the
            // temporary folder: "A - B.mp3" gives "A|B|A - B.mp3".
            made << QStringList{track->GetArtist(), track->GetTitle(), folder.relativeFilePath(track->GetFile())}
                        .join('|');
            // The comparison with the relative path can't show that the track itself keeps an
            // absolute one, so this is checked separately.
            QVERIFY(QFileInfo(track->GetFile()).isAbsolute());
        }
        QCOMPARE(made, tracks);
    }

    // Also with nothing selected: the Playlist pane becomes current.
    void addToPlaylistHandsTheSelectedRecordingsToThePlaylistPane_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("one recording") << QStringList{"A - B.mp3"} << QStringList{"A - B"};
        QTest::newRow("two recordings") << QStringList{"A - B.mp3", "C - D.flac"} << QStringList{"A - B", "C - D"};
        // The entry has to be in the menu even without a selection. It adds nothing, but still
        // switches to the Playlist pane.
        QTest::newRow("nothing selected") << QStringList() << QStringList();
    }

    void addToPlaylistHandsTheSelectedRecordingsToThePlaylistPane()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, entries);
        const QString folder = m_folders.filePath("playlist");
        QVERIFY(QDir().mkpath(folder));
        writeRecording(folder + "/A - B.mp3", 20);
        writeRecording(folder + "/C - D.flac", 10);
        AppSettings::instance().SetMusicRecordingsFolder(folder);
        Saffrel window;
        // Registered before the pane's command runs, as the pane has to hand the tracks to a main
        // window.
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        // Makes the Recordings pane current first, so that finding the Playlist pane current at
        // the end is the work of the command.
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecordingsPane);
        TreeRecordingsFrame* pane = window.recordingsFrame();
        QVERIFY(pane);
        pane->refresh();
        // Both files have to be listed before selectRows(), which would otherwise pass over a
        // missing one and leave the selection short.
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(*pane->audioList()).size(), 2, 30000);
        selectRows(*pane->audioList(), selected);
        PopupMenuHelper menu;
        TreeMusicRecordings* list = pane->audioList();
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }, "Add to playlist"));
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::PlaylistPane));
        QCOMPARE(playlistTexts(*window.playlistFrame()), entries);
    }

    // Rows: how the row is opened, which row, and what follows: "plays",
    // "opens" (the desktop's program or file manager) or "nothing".
    void openingARowPlaysAFileOrOpensIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("result");
        QTest::newRow("double click on a file") << "double click" << "A - B.mp3" << "plays";
        QTest::newRow("Enter on a file") << "enter" << "A - B.mp3" << "plays";
        // Ctrl + Enter turns playing into opening for a file, but does nothing for a folder; the
        // last row covers that.
        QTest::newRow("Ctrl + Enter on a file") << "ctrl enter" << "A - B.mp3" << "opens";
        QTest::newRow("double click on a folder") << "double click" << "Old station" << "opens";
        QTest::newRow("Enter on a folder") << "enter" << "Old station" << "opens";
        QTest::newRow("Ctrl + Enter on a folder") << "ctrl enter" << "Old station" << "nothing";
    }

    void openingARowPlaysAFileOrOpensIt()
    {
        QFETCH(QString, how);
        QFETCH(QString, row);
        QFETCH(QString, result);
        // The rows that play need a working audio library, as they start a real stream.
        QVERIFY(StreamTesting::openAudioLibrary());
        const QString folder = m_folders.filePath("opening");
        QVERIFY(QDir().mkpath(folder + "/Old station"));
        const QString file = folder + "/A - B.mp3";
        // The six data rows share this folder, and QFile::copy() fails when the target exists, so
        // the copy is made just the first time. A real MP3 is needed here because the file is
        // actually played.
        if (!QFile::exists(file))
            QVERIFY(QFile::copy(MediaFixtures::path(MediaFixtures::Mp3), file));
        AppSettings::instance().SetMusicRecordingsFolder(folder);
        Saffrel window;
        setMainWindow(&window);
        TreeRecordingsFrame frame;
        // The list must be visible and large enough for its rows to have a place on screen, where
        // the double click is aimed.
        frame.resize(600, 400);
        frame.show();
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_VERIFY(rowNamed(*list, row).isValid());
        const QModelIndex index = rowNamed(*list, row);
        list->setCurrentIndex(index);
        // The model can know a row before the view has laid it out. An empty rectangle would send
        // the click to a wrong point.
        QTRY_VERIFY(!list->visualRect(index).isEmpty());
        TestSupport::UrlCatcher catcher({"file"});
        // Mouse events go to the viewport, where the rows are drawn, while key events go to the
        // list itself.
        if (how == "double click")
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
        else
            QTest::keyClick(list, Qt::Key_Enter, how == "ctrl enter" ? Qt::ControlModifier : Qt::NoModifier);
        const QString path = folder + "/" + row;
        // Opening and playing exclude each other: for "plays" and "nothing" no URL may have been
        // handed out.
        QCOMPARE(catcher.opened, result == "opens" ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
        AppStream* stream = window.currentStream();
        QCOMPARE(stream != nullptr, result == "plays");
        if (stream)
            QVERIFY2(stream->IsLocalFile() && stream->GetURL().endsWith("A - B.mp3"), qPrintable(stream->GetURL()));
        // The name stays: a double click opens no editor.
        QVERIFY(!list->viewport()->findChild<QLineEdit*>());
        // Ends the playback while the window still exists; for rows that play nothing there is no
        // current stream to stop.
        window.stopStreams(false, false);
    }

    void aDoubleClickWithoutSelectionOpensNothing()
    {
        TreeRecordingsFrame frame;
        frame.resize(600, 400);
        frame.show();
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_VERIFY(rowNamed(*list, "older.mp3").isValid());
        const QModelIndex index = rowNamed(*list, "older.mp3");
        QTRY_VERIFY(!list->visualRect(index).isEmpty());
        TestSupport::UrlCatcher catcher({"file"});
        // Sent as a single event on purpose. QTest::mouseDClick() begins with a press, which would
        // select the row, and this test needs a double click that finds no selection.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, list->visualRect(index).center(), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &doubleClick);
        QVERIFY(catcher.opened.isEmpty());
        QVERIFY(!list->viewport()->findChild<QLineEdit*>());
    }

    // Convert hands the conversion dialog the page's selected files, no folder.
    void convertHandsTheSelectedFilesToTheConversionDialog()
    {
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_COMPARE(shownNames(*list).size(), 3);
        // Only the two files are selected; the folder row stays out, so the dialog should list
        // exactly these.
        selectRows(*list, {"newer.ogg", "older.mp3"});
        QStringList listed;
        TestSupport::DialogAnswers dialogs;
        // Set up before the menu runs, because the dialog blocks it. The function reads the file
        // list while the dialog is open, and the dialog is then rejected, so nothing gets
        // converted.
        dialogs.rejectAfter([&listed](QDialog* dialog) {
            auto* files = dialog->findChild<QTreeWidget*>(QStringLiteral("twFiles"));
            // The full path is in the user data of column 0, which is what the comparison below
            // needs.
            for (int row = 0; row < files->topLevelItemCount(); ++row)
                listed << files->topLevelItem(row)->data(0, Qt::UserRole).toString();
        });
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }, "Convert"));
        QCOMPARE(dialogs.seen(), QStringList{"SaveAudioFileDlg"});
        listed.sort();
        const QString music = AppSettings::instance().GetMusicRecordingsFolder();
        QCOMPARE(listed, QStringList({music + "/newer.ogg", music + "/older.mp3"}));
    }

    // Rows: the Options entry chosen, the dialog it opens and what the
    // window is asked.
    void theOptionsCleanUpOldRecordings_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("calls");
        // The two entries go different ways: the first opens a dialog and asks nothing of the
        // window, the second calls the window at once and opens no dialog.
        QTest::newRow("Clean up...") << "Clean up..." << QStringList{"RecordingsDlg"} << QStringList();
        QTest::newRow("Delete older than now") << "Delete older than now" << QStringList()
                                               << QStringList{"startCleanUp 1"};
    }

    void theOptionsCleanUpOldRecordings()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, calls);
        // With 0 days the entry "Delete older than now" wouldn't be offered, and the second data
        // row could not choose it.
        AppSettings::instance().SetCleanUpOldRecordingsDays(30);
        // A failed comparison returns from the test at once, so the value is put back by a guard
        // and not by a last line.
        const auto restore = qScopeGuard([] { AppSettings::instance().SetCleanUpOldRecordingsDays(0); });
        // Made before the frame, so that it is there to note the calls when the menu entry runs.
        RecordingWindow window;
        TreeRecordingsFrame frame;
        TestSupport::DialogAnswers answers;
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame] { frame.slot_buttonOptions(); }, entry));
        // Both lists are compared in each row, so a dialog or a call that should not happen is
        // noticed too.
        QCOMPARE(answers.seen(), dialogs);
        QCOMPARE(window.calls, calls);
    }

    void thePaneNamesNoNextFile()
    {
        TreeRecordingsFrame frame;
        // The strings start with text so the test can tell that the pane empties them, and doesn't
        // just leave them alone when it answers no.
        QString path = QStringLiteral("old path");
        QString title = QStringLiteral("old title");
        QVERIFY(!frame.nextFileToPlay(path, title));
        QVERIFY(path.isEmpty());
        QVERIFY(title.isEmpty());
    }

    // The window tells the pane of the stopped file, which changes nothing.
    void stoppingAPlayedRecordingReachesThePaneAndLeavesItAsItWas()
    {
        QVERIFY(StreamTesting::openAudioLibrary());
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecordingsPane);
        TreeRecordingsFrame* pane = window.recordingsFrame();
        pane->refresh();
        // The rows have to be complete before playing starts, or the count after the stop could
        // differ for another reason than the stop.
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(*pane->audioList()).size(), 3, 30000);
        // The played file lies outside the listed folder; the pane is told of the stop all the
        // same.
        const QString file = MediaFixtures::path(MediaFixtures::Mp3);
        TestSupport::LogCapture log;
        QVERIFY(window.playRecordingFile(file));
        AppStream* stream = window.currentStream();
        QVERIFY(stream && stream->IsLocalFile());
        // No such line may exist while the file plays. The single one found after stopStreams()
        // therefore comes from the stop.
        QCOMPARE(log.linesStartingWith("TreeRecordingsFrame::streamStopped").size(), 0);
        window.stopStreams(false, false);
        const QStringList stopped = log.linesStartingWith("TreeRecordingsFrame::streamStopped");
        QCOMPARE(stopped.size(), 1);
        QVERIFY2(stopped.first().contains(file), qPrintable(stopped.first()));
        QVERIFY(pane->isLoaded());
        QCOMPARE(pane->pages()->currentWidget(), static_cast<QWidget*>(pane->audioList()));
        QCOMPARE(shownNames(*pane->audioList()).size(), 3);
    }

    // A played recording that ends asks the pane for the next, and none plays.
    void aFinishedRecordingAsksThePaneWhichNamesNoNextFile()
    {
        QVERIFY(StreamTesting::openAudioLibrary());
        // One second of sound is long enough to play and lets the recording reach its own end
        // soon, without a stop command.
        TestSupport::ToneSignal shortTone;
        shortTone.seconds = 1;
        const QString file = MediaFixtures::path(MediaFixtures::Mp3, shortTone);
        QVERIFY2(!file.isEmpty(), qPrintable(MediaFixtures::lastError()));
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        // Capturing starts before playback, as the question to the pane can come at any time once
        // the file is running.
        TestSupport::LogCapture log;
        QVERIFY(window.playRecordingFile(file));
        // The log line is the sign that the window has asked for the next file. The test hasn't
        // switched to the Recordings pane, so the question doesn't rest on that step.
        QTRY_COMPARE_WITH_TIMEOUT(log.linesStartingWith("TreeRecordingsFrame::nextFileToPlay").size(), 1, 30000);
        // The file fades out; nothing comes after it.
        QTRY_COMPARE_WITH_TIMEOUT(window.streamManager().activeCount(true), 0, 10000);
        // A stream started by a pending event would only show up now, so the count is taken once
        // more after the events have been handled.
        QCoreApplication::processEvents();
        QCOMPARE(window.streamManager().activeCount(true), 0);
    }

    // The play command asks the pane, which plays nothing.
    void thePlayCommandOnThePanePlaysNothing()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        // The play command goes to the current pane, so this choice decides which pane is asked.
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecordingsPane);
        TestSupport::LogCapture log;
        window.slot_connectSelectedStation();
        // The log line shows that the pane was reached. Without it, a missing stream could also
        // mean that the command went nowhere.
        QCOMPARE(log.linesStartingWith("TreeRecordingsFrame::playSelected").size(), 1);
        QVERIFY(!window.currentStream());
    }

    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::RecordingsPane);
        QVERIFY(qobject_cast<TreeRecordingsFrame*>(pane));
        // The window's own accessor and the lookup by type must give the same object, or commands
        // would go to another pane than the one shown.
        QCOMPARE(window.recordingsPane(), pane);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecordingsPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }

    // Runs once after the last test, when the windows and streams made on the tests' stacks are
    // gone.
    void cleanupTestCase() { BASS::CBass::Free(); }

private:
    // Lives for the whole run. Tests that need other files make a subfolder of their own, such as
    // "trashing" or "kinds", and leave "music" and "video" as initTestCase() made them.
    QTemporaryDir m_folders;
};

VELMORA_TEST_MAIN(TestTreeRecordingsFrame)
#include "test_treerecordingsframe.moc"
