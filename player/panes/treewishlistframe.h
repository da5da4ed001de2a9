#pragma once

#include "player/panes/treebaseframe.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class QAction;
class QPushButton;
class QStackedWidget;
class TreeWishListAudioFrame;
class TreeWishListVideoFrame;
class Video;
namespace BASS {
class TrackInfo;
}

// The Bookmarks pane: a songs page and a videos page under the buttons
// "Audio", "Video" and "Options". The window reaches its bookmark pages
// only through this pane, and the pages' requests reach the window through
// its signals. Both pages exist from the start and stay empty until the
// window loads the bookmarks. GUI thread only.
class TreeWishListFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    enum Page : int { AudioPage = 0, VideoPage = 1 };

    explicit TreeWishListFrame(QWidget* parent = nullptr);

    TreeWishListAudioFrame* audioPage() const { return m_audio; }
    TreeWishListVideoFrame* videoPage() const { return m_video; }
    QStackedWidget* pages() const { return m_pages; }
    QPushButton* audioButton() const { return m_audioButton; }
    QPushButton* videoButton() const { return m_videoButton; }
    QPushButton* optionsButton() const { return m_optionsButton; }

    // Marks the pane loaded.
    void loadBookmarks(const QHash<QString, QSharedPointer<BASS::TrackInfo>>& tracks,
                       const QMap<QString, QSharedPointer<Video>>& videos);
    void loadTracks(const QHash<QString, QSharedPointer<BASS::TrackInfo>>& tracks);
    void loadVideos(const QMap<QString, QSharedPointer<Video>>& videos);
    void addTrack(const BASS::TrackInfo* track);
    void removeTrack(const BASS::TrackInfo* track);
    void updateTrack(const BASS::TrackInfo* track);
    void addVideo(const Video* video);
    void removeVideo(const QString& videoId);
    void updateVideo(const Video* video);

signals:
    void signal_addToWishList(const BASS::TrackInfo* track);
    void signal_removeFromWishList(const BASS::TrackInfo* track);
    void signal_updateWishList(const BASS::TrackInfo* track);
    void signal_addToWishList(const Video* video);
    void signal_removeFromWishList(const Video* video);
    void signal_updateWishList(const Video* video);

public slots:
    void slot_buttonAudioClicked();
    void slot_buttonVideoClicked();
    void slot_buttonOptions();
    void slot_swCurrentChanged(int index);
    void slot_exportAction();
    void slot_importAction();
    void slot_checkAllAction();
    void slot_addCheckedAction();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void connectPages();
    QWidget* createTopBar();
    void createActions();
    void showPage(int index);
    QList<QSharedPointer<BASS::TrackInfo>> checkedPlaylistTracks() const;

    QStackedWidget* m_pages;
    TreeWishListAudioFrame* m_audio;
    TreeWishListVideoFrame* m_video;
    QPushButton* m_audioButton = nullptr;
    QPushButton* m_videoButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_checkAllAction = nullptr;
    QAction* m_addCheckedAction = nullptr;
    QFont m_normalFont;
    QFont m_boldFont;
    // One flag for both pages: switching pages does not reset it.
    bool m_checkAll = false;
};
