#pragma once

#include "qtextlib/qhttpext.h"
#include "videoplayer/videodownloaditem.h"

#include <QHash>
#include <QSharedPointer>
#include <QWidget>

#include <memory>

class QListWidgetItem;
class QModelIndex;

namespace Ui {
class VideoDownloadPanel;
}

// The download page: saves one video stream at a time under a name the
// user confirms, shows its progress and lists the files saved. A download
// is written to "<name>.part" and takes its name only once it ended well,
// so a stopped or failed one never looks complete. GUI thread only.
class VideoDownloadPanel : public QWidget
{
    Q_OBJECT
public:
    // Longer names fail to be created on common file systems.
    static constexpr int kMaxNameBytes = 200;

    explicit VideoDownloadPanel(QWidget* parent = nullptr);
    ~VideoDownloadPanel() override;

    bool isBusy() const { return m_requestId != 0; }
    // Proposes a path, lets the user confirm it and starts the download.
    void download(const VideoDownloadItem& item);
    // Asks first; a stopped download leaves nothing behind.
    void stop();

    // The record's folder (the user's video folder when it has none) and
    // its title made a file name (the date, time and id when it has none),
    // with the format's extension.
    static QString proposedPath(const VideoDownloadItem& item);
    static QString partPath(const QString& path);
    // The folder itself when it exists, else the user's video folder.
    static QString folderFor(const QString& folder);

signals:
    void signal_downloadStopped(const QString& videoId);
    void signal_downloadStarted();
    void signal_downloadFinished(bool error);
    void signal_downloadProgress(const QString& text);
    // The JSON object of a saved file for Velmora to play.
    void signal_playFile(const QString& information);

private slots:
    void slot_Started(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_Finished(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_readProgress(qint64 received, qint64 total);
    void on_btDownload_clicked();
    void on_lwFiles_doubleClicked(const QModelIndex& index);

private:
    // Empty when the user gives up.
    QString confirmedPath(const QString& proposal);
    void start(const QString& path);
    bool keepDownload();
    void addRow(const QString& path);
    void dropRow();
    void becomeIdle(const QString& status);
    void showProgress(const QString& text);

    std::unique_ptr<Ui::VideoDownloadPanel> ui;
    QT_EXT::QHttpExt m_http;
    VideoDownloadItem m_item;
    int m_requestId = 0;
    // The running download's target and row.
    QString m_path;
    QListWidgetItem* m_row = nullptr;
    QString m_progressText;
    bool m_stopping = false;
    QHash<QListWidgetItem*, QSharedPointer<VideoDownloadItem>> m_records;
};
