#pragma once

#include "bassqt/trackinfo.h"
#include "player/panes/treebaseframe.h"

#include <QFont>
#include <QList>

class QAction;
class QPushButton;
class QStackedWidget;
class TreeMusicRecordings;

// The Recordings pane: the audio and the video recordings on disk, one
// page each, switched by two buttons; the pages' files can be converted,
// added to the playlist or deleted, and old recordings cleaned up. GUI
// thread only.
class TreeRecordingsFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeRecordingsFrame(QWidget* parent = nullptr);

    // Sets both pages up again; the window runs it when it opens the pane.
    void initPane() override;
    // Reads both folders again and marks the pane loaded.
    void refresh();
    // The window's hooks for played files: the pane names no next file,
    // and neither a stopped file nor the play command changes it.
    bool nextFileToPlay(QString& path, QString& title) const;
    void streamStopped(const QString& filePath);
    void playSelected();

    // One track per file, in the files' order: "artist - title" from the
    // file name without its extension, the file's absolute path kept.
    static BASS::TrackInfoList recordingTracks(const QStringList& files);

    TreeMusicRecordings* audioList() const { return m_audioList; }
    TreeMusicRecordings* videoList() const { return m_videoList; }
    QStackedWidget* pages() const { return m_pages; }
    QPushButton* audioButton() const { return m_audioButton; }
    QPushButton* videoButton() const { return m_videoButton; }
    const QList<QAction*>& optionsActions() const { return m_optionsActions; }

public slots:
    void slot_buttonAudioClicked();
    void slot_buttonVideoClicked();
    void slot_swCurrentChanged(int index);
    void slot_buttonOptions();
    void slot_Convert();
    void slot_Delete();
    void slot_addToPlaylist();
    void slot_deleteOlderThan();
    void slot_deleteOlderThanNow();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QPushButton* addButton(const QString& text, int column);
    TreeMusicRecordings* addList(const QString& name);
    QAction* addAction(const QString& text, void (TreeRecordingsFrame::*slot)());
    QAction* addSeparator();
    void buildListActions();
    void buildOptionsActions();
    TreeMusicRecordings* currentList() const;

    QList<QAction*> m_optionsActions;
    QPushButton* m_audioButton = nullptr;
    QPushButton* m_videoButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QStackedWidget* m_pages = nullptr;
    QFont m_buttonFont;
    QFont m_currentFont;
    QFrame* m_topBar = nullptr;
    TreeMusicRecordings* m_audioList = nullptr;
    TreeMusicRecordings* m_videoList = nullptr;
};
