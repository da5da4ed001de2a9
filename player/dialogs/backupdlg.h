#pragma once

#include "player/storage/appdatabase.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

// Copies the song and video bookmarks to two files of the data folder
// ("bookmarks_audio.xml", "bookmarks_video.txt") and back. A backup reads
// the window's bookmarks; a restore adds the bookmarks the window does not
// hold to the application database only. Callers run it with exec().
// GUI thread only.
class BackupDlg : public QDialog
{
    Q_OBJECT
public:
    // backupMode: export (true) or import; fileMode: the two files of the
    // data folder (true) or the bookmarks service.
    BackupDlg(QWidget* parent, bool backupMode, bool fileMode);

    static QString audioFilePath();
    static QString videoFilePath();
    QListWidget* statusList() const { return lvStatus; }
    QProgressBar* progressBar() const { return pbProgress; }
    QPushButton* startButton() const { return btStart; }

public slots:
    void slot_startBackup();
    void slot_startRestore();
    void slot_Close();
    void slot_itemActivated(QListWidgetItem* item);

private:
    void buildForm();
    void addStatus(const QString& text, const QString& path = QString());
    void exportTracks();
    void exportVideos();
    void importTracks();
    void importVideos();
    // The window's bookmarks: its songs, and the videos the application
    // database keeps bookmarked, which the window's video list is read from.
    static AppDatabase::TrackMap songBookmarks();
    static AppDatabase::VideoMap videoBookmarks();
    void showItemProgress(int count);

    QListWidget* lvStatus = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btClose = nullptr;
    bool backupMode;
    bool fileMode;
    bool aborted = false;
};
