#pragma once

#include "player/services/httpvideo.h"
#include "qtextlib/treewidgetbase.h"

#include <QSet>
#include <QString>

class QTreeWidgetItem;

// The video downloads pane: one row per video the user asked for, with its
// title and how its download goes; each download runs in an HttpVideo of
// its own into the video recordings folder. GUI thread only.
class TreeDownloads : public QT_EXT::TreeWidgetBase
{
    Q_OBJECT
public:
    explicit TreeDownloads(QWidget* parent = nullptr);

    void initTree() override;

    // The video an address names: its "video_id" or "v" parameter (the
    // download and watch pages), its "id" one (internal links), else the
    // text itself as a bare id. Empty when that is no valid id.
    static QString videoIdOf(const QString& address);
    // Looks the video up and starts its download; false for an address
    // without a video, a video that has a row or is being looked up (the
    // look-up waits in a dialog), or a failed look-up.
    bool downloadVideo(const QString& address);
    void cancelAll(bool canceled);
    bool isDownloading() const;
    // The row of a video; null when it has none.
    QTreeWidgetItem* rowOf(const QString& videoId) const;

private slots:
    void slot_downloadStarted(HttpVideo* video);
    void slot_downloadFinished(HttpVideo* video, bool failed, bool canceled);
    void slot_downloadProgress(const HttpVideo::Progress& progress);

private:
    QTreeWidgetItem* addRow(const DownloadVideo& record);
    QTreeWidgetItem* rowOf(const HttpVideo* video) const;

    QSet<QString> m_lookingUp;
};
