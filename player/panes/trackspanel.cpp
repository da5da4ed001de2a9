/*
 * Fills an HTML page with tracks and turns clicks on their play pictures into signals. The
 * position number ties it together: it becomes the row's key, leads a click back to the copied
 * track and picks the cell to set in bold. Only the page on screen is changed by marking.
 */
#include "player/panes/trackspanel.h"

#include "bassqt/trackinfo.h"
#include "player/panes/trackhistorytemplates.h"

#include <QWebElement>

namespace {

const int kTracksPerPage = 50;
const QSize kPlayPictureSize(24, 24);

} // namespace

TracksPanel::TracksPanel(QWidget* parent)
    : TrackHistoryView(parent)
{
    dropBookmarkAndPlayLinks();
    setRowsPerPage(kTracksPerPage, false);
    setCoverArtSize(kPlayPictureSize);
}

void TracksPanel::setTracks(const QList<LastFMTracks::Track*>& tracks)
{
    // Pointers that findTrack gave out earlier, or sent with signal_trackActivated, end here.
    m_trackList.clear();
    QList<TrackPtr> rows;
    for (const LastFMTracks::Track* track : tracks) {
        if (!track)
            continue;
        // A track with rank 0 is still copied, though it gets no row.
        m_trackList << *track;
        if (track->rank == 0)
            continue;
        auto row = TrackPtr::create();
        row->SetArtistTitle(track->name, false);
        row->SetFile(track->smallImage);
        row->SetUniqueID(QString::number(track->rank));
        rows << row;
    }
    // Not the base class's setTracks, which would show the rows in reverse order.
    showTracks(rows);
}

void TracksPanel::markPlayingTrack(const LastFMTracks::Track& track)
{
    unmarkTrack();
    showTrackName(track, true);
    m_markedTrack = track;
    m_hasMarkedTrack = true;
}

void TracksPanel::unmarkTrack()
{
    if (m_hasMarkedTrack)
        showTrackName(m_markedTrack, false);
}

LastFMTracks::Track* TracksPanel::findTrack(int number)
{
    for (LastFMTracks::Track& track : m_trackList) {
        if (track.rank == number)
            return &track;
    }
    return nullptr;
}

QString TracksPanel::rowTemplate() const
{
    return QLatin1String(TrackHistoryTemplates::kPlayTrackRow);
}

void TracksPanel::showPlayMenu(BASS::TrackInfo& track)
{
    if (LastFMTracks::Track* found = findTrack(track.GetUniqueID().toInt()))
        emit signal_trackActivated(found);
}

// The name goes in as text, whatever quotes or markup it holds.
void TracksPanel::showTrackName(const LastFMTracks::Track& track, bool bold)
{
    const QWebElement document = documentElement();
    if (document.isNull())
        return;
    const QString id = elementIdOf(QStringLiteral("idTrackName"), QString::number(track.rank));
    QWebElement cell = document.findFirst(QStringLiteral("td[id=\"%1\"]").arg(id));
    // The track may be on another page, or have no row.
    if (cell.isNull())
        return;
    if (!bold) {
        cell.setPlainText(track.name);
        return;
    }
    // The element goes in empty, so the name never passes through the markup parser.
    cell.setInnerXml(QStringLiteral("<b></b>"));
    cell.firstChild().setPlainText(track.name);
}
