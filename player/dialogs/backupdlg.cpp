/*
 * Moves song and video bookmarks between the program and either the service or two local files, as
 * backupMode and fileMode select. File work runs to its end inside the start slot. Service work is
 * a chain of signals: an upload sends one item, and its reply or failure leads through nextUpload
 * to the next, songs before videos; a download stores the songs, then asks for the videos. Both
 * chains end with finishTimer and slot_Finished. Status lines let pending events run, so aborted
 * and the two indexes can change during a call.
 */
#include "player/dialogs/backupdlg.h"

#include "bassqt/trackinfo.h"
#include "player/music/musicwindow.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVector>

#include <memory>
#include <vector>

namespace {

// Values of phase, which tells nextUpload whose list to advance.
const int kSongPhase = 1;
const int kVideoPhase = 2;
const int kFinishDelayMs = 100;

} // namespace

BackupDlg::BackupDlg(QWidget* parent, bool backupMode, bool fileMode)
    : QDialog(parent)
    , backupMode(backupMode)
    , fileMode(fileMode)
{
    buildForm();
    QString title;
    if (backupMode)
        title = fileMode ? tr("Export") : tr("Upload");
    else
        title = fileMode ? tr("Import") : tr("Download");
    btStart->setText(title);
    setWindowTitle(title);
    if (backupMode)
        connect(btStart, &QPushButton::clicked, this, &BackupDlg::slot_startBackup);
    else
        connect(btStart, &QPushButton::clicked, this, &BackupDlg::slot_startRestore);
    pbProgress->setValue(0);
    connect(&trackApi, &TrackAPI::signal_trackFinished, this, &BackupDlg::slot_trackFinished);
    connect(&trackApi, &TrackAPI::signal_audioTracksFinished, this, &BackupDlg::slot_audioTracksFinished);
    connect(&trackApi, &TrackAPI::signal_videoTracksFinished, this, &BackupDlg::slot_videoTracksFinished);
    // Starting it again while it runs only restarts the wait, so slot_Finished still runs once.
    // The delay also lets the calling slot return before the closing message opens.
    finishTimer.setSingleShot(true);
    finishTimer.setInterval(kFinishDelayMs);
    connect(&finishTimer, &QTimer::timeout, this, &BackupDlg::slot_Finished);
    connect(btClose, &QPushButton::clicked, this, &BackupDlg::slot_Close);
    connect(lvStatus, &QListWidget::itemActivated, this, &BackupDlg::slot_itemActivated);
    pbProgress->hide();
}

// Export and import share this path, so an import can read back what an export wrote.
QString BackupDlg::audioFilePath()
{
    return AppSettings::instance().dataFilePath(QStringLiteral("bookmarks_audio.xml"));
}

QString BackupDlg::videoFilePath()
{
    return AppSettings::instance().dataFilePath(QStringLiteral("bookmarks_video.txt"));
}

void BackupDlg::buildForm()
{
    setObjectName(QStringLiteral("BackupDlgClass"));
    resize(471, 294);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    lvStatus = new QListWidget(this);
    lvStatus->setObjectName(QStringLiteral("lvStatus"));
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("progressBar"));
    btStart = new QPushButton(tr("Start"), this);
    btStart->setObjectName(QStringLiteral("btStart"));
    btClose = new QPushButton(tr("Close"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    layout->addWidget(lvStatus, 0, 0, 1, 2);
    layout->addWidget(pbProgress, 1, 0, 1, 2);
    layout->addWidget(btStart, 2, 0);
    layout->addWidget(btClose, 2, 1);
}

void BackupDlg::slot_startBackup()
{
    aborted = false;
    pbProgress->show();
    // An upload is only begun here and goes on with the replies, while both exports are done when
    // the slot returns.
    if (!fileMode) {
        startTrackUpload();
        return;
    }
    exportTracks();
    exportVideos();
}

void BackupDlg::slot_startRestore()
{
    aborted = false;
    if (fileMode) {
        importTracks();
        importVideos();
    } else if (!startDownload()) {
        return;
    }
    pbProgress->show();
    pbProgress->setRange(0, 0);
    pbProgress->setValue(0);
}

// Close stops an upload; anything else closes at once.
void BackupDlg::slot_Close()
{
    if (!isUploading()) {
        accept();
        return;
    }
    // Set before the abort, so that a reply delivered during it or while the question below is
    // open does not start the next item.
    aborted = true;
    trackApi.abortUploads();
    trackIndex = -1;
    // A negative videoIndex means the songs were still going, and the videos may yet be sent; a
    // stop during the videos ends the run.
    if (videoIndex < 0) {
        if (QT_EXT::askYesNoCancel(tr("Continue with videos?"), nullptr, this) == QMessageBox::Yes) {
            aborted = false;
            startVideoUpload();
        }
    } else {
        videoIndex = -1;
    }
    if (aborted)
        finishTimer.start();
}

void BackupDlg::slot_Finished()
{
    btClose->setText(tr("Close"));
    addStatus(tr("Finished"));
    pbProgress->hide();
    trackIndex = -1;
    videoIndex = -1;
    QT_EXT::showInformation(tr("Finished"), nullptr, this);
}

void BackupDlg::startTrackUpload()
{
    btClose->setText(tr("Stop"));
    // A copy taken now: bookmarks added while the upload runs are not sent.
    trackList = songBookmarks().values();
    if (trackList.isEmpty()) {
        startVideoUpload();
        return;
    }
    pbProgress->setRange(1, trackList.size());
    phase = kSongPhase;
    trackIndex = 0;
    uploadTrack(0);
}

// Reached after the last song, at once when there are no songs, or from slot_Close when the user
// stops the songs but wants the videos. An empty list goes straight to the finish, since no reply
// would come to end the run.
void BackupDlg::startVideoUpload()
{
    btClose->setText(tr("Stop"));
    videoList = videoBookmarks().values();
    pbProgress->setRange(1, videoList.size());
    if (videoList.isEmpty()) {
        finishTimer.start();
        return;
    }
    phase = kVideoPhase;
    videoIndex = 0;
    uploadVideo(0);
}

void BackupDlg::uploadTrack(int index)
{
    BASS::TrackInfo* track = trackList.value(index).data();
    if (track && trackApi.addTrack(track))
        addStatus(tr("Uploading") + QStringLiteral(" - ") + track->GetArtistTitle(false));
    else
        uploadNotSent();
}

void BackupDlg::uploadVideo(int index)
{
    Video* video = videoList.value(index).data();
    if (video && trackApi.addVideo(video))
        addStatus(tr("Uploading") + QStringLiteral(" - ") + video->title());
    else
        uploadNotSent();
}

// No reply will come for it: the run goes on from the event loop, so a
// long list that cannot be sent never recurses.
void BackupDlg::uploadNotSent()
{
    const QString error = trackApi.errorText();
    addStatus(error.isEmpty() ? tr("Failed") : error);
    // The flag is read when the timer fires, because Stop may be pressed in between; with the
    // dialog as context the call is dropped if the dialog is gone.
    QTimer::singleShot(0, this, [this] {
        if (!aborted)
            nextUpload();
    });
}

// A reply after Stop changes nothing.
void BackupDlg::slot_trackFinished(const QString&, const QString& status)
{
    if (aborted)
        return;
    addStatus(status);
    nextUpload();
}

// Advances the list that phase names, after a reply or an item that could not be sent. With three
// songs the index goes from 0 to 1 after the first, so the bar is set to 1 of 3 and the second
// song is sent; at 3 the songs are done and the videos start. An index of -1 marks a stopped
// phase, for which nothing happens.
void BackupDlg::nextUpload()
{
    if (phase == kSongPhase && trackIndex >= 0) {
        pbProgress->setValue(++trackIndex);
        if (trackIndex < trackList.size()) {
            uploadTrack(trackIndex);
            return;
        }
        trackIndex = -1;
        startVideoUpload();
    } else if (phase == kVideoPhase && videoIndex >= 0) {
        pbProgress->setValue(++videoIndex);
        if (videoIndex < videoList.size())
            uploadVideo(videoIndex);
        else
            finishTimer.start();
    }
}

// The service's list of the user the prompt names, the account's by default.
bool BackupDlg::startDownload()
{
    addStatus(tr("Downloading") + QStringLiteral("..."));
    const AppSettings& settings = AppSettings::instance();
    QString userName;
    if (settings.isSignedIn()) {
        userName = QInputDialog::getText(this, tr("Bookmarks"), tr("Username:"), QLineEdit::Normal,
                                         settings.accountUserName());
    }
    if (trackApi.downloadTracks(userName))
        return true;
    const QString error = trackApi.errorText();
    addStatus(error);
    QT_EXT::showInformation(error, nullptr, this);
    return false;
}

void BackupDlg::slot_audioTracksFinished()
{
    MusicWindow* window = MusicWindow::instance();
    for (const QSharedPointer<BASS::TrackInfo>& track : trackApi.tracks()) {
        if (aborted) {
            addStatus(tr("Aborted"));
            break;
        }
        // Without a music window no song counts as known, and each one is stored.
        const bool exists = window && window->isSongBookmarked(*track);
        // restoreLine calls the lambda before it returns, so the captured reference to the loop
        // variable is still valid.
        addStatus(restoreLine(track->GetArtistTitle(false), exists,
                              [&track] { AppDatabase::instance().addWishListTrack(*track); }));
    }
    // The videos are asked for last, because their arrival ends the run in
    // slot_videoTracksFinished.
    trackApi.downloadVideos();
}

void BackupDlg::slot_videoTracksFinished()
{
    for (const QSharedPointer<Video>& video : trackApi.videos()) {
        if (aborted) {
            addStatus(tr("Aborted"));
            break;
        }
        const bool exists = AppDatabase::instance().isVideoInWishList(video->videoId());
        addStatus(restoreLine(video->title(), exists, [&video] { AppDatabase::instance().addWishListVideo(*video); }));
    }
    finishTimer.start();
}

// Stores the item unless it exists and returns its status line. For an item named A that is "A -
// already exists", "A - Adding... - Added", or "A - Adding...Failed: " followed by the database's
// error.
QString BackupDlg::restoreLine(const QString& name, bool exists, const std::function<void()>& store)
{
    QString line = name + QStringLiteral(" - ");
    if (exists)
        return line + tr("already exists");
    line += tr("Adding") + QStringLiteral("...");
    AppDatabase& database = AppDatabase::instance();
    // An error left by an earlier item would otherwise be taken for this one's.
    database.clearError();
    store();
    if (database.hasError())
        return line + tr("Failed") + QStringLiteral(": ") + database.errorText();
    return line + QStringLiteral(" - ") + tr("Added");
}

// A line's text is no path ("<path> - saved"): the line keeps its file.
void BackupDlg::slot_itemActivated(QListWidgetItem* item)
{
    const QString path = item ? item->data(Qt::UserRole).toString() : QString();
    if (!path.isEmpty())
        QT_EXT::openLocalFile(path);
}

void BackupDlg::addStatus(const QString& text, const QString& path)
{
    auto* item = new QListWidgetItem(text, lvStatus);
    item->setData(Qt::UserRole, path);
    // Repaints the list during long loops, but also runs clicks and replies: callers can find the
    // state changed when this returns.
    QCoreApplication::processEvents();
}

AppDatabase::TrackMap BackupDlg::songBookmarks()
{
    MusicWindow* window = MusicWindow::instance();
    // The songs come from the music window, the videos from the database; without the window the
    // song map is empty.
    return window ? window->songBookmarks() : AppDatabase::TrackMap();
}

AppDatabase::VideoMap BackupDlg::videoBookmarks()
{
    AppDatabase::VideoMap videos;
    AppDatabase::instance().wishListVideos(videos);
    return videos;
}

void BackupDlg::showItemProgress(int count)
{
    pbProgress->setValue(count);
    QCoreApplication::processEvents();
}

// The writers report their own failures.
void BackupDlg::exportTracks()
{
    const QString path = audioFilePath();
    if (BASS::TrackInfo::WriteTracksFile(path, songBookmarks()))
        addStatus(path + QStringLiteral(" - ") + tr("saved"), path);
}

void BackupDlg::exportVideos()
{
    // The raw pointers below are good only while this map holds the videos.
    const AppDatabase::VideoMap bookmarks = videoBookmarks();
    QVector<Video*> videos;
    for (const QSharedPointer<Video>& video : bookmarks)
        videos.append(video.data());
    const QString path = videoFilePath();
    if (Video::saveList(videos, path))
        addStatus(path + QStringLiteral(" - ") + tr("saved"), path);
}

void BackupDlg::importTracks()
{
    addStatus(tr("Importing audio bookmarks"));
    BASS::TrackInfoHash tracks;
    if (!BASS::TrackInfo::ReadTracksFile(audioFilePath(), tracks))
        return;
    pbProgress->setRange(1, tracks.size());
    pbProgress->setValue(0);
    const AppDatabase::TrackMap bookmarks = songBookmarks();
    int count = 1;
    for (const QSharedPointer<BASS::TrackInfo>& track : tracks) {
        // Known songs do not move the bar: with 10 in the file and 4 known it ends at 6.
        if (bookmarks.contains(track->GetID()))
            continue;
        AppDatabase::instance().addWishListTrack(*track);
        showItemProgress(count++);
    }
    addStatus(tr("Audio bookmarks imported"));
}

void BackupDlg::importVideos()
{
    QVector<Video*> read;
    const bool loaded = Video::loadList(read, videoFilePath());
    // Takes ownership before the result is checked, so videos read ahead of a failure are freed
    // too.
    std::vector<std::unique_ptr<Video>> owned(read.cbegin(), read.cend());
    if (!loaded)
        return;
    addStatus(tr("Importing videos bookmarks"));
    pbProgress->setRange(1, read.size());
    pbProgress->setValue(0);
    const AppDatabase::VideoMap bookmarks = videoBookmarks();
    int count = 1;
    for (const Video* video : read) {
        if (bookmarks.contains(video->videoId()))
            continue;
        AppDatabase::instance().addWishListVideo(*video);
        showItemProgress(count++);
    }
    addStatus(tr("Video bookmarks imported"));
}
