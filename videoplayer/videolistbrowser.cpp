/*
 * Drives the video list page by script calls and passes on the video picked there. Each request
 * for a list first makes sure that the page has been asked for, then drops empty or repeated
 * input, and only then runs the script. usePage() must come before these calls, as the address is
 * read when the page is first requested.
 */
#include "videoplayer/videolistbrowser.h"

#include <QGuiApplication>
#include <QWebFrame>
#include <QWebSettings>

namespace {

QString feedCall(int feed)
{
    switch (feed) {
    case VideoListBrowser::MostPopular:
        return QStringLiteral("mostPopularVideos()");
    case VideoListBrowser::MostViewed:
        return QStringLiteral("mostViewedVideos()");
    case VideoListBrowser::MostRecent:
        return QStringLiteral("mostRecentVideos()");
    case VideoListBrowser::TopRated:
        return QStringLiteral("topRatedVideos()");
    case VideoListBrowser::TopFav:
        return QStringLiteral("topFavVideos()");
    default:
        // An unknown feed number gives an empty call, which showFeed() does not run.
        return QString();
    }
}

bool isControlHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace

VideoListBrowser::VideoListBrowser(QWidget* parent)
    : AppBrowser(parent)
{
    m_showLoadProgress = false;
    // The built-in page is a local one; its lists come from the video site.
    settings()->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, true);
}

void VideoListBrowser::usePage(const QUrl& pageUrl, const QString& siteUrl)
{
    m_pageUrl = pageUrl;
    m_site = siteUrl;
}

void VideoListBrowser::requestPage()
{
    // Requests made while the page is still loading must not start the load again.
    if (isPageRequested())
        return;
    setPageUrl(m_pageUrl);
}

void VideoListBrowser::requestPageUnlessReady()
{
    if (!isPageReady())
        requestPage();
}

void VideoListBrowser::loadVideos(const QString& json)
{
    requestPageUnlessReady();
    if (json.isEmpty() || json == this->json())
        return;
    // The script call carries no argument: the page reads the text from the bridge, so it has to
    // be set first.
    setJson(json);
    runJavaScript(QStringLiteral("loadVideos()"));
}

void VideoListBrowser::showFeed(int feed)
{
    requestPageUnlessReady();
    const QString call = feedCall(feed);
    if (!call.isEmpty())
        runJavaScript(call);
}

// Control asks again for the list of the same video.
void VideoListBrowser::showRelated(const QString& videoId)
{
    requestPageUnlessReady();
    if (videoId == m_lastRelatedId && !isControlHeld())
        return;
    // With Control held an empty id gets past the test above, so it needs its own.
    if (videoId.isEmpty())
        return;
    runJavaScript(QStringLiteral("relatedVideos(%1)").arg(scriptString(videoId)));
    m_lastRelatedId = videoId;
}

// With Control the most popular videos stand in for the search; the text
// is kept all the same.
void VideoListBrowser::search(const QString& text)
{
    requestPageUnlessReady();
    // Tested before Control is looked at: unlike in showRelated(), the key does not repeat a
    // request for the same text.
    if (text == m_lastSearchText || text.isEmpty())
        return;
    if (isControlHeld())
        runJavaScript(feedCall(MostPopular));
    else
        runJavaScript(QStringLiteral("searchVideos(%1)").arg(scriptString(text)));
    m_lastSearchText = text;
}

void VideoListBrowser::slot_videoClicked(const QString& videoId)
{
    emit signal_videoClicked(videoId);
}

void VideoListBrowser::onLoadFinished(bool ok)
{
    // Done for a failed load too, and before the base class handles the result.
    slot_connectEvents();
    AppBrowser::onLoadFinished(ok);
}
