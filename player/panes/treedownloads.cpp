/*
 * Lists video downloads as flat rows, one for each video id. downloadVideo turns an address into
 * an id, looks the video up through a new HttpVideo child, adds a row and starts the transfer. The
 * child's signals then update the row's status: start and finish find it by video id, progress by
 * the row pointer handed to download.
 */
#include "player/panes/treedownloads.h"

#include "player/storage/logcategories.h"
#include "player/storage/video.h"
#include "qtextlib/timetexts.h"

#include <QFileInfo>
#include <QTreeWidgetItem>
#include <QUrl>
#include <QUrlQuery>

namespace {

const int kTitleColumn = 0;
const int kStatusColumn = 1;
const int kTitleColumnWidth = 300;
// Item data of the title column: the video id.
const int kVideoIdRole = Qt::UserRole;

void setStatus(QTreeWidgetItem* row, const QString& text)
{
    row->setText(kStatusColumn, text);
}

} // namespace

TreeDownloads::TreeDownloads(QWidget* parent)
    : QT_EXT::TreeWidgetBase(parent)
{
    setObjectName(QStringLiteral("TreeDownloads"));
    initTree();
}

void TreeDownloads::initTree()
{
    setIndentation(0);
    setRootIsDecorated(false);
    setHeaderLabels({tr("Title"), tr("Status")});
    setColumnWidth(kTitleColumn, kTitleColumnWidth);
    QT_EXT::TreeWidgetBase::initTree();
}

// The keys are tried in order and the first one present decides, even if its value proves invalid:
// "watch?v=abc&id=7" gives "abc" as the candidate. Text without such a key is itself the
// candidate, so a bare id works too. An invalid id gives an empty string.
QString TreeDownloads::videoIdOf(const QString& address)
{
    const QUrlQuery query(QUrl(address.trimmed()));
    QString id = address.trimmed();
    for (const char* key : {"video_id", "v", "id"}) {
        if (query.hasQueryItem(QLatin1String(key))) {
            id = query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
            break;
        }
    }
    return Video::isValidId(id) ? id : QString();
}

// The file a download of the same video left is continued.
bool TreeDownloads::downloadVideo(const QString& address)
{
    const QString id = videoIdOf(address);
    // A video whose row is in the tree is refused, whatever its status. During the lookup there is
    // no row yet, so m_lookingUp turns away a nested call for the same id.
    if (id.isEmpty() || rowOf(id) || m_lookingUp.contains(id))
        return false;
    auto* video = new HttpVideo(this);
    m_lookingUp.insert(id);
    const bool found = video->getVideoInfo(id);
    m_lookingUp.remove(id);
    if (!found) {
        delete video;
        return false;
    }
    connect(video, &HttpVideo::signal_DownloadStarted, this, &TreeDownloads::slot_downloadStarted);
    connect(video, &HttpVideo::signal_DownloadFinished, this, &TreeDownloads::slot_downloadFinished);
    connect(video, &HttpVideo::signal_DownloadProgress, this, &TreeDownloads::slot_downloadProgress);
    const DownloadVideo record = video->video();
    // The row must exist before download starts, because the slots look it up and drop reports
    // that have none.
    QTreeWidgetItem* row = addRow(record);
    qCDebug(lcPanes) << "TreeDownloads::downloadVideo" << id;
    // QFileInfo gives size 0 for a missing file, so a new download passes 0. When the start fails,
    // the row stays with the error and the method still returns true.
    if (video->download(record, row, QFileInfo(record.data).size()) == 0)
        setStatus(row, tr("Failed") + QStringLiteral(" - ") + video->http().lastError());
    return true;
}

void TreeDownloads::cancelAll(bool canceled)
{
    // Each HttpVideo is made as a direct child of this tree, so the child list serves as the list
    // of downloads. Those no longer running are skipped.
    for (HttpVideo* video : findChildren<HttpVideo*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (video->isDownloading())
            video->cancel(canceled);
    }
}

bool TreeDownloads::isDownloading() const
{
    for (const HttpVideo* video : findChildren<HttpVideo*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (video->isDownloading())
            return true;
    }
    return false;
}

QTreeWidgetItem* TreeDownloads::rowOf(const QString& videoId) const
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = topLevelItem(index);
        if (row->data(kTitleColumn, kVideoIdRole).toString() == videoId)
            return row;
    }
    return nullptr;
}

void TreeDownloads::slot_downloadStarted(HttpVideo* video)
{
    if (QTreeWidgetItem* row = rowOf(video))
        setStatus(row, tr("Downloading"));
}

void TreeDownloads::slot_downloadFinished(HttpVideo* video, bool failed, bool canceled)
{
    QTreeWidgetItem* row = rowOf(video);
    if (!row)
        return;
    // Cancellation is tested first, so a download reported as both canceled and failed shows
    // "Canceled".
    if (canceled)
        setStatus(row, tr("Canceled"));
    else if (failed)
        setStatus(row, tr("Failed") + QStringLiteral(" - ") + video->http().lastError());
    else if (!QFileInfo::exists(video->video().data))
        setStatus(row, tr("No video found"));
    else
        setStatus(row, tr("Finished"));
}

void TreeDownloads::slot_downloadProgress(const HttpVideo::Progress& progress)
{
    auto* row = static_cast<QTreeWidgetItem*>(progress.row);
    // The pointer is compared with the tree's own rows before it is used, so progress for a row no
    // longer listed is dropped.
    if (!row || indexOfTopLevelItem(row) < 0)
        return;
    QString speed;
    // A negative count is raised to 0 first, as the unsigned cast would turn -1 into a huge speed.
    QT_EXT::formatBytes(static_cast<quint64>(qMax<qint64>(0, progress.lastSecond)), speed);
    setStatus(row, QStringLiteral("%1% - %2/s").arg(progress.percent).arg(speed));
}

QTreeWidgetItem* TreeDownloads::addRow(const DownloadVideo& record)
{
    // Constructing the item with the tree as parent appends it and makes the tree its owner.
    auto* row = new QTreeWidgetItem(this);
    row->setText(kTitleColumn, record.title);
    row->setToolTip(kTitleColumn, record.data);
    row->setData(kTitleColumn, kVideoIdRole, record.id);
    return row;
}

QTreeWidgetItem* TreeDownloads::rowOf(const HttpVideo* video) const
{
    return rowOf(video->video().id);
}
