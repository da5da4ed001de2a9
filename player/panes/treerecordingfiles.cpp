/*
 * Searches for files on a worker thread and shows the result as rows. search() stores a new
 * RecordingFilesSearch in m_search and gives the same object to the worker; when the worker is
 * done, showFound compares the two to see whether the result is still wanted. Deleting and
 * activating read the file's path from the user data of the name column.
 */
#include "player/panes/treerecordingfiles.h"

#include "qtextlib/messageboxes.h"
#include "qtextlib/workerresult.h"

#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QTreeWidgetItem>

namespace {

const int kSizeColumnWidth = 60;
const qint64 kDefaultSizeLimit = 1024000;

} // namespace

TreeRecordingFiles::TreeRecordingFiles(QWidget* parent)
    : QT_EXT::TreeWidgetBase(parent)
{
    setObjectName(QStringLiteral("TreeRecordingFiles"));
    setUniformRowHeights(true);
}

// A running search stops soon; its rows are dropped.
TreeRecordingFiles::~TreeRecordingFiles()
{
    cancelSearch();
}

void TreeRecordingFiles::initTree()
{
    setIndentation(0);
    setHeaderLabels({tr("Name"), tr("Size"), tr("Date modified")});
    setSortingEnabled(false);
    setColumnWidth(RecordingFilesSearch::kSizeColumn, kSizeColumnWidth);
    QT_EXT::TreeWidgetBase::initTree();
}

void TreeRecordingFiles::listFilesByDate(const QString& folder, const QDate& date)
{
    // The date is captured by value because the test runs on the worker, after this method has
    // returned. Whole days are compared, so a file changed at 23:59 on the given day is included.
    search(folder, [date](const QFileInfo& file) { return file.lastModified().date() <= date; });
}

void TreeRecordingFiles::listSmallFiles(const QString& folder, qint64 maxBytes)
{
    // The comparison below is strict: with the default limit, a file of exactly 1,024,000 bytes is
    // not listed.
    const qint64 limit = maxBytes == 0 ? kDefaultSizeLimit : maxBytes;
    search(folder, [limit](const QFileInfo& file) { return file.size() < limit; });
}

void TreeRecordingFiles::cancelSearch()
{
    // m_search stays set, so isSearching() remains true and showFound still accepts the rows found
    // so far.
    if (m_search)
        m_search->cancel();
}

// The rows of the previous search go at once: nothing may act on files
// that are no longer listed.
void TreeRecordingFiles::search(const QString& folder, RecordingFilesSearch::FileTest test)
{
    // Must come before m_search is replaced, or the old search could no longer be reached to stop
    // it.
    cancelSearch();
    clear();
    // Shared with both callbacks, so a replaced search lives on until its worker has finished with
    // it.
    auto search = std::make_shared<RecordingFilesSearch>(folder, std::move(test));
    m_search = search;
    QT_EXT::runOnWorker<RecordingFilesSearch::Rows>(
        this, [search] { return search->run(); },
        [this, search](RecordingFilesSearch::Rows& rows) { showFound(search.get(), rows); });
}

// A replaced search's rows are dropped.
void TreeRecordingFiles::showFound(const RecordingFilesSearch* search, RecordingFilesSearch::Rows& rows)
{
    // The callback still holds the old search, so a newer one cannot have the same address. Rows
    // not taken here stay owned by their unique_ptr and are deleted with it.
    if (search != m_search.get())
        return;
    // Reset before the signal below, so a slot sees isSearching() as false and may start a new
    // search.
    m_search.reset();
    QList<QTreeWidgetItem*> items;
    items.reserve(int(rows.size()));
    // Ownership leaves the unique_ptr here and passes to the tree in addTopLevelItems.
    for (std::unique_ptr<QTreeWidgetItem>& row : rows)
        items.append(row.release());
    clear();
    addTopLevelItems(items);
    emit signal_searchFinished();
}

void TreeRecordingFiles::deleteChecked()
{
    if (QT_EXT::askYesNo(tr("Delete selected files?"), nullptr, this) != QMessageBox::Yes)
        return;
    int deleted = 0;
    int failed = 0;
    // From the bottom up: deleting row 5 moves only the rows below it, which have been visited
    // already.
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = topLevelItem(row);
        const QString path = filePathOf(item);
        if (path.isEmpty() || item->checkState(RecordingFilesSearch::kNameColumn) != Qt::Checked)
            continue;
        // The row goes only after its file is gone; deleting the item also takes it out of the
        // tree.
        if (QFile::remove(path)) {
            delete item;
            ++deleted;
        } else {
            ++failed;
        }
    }
    // A failure outranks success: with three files deleted and one failed, only the warning shows.
    // With nothing checked, no message appears.
    if (failed > 0)
        QT_EXT::showWarning(tr("%n file(s) could not be deleted.", nullptr, failed), nullptr, this);
    else if (deleted > 0)
        QT_EXT::showInformation(QStringLiteral("Files deleted"), nullptr, this);
}

void TreeRecordingFiles::toggleChecks()
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        item->setCheckState(RecordingFilesSearch::kNameColumn, item->checkState(RecordingFilesSearch::kNameColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

QString TreeRecordingFiles::currentFilePath() const
{
    return filePathOf(currentItem());
}

QString TreeRecordingFiles::filePathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(RecordingFilesSearch::kNameColumn, Qt::UserRole).toString() : QString();
}

void TreeRecordingFiles::onItemActivated(QTreeWidgetItem* item, int)
{
    const QString path = filePathOf(item);
    if (!path.isEmpty())
        emit signal_fileActivated(path);
}
