#include "player/panes/treerecordingfiles.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/timetexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

const int kNameColumn = 0;
const int kSizeColumn = 1;
const int kDateColumn = 2;
const int kSizeColumnWidth = 60;
const qint64 kDefaultSizeLimit = 1024000;

const QStringList& audioFilters()
{
    static const QStringList filters {QStringLiteral("*.mp3"), QStringLiteral("*.wma"), QStringLiteral("*.ogg"),
                                      QStringLiteral("*.aac")};
    return filters;
}

// Clears the flag however the search ends.
class SearchFlag
{
public:
    explicit SearchFlag(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~SearchFlag() { m_flag = false; }
    SearchFlag(const SearchFlag&) = delete;
    SearchFlag& operator=(const SearchFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

TreeRecordingFiles::TreeRecordingFiles(QWidget* parent)
    : QT_EXT::TreeWidgetBase(parent)
{
    setObjectName(QStringLiteral("TreeRecordingFiles"));
}

void TreeRecordingFiles::initTree()
{
    setIndentation(0);
    setHeaderLabels({tr("Name"), tr("Size"), tr("Date modified")});
    setSortingEnabled(false);
    setColumnWidth(kSizeColumn, kSizeColumnWidth);
    QT_EXT::TreeWidgetBase::initTree();
}

void TreeRecordingFiles::listFilesByDate(const QString& folder, const QDate& date)
{
    search(folder, [date](const QFileInfo& file) { return file.lastModified().date() <= date; });
}

void TreeRecordingFiles::listSmallFiles(const QString& folder, qint64 maxBytes)
{
    const qint64 limit = maxBytes == 0 ? kDefaultSizeLimit : maxBytes;
    search(folder, [limit](const QFileInfo& file) { return file.size() < limit; });
}

// The rows of the previous search go at once: while this one runs, events
// are processed and nothing may act on files that are no longer listed.
void TreeRecordingFiles::search(const QString& folder, const FileTest& test)
{
    const SearchFlag searching(m_searching);
    m_cancel = false;
    clear();
    QList<QFileInfo> found;
    const QDir root(folder);
    if (searchFolder(root.absolutePath(), test, found)) {
        // Hidden folders are left out by the listing itself.
        const QFileInfoList subFolders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& subFolder : subFolders) {
            if (!searchFolder(subFolder.absoluteFilePath(), test, found))
                break;
        }
    }
    fillList(found);
}

bool TreeRecordingFiles::searchFolder(const QString& folder, const FileTest& test, QList<QFileInfo>& found)
{
    qCDebug(QT_EXT::lcUi) << "TreeRecordingFiles::searchFolder" << folder;
    const QFileInfoList files = QDir(folder).entryInfoList(audioFilters(), QDir::Files, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (m_cancel)
            break;
        if (test(file))
            found.append(file);
    }
    QCoreApplication::processEvents();
    return !m_cancel;
}

void TreeRecordingFiles::fillList(QList<QFileInfo> files)
{
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    clear();
    for (const QFileInfo& file : files) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(kNameColumn, file.fileName());
        QString size;
        QT_EXT::formatBytes(quint64(file.size()), size);
        item->setText(kSizeColumn, size);
        item->setText(kDateColumn, file.lastModified().toString(Qt::TextDate));
        item->setCheckState(kNameColumn, Qt::Checked);
        item->setToolTip(kNameColumn, file.absoluteFilePath());
        item->setData(kNameColumn, Qt::UserRole, file.absoluteFilePath());
    }
}

void TreeRecordingFiles::deleteChecked()
{
    if (QT_EXT::askYesNo(tr("Delete selected files?"), nullptr, this) != QMessageBox::Yes)
        return;
    int deleted = 0;
    int failed = 0;
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = topLevelItem(row);
        const QString path = filePathOf(item);
        if (path.isEmpty() || item->checkState(kNameColumn) != Qt::Checked)
            continue;
        if (QFile::remove(path)) {
            delete item;
            ++deleted;
        } else {
            ++failed;
        }
    }
    if (failed > 0)
        QT_EXT::showWarning(tr("%n file(s) could not be deleted.", nullptr, failed), nullptr, this);
    else if (deleted > 0)
        QT_EXT::showInformation(QStringLiteral("Files deleted"), nullptr, this);
}

void TreeRecordingFiles::toggleChecks()
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        item->setCheckState(kNameColumn, item->checkState(kNameColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

QString TreeRecordingFiles::currentFilePath() const
{
    return filePathOf(currentItem());
}

QString TreeRecordingFiles::filePathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(kNameColumn, Qt::UserRole).toString() : QString();
}

void TreeRecordingFiles::onItemActivated(QTreeWidgetItem* item, int)
{
    const QString path = filePathOf(item);
    if (!path.isEmpty())
        emit signal_fileActivated(path);
}
