#pragma once

#include "bassqt/stream.h"
#include "qtextlib/basedialog.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TreeRecordingFiles;

// The "Recordings" dialog: finds recordings older than some weeks or
// smaller than a size, plays one on a player of its own and deletes the
// checked ones. Closing it stops what it plays. GUI thread only; the
// player's events arrive queued.
class RecordingsDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit RecordingsDlg(QWidget* parent = nullptr);
    ~RecordingsDlg() override;

protected slots:
    void slot_bassEvent(BASS::BassQt* stream, uint code, uint param);
    void slot_fileActivated(const QString& path);
    void slot_findSmallFiles(QAction* action);
    void slot_searchByDate(QAction* action);
    void slot_Delete();
    void slot_CheckAll();
    void slot_Play();

private:
    void buildForm();
    void buildMenus();
    void playFile(const QString& path);
    void stopPlaying();
    void showPlayButton(bool playing);

    BASS::Stream previewStream;
    QToolButton* btSearchByDate = nullptr;
    QToolButton* btFindSmallFiles = nullptr;
    QPushButton* btCheckAll = nullptr;
    TreeRecordingFiles* twFiles = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btClose = nullptr;
    QPushButton* btPlay = nullptr;
    QPushButton* btDelete = nullptr;
};
