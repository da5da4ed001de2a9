// The importers of the Playlist pane: playlist files, tab-separated
// tables, HTML charts and pasted text. Every scan advances or stops.
#include "player/panes/treeartistplaylistframe.h"

#include "bassqt/trackinfo.h"
#include "player/storage/playlistfile.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qttextparse.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>

namespace {

const QString kPlArtistTitleSeparator = QStringLiteral(" - ");

// Found after the first character only.
bool plContainsAfterFirst(const QString& text, const QString& part)
{
    // The test looks at the first match alone: a missing part gives -1 and a part at the very
    // start gives 0, and both count as not found, even if the part comes again later.
    return text.indexOf(part) > 0;
}

// The text before the first separator. A text without the separator, or starting with it, comes
// back whole, so the result is empty only for an empty text.
QString plCutBefore(const QString& text, const QString& separator)
{
    const int at = text.indexOf(separator);
    return at > 0 ? text.left(at) : text;
}

QSharedPointer<BASS::TrackInfo> plSongOfText(const QString& artistTitle)
{
    QSharedPointer<BASS::TrackInfo> track(new BASS::TrackInfo);
    track->SetArtistTitle(artistTitle, false);
    return track;
}

// "artist - title" of a table row of 2 to 4 fields, empty for any other
// row and for the heading row.
QString plTableRowTrack(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2 || fields.size() > 4)
        return QString();
    // Fields count from the end, so leading columns don't matter. The fields "3", "Song - Live"
    // and "Band;Guest" give the artist "Band" and the title "Song", hence "Band - Song".
    const QString artist = plCutBefore(fields.last(), QStringLiteral(";")).trimmed();
    const QString title =
        plCutBefore(plCutBefore(fields.at(fields.size() - 2), kPlArtistTitleSeparator), QStringLiteral(";")).trimmed();
    if (artist == QLatin1String("Artist"))
        return QString();
    return artist + kPlArtistTitleSeparator + title;
}

// The text of an HTML cell: entities decoded, line breaks dropped.
QString plCellText(QString text)
{
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return QT_EXT::QtTextParse::htmlDecoded(text).trimmed();
}

// The text from `from` up to the next "<"; empty with no "<" after it.
QString plTextUpToTag(const QString& html, int from, int* end)
{
    *end = html.indexOf(QLatin1Char('<'), from);
    // With no "<" left, *end is -1, which callers must rule out before they use it as a place to
    // search from.
    return *end < 0 ? QString() : html.mid(from, *end - from);
}

// A shop chart copied as text: artist and title follow each "Buy".
QList<QSharedPointer<BASS::TrackInfo>> plShopChartTracks(const QString& text)
{
    const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    QList<QSharedPointer<BASS::TrackInfo>> tracks;
    for (const QString& piece : text.split(QStringLiteral("Buy"))) {
        // The first field is what stands between "Buy" and the first separator, so artist and
        // title are fields 1 and 2: " $1", "Band" and "Song" split at tabs give "Band - Song".
        // Fewer than three fields hold no title.
        const QStringList fields = plContainsAfterFirst(piece, QStringLiteral("\t")) ? piece.split(QLatin1Char('\t'))
                                                                                     : piece.split(QLatin1Char(' '));
        if (fields.size() < 3)
            continue;
        const QString artist = QString(fields.at(1)).remove(breaks).trimmed();
        const QString title = QString(fields.at(2)).remove(breaks).trimmed();
        tracks << plSongOfText(artist + kPlArtistTitleSeparator + title);
    }
    return tracks;
}

// Pasted text: a shop chart, else one song per non-empty line when any
// line has " - ", else nothing. Safe on any thread.
QList<QSharedPointer<BASS::TrackInfo>> plPastedTracks(const QString& text)
{
    // Asked before the " - " test, because a chart's titles may hold " - " too and would then be
    // taken line by line.
    if (plContainsAfterFirst(text, QStringLiteral("Buy")))
        return plShopChartTracks(text);
    QList<QSharedPointer<BASS::TrackInfo>> tracks;
    if (!plContainsAfterFirst(text, kPlArtistTitleSeparator))
        return tracks;
    // The references point into text, which outlives the loop, and toString makes the row's own
    // copy. Trimming also takes the "\r" of Windows line ends.
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
        const QString row = line.trimmed().toString();
        if (!row.isEmpty())
            tracks << plSongOfText(row);
    }
    return tracks;
}

} // namespace

QList<TreeArtistPlaylistFrame::TrackPtr> TreeArtistPlaylistFrame::parsePlaylistText(const QString& text) const
{
    // Virtual, so a subclass can read another format while loadTracksFromText goes on appending
    // the result in the same way.
    return PlaylistFile::parse(text);
}

int TreeArtistPlaylistFrame::loadTracksFromText(const QString& text)
{
    return appendTracks(parsePlaylistText(text), false);
}

int TreeArtistPlaylistFrame::addTracksFromText(const QString& text)
{
    QList<TrackPtr> tracks;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString row = line;
        row.remove(QLatin1Char('\r'));
        const QString track = plTableRowTrack(row);
        if (!track.isEmpty())
            tracks << plSongOfText(track);
    }
    return appendTracks(tracks, false);
}

void TreeArtistPlaylistFrame::addTracksFromHtml(const QString& html)
{
    static const QString artistCell = QStringLiteral("class=artistCol");
    static const QString songCell = QStringLiteral("class=songCol>");
    TrackList tracks;
    int at = 0;
    // Each round goes from an artist cell to its song cell and resumes at the "<" behind the
    // title, so the position always grows. A break keeps the songs found so far.
    while ((at = html.indexOf(artistCell, at)) >= 0) {
        // The text starts behind the next quote and bracket, which may close an inner tag: in
        // class=artistCol><a href="x">Band</a> that is the link's, and the artist is "Band".
        const int quote = html.indexOf(QStringLiteral("\">"), at + artistCell.size());
        if (quote < 0)
            break;
        int end = 0;
        const QString artist = plCellText(plTextUpToTag(html, quote + 2, &end));
        // This also catches an artist text without a closing "<". Then end is -1, and a search
        // from there would start at the last character.
        if (artist.isEmpty())
            break;
        const int song = html.indexOf(songCell, end);
        if (song < 0)
            break;
        const QString title = plCellText(plTextUpToTag(html, song + songCell.size(), &end));
        if (end < 0)
            break;
        tracks.append(plSongOfText(artist + kPlArtistTitleSeparator + title));
        at = end;
    }
    addTracks(tracks, false, false);
}

void TreeArtistPlaylistFrame::paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // HTML on the clipboard goes before its plain text and is read at once on this thread.
    if (data && data->hasHtml()) {
        addTracksFromHtml(data->html());
        return;
    }
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) {
        QT_EXT::showInformation(tr("No valid tracks found"));
        return;
    }
    // The job runs after paste() has returned, so it holds its own text and touches nothing of the
    // pane. Only the second function, back on the GUI thread, changes the list.
    makeOnWorker([text] { return plPastedTracks(text); },
                 [this](const QList<TrackPtr>& entries) { emit signal_pasted(appendTracks(entries, false)); });
}
