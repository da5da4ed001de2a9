#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTreeWidgetItem>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// One search of the recording files list: the recordings in a folder and
// in its visible sub-folders that pass a test, newest first, as the list's
// rows, made while no list holds them. run() works on a worker thread;
// meanwhile the GUI thread only sets the cancel flag, which stops the
// search before its next file with what it found until then.
class RecordingFilesSearch
{
public:
    // Name (check box, full path as tool tip and user data), size, date.
    static const int kNameColumn = 0;
    static const int kSizeColumn = 1;
    static const int kDateColumn = 2;

    // Rows that nobody took are deleted with the list of them.
    using Rows = std::vector<std::unique_ptr<QTreeWidgetItem>>;
    using FileTest = std::function<bool(const QFileInfo&)>;

    RecordingFilesSearch(const QString& folder, FileTest test);

    // Any thread.
    void cancel() { m_cancel = true; }
    Rows run();

private:
    // False when a cancel stopped it.
    bool searchFolder(const QString& folder, QList<QFileInfo>& found);
    static Rows rows(const QList<QFileInfo>& files);

    const QString m_folder;
    const FileTest m_test;
    std::atomic<bool> m_cancel {false};
};
