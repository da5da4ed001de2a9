#include "player/panes/treeartistplaylistframe.h"

#include "bassqt/trackinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kArtistTitleSeparator = QStringLiteral(" - ");

// Found after the first character only.
QString cutBefore(const QString& text, const QString& separator)
{
    const int at = text.indexOf(separator);
    return at > 0 ? text.left(at) : text;
}

// "artist - title" of a table row of 2 to 4 fields, empty for any other
// row and for the heading row.
QString tableRowTrack(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2 || fields.size() > 4)
        return QString();
    const QString artist = cutBefore(fields.last(), QStringLiteral(";")).trimmed();
    const QString title =
        cutBefore(cutBefore(fields.at(fields.size() - 2), kArtistTitleSeparator), QStringLiteral(";")).trimmed();
    if (artist == QLatin1String("Artist"))
        return QString();
    return artist + kArtistTitleSeparator + title;
}

bool isSameEntry(const BASS::TrackInfo& a, const BASS::TrackInfo& b)
{
    if (a.GetID() == b.GetID() && a.IsVideo() == b.IsVideo())
        return true;
    return !a.IsVideoIDEmpty() && a.GetVideoID() == b.GetVideoID();
}

} // namespace

TreeArtistPlaylistFrame::TreeArtistPlaylistFrame(QWidget* parent)
    : QFrame(parent)
    , m_header(new QLabel(this))
    , m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    layout->addWidget(m_list);
    setHeader();
}

TreeArtistPlaylistFrame::~TreeArtistPlaylistFrame() = default;

int TreeArtistPlaylistFrame::addTracksFromText(const QString& text)
{
    int added = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString row = line.trimmed();
        const QString track = row.contains(QLatin1Char('\t')) ? tableRowTrack(line) : row;
        if (track.indexOf(kArtistTitleSeparator) > 0 && appendTrack(track, false, QString()))
            ++added;
    }
    refresh();
    return added;
}

int TreeArtistPlaylistFrame::loadTracksFromText(const QString& text)
{
    int added = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString row = line.trimmed();
        if (row.indexOf(kArtistTitleSeparator) <= 0)
            continue;
        const int bar = row.indexOf(QLatin1Char('|'));
        if (bar <= 0) {
            added += appendTrack(row, false, QString()) ? 1 : 0;
            continue;
        }
        const QString video = row.mid(bar + 1).section(QLatin1Char('|'), 0, 0);
        added += appendTrack(row.left(bar), true, video == QLatin1String("V") ? QString() : video) ? 1 : 0;
    }
    refresh();
    return added;
}

bool TreeArtistPlaylistFrame::addTrack(const QString& artistTitle, bool isVideo)
{
    if (!appendTrack(artistTitle, isVideo, QString()))
        return false;
    refresh();
    return true;
}

void TreeArtistPlaylistFrame::loadPlaylistFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    loadTracksFromText(QString::fromUtf8(file.readAll()));
    m_playlistName = QFileInfo(path).completeBaseName();
    setHeader();
}

BASS::TrackInfo* TreeArtistPlaylistFrame::nextTrack(bool makeCurrent)
{
    const int from = m_tracks.indexOf(m_current) + 1;
    TrackPtr next;
    for (int row = from; row < m_tracks.size() && !next; ++row) {
        if (!m_tracks.at(row)->HasVideoLink())
            next = m_tracks.at(row);
    }
    if (makeCurrent)
        m_current = next;
    return next.data();
}

void TreeArtistPlaylistFrame::refresh()
{
    m_list->clear();
    for (const TrackPtr& track : m_tracks) {
        auto* item = new QListWidgetItem(track->GetArtistTitle(false), m_list);
        QFont font = item->font();
        font.setItalic(track->HasVideoLink());
        item->setFont(font);
    }
}

bool TreeArtistPlaylistFrame::appendTrack(const QString& artistTitle, bool isVideo, const QString& videoId)
{
    TrackPtr track(new BASS::TrackInfo);
    track->SetVideo(isVideo);
    track->SetVideoID(videoId);
    track->SetArtistTitle(artistTitle, isVideo);
    if (containsUnmarked(*track))
        return false;
    m_tracks.append(track);
    return true;
}

// A played song may be added again.
bool TreeArtistPlaylistFrame::containsUnmarked(const BASS::TrackInfo& track) const
{
    for (const TrackPtr& entry : m_tracks) {
        if (!entry->HasVideoLink() && isSameEntry(*entry, track))
            return true;
    }
    return false;
}

void TreeArtistPlaylistFrame::setHeader()
{
    const QString title = tr("Playlist");
    m_header->setText(m_playlistName.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, m_playlistName));
}
