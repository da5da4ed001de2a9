// The directory client's Last.fm lists: the user's stations and playlists,
// one playlist's tracks, the user's top tracks and artists and the top tags,
// asked of the Last.fm web service and read token by token.
#include "player/services/brontalradioapi.h"

#include "bassqt/lastfm.h"
#include "player/services/directoryparsestate.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/stringhelpers.h"

#include <QTimer>


using BASS::BaseRadioXmlParser;
using BASS::BaseRadioXmlRequest;

namespace {

// Asks the Last.fm web service for lists and turns the replies into tags, songs and playlists, and
// playlists into stations. A request method stores what its list needs and calls startList;
// lastFMListUrl holds the address for a list kind. The parse methods see one token per call: they
// gather a record in the parse state of the request and hand it over at its closing element.
// Playlists collect in lastFMPlaylists, from which addLastFMPlaylistStations makes stations, one
// after the other, in the shared m_station.
const QString kUserNameField = QStringLiteral("%USERNAME%");
const QString kLastFMReplyLogo = QStringLiteral(":/Saffrel/Resources/lastfm_logo.jpg");
const QString kLastFMCountry = QStringLiteral("UK");
const int kLastFMBitrate = 128;

// The login call fills name and password together, and only the name is passed on. Callers take an
// empty result to mean that no user is set.
QString lastFMUserName()
{
    QString userName;
    QString password;
    AppSettings::instance().GetLastFMLogin(userName, password);
    return userName;
}

// The text of an element directly under parent, else a null text.
QString textUnder(BaseRadioXmlParser* parser, const QString& parent, const QString& element)
{
    // The element's name alone is not enough: a track and its artist both have a "name", so the
    // parent is compared too. Callers test the result with isNull to tell "some other token" from
    // a text.
    if (!parser->isText() || parser->parentElement() != parent || parser->currentElement() != element)
        return QString();
    return parser->text();
}

// True at the token that closes the element, which is where the parsers hand over a finished
// record.
bool ended(BaseRadioXmlParser* parser, const QString& element)
{
    return parser->isEndElement() && parser->lastEndElement() == element;
}

// "image" elements name their size in an attribute, which the text token
// no longer shows.
void noteImageSize(DirectoryParseState& state, BaseRadioXmlParser* parser)
{
    if (parser->isStartElement() && parser->currentElement() == QLatin1String("image"))
        state.imageSize = parser->attribute(QStringLiteral("size"));
}

// Relies on noteImageSize having seen the start token of the same image, since the size is taken
// from the state and not from the text token. Images of other sizes are passed over.
bool isSmallImageUnder(const DirectoryParseState& state, BaseRadioXmlParser* parser, const QString& parent)
{
    return parser->isText() && parser->parentElement() == parent && parser->currentElement() == QLatin1String("image")
        && state.imageSize == QLatin1String("small");
}

} // namespace

// ---- addresses ------------------------------------------------------------------

// Lists of a user ask nothing while no Last.fm user name is set.
QString BrontalRadioAPI::lastFMListUrl(int kind) const
{
    const QString base = BASS::LastFM::serviceUrl() + QStringLiteral("/2.0/");
    const QString key = QT_EXT::percentEncode(AppSettings::instance().lastFMApiKey());
    // The top tags and a single playlist belong to no user name, so they are settled before the
    // name is looked at.
    if (kind == LastFMTopTagsList)
        return base + QStringLiteral("?method=tag.gettoptags&api_key=") + key;
    if (kind == LastFMPlaylistList)
        return base + QStringLiteral("?method=playlist.fetch&playlistURL=lastfm://playlist/")
            + QT_EXT::percentEncode(lastFMPlaylistId) + QStringLiteral("&api_key=") + key;
    // The remaining lists differ only in the method's name. For the user "ann" the top tracks give
    // "?method=user.gettoptracks&user=ann&api_key=" and the key; a kind not named here gives an
    // empty address.
    QString method;
    switch (kind) {
    case LastFMPlaylistsList: method = QStringLiteral("user.getplaylists"); break;
    case LastFMLovedList: method = QStringLiteral("user.getlovedtracks"); break;
    case LastFMTopTracksList: method = QStringLiteral("user.gettoptracks"); break;
    case LastFMTopArtistsList: method = QStringLiteral("user.gettopartists"); break;
    default: return QString();
    }
    const QString user = lastFMUserName();
    if (user.isEmpty())
        return QString();
    return base + QStringLiteral("?method=") + method + QStringLiteral("&user=") + QT_EXT::percentEncode(user)
        + QStringLiteral("&api_key=") + key;
}

// The Live365 requests start here as well. Callers that return a bool read a result of 0 as "not
// started".
int BrontalRadioAPI::startList(int kind)
{
    return requestCustom(kind);
}

// ---- requests --------------------------------------------------------------------

bool BrontalRadioAPI::getLastFMLists()
{
    // Emptied before anything is asked, because parseLastFMPlaylists appends: without this a
    // second call would list the playlists twice.
    lastFMPlaylists.clear();
    // Without a user name the playlists are not asked for. The stations that need no name are
    // added at once, and that call also asks for the top tags.
    if (lastFMUserName().isEmpty()) {
        addLastFMUserStations();
        return true;
    }
    // Added before the request, so the two fixed lists stand ahead of the playlists the reply
    // appends.
    addLastFMTopLists();
    return getLastFMPlaylists();
}

bool BrontalRadioAPI::getLastFMPlaylists()
{
    return startList(LastFMPlaylistsList) != 0;
}

int BrontalRadioAPI::getLastFMPlaylist(const QString& playlistId)
{
    // Stored before the list is started, because lastFMListUrl takes the id from this field and
    // not from an argument.
    lastFMPlaylistId = playlistId;
    return startList(LastFMPlaylistList);
}

int BrontalRadioAPI::getLastFMPlaylistTracks(const QString& playlistId)
{
    return getLastFMPlaylist(playlistId);
}

int BrontalRadioAPI::getLastFMTopTracks()
{
    return startList(LastFMTopTracksList);
}

int BrontalRadioAPI::getLastFMTopArtists()
{
    return startList(LastFMTopArtistsList);
}

bool BrontalRadioAPI::getLastFMTopTags()
{
    return startList(LastFMTopTagsList) != 0;
}

// ---- stations --------------------------------------------------------------------

void BrontalRadioAPI::addLastFMTopLists()
{
    // These two entries come from no reply. Their ids are fixed words, while their titles are
    // translated and later become part of the station's address.
    auto topArtists = LastFMPlaylistPtr::create();
    topArtists->title = tr("Top Artists");
    topArtists->id = QStringLiteral("TopArtist");
    auto topTracks = LastFMPlaylistPtr::create();
    topTracks->title = tr("Top Tracks");
    topTracks->id = QStringLiteral("TopTracks");
    lastFMPlaylists << topArtists << topTracks;
}

void BrontalRadioAPI::addLastFMUserStations()
{
    const QString user = lastFMUserName();
    // The address is taken by value: replace changes the text in place, and the list must keep its
    // user name field for the next call.
    for (QString url : kLastFMUserStations) {
        // Without a user name the addresses that hold the field are left out; those without it are
        // still added.
        if (user.isEmpty() && url.indexOf(kUserNameField) > 0)
            continue;
        addLastFMStation(url.replace(kUserNameField, user), true);
    }
    getLastFMTopTags();
}

// Started from the playlists' end, the top tags' request would be the
// only one its users hear of: the playlists' request is gone from the
// client by the time its end is told. So the stations and the request
// follow in the next turn of the event loop.
void BrontalRadioAPI::addLastFMListsLater()
{
    // With the client as the timer's context, Qt drops the call if the client is destroyed before
    // the next turn.
    QTimer::singleShot(0, this, [this] {
        addLastFMUserStations();
        addLastFMPlaylistStations();
    });
}

// A station carries its playlist as a number the client keeps for the
// whole run, never as the record's address.
void BrontalRadioAPI::addLastFMPlaylistStations()
{
    const QString user = lastFMUserName();
    for (const LastFMPlaylistPtr& playlist : qAsConst(lastFMPlaylists)) {
        QString url = QStringLiteral("lastfm://user/%USERNAME%/playlist/%PLAYLIST%");
        url.replace(QStringLiteral("%PLAYLIST%"), playlist->title).replace(kUserNameField, user);
        if (playlist->size != 0)
            url += QStringLiteral(" (%1 tracks)").arg(playlist->size);
        // Not reported yet: stationFound fills the preset from m_station, so the genre and the
        // playlist's number have to be set first.
        addLastFMStation(url, false);
        m_station.SetGenre(QStringLiteral("Playlist"));
        // Appended first, so that the new size is the playlist's number: the first one attached is
        // number 1 and lies at index 0.
        attachedLastFMPlaylists << playlist;
        m_station.SetPlaylistNumber(attachedLastFMPlaylists.size());
        stationFound();
    }
}

// The counterpart of the number given in addLastFMPlaylistStations. Numbers from 1 up to the
// list's size are known; 0, a negative or a larger number gives a null pointer.
BrontalRadioAPI::LastFMPlaylistPtr BrontalRadioAPI::lastFMPlaylistByNumber(int number) const
{
    return number >= 1 && number <= attachedLastFMPlaylists.size() ? attachedLastFMPlaylists.at(number - 1)
                                                                     : LastFMPlaylistPtr();
}

// The address serves as the station's name, as both addresses of its stream and as the source of
// its id. A caller that passes false for report adds its own fields and then calls stationFound
// itself.
void BrontalRadioAPI::addLastFMStation(const QString& url, bool report)
{
    m_station.SetStationID(makeStationId(url));
    m_station.SetExternal(true);
    m_station.SetName(url);
    m_station.SetLogo(kLastFMReplyLogo);
    m_station.SetCountry(kLastFMCountry);
    m_station.SetLocation(kLastFMCountry);
    m_station.SetMetadata(1);
    StationStream stream;
    stream.SetType(1);
    stream.SetBitrate(kLastFMBitrate);
    stream.SetURL(url);
    stream.SetListenURL(url);
    stream.GenerateStreamID();
    m_station.AddStream(stream, true);
    if (report)
        stationFound();
}

// ---- parsers ----------------------------------------------------------------------

void BrontalRadioAPI::parseLastFMTags(BaseRadioXmlRequest* request)
{
    const QString tagElement = QStringLiteral("tag");
    // A reference into the parse state, since name, count and url arrive in separate calls and
    // must last until the tag ends.
    BrontalRadioAPI::LastFMTag& tag = parseState(request).tag;
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isText() && parser->parentElement() == tagElement) {
        // A count that is no number becomes 0. The url is percent-decoded and its bytes are read
        // as UTF-8, so "caf%C3%A9" becomes "café".
        const QString element = parser->currentElement();
        if (element == QLatin1String("name"))
            tag.name = parser->text();
        else if (element == QLatin1String("count"))
            tag.count = parser->text().toInt();
        else if (element == QLatin1String("url"))
            tag.url = QString::fromUtf8(QByteArray::fromPercentEncoding(parser->text().toUtf8()));
    } else if (ended(parser, tagElement)) {
        emit signal_lastFMTagFound(tag);
    }
}

void BrontalRadioAPI::parseLastFMTopArtists(BaseRadioXmlRequest* request)
{
    const QString artistElement = QStringLiteral("artist");
    DirectoryParseState& state = parseState(request);
    BaseRadioXmlParser* parser = request->getParser();
    // Has to see the start tokens too, so it runs before the tests that look at texts and end
    // elements.
    noteImageSize(state, parser);
    const QString name = textUnder(parser, artistElement, QStringLiteral("name"));
    if (!name.isNull())
        state.song.SetArtist(name);
    else if (isSmallImageUnder(state, parser, artistElement))
        state.song.SetCoverArt(parser->text());
    else if (ended(parser, artistElement))
        emit signal_trackFound(state.song);
}

void BrontalRadioAPI::parseLastFMTopTracks(BaseRadioXmlRequest* request)
{
    const QString trackElement = QStringLiteral("track");
    DirectoryParseState& state = parseState(request);
    BaseRadioXmlParser* parser = request->getParser();
    noteImageSize(state, parser);
    // Title and artist are both called "name": directly under "track" it is the title, under
    // "artist" the artist.
    const QString title = textUnder(parser, trackElement, QStringLiteral("name"));
    const QString artist = textUnder(parser, QStringLiteral("artist"), QStringLiteral("name"));
    if (!title.isNull())
        state.song.SetTitle(title);
    else if (!artist.isNull())
        state.song.SetArtist(artist);
    else if (isSmallImageUnder(state, parser, trackElement))
        state.song.SetCoverArt(parser->text());
    else if (ended(parser, trackElement))
        emit signal_trackFound(state.song);
}

void BrontalRadioAPI::parseLastFMPlaylist(BaseRadioXmlRequest* request)
{
    const QString trackElement = QStringLiteral("track");
    BASS::Song& song = parseState(request).song;
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isText() && parser->parentElement() == trackElement) {
        // In this list the artist comes as "creator", and the image is taken without looking at a
        // size.
        const QString element = parser->currentElement();
        if (element == QLatin1String("title"))
            song.SetTitle(parser->text());
        else if (element == QLatin1String("creator"))
            song.SetArtist(parser->text());
        else if (element == QLatin1String("album"))
            song.SetAlbum(parser->text());
        else if (element == QLatin1String("image"))
            song.SetCoverArt(parser->text());
    } else if (ended(parser, trackElement)) {
        emit signal_trackFound(song);
    }
}

void BrontalRadioAPI::parseLastFMPlaylists(BaseRadioXmlRequest* request)
{
    const QString playlistElement = QStringLiteral("playlist");
    LastFMPlaylist& playlist = parseState(request).playlist;
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isText() && parser->parentElement() == playlistElement) {
        // Any text but "0" counts as streamable. A duration or size that is no number becomes 0.
        const QString element = parser->currentElement();
        const QString text = parser->text();
        if (element == QLatin1String("title"))
            playlist.title = text;
        else if (element == QLatin1String("streamable"))
            playlist.streamable = text != QLatin1String("0");
        else if (element == QLatin1String("description"))
            playlist.description = text;
        else if (element == QLatin1String("duration"))
            playlist.duration = text.toULongLong();
        else if (element == QLatin1String("size"))
            playlist.size = text.toUInt();
        else if (element == QLatin1String("id"))
            playlist.id = text;
    } else if (ended(parser, playlistElement)) {
        // A new object is made from the record, so the next playlist's tokens, which write to the
        // parse state, do not change the one in the list.
        lastFMPlaylists << LastFMPlaylistPtr::create(playlist);
    }
}
