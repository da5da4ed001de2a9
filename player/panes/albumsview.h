#pragma once

#include "player/panes/treebaseframe.h"

#include <QStringList>

class QListWidget;
class QStackedWidget;
class TreeArtistTracks;
class TreeWidgetView;
namespace QT_EXT {
class PictureFlow;
}

// The Music pane's view of one artist: the albums as a cover flow along the
// bottom, similar artists on the left and, in the middle, the top tracks
// or a playlist. The owning pane fills the lists; the view lays them out,
// names them and loads the similar artists itself. GUI thread only.
class AlbumsView : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit AlbumsView(QWidget* parent = nullptr);

    void showDownloading();
    // Names with HTML entities, as the web service gives them.
    void setSimilarArtists(const QStringList& names);
    // Up to 30 names from the web service; waits for its reply in a local
    // event loop. A failed request leaves the list empty.
    void loadSimilarArtists(const QString& artist);
    void setSimilarToolTip(const QString& text);

    // "Top tracks" or "Playlist", after the page shown.
    void updateTracksHeader();
    void setTracksHeader(const QString& text);
    // "Albums (<artist>)".
    void setAlbumsHeader(const QString& artist);
    // The header stays until updateTracksHeader.
    void showTopTracks();
    void showPlaylist();

    TreeArtistTracks* topTracks() const;
    TreeArtistTracks* playlistTracks() const;
    TreeArtistTracks* currentTracks() const;
    QListWidget* similarList() const { return m_similarList; }
    QT_EXT::PictureFlow* albumFlow() const { return m_albumFlow; }
    // The frame around the page stack's current page.
    TreeWidgetView* currentPage() const;

private:
    static TreeWidgetView* tracksPage(QWidget* parent);
    static TreeArtistTracks* tracksOf(QWidget* page);
    // Empties the list and shows the one item, followed by "...".
    void showSimilarPlaceholder(const QString& text);

    // In this order: each page is made before what it holds.
    TreeWidgetView* m_albumsPage;
    TreeWidgetView* m_similarPage;
    QT_EXT::PictureFlow* m_albumFlow;
    QListWidget* m_similarList;
    QStackedWidget* m_pages;
    TreeWidgetView* m_topTracksPage;
    TreeWidgetView* m_playlistPage;
};
