#pragma once

#include "qtextlib/treeviewbase.h"

#include <QString>
#include <QStringList>

class QFileSystemModel;
class QKeyEvent;
class QModelIndex;
class QMouseEvent;

// The recorded files below one folder, read live from the disk: newest
// first, only the files of the page's kinds, every folder. No model until
// the first load. GUI thread only (the model reads folders on its own
// thread).
class TreeMusicRecordings : public QT_EXT::TreeViewBase
{
    Q_OBJECT
public:
    explicit TreeMusicRecordings(QWidget* parent = nullptr);

    void initTree() override;
    // Each load puts a new model in place of the last.
    virtual void setRootFolder(const QString& path, const QStringList& nameFilters);
    void loadAudioRecordings();
    void loadVideoRecordings();
    QFileSystemModel* fileModel() const { return m_model; }

    // Files only, each once, in selection order.
    void selectedFiles(QStringList& files) const;
    // Files and folders.
    void deleteSelected();
    // To the trash, or for good (after a question) when Shift is held or
    // the trash is not wanted. False when nothing was deleted.
    virtual bool deleteFile(const QString& path, bool toRecycleBin);
    // With a folder among the selected rows: open it or copy its path;
    // else the pane's actions.
    void showContextMenu(const QPoint& globalPosition) override;

public slots:
    // A file plays, a folder opens in the file manager; with Ctrl a file
    // opens in the desktop's program and a folder stays.
    void slot_DoubleClicked(const QModelIndex& index);
    // The sending action's data is the path.
    void slot_Open();
    void slot_copyPath();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Opens the first selected row: no folder unfolds, no name is edited.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString firstSelectedFolder() const;
    QString senderPath() const;

    QFileSystemModel* m_model = nullptr;
};
