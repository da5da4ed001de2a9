#include "player/panes/recordingfilessearch.h"

#include "player/storage/logcategories.h"
#include "qtextlib/timetexts.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <algorithm>

namespace {

const QStringList& audioFilters()
{
    static const QStringList filters {QStringLiteral("*.mp3"), QStringLiteral("*.wma"), QStringLiteral("*.ogg"),
                                      QStringLiteral("*.aac")};
    return filters;
}

} // namespace

RecordingFilesSearch::RecordingFilesSearch(const QString& folder, FileTest test)
    : m_folder(folder)
    , m_test(std::move(test))
{
}

RecordingFilesSearch::Rows RecordingFilesSearch::run()
{
    QList<QFileInfo> found;
    const QDir root(m_folder);
    if (searchFolder(root.absolutePath(), found)) {
        // Hidden folders are left out by the listing itself.
        const QFileInfoList subFolders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& subFolder : subFolders) {
            if (!searchFolder(subFolder.absoluteFilePath(), found))
                break;
        }
    }
    return rows(found);
}

bool RecordingFilesSearch::searchFolder(const QString& folder, QList<QFileInfo>& found)
{
    qCDebug(lcPanes) << "RecordingFilesSearch::searchFolder" << folder;
    const QFileInfoList files = QDir(folder).entryInfoList(audioFilters(), QDir::Files, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (m_cancel)
            return false;
        if (m_test(file))
            found.append(file);
    }
    return !m_cancel;
}

// The rows are made here too: on the GUI thread, thousands of them would
// stall it. The sort compares numbers read once per file: a file's time
// comes in local time, whose conversion in every comparison took seconds
// for a large folder.
RecordingFilesSearch::Rows RecordingFilesSearch::rows(const QList<QFileInfo>& files)
{
    std::vector<std::pair<qint64, const QFileInfo*>> byTime;
    byTime.reserve(size_t(files.size()));
    for (const QFileInfo& file : files)
        byTime.emplace_back(file.lastModified().toMSecsSinceEpoch(), &file);
    std::stable_sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Rows out;
    out.reserve(byTime.size());
    for (const auto& entry : byTime) {
        const QFileInfo* file = entry.second;
        auto row = std::make_unique<QTreeWidgetItem>();
        row->setText(kNameColumn, file->fileName());
        QString size;
        QT_EXT::formatBytes(quint64(file->size()), size);
        row->setText(kSizeColumn, size);
        row->setText(kDateColumn, file->lastModified().toString(Qt::TextDate));
        row->setCheckState(kNameColumn, Qt::Checked);
        row->setToolTip(kNameColumn, file->absoluteFilePath());
        row->setData(kNameColumn, Qt::UserRole, file->absoluteFilePath());
        out.push_back(std::move(row));
    }
    return out;
}
