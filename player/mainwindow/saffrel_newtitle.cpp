// A stream's new title: accepted unless it looks like an advertisement or
// an address, then shown; its look-ups follow through the window's events.

#include "player/mainwindow/saffrel.h"

#include "bassqt/coverart.h"
#include "bassqt/song.h"
#include "player/mainwindow/eventnewmetadata.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"

#include <QCoreApplication>
#include <QRegularExpression>

void Saffrel::showNewTitle(AppStream* stream)
{
    // The Playing list draws whatever song the stream has.
    refreshLibraryRow(stream);
    const QString text = stream->GetSongCopy().GetArtistTitle();
    if (!isTitleAccepted(stream, text))
        return;
    clearTrackDisplay(stream);
    showTrackInfo(stream);
    showTrackInBrowserPane(stream, stream->coverArtPixmap());
    showLyricsInWindow(stream);
    addToTrackHistory(stream);
    // The status line is the current station's: a station playing behind
    // it would put its song under another station's name.
    if (stream == currentStream())
        showStatusMessage(text, 0);
    showTrayTitle(stream);
    QCoreApplication::postEvent(this, new EventNewMetaData(stream));
}

// Titles of a web-site stream come from its page, and only while it plays.
bool Saffrel::isTitleAccepted(AppStream* stream, const QString& text)
{
    if (stream->hasWebsiteInfo())
        return stream->GetHChannel() != 0;
    static const QRegularExpression filter(QStringLiteral("([:!<=_\\\\]|\\.com|www|http)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = filter.match(text);
    if (!match.hasMatch())
        return true;
    qCDebug(lcWindow) << "WM_BASS_METADATA - pos: " << match.capturedStart() << " cap 0: " << match.captured(0)
                      << " cap 1: " << match.captured(1) << " ignoring data " << text;
    return false;
}

void Saffrel::requestCoverArt(AppStream* stream, int provider)
{
    const AppSettings& settings = AppSettings::instance();
    if (stream->IsLocalFile() || !settings.GetDownloadCoverArt() || !settings.GetDownloadCoverArtLyrics())
        return;
    stream->setCoverArtRetries(1);
    BASS::Song song = stream->GetSongCopy();
    if (settings.GetCoverArtArtistOnly())
        song.SetTitle(QString());
    stream->DownloadCoverArt(song, provider);
}
