/*
 * Builds the address of an artist's wiki page on the Last.fm site and opens it in the desktop's
 * browser, falling back to a timed status bar message that shows the address.
 */
#include "player/music/artistpageurl.h"

#include "bassqt/lastfm.h"
#include "player/music/windowstatus.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/systemhelpers.h"

#include <QCoreApplication>

namespace {

const int kNoBrowserMessageMs = 15000;

} // namespace

// "AC/DC" gives "/music/AC%2FDC/+wiki" after the site's address.
QString artistPageUrl(const QString& artist)
{
    return BASS::LastFM::siteUrl() + QStringLiteral("/music/") + QT_EXT::percentEncode(artist) + QStringLiteral("/+wiki");
}

void openArtistPage(const QString& artist)
{
    const QString url = artistPageUrl(artist);
    if (QT_EXT::openUrl(url))
        return;
    WindowStatus* window = WindowStatus::instance();
    // Without a window the failure passes silently.
    if (!window)
        return;
    window->showStatusMessage(QCoreApplication::translate("ArtistPage", "No web browser could open the artist's page "
                                                                        "(%1): make one the desktop's default browser")
                                  .arg(url),
                              kNoBrowserMessageMs);
}
