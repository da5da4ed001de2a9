#pragma once

#include "videoplayer/appbrowser.h"

#include <QUrl>

// The view of a video list page: the page shows a list it reads from the
// bridge's `json`, or one it asks the video site for (a feed, a search,
// the videos related to one), and reports the video the user picked.
// The page is loaded at the view's first use, not before.
class VideoListBrowser : public AppBrowser
{
    Q_OBJECT
    // The video site the page asks for its lists, without a trailing "/".
    Q_PROPERTY(QString site READ site)
public:
    enum Feed { MostPopular = 1, MostViewed = 2, MostRecent = 3, TopRated = 4, TopFav = 5 };

    explicit VideoListBrowser(QWidget* parent = nullptr);

    // Where the page comes from and which site it asks; before first use.
    void usePage(const QUrl& pageUrl, const QString& siteUrl);
    QString site() const { return m_site; }

    void requestPage();
    // A video list text ({"entry": [...]}) for the page to show.
    void loadVideos(const QString& json);
    void showFeed(int feed);
    void showRelated(const QString& videoId);
    void search(const QString& text);

    QString lastRelatedId() const { return m_lastRelatedId; }
    QString lastSearchText() const { return m_lastSearchText; }

signals:
    void signal_videoClicked(const QString& videoId);

public slots:
    void slot_videoClicked(const QString& videoId);

protected:
    void onLoadFinished(bool ok) override;

private:
    void requestPageUnlessReady();

    QUrl m_pageUrl;
    QString m_site;
    QString m_lastRelatedId;
    QString m_lastSearchText;
};
