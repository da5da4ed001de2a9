/*
 * Shows the Last.fm site in a web view and turns clicks on its music links into player commands.
 * The pages the pane opens itself go through openPage, which makes the view on demand, and the
 * view's two signals drive the rest. A finished load fills in the login name; a clicked link is
 * sorted by its address, so that an artist station plays at once and a track or artist page opens
 * a menu. Addresses stay percent-encoded until a name is cut out of them.
 */
#include "player/panes/treelastfmbrowserframe.h"

#include "bassqt/lastfm.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/presetstream.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/webpage.h"

#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QUrl>
#include <QWebElement>

namespace {

const QString kMusicPath = QStringLiteral("/music/");
const QString kTrackSeparator = QStringLiteral("/_/");
// An address with this part among its path's parts names an artist's
// station in its part kArtistPartIndex (counted from 0 over the whole
// address split at "/"; parts before kFirstPathPart are the scheme, an
// empty part and the host).
const QString kArtistSegment = QStringLiteral("artist");
const int kArtistPartIndex = 5;
const int kFirstPathPart = 3;

// The values are positions in execLinkMenu's list, where the separators take 1 and 3; an entry
// added there shifts them.
enum LinkMenuEntry { FirstEntry = 0, SecondEntry = 2, ContinueEntry = 4 };

// The site writes a blank as "+" and a plus as "%2B".
QString nameOfPath(QString path)
{
    // The plus signs are replaced first: after decoding, a "%2B" that belongs to the name would
    // look like a blank's "+" and be lost.
    return QT_EXT::percentDecode(path.replace(QLatin1Char('+'), QLatin1Char(' ')));
}

// The text after the music pages' prefix, still encoded.
QString musicPart(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path.startsWith(kMusicPath) ? path.mid(kMusicPath.size()) : path;
}

} // namespace

TreeLastFMBrowserFrame::TreeLastFMBrowserFrame(QWidget* parent)
    : TreeRefreshBrowserFrame(parent, 0, BarAtTop, QString())
{
    setObjectName(QStringLiteral("TreeLastFMBrowserFrame"));
    setHeaderText(tr("LastFM"));
}

AppWebBrowser* TreeLastFMBrowserFrame::view()
{
    if (!m_view) {
        m_view = new AppWebBrowser(this);
        m_view->enableStatusMessages();
        if (auto* page = qobject_cast<QT_EXT::WebPage*>(m_view->page()))
            page->setServiceName(tr("Last.fm"));
        setCenterWidget(m_view);
        // Connected inside this branch, so that each handler runs once per signal however often
        // view() is called.
        connect(m_view, &QWebView::loadFinished, this, &TreeLastFMBrowserFrame::slot_LoadFinished);
        connect(m_view, &QT_EXT::WebBrowser::signal_linkClicked, this, &TreeLastFMBrowserFrame::slot_linkClicked);
    }
    return m_view;
}

void TreeLastFMBrowserFrame::initPane()
{
    if (isInitialized())
        return;
    const QString user = userName(true);
    openPage(user.isEmpty() ? QStringLiteral("/home") : QStringLiteral("/user/") + QT_EXT::percentEncode(user));
    TreeRefreshBrowserFrame::initPane();
}

QString TreeLastFMBrowserFrame::userName(bool askWhenNone)
{
    AppSettings& settings = AppSettings::instance();
    QString user;
    QString password;
    settings.GetLastFMLogin(user, password);
    if (!user.isEmpty() || !askWhenNone)
        return user;
    user = QInputDialog::getText(this, tr("Username"), tr("LastFM"));
    // A cancelled dialog gives an empty text, which is returned but not stored.
    if (!user.isEmpty())
        settings.SetLastFMLogin(user, QString());
    return user;
}

// Names are encoded: "AC/DC" is one artist, "#" and "&" part of a title.
void TreeLastFMBrowserFrame::showTrackPage(const QString& text)
{
    // Without a title the whole text counts as the artist: "Cher" opens "/music/Cher", "Cher -
    // Believe" opens "/music/Cher/_/Believe".
    QString artist = text;
    QString track;
    const bool split = QT_EXT::splitArtistTitle(text, artist, track);
    QString path = kMusicPath + QT_EXT::percentEncode(artist);
    if (split)
        path += kTrackSeparator + QT_EXT::percentEncode(track);
    openPage(path);
}

void TreeLastFMBrowserFrame::openPage(const QString& path)
{
    // The path is appended as it stands, so callers pass it with its leading slash and with names
    // already encoded.
    view()->load(QUrl(BASS::LastFM::siteUrl() + path));
}

// Only the site's own login form gets the stored user name.
void TreeLastFMBrowserFrame::slot_LoadFinished(bool)
{
    if (!isSitePage(m_view->url()))
        return;
    QWebElement field = m_view->documentElement().findFirst(QStringLiteral("#username"));
    // Asked with false, so that a page load never opens the name dialog.
    if (!field.isNull())
        field.setAttribute(QStringLiteral("value"), userName(false));
}

bool TreeLastFMBrowserFrame::isSitePage(const QUrl& url) const
{
    // The scheme is not compared. port() is -1 for an address that names no port.
    const QUrl site(BASS::LastFM::siteUrl());
    return url.host().compare(site.host(), Qt::CaseInsensitive) == 0 && url.port() == site.port();
}

// Links of other sites are plain links: only the site's own pages name
// artists and tracks.
void TreeLastFMBrowserFrame::slot_linkClicked(const QUrl& url, bool& accept)
{
    if (!isSitePage(url))
        return;
    // An encoded slash stays inside its part: "AC%2FDC" is one part and reaches nameOfPath whole.
    const QStringList parts = url.toString(QUrl::FullyEncoded).split(QLatin1Char('/'));
    if (parts.mid(kFirstPathPart).contains(kArtistSegment)) {
        if (parts.size() > kArtistPartIndex) {
            playArtistStation(nameOfPath(parts.at(kArtistPartIndex)));
            accept = false;
        }
        return;
    }
    const QString music = musicPart(url);
    // A track's path starts with the music prefix too, so it is tested before the artist.
    // "Cher/_/Believe" becomes "Cher - Believe", the form showTrackPage also takes.
    if (music.contains(kTrackSeparator))
        accept = execTrackMenu(nameOfPath(QString(music).replace(kTrackSeparator, QStringLiteral(" - "))));
    else if (url.path(QUrl::FullyEncoded).startsWith(kMusicPath))
        accept = execArtistMenu(nameOfPath(music));
}

void TreeLastFMBrowserFrame::playArtistStation(const QString& artist)
{
    OpenStreams* window = OpenStreams::instance();
    if (!window)
        return;
    const QString address = kLastFMArtistStation + artist;
    Preset station;
    station.setStationName(address);
    PresetStream stream;
    stream.setUrl(address);
    station.addStreamCopy(stream, true);
    window->connectStation(station);
}

// The menus of the site's links: two commands and "Continue", which
// follows the link.
int TreeLastFMBrowserFrame::execLinkMenu(const QString& first, const QString& second)
{
    QMenu menu(this);
    const QList<QAction*> entries{menu.addAction(first), menu.addSeparator(), menu.addAction(second),
                                  menu.addSeparator(), menu.addAction(tr("Continue"))};
    // A dismissed menu gives a null action, which the list does not hold, so the -1 matches no
    // LinkMenuEntry.
    return entries.indexOf(menu.exec(QCursor::pos()));
}

bool TreeLastFMBrowserFrame::execTrackMenu(const QString& track)
{
    const int chosen = execLinkMenu(tr("Play"), tr("Add to playlist"));
    // Looked up after the menu, which runs its own event loop. Without a window the two commands
    // do nothing, while "Continue" still works.
    MusicWindow* window = MusicWindow::instance();
    if (window && chosen == FirstEntry)
        window->playSong(track, false);
    else if (window && chosen == SecondEntry)
        window->addTrackTextToPlaylist(track, false, false);
    return chosen == ContinueEntry;
}

bool TreeLastFMBrowserFrame::execArtistMenu(const QString& artist)
{
    const int chosen = execLinkMenu(tr("Play station"), tr("Find tracks"));
    OpenStreams* streams = OpenStreams::instance();
    MusicWindow* window = MusicWindow::instance();
    // The suffix makes this a different station address from the one playArtistStation connects
    // to.
    if (streams && chosen == FirstEntry)
        streams->connectUrl(kLastFMArtistStation + artist + QStringLiteral("/similarartists"));
    else if (window && chosen == SecondEntry)
        window->showArtistTracks(artist);
    return chosen == ContinueEntry;
}
