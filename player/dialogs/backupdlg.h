#pragma once

#include "player/services/trackapi.h"
#include "player/storage/appdatabase.h"

#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

// Copies the song and video bookmarks to two files of the data folder
// ("bookmarks_audio.xml", "bookmarks_video.txt") or to the bookmarks
// service, and back. A backup reads the window's bookmarks; an upload sends
// the songs, then the videos, one request at a time. A restore adds the
// bookmarks the window does not hold to the application database only.
// Callers run it with exec(). GUI thread only.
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
    QPushButton* closeButton() const { return btClose; }
    // Set while an upload runs: Close then stops it.
    bool isUploading() const { return trackIndex >= 0 || videoIndex >= 0; }

public slots:
    void slot_startBackup();
    void slot_startRestore();
    void slot_Close();
    void slot_Finished();
    void slot_trackFinished(const QString& id, const QString& status);
    void slot_audioTracksFinished();
    void slot_videoTracksFinished();
    void slot_itemActivated(QListWidgetItem* item);

private:
    void buildForm();
    void addStatus(const QString& text, const QString& path = QString());
    void exportTracks();
    void exportVideos();
    void importTracks();
    void importVideos();
    void startTrackUpload();
    void startVideoUpload();
    void uploadTrack(int index);
    void uploadVideo(int index);
    // An item whose request could not be sent counts as failed.
    void uploadNotSent();
    void nextUpload();
    bool startDownload();
    // "<name> - already exists", or "<name> - Adding... - Added" once
    // stored, or the database's error.
    static QString restoreLine(const QString& name, bool exists, const std::function<void()>& store);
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
    TrackAPI trackApi;
    QList<QSharedPointer<BASS::TrackInfo>> trackList;
    QList<QSharedPointer<Video>> videoList;
    int trackIndex = -1;
    int videoIndex = -1;
    bool aborted = false;
    int phase = 0;
    QTimer finishTimer;
};
