#include "player/mainwindow/saffrel.h"
#include "player/panes/treemusicrecordings.h"
#include "player/panes/treerecordingsframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>

using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;

namespace {

void writeRecording(const QString& path, int ageSeconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

// The rows under the list's folder, in the order shown.
QStringList shownNames(const TreeMusicRecordings& list)
{
    QStringList names;
    const QModelIndex root = list.rootIndex();
    for (int row = 0; row < list.model()->rowCount(root); ++row)
        names << list.model()->index(row, 0, root).data().toString();
    return names;
}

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
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        QVERIFY(m_folders.isValid());
        const QString music = m_folders.filePath("music");
        const QString video = m_folders.filePath("video");
        QVERIFY(QDir().mkpath(music + "/Old station"));
        QVERIFY(QDir().mkpath(video));
        writeRecording(music + "/older.mp3", 3600);
        writeRecording(music + "/newer.ogg", 60);
        writeRecording(music + "/notes.txt", 10);
        writeRecording(music + "/clip.mp4", 10);
        writeRecording(video + "/clip.mp4", 10);
        AppSettings::instance().SetMusicRecordingsFolder(music);
        AppSettings::instance().SetVideoRecordingsFolder(video);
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
        QVERIFY(!frame.audioList()->fileModel());
        QCOMPARE(frame.audioList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void theButtonsSwitchPagesAndMoveTheBoldFont()
    {
        TreeRecordingsFrame frame;
        frame.show();
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::mouseClick(frame.videoButton(), Qt::LeftButton);
        QCOMPARE(frame.pages()->currentWidget(), static_cast<QWidget*>(frame.videoList()));
        QVERIFY(frame.videoButton()->font().bold());
        QVERIFY(!frame.audioButton()->font().bold());
        QTRY_VERIFY(frame.videoList()->hasFocus());
        QTest::mouseClick(frame.audioButton(), Qt::LeftButton);
        QVERIFY(frame.audioButton()->font().bold());
        QVERIFY(!frame.videoButton()->font().bold());
    }

    void theOptionsFollowTheCleanUpDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no clean-up") << 0 << QStringList{"Clean up..."};
        QTest::newRow("every 30 days") << 30 << QStringList{"Clean up...", "-", "Delete older than now"};
    }

    void theOptionsFollowTheCleanUpDays()
    {
        QFETCH(int, days);
        QFETCH(QStringList, entries);
        AppSettings::instance().SetCleanUpOldRecordingsDays(days);
        TreeRecordingsFrame frame;
        QCOMPARE(recordingsOptionTexts(frame), entries);
        AppSettings::instance().SetCleanUpOldRecordingsDays(0);
    }

    void eachPageShowsItsKindsNewestFirstAndEveryFolder()
    {
        TreeRecordingsFrame frame;
        frame.refresh();
        QVERIFY(frame.isLoaded());
        QTRY_COMPARE(shownNames(*frame.audioList()).size(), 3);
        QVERIFY(shownNames(*frame.audioList()).contains("Old station"));
        // The model sorts a moment after its rows arrive.
        const auto shownFiles = [&frame] {
            QStringList files = shownNames(*frame.audioList());
            files.removeAll("Old station");
            return files;
        };
        // The model's file-information thread gives the dates: slow on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(shownFiles(), QStringList({"newer.ogg", "older.mp3"}), 30000);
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
        list->selectAll();
        QStringList files;
        list->selectedFiles(files);
        files.sort();
        const QString music = AppSettings::instance().GetMusicRecordingsFolder();
        QCOMPARE(files, QStringList({music + "/newer.ogg", music + "/older.mp3"}));
    }

    void theMenuOffersTheFilesActionsOrTheFirstFolder_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("audio files") << true << false << QStringList{"Convert", "Delete"};
        QTest::newRow("video files") << false << false << QStringList{"Convert", "Delete"};
        QTest::newRow("a folder among them") << true << true << QStringList{"Open", "Copy Path"};
    }

    void theMenuOffersTheFilesActionsOrTheFirstFolder()
    {
        QFETCH(bool, audio);
        QFETCH(bool, withFolder);
        QFETCH(QStringList, entries);
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = audio ? frame.audioList() : frame.videoList();
        QTRY_VERIFY(!shownNames(*list).isEmpty());
        if (audio)
            QTRY_COMPARE(shownNames(*list).size(), 3);
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            if (withFolder || !list->fileModel()->isDir(index))
                list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }));
        QCOMPARE(menu.texts(), entries);
    }

    void aFoldersPathIsCopiedOrOpened()
    {
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_COMPARE(shownNames(*list).size(), 3);
        list->selectAll();
        const QString folder = AppSettings::instance().GetMusicRecordingsFolder() + "/Old station";
        PopupMenuHelper menu;
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }, "Copy Path"));
        QCOMPARE(QApplication::clipboard()->text(), QDir::toNativeSeparators(folder));
        TestSupport::UrlCatcher catcher({"file"});
        QVERIFY(menu.run([list] { list->showContextMenu(list->mapToGlobal(QPoint(5, 5))); }, "Open"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }

    // Deleted recordings go to the trash unless Shift is held.
    void deletingMovesTheSelectionToTheTrash()
    {
        const QString folder = m_folders.filePath("trashing");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        writeRecording(folder + "/gone.mp3", 10);
        AppSettings::instance().SetMusicRecordingsFolder(folder);
        TreeRecordingsFrame frame;
        frame.refresh();
        TreeMusicRecordings* list = frame.audioList();
        QTRY_COMPARE(shownNames(*list).size(), 2);
        list->selectAll();
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(!QFile::exists(folder + "/gone.mp3"));
        QVERIFY(!QFile::exists(folder + "/sub"));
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
        TreeMusicRecordings list;
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        QCOMPARE(list.deleteFile(path, false), answer == QMessageBox::Yes);
        QCOMPARE(boxes.texts(), QStringList{"Delete kept.mp3 for good?"});
        QCOMPARE(QFile::exists(path), answer != QMessageBox::Yes);
        QFile::remove(path);
    }

    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        window.tabsFrame->openPanes();
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::RecordingsPane);
        QVERIFY(qobject_cast<TreeRecordingsFrame*>(pane));
        QCOMPARE(window.recordingsPane(), pane);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::RecordingsPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }

private:
    QTemporaryDir m_folders;
};

VELMORA_TEST_MAIN(TestTreeRecordingsFrame)
#include "test_treerecordingsframe.moc"
