// Looking videos, songs and stations up: on the video site in the desktop
// browser, in the video player or VLC, in the Websites pane, and on TuneIn
// in the outside browser. Search texts and ids are percent-encoded into
// the addresses.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "bassqt/trackinfo.h"
#include "player/panes/treegoogleframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treeyoutubeframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/json.h"
#include "qtextlib/systemhelpers.h"

#include <QUrl>
#include <QVariantMap>

namespace {

const uint kPlayVideoCommand = 3;
const uint kSearchCommand = 20;
// The video's own record in the video player command queue keeps its turn.
const int kPlayVideoQueueMs = 100;

QString searchEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString tuneInSearchUrl(const QString& stationName)
{
    return AppSettings::instance().tuneInSiteUrl() + QStringLiteral("/Search.aspx?query=") + searchEncoded(stationName);
}

} // namespace

QString Saffrel::watchPageUrl(const QString& videoId)
{
    return AppSettings::instance().videoWatchTemplate().replace(QStringLiteral("{VIDEO_ID}"), searchEncoded(videoId));
}

QString Saffrel::videoIdOfUrl(const QString& url)
{
    const int start = url.indexOf(QLatin1String("v="));
    if (start < 0)
        return QString();
    return url.mid(start + 2).section(QLatin1Char('&'), 0, 0);
}

bool Saffrel::openVideoUrl(const QString& url, int mode)
{
    if (url.isEmpty())
        return false;
    if (mode == VideoInBrowser)
        QT_EXT::openUrl(url);
    else if (mode == VideoInVlc)
        openInVlc(url);
    else if (mode == VideoInPlayer)
        playVideo(videoIdOfUrl(url), VideoInPlayer);
    return true;
}

bool Saffrel::playVideo(const QString& id, int mode)
{
    if (id.isEmpty())
        return false;
    if (mode == VideoInPlayer) {
        queueYouTubeCommand(kPlayVideoCommand, QString(), kPlayVideoQueueMs);
        sendPlayerCommand(kPlayVideoCommand, id, true);
    }
    else
        openVideoUrl(watchPageUrl(id), mode);
    return true;
}

// The video player when asked, else the Websites pane's YouTube page, or
// without one the desktop browser.
void Saffrel::searchYouTube(const QString& text, bool useCompanion)
{
    if (useCompanion) {
        searchInVideoPlayer(text);
        return;
    }
    TreeYouTubeFrame* page = youTubePage();
    if (!page) {
        QT_EXT::openUrl(AppSettings::instance().youTubeResultsUrl(text));
        return;
    }
    showWebsitesPage(TreeSearchBrowserFrame::YouTubePage);
    page->search(text, true);
}

TreeYouTubeFrame* Saffrel::youTubePage() const
{
    auto* pane = qobject_cast<TreeSearchBrowserFrame*>(websitesPane());
    return pane ? pane->youTubePage() : nullptr;
}

// The search waits for a video player being started.
void Saffrel::searchInVideoPlayer(const QString& text)
{
    if (!m_playerServer)
        sendPlayerCommand(kPlayVideoCommand, QString(), true);
    QVariantMap search;
    search.insert(QStringLiteral("Command"), QStringLiteral("Search"));
    search.insert(QStringLiteral("Title"), text);
    sendPlayerCommand(kSearchCommand, QT_EXT::serializeJson(search), true);
}

QString Saffrel::songTextOf(const BASS::TrackInfo* track) const
{
    return track ? track->GetArtistTitle(false) : currentSongText();
}

void Saffrel::searchYouTubeForTrack(const BASS::TrackInfo* track, bool useCompanion)
{
    const QString text = songTextOf(track);
    if (!text.isEmpty())
        searchYouTube(text, useCompanion && isControlHeld());
}

void Saffrel::showWebsitesPage(int key)
{
    if (TreeSearchBrowserFrame* pane = showWebsitesPane())
        pane->showPage(key);
}

void Saffrel::showLastFMPage(const QString& text)
{
    if (TreeSearchBrowserFrame* pane = showWebsitesPane())
        pane->showLastFMPage(text);
}

QString Saffrel::currentSongText() const
{
    AppStream* stream = currentStream();
    return stream ? stream->GetSongCopy().GetArtistTitle() : QString();
}

// An empty text still shows the page and loads the search page.
void Saffrel::searchGoogle(const QString& text, bool startNow)
{
    TreeSearchBrowserFrame* pane = showWebsitesPane();
    if (!pane)
        return;
    pane->showPage(TreeSearchBrowserFrame::GooglePage);
    if (TreeGoogleFrame* google = pane->googlePage())
        google->search(text, startNow);
}

void Saffrel::searchGoogleForTrack(const BASS::TrackInfo* track, bool startNow)
{
    searchGoogle(songTextOf(track), startNow);
}

void Saffrel::openTuneInUrl(const QString& url)
{
    if (!isControlHeld())
        openInCompanionBrowser(url);
}

void Saffrel::searchRadioTime(const Preset& preset)
{
    if (!isControlHeld())
        openInCompanionBrowser(tuneInSearchUrl(preset.stationName()));
}
