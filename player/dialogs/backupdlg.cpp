#include "player/dialogs/backupdlg.h"

#include "bassqt/trackinfo.h"
#include "player/music/appwindow.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "qtextlib/systemhelpers.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVector>

#include <memory>
#include <vector>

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
    connect(btClose, &QPushButton::clicked, this, &BackupDlg::slot_Close);
    connect(lvStatus, &QListWidget::itemActivated, this, &BackupDlg::slot_itemActivated);
    pbProgress->hide();
}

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

// The service's upload and download runs are not part of this dialog yet:
// only the file modes start.
void BackupDlg::slot_startBackup()
{
    aborted = false;
    pbProgress->show();
    if (!fileMode)
        return;
    exportTracks();
    exportVideos();
}

void BackupDlg::slot_startRestore()
{
    aborted = false;
    if (!fileMode)
        return;
    importTracks();
    importVideos();
    pbProgress->setRange(0, 0);
    pbProgress->setValue(0);
}

// Nothing uploads in the file modes, so Close always closes.
void BackupDlg::slot_Close()
{
    accept();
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
    QCoreApplication::processEvents();
}

AppDatabase::TrackMap BackupDlg::songBookmarks()
{
    AppWindow* window = AppWindow::instance();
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
