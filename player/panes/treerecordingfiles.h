#pragma once

#include "qtextlib/treewidgetbase.h"

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>

class QTreeWidgetItem;

// The recordings found by age or by size in the recordings folder and its
// immediate sub-folders: one checked row per file, newest first; the
// checked files can be deleted. A search runs on the GUI thread and lets
// events run after each folder, so a cancel request can arrive; GUI thread
// only.
class TreeRecordingFiles : public QT_EXT::TreeWidgetBase
{
    Q_OBJECT
public:
    explicit TreeRecordingFiles(QWidget* parent = nullptr);

    void initTree() override;

    bool isSearching() const { return m_searching; }
    // The running search stops before its next file.
    void cancelSearch() { m_cancel = true; }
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

protected:
    void onItemActivated(QTreeWidgetItem* item, int column) override;

private:
    using FileTest = std::function<bool(const QFileInfo&)>;
    void search(const QString& folder, const FileTest& test);
    // False when a cancel stopped it.
    bool searchFolder(const QString& folder, const FileTest& test, QList<QFileInfo>& found);
    void fillList(QList<QFileInfo> files);

    bool m_searching = false;
    bool m_cancel = false;
};
