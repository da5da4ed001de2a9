// What the current stream plays: the station, track and format lines, the
// window title and the taskbar tool tip, kept up to date as titles and
// bitrates change.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "bassqt/station.h"
#include "bassqt/trackinfo.h"
#include "player/dialogs/labelclick.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>

namespace {

// Shows what a stream plays in the labels, the window title and the taskbar, and keeps the
// stream's own track record. showTrackInfo stores the record through storeTrackInfo and then goes
// on only for the current stream, filling the name, track and format lines in turn. refreshBitrate
// is the shorter path for a changed bitrate: it rewrites the format line and may complete a
// favourite's stream record. The bitrate last shown is kept on the stream, so a repeated value
// ends that path early.
const QString kSeparator = QStringLiteral(" - ");

// The name the stream announces replaces an address shown as its name.
void chooseNames(AppStream* stream, QString& name, QString& header)
{
    header = stream->GetStreamName();
    name = stream->GetStationName(0);
    if (name.isEmpty())
        name = header;
    if (stream->isLastFMStation())
        return;
    if (name.isEmpty() || stream->GetStationID().isEmpty() || name.indexOf(QLatin1String("://")) > 0)
        name = header;
    if (header.isEmpty())
        header = name;
    // Only the header, used as the status tip, is blanked; the name keeps its value.
    if (header.contains(QLatin1String("http://"), Qt::CaseInsensitive))
        header.clear();
}

} // namespace

void Saffrel::showTrackInfo(AppStream* stream)
{
    // A Last.fm station without a song yet shows and stores nothing.
    if (!stream || (stream->isLastFMStation() && stream->GetSongCopy().IsEmpty()))
        return;
    // While a stream is connecting, its status text stays in place.
    if (!m_streamManager.connectingStream())
        lblStatus->clearLabel();
    // Has to come before the test for the current stream, or streams playing in the background
    // would get no track record.
    const BASS::TrackInfo info = storeTrackInfo(stream);
    if (stream != currentStream())
        return;
    const QString artistTitle = info.GetArtistTitle(false);
    m_taskBar.setThumbnailTooltip(info.GetStation() + QLatin1Char('\n') + artistTitle);
    // When only a combined text is known, it stands in for the missing title.
    m_taskBar.setNowPlaying(info.GetStation(), info.GetArtist(),
                            info.GetTitle().isEmpty() ? artistTitle : info.GetTitle());
    // Bookmarking is offered only for a known track that is not bookmarked yet.
    enableBookmarkActions(!artistTitle.isEmpty() && !m_songBookmarks.contains(info.GetBookmarkID()));
    m_taskBar.setTrackButtonsEnabled(m_streamManager.activeCount(false) != 0);

    QString name;
    QString header;
    chooseNames(stream, name, header);
    const bool tooWide = lblInfo->fontMetrics().horizontalAdvance(name) > lblInfo->width();
    // Centred text that is too wide would be cut at both ends; left alignment keeps its beginning
    // in view.
    lblInfo->setAlignment(tooWide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (stream->IsLocalFile())
        name = QFileInfo(stream->GetURL()).fileName();
    else if ((stream->isPlaylistTrack() || stream->isTrack()) && name.contains(QLatin1String("http://")))
        name = tr("Downloading") + QStringLiteral("...");
    lblInfo->setText(name);

    showTrackLine(artistTitle.trimmed());
    updateStreamDetails(stream);
    // Streams that bring their own tracks do not show their address as the tool tip.
    const bool ownTracks = stream->hasTrackList() || stream->isTrack() || stream->isLastFMStation();
    lblInfo->setToolTip(ownTracks ? m_emptyText : stream->GetURL());
    lblInfo->setStatusTip(header);
    m_infoText = lblInfo->text();
    setWindowTitle(AppSettings::appTitle() + kSeparator + name + kSeparator + stream->GetSongCopy().GetArtistTitle());
}

// Any stream keeps the record of what it plays, current or not.
BASS::TrackInfo Saffrel::storeTrackInfo(AppStream* stream)
{
    BASS::TrackInfo info;
    // Artist and title are read from one copy, so both belong to the same song even if the stream
    // moves on meanwhile.
    const BASS::Song song = stream->GetSongCopy();
    info.SetArtist(song.GetArtist());
    info.SetTitle(song.GetTitle());
    const BASS::Station& station = stream->GetStationConst();
    info.SetGenre(station.GetGenre());
    info.SetStation(station.GetName());
    info.SetFile(AppSettings::instance().localLogoPath(station.GetLogo()));
    // Made once the fields are filled and before the record is stored, so the stream and the
    // caller both get it with its ID.
    info.GenerateUniqueID();
    stream->setTrackInfo(info);
    return info;
}

void Saffrel::showTrackLine(const QString& text)
{
    // showTrackInfo trims the text first, so a title of nothing but spaces also brings back the
    // default text.
    if (text.isEmpty()) {
        lblTrack->setDefaultText();
        return;
    }
    lblTrack->setText(text);
    lblTrack->setStatusTip(text);
}

QString Saffrel::streamFormatText(AppStream* stream)
{
    const QString mode = stream->GetChannelInfo().chans == 2 ? tr("Stereo") : tr("Mono");
    // The two-argument arg() fills both places in one pass, so a percent sign inside the type name
    // or the bitrate text is not taken for a place to fill.
    return QStringLiteral("%1 %2").arg(stream->GetStreamTypeName(),
                                       QStringLiteral("%1 %2").arg(mode, stream->GetBitrateText()));
}

// Sample rate and channels can change within a stream (a new Ogg song).
void Saffrel::updateStreamDetails(AppStream* stream)
{
    lblStreamType->setText(streamFormatText(stream));
    lblStreamType->setToolTip(QStringLiteral("%1 Hz").arg(stream->GetChannelInfo().freq));
}

// The format line is written for whichever stream is passed, without a test for the current one,
// so that choice is the caller's.
void Saffrel::refreshBitrate(AppStream* stream)
{
    if (!stream)
        return;
    const int bitrate = stream->GetBitrate();
    // Both sides are compared as quint32: a bitrate of -1 becomes 4294967295 here and when stored,
    // so it still counts as unchanged.
    if (quint32(bitrate) == stream->shownBitrate())
        return;
    stream->setShownBitrate(quint32(bitrate));
    lblStreamType->setText(streamFormatText(stream));
    updateFavoriteBitrate(stream, bitrate);
}

// A favourite whose stream record lacks the type or bitrate learns them.
void Saffrel::updateFavoriteBitrate(AppStream* stream, int bitrate)
{
    const Preset::PresetPtr favorite = favoritePreset(stream->GetStationID());
    const Preset::StreamPtr current = favorite ? favorite->currentStream() : Preset::StreamPtr();
    // Ends here for a station that is no favourite, for a favourite without a current stream, and
    // once the type is known, so later bitrate changes do not keep rewriting the record.
    if (!current || !current->isTypeUnknown())
        return;
    // The changes are made on a copy and handed back through updateStream, not written into the
    // favourite's record directly.
    PresetStream record = *current;
    record.setBitrateValue(bitrate);
    record.setStreamTypeCode(stream->GetStreamType());
    favorite->updateStream(record, true);
}
