#pragma once

#include "player/panes/recordingfilessearch.h"
#include "qtextlib/treewidgetbase.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class QTreeWidgetItem;

// The recordings found by age or by size in the recordings folder and its
// immediate sub-folders: one checked row per file, newest first; the
// checked files can be deleted. A search runs on a worker and the rows
// come in one pass when it ends; a new search replaces a running one,
// whose result is then dropped. GUI thread only.
class TreeRecordingFiles : public QT_EXT::TreeWidgetBase
{
    Q_OBJECT
public:
    explicit TreeRecordingFiles(QWidget* parent = nullptr);
    ~TreeRecordingFiles() override;

    void initTree() override;

    bool isSearching() const { return m_search != nullptr; }
    // The running search stops before its next file and shows what it
    // found until then.
    void cancelSearch();
    // Both return at once, with the rows emptied; the found files show
    // when signal_searchFinished comes.
    // Files last modified on or before `date`.
    void listFilesByDate(const QString& folder, const QDate& date);
    // Files smaller than `maxBytes` (1,024,000 when 0).
    void listSmallFiles(const QString& folder, qint64 maxBytes);

    // Asks first; the rows of the files it could not delete stay, checked.
    void deleteChecked();
    // Each row on its own: checked becomes unchecked, anything else checked.
    void toggleChecks();
    QString currentFilePath() const;
    // Empty for null or a row without a file.
    static QString filePathOf(const QTreeWidgetItem* item);

signals:
    void signal_fileActivated(const QString& path);
    // The rows show the search's files (all, or those found before a cancel).
    void signal_searchFinished();

protected:
    void onItemActivated(QTreeWidgetItem* item, int column) override;

private:
    void search(const QString& folder, RecordingFilesSearch::FileTest test);
    // Takes the rows, in one pass.
    void showFound(const RecordingFilesSearch* search, RecordingFilesSearch::Rows& rows);

    // The running search, null while none runs.
    std::shared_ptr<RecordingFilesSearch> m_search;
};
