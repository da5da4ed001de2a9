// The readers of the discovery replies: tracks (Last.fm charts and albums,
// Echo Nest playlists), an artist's albums and a tag's artists.

#include "player/music/lastfmtracks.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"

#include <QXmlStreamReader>

#include <functional>

namespace {

// Calls the handler for every token; a reader error is shown, and what
// the handler took before it stays.
void readDiscoveryXml(const QString& text, const std::function<void(QXmlStreamReader&)>& handleToken)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        // The handler may move the reader on itself with readElementText, which stops at that
        // element's end tag. The next readNext goes past it, so the end of an element read as text
        // does not reach the handler as a token of its own.
        handleToken(reader);
    }
    if (reader.hasError())
        QT_EXT::showInformation(reader.errorString());
}

// An "image" element goes to the picture of its "size".
void takeDiscoveryImage(QXmlStreamReader& reader, QString& small, QString& medium, QString& large)
{
    // Read before the text: readElementText moves the reader to the end tag, which carries no
    // attributes.
    const QString size = reader.attributes().value(QLatin1String("size")).toString();
    const QString url = reader.readElementText();
    // A picture of another size, or of none, is read past and dropped; a second one of the same
    // size replaces the first.
    if (size == QLatin1String("small"))
        small = url;
    else if (size == QLatin1String("medium"))
        medium = url;
    else if (size == QLatin1String("large"))
        large = url;
}

bool isDiscoveryName(const QStringRef& element)
{
    return element == QLatin1String("name") || element == QLatin1String("title");
}

} // namespace

// Last.fm tracks come by rank, Echo Nest songs by arrival; an artist-based
// request keeps only tracks of the artist it asked about.
void LastFMTracks::parseTracks(const QString& text, int kind)
{
    // Set between a track's start and end tags and null elsewhere, so it also tells whether the
    // reader is inside a track. The artist pointer points into this track and must not outlive it.
    QSharedPointer<Track> track;
    Artist* artist = nullptr;
    readDiscoveryXml(text, [&](QXmlStreamReader& reader) {
        const QStringRef element = reader.name();
        if (reader.isEndElement()) {
            if (element == QLatin1String("track") && track) {
                // The filter text must contain the track's artist, not the reverse: "Simon &
                // Garfunkel" keeps a track by "Garfunkel", while "Queen" drops one by "Queen &
                // David Bowie". A track without an artist name stays, as an empty text is
                // contained in any other. Album tracks skip the test, so guests on an album are
                // kept.
                const bool byOthers = kind != KindAlbumTracks && !m_artistFilter.isEmpty()
                    && !m_artistFilter.contains(track->artist.name, Qt::CaseInsensitive);
                if (!byOthers)
                    m_tracks.insert(track->rank, track);
                track.reset();
            } else if (element == QLatin1String("song") && track) {
                // The size before the insertion is the next free number, so songs put into an
                // empty list get the keys 0, 1, 2 and keep their reply order.
                m_tracks.insert(m_tracks.size(), track);
                track.reset();
            } else if (element == QLatin1String("artist")) {
                // A name after this belongs to the track again.
                artist = nullptr;
            }
            return;
        }
        if (!reader.isStartElement())
            return;
        if (element == QLatin1String("track") || element == QLatin1String("song")) {
            // The rank becomes the map key when the track ends; toInt makes it 0 if the attribute
            // is missing or no number.
            track.reset(new Track);
            artist = nullptr;
            if (element == QLatin1String("track"))
                track->rank = reader.attributes().value(QLatin1String("rank")).toInt();
        } else if (isDiscoveryName(element)) {
            // The innermost open element gets the name, so artist is tested before track. In an
            // album reply the name outside the tracks becomes the album title, the one directly in
            // a track its name, and the one in the track's artist element the artist's name.
            const QString name = reader.readElementText();
            if (artist)
                artist->name = name;
            else if (track)
                track->name = name;
            else
                m_albumTitle = name;
        } else if (element == QLatin1String("artist")) {
            // Inside a track the artist is an element with children, on which readElementText
            // would raise an error, so its parts are awaited as tokens. Outside a track it is
            // plain text.
            if (track)
                artist = &track->artist;
            else
                m_albumArtist = reader.readElementText();
        } else if (!track) {
            // The branches below write into the track, so an album's own address, pictures and
            // counts are passed over here.
            return;
        } else if (element == QLatin1String("playcount")) {
            track->playCount = reader.readElementText().toInt();
        } else if (element == QLatin1String("listeners")) {
            track->listeners = reader.readElementText().toInt();
        } else if (element == QLatin1String("url") || element == QLatin1String("id")) {
            // Both elements share one field; if a track has both, the later one stays.
            track->url = reader.readElementText();
        } else if (element == QLatin1String("image")) {
            takeDiscoveryImage(reader, track->smallImage, track->mediumImage, track->largeImage);
        } else if (element == QLatin1String("artist_name")) {
            track->artist.name = reader.readElementText();
        } else if (element == QLatin1String("mbid") && artist) {
            artist->mbid = reader.readElementText();
        }
    });
}

// The artist element's name is the album's artist; its mbid is not the album's.
void LastFMTracks::parseTopAlbums(const QString& text)
{
    QSharedPointer<Album> album;
    bool insideArtist = false;
    readDiscoveryXml(text, [&](QXmlStreamReader& reader) {
        const QStringRef element = reader.name();
        if (reader.isEndElement()) {
            if (element == QLatin1String("artist")) {
                insideArtist = false;
            } else if (element == QLatin1String("album") && album) {
                qCDebug(QT_EXT::lcNetwork).noquote() << QStringLiteral("Adding album ") + album->name;
                // Appended without emptying the list first, unlike the artist names, so albums
                // from an earlier call stay in front.
                m_albums.append(album);
                album.reset();
            }
            return;
        }
        if (!reader.isStartElement())
            return;
        if (element == QLatin1String("album")) {
            album.reset(new Album);
        } else if (element == QLatin1String("artist")) {
            // Until the artist's end tag, a name goes to album->artist instead of album->name.
            insideArtist = true;
        } else if (!album) {
            return;
        } else if (isDiscoveryName(element)) {
            (insideArtist ? album->artist : album->name) = reader.readElementText();
        } else if (element == QLatin1String("url")) {
            album->url = reader.readElementText();
        } else if (element == QLatin1String("id")) {
            album->id = reader.readElementText();
        } else if (element == QLatin1String("mbid") && !insideArtist) {
            album->mbid = reader.readElementText();
        } else if (element == QLatin1String("image")) {
            takeDiscoveryImage(reader, album->smallImage, album->mediumImage, album->largeImage);
        }
    });
}

// Takes each name or title element wherever it is nested, and replaces the names of the previous
// reply.
void LastFMTracks::parseTopArtists(const QString& text)
{
    m_artistNames.clear();
    readDiscoveryXml(text, [this](QXmlStreamReader& reader) {
        if (!reader.isStartElement() || !isDiscoveryName(reader.name()))
            return;
        const QString name = reader.readElementText();
        // A name cut off by the end of the reply is no name.
        if (!reader.hasError())
            m_artistNames.append(name);
    });
}
