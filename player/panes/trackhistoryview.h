#pragma once

#include "player/panes/webbrowserpage.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QAction;
namespace BASS {
class TrackInfo;
}

// The HTML list of tracks: a paged table, one block per track with its
// cover, its "artist - title", its station and links shown under the
// pointer that bookmark it, search it on Google or YouTube, or offer to
// play it or show the artist's tracks. The window is reached through its
// interface. Rows keep their tracks alive: the history may drop a track
// while its page is still on screen. Every text of a track is escaped
// before it goes into a page. GUI thread only.
class TrackHistoryView : public WebBrowserPage
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;

    explicit TrackHistoryView(QWidget* parent = nullptr);

    // Tracks given oldest first show newest first, from page 1; bookmarked
    // songs get their bookmark flag and tracks without a key get one. An
    // empty list shows the empty page.
    void setTracks(const QList<TrackPtr>& tracks);
    // Pages 0 and beyond the last leave the page on screen as it is.
    void showPage(int page, bool force) override;
    void handleCommand(const QString& url, bool* accept) override;

    // In display order.
    const QList<TrackPtr>& tracks() const { return m_tracks; }
    QSize coverArtSize() const { return m_coverArtSize; }

signals:
    void signal_addToWishList(const BASS::TrackInfo* track);
    void signal_removeFromWishList(const BASS::TrackInfo* track);

protected:
    // Shows the tracks as they are ordered, from page 1.
    void showTracks(const QList<TrackPtr>& tracks);
    void setCoverArtSize(const QSize& size) { m_coverArtSize = size; }
    // Rows without the bookmark link and the play picture among their links.
    void dropBookmarkAndPlayLinks();

    virtual QString rowTemplate() const;
    virtual void showPlayMenu(BASS::TrackInfo& track);

private:
    void appendPageHead(QString& html);
    void appendTrackRow(QString& html, const BASS::TrackInfo& track, const QString& key, int rowNumber);
    void fillBookmarkLink(QString& row, const BASS::TrackInfo& track, const QString& key);
    QString coverAddress(const BASS::TrackInfo& track) const;
    QString bookmarkLinkText(const BASS::TrackInfo& track) const;
    void setBookmark(BASS::TrackInfo& track, const QString& key, bool on);
    void updateBookmarkLink(const BASS::TrackInfo& track, const QString& key);
    void runTrackCommand(LinkCommand command, const QString& key);
    void playCurrentTrack(const BASS::TrackInfo& track);

    QList<TrackPtr> m_tracks;
    // One per track, told apart where tracks share a key.
    QStringList m_rowKeys;
    QHash<QString, TrackPtr> m_pageTracks;
    QSize m_coverArtSize {50, 50};
    QString m_bookmarkText;
    QString m_unbookmarkText;
    QString m_lastFMHtml;
    QString m_googleYouTubeHtml;
    QString m_bookmarkHtml;
    QString m_rowPicturesUrl;
    QString m_htmlFolderUrl;
    QAction* m_artistTracksAction;
    QAction* m_currentTrackAction;
};
