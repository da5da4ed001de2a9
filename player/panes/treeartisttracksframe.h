#pragma once

#include "player/music/lastfmtracks.h"
#include "player/panes/treebaseframe.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class AlbumsView;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class TagsLabel;
class TreeArtistTracks;
namespace BASS {
class TrackInfo;
}
namespace QT_EXT {
class LineEditFilter;
}

// The Music pane: the user explores music by artist or tag through the
// music-discovery requests. A search bar and the remembered artists sit
// above an albums view: similar artists on the left, the top tracks or an
// artist-radio playlist in the middle, the albums as a cover flow below.
// Requests that wait run a local event loop; their results arrive before
// the call returns. GUI thread only.
class TreeArtistTracksFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    // The mode is the host's; the pane looks the same in every mode.
    TreeArtistTracksFrame(QWidget* parent, int mode);

    void initPane() override;
    // The window's second argument changes nothing.
    void searchArtist(const QString& text, bool ignored);
    void showArtistAlbums(const QString& artist);

    AlbumsView* albumsView() const { return m_albumsView; }
    QT_EXT::LineEditFilter* artistSearch() const { return m_artistSearch; }
    QT_EXT::LineEditFilter* tagSearch() const { return m_tagSearch; }
    QPushButton* optionsButton() const { return m_optionsButton; }
    TagsLabel* tagsLabel() const { return m_tagsLabel; }
    QString currentArtist() const { return m_currentArtist; }
    QString albumsArtist() const { return m_albumsArtist; }
    bool isDownloading() const { return m_downloading; }
    // The clients, for the requests' addresses and results.
    LastFMTracks& tracksClient() { return m_tracksClient; }
    LastFMTracks& albumsClient() { return m_albumsClient; }

signals:
    void signal_RefreshClicked();

public slots:
    void slot_Search(const QString& text);
    void slot_tagSearch(const QString& tag);
    void slot_tagsLinkClicked(const QString& link);
    void slot_trackActivated(const BASS::TrackInfo* track);
    void slot_albumClicked(int index);
    void slot_similarTrackActivated(QListWidgetItem* item);
    void slot_buttonAddToPlaylistClicked();
    void slot_buttonAddSelToPlaylistClicked();
    void slot_buttonAlbumsClicked();
    void slot_lastFMStarted(int kind);
    void slot_lastFMReady(int kind);
    void slot_lastFMPlaylistStarted(int kind);
    void slot_lastFMPlaylistReady(int kind);

protected:
    // Kind 3: the album's tracks; other kinds start nothing.
    virtual void searchByKind(const LastFMTracks::Album& album, int kind);
    virtual void playArtistTrack(const BASS::TrackInfo* track);
    // 0: the top tracks, 2: the artist-radio playlist; both wait.
    virtual void loadArtistList(int kind);
    virtual void togglePlaylistPage();
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* createTopBar();
    void connectParts();
    void beginDownload();
    void endDownload();
    // The top tracks, then the albums and similar artists.
    void loadArtistLists();
    void showAlbums();
    void showTrackResult();
    // The rows' texts, once each, to the Playlist pane.
    static void addToPlaylist(const QList<const BASS::TrackInfo*>& tracks);
    void addAllToPlaylist();
    void setArtistText(const QString& artist);

    QT_EXT::LineEditFilter* m_artistSearch = nullptr;
    QT_EXT::LineEditFilter* m_tagSearch = nullptr;
    QPushButton* m_optionsButton = nullptr;
    TagsLabel* m_tagsLabel = nullptr;
    QString m_albumsArtist;
    // Never cleared: later track results keep the album as header.
    QString m_albumText;
    QString m_currentArtist;
    QString m_radioArtist;
    QStackedWidget* m_pageStack = nullptr;
    bool m_downloading = false;
    bool m_searching = false;
    // Only a search by text reloads the similar artists.
    bool m_userArtistSearch = false;
    QFont m_labelFont;
    QFont m_buttonFont;
    int m_playlistPageShown = 0;
    QList<QSharedPointer<BASS::TrackInfo>> m_trackResults;
    QMap<QString, QSharedPointer<BASS::TrackInfo>> m_playlistResults;
    LastFMTracks m_tracksClient;
    LastFMTracks m_playlistClient;
    LastFMTracks m_albumsClient;
    AlbumsView* m_albumsView = nullptr;
};
