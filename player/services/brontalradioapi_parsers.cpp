// The directory client's reply parsers: status replies, station lists,
// genre and network lists, the exclude list and the user's own stations.
// Each step sees one token; what it has read of a record waits in the
// parse state of its request until the record's element ends.
#include "player/services/brontalradioapi.h"

#include "player/services/directoryparsestate.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "qtextlib/qttextparse.h"

#include <QHash>
#include <QStringMatcher>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <utility>

using BASS::BaseRadioXmlParser;
using BASS::BaseRadioXmlRequest;

namespace {

const QString kStationElement = QStringLiteral("RadioStations");
const QString kStreamElement = QStringLiteral("RadioStreams");
const QString kExternalStationElement = QStringLiteral("station");
const QString kExcludeElement = QStringLiteral("ExcludeList");
const QString kGenreElement = QStringLiteral("Genre");
const QString kNetworkElement = QStringLiteral("Network");

// Stream types: the current one of a station given in attributes, and
// those the player cannot play (8) or opens as a web site (10).
const int kCurrentStreamType = 1;
const int kNotPlayableType = 8;
const int kParsedWebsiteType = 10;
// Of the user's own stations, types from 5 on are not played, but for 7.
const int kFirstUnplayableExternalType = 5;
const int kPlayableExternalType = 7;

// What a station's comment may tell besides its text, in any letter case.
const QString kCommentDeleteMark = QStringLiteral("To be deleted");
const QString kCommentOpenUrlMark = QStringLiteral("Open URL");
const QString kCommentCustomTagMark = QStringLiteral("Custom Tag");
const QString kCommentLastUrlMark = QStringLiteral("last URL");
const QString kCommentGenresMark = QStringLiteral("Genres:");

// A reply of ever new element names is looked up in the field table past
// these.
const int kMaxKnownReplyFields = 32;

} // namespace

enum class BrontalRadioAPI::ReplyField : int {
    StationId, Name, City, Genre, Tags, Country, CountryState, Website, OpenAsWebsite, CustomTag, Metadata,
    DateAdded, DateAddedUs, LastPlayed, Logo, PlayCount, Comment, Preset, ListenUrl, Url, StreamType, Bitrate
};

namespace {

bool isOk(const QString& text)
{
    return text.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}

int asciiDigitsValue(const QStringRef& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "yyyy-MM-dd" of plain digits read without the general date parser; any
// other form goes to it.
QDate isoDay(const QStringRef& text)
{
    if (text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        const int year = asciiDigitsValue(text.mid(0, 4));
        const int month = asciiDigitsValue(text.mid(5, 2));
        const int day = asciiDigitsValue(text.mid(8, 2));
        if (year > 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(text.toString(), Qt::ISODate);
}

// "2011-05-04T10:00:00" gives the day; a text that begins with "T" is read
// whole.
QDateTime directoryDate(const QString& text)
{
    const int timeMark = text.indexOf(QLatin1Char('T'));
    const QStringRef day = timeMark > 0 ? text.leftRef(timeMark) : QStringRef(&text);
    const QDate date = day.size() == 10 ? isoDay(day) : QDate();
    if (!date.isValid())
        return QDateTime();
    // The local start of a day asks the time zone (a file look-up each
    // time); the stations of a list share few days, often in a row.
    static QDate lastDay;
    static QDateTime lastDayStart;
    if (date != lastDay) {
        lastDay = date;
        lastDayStart = date.startOfDay();
    }
    return lastDayStart;
}

// Matchers made once that ignore letter case: the comment is neither
// copied nor folded.
bool commentHasMark(const QString& comment)
{
    static const QStringMatcher marks[] = {QStringMatcher(kCommentDeleteMark, Qt::CaseInsensitive),
                                           QStringMatcher(kCommentOpenUrlMark, Qt::CaseInsensitive),
                                           QStringMatcher(kCommentCustomTagMark, Qt::CaseInsensitive),
                                           QStringMatcher(kCommentLastUrlMark, Qt::CaseInsensitive),
                                           QStringMatcher(kCommentGenresMark, Qt::CaseInsensitive)};
    return std::any_of(std::begin(marks), std::end(marks),
                       [&comment](const QStringMatcher& mark) { return mark.indexIn(comment) >= 0; });
}

// Inline, and most names differ in length from the wanted one: the call of
// a full comparison is left out for them.
bool isNamed(const QString& element, const QString& wanted)
{
    return element.size() == wanted.size()
        && std::memcmp(element.constData(), wanted.constData(), size_t(wanted.size()) * sizeof(QChar)) == 0;
}

bool isNamed(const QString& element, QLatin1String wanted)
{
    if (element.size() != wanted.size())
        return false;
    const QChar* name = element.constData();
    for (int i = 0; i < wanted.size(); ++i) {
        if (name[i] != QLatin1Char(wanted.data()[i]))
            return false;
    }
    return true;
}

// Up to nine plain digits, the numbers of a list, are read without the
// general number parser; any other form goes to it, as before.
const int kMaxPlainDigits = 9;

bool plainNumber(const QStringRef& text, int* value)
{
    *value = text.size() <= kMaxPlainDigits && !text.isEmpty() ? asciiDigitsValue(text) : -1;
    return *value >= 0;
}

int intOf(const QStringRef& text)
{
    int value = 0;
    return plainNumber(text, &value) ? value : text.toInt();
}

int longAsIntOf(const QStringRef& text)
{
    int value = 0;
    return plainNumber(text, &value) ? value : int(text.toLong());
}

int unsignedAsIntOf(const QStringRef& text)
{
    int value = 0;
    return plainNumber(text, &value) ? value : int(text.toUInt());
}

// A text that stations repeat, shared through the reply's pool: a text
// without an entity is looked up as the reader has it, copied only if new.
QString pooledText(DirectoryParseState& state, BaseRadioXmlParser& parser)
{
    const QStringRef raw = parser.rawText();
    return raw.contains(QLatin1Char('&')) ? state.texts.shared(parser.text()) : state.texts.shared(raw);
}

bool isKnownDate(const QDateTime& when)
{
    return when.isValid() && when.date().year() > 1;
}

} // namespace

// ---- reply fields ----------------------------------------------------------------

const QHash<QString, BrontalRadioAPI::ReplyField>& BrontalRadioAPI::stationFields()
{
    using Field = ReplyField;
    static const QHash<QString, Field> fields = {
        {QStringLiteral("StationID"), Field::StationId},   {QStringLiteral("StationName"), Field::Name},
        {QStringLiteral("City"), Field::City},             {QStringLiteral("Genre"), Field::Genre},
        {QStringLiteral("Tags"), Field::Tags},             {QStringLiteral("Country"), Field::Country},
        {QStringLiteral("CountryState"), Field::CountryState}, {QStringLiteral("Website"), Field::Website},
        {QStringLiteral("OpenAsWebsite"), Field::OpenAsWebsite}, {QStringLiteral("CustomTag"), Field::CustomTag},
        {QStringLiteral("Metadata"), Field::Metadata},     {QStringLiteral("DateAdded"), Field::DateAdded},
        {QStringLiteral("Logo"), Field::Logo},             {QStringLiteral("PlayCount"), Field::PlayCount},
        {QStringLiteral("Comment"), Field::Comment}};
    return fields;
}

const QHash<QString, BrontalRadioAPI::ReplyField>& BrontalRadioAPI::externalFields()
{
    using Field = ReplyField;
    static const QHash<QString, Field> fields = {
        {QStringLiteral("COL_NAME"), Field::Name},         {QStringLiteral("COL_ID"), Field::StationId},
        {QStringLiteral("COL_GENRE"), Field::Genre},       {QStringLiteral("COL_TAGS"), Field::Tags},
        {QStringLiteral("COL_COUNTRY"), Field::Country},   {QStringLiteral("COL_COUNTRY_STATE"), Field::CountryState},
        {QStringLiteral("COL_WEBSITE"), Field::Website},   {QStringLiteral("COL_PRESET"), Field::Preset},
        {QStringLiteral("COL_METADATA"), Field::Metadata}, {QStringLiteral("COL_DATE_LAST_PLAYED"), Field::LastPlayed},
        {QStringLiteral("COL_DATE_ADDED"), Field::DateAddedUs}, {QStringLiteral("COL_LISTEN_URL"), Field::ListenUrl},
        {QStringLiteral("COL_URL"), Field::Url},           {QStringLiteral("COL_LOGO"), Field::Logo},
        {QStringLiteral("COL_PLAYED"), Field::PlayCount},  {QStringLiteral("COL_COMMENT"), Field::Comment},
        {QStringLiteral("COL_STREAM_TYPE"), Field::StreamType}, {QStringLiteral("COL_BITRATE"), Field::Bitrate}};
    return fields;
}

// ---- routing -----------------------------------------------------------------------

DirectoryParseState& BrontalRadioAPI::findParseState(BaseRadioXmlRequest* request)
{
    auto state = parseStates.find(request);
    if (state == parseStates.end()) {
        state = parseStates.insert(request, ParseStatePtr::create());
        if (request != &m_parseRequest)
            connect(request, &QObject::destroyed, this, [this, request] { dropParseState(request); });
    }
    lastParsedRequest = request;
    lastParseState = state->data();
    return **state;
}

void BrontalRadioAPI::dropParseState(const BaseRadioXmlRequest* request)
{
    if (request == lastParsedRequest)
        lastParsedRequest = nullptr;
    parseStates.remove(request);
}

// Each piece of a reply is looked at once: a long list is not searched
// again from its start whenever a piece arrives. A list holds no
// "<return>": the other marks are looked for only once it was found.
bool BrontalRadioAPI::isStatusReply(BaseRadioXmlRequest* request)
{
    static const QByteArray marks[] = {QByteArrayLiteral("<return>"), QByteArrayLiteral("<status>"),
                                       QByteArrayLiteral("<message>")};
    DirectoryParseState& state = parseState(request);
    // Only what the reader has had: a text read from a file is all there
    // at its first slice.
    const QByteArray data = QByteArray::fromRawData(request->replyBytes().constData(), request->fedBytes());
    for (int i = 0; i < 3; ++i) {
        if (!state.statusMarks[i]) {
            const int from = qMax(0, state.statusScanFrom[i] - int(marks[i].size()) + 1);
            state.statusMarks[i] = data.indexOf(marks[i], from) >= 0;
            state.statusScanFrom[i] = data.size();
        }
        if (!state.statusMarks[i])
            return false;
    }
    return true;
}

// A status reply answers whatever was asked; it keeps the status type.
void BrontalRadioAPI::parseReply(BaseRadioXmlRequest* request)
{
    const int type = request->getRequestType();
    if (isStatusReply(request)) {
        request->setRequestType(RequestStationChange, false);
        parseStatus(request->getData(), request);
        return;
    }
    inParseStep = true;
    BaseRadioAPI::parseReply(request);
    inParseStep = false;
    parseStepStamp = QDateTime();
    request->setRequestType(type, false);
}

bool BrontalRadioAPI::isErrorReply(BaseRadioXmlRequest*)
{
    return false;
}

void BrontalRadioAPI::parseCustom(BaseRadioXmlRequest* request)
{
    switch (request->getUserData()) {
    case ExcludeList: parseExcludeList(request); break;
    case LastFMPlaylistsList: parseLastFMPlaylists(request); break;
    case LastFMPlaylistList: parseLastFMPlaylist(request); break;
    case Live365SearchList:
    case Live365GenreList:
    case Live365StationList: parseLive365Stations(request); break;
    case Live365PlaylistList: parseLive365Playlist(request); break;
    case ExternalStations: parseExternalStations(request); break;
    case LastFMTopTracksList: parseLastFMTopTracks(request); break;
    case LastFMTopArtistsList: parseLastFMTopArtists(request); break;
    case LastFMTopTagsList: parseLastFMTags(request); break;
    default: break;
    }
}

// ---- status replies --------------------------------------------------------------------

void BrontalRadioAPI::parseStatus(const QString& text, BaseRadioXmlRequest* request)
{
    if (!text.contains(QLatin1String("<status>")))
        return;
    QT_EXT::QtTextParse scan(text);
    const QString status = scan.getTagText(QStringLiteral("status"));
    scan.toStart();
    request->setMessage(scan.getTagText(QStringLiteral("message")));
    request->setCode(isOk(status) ? 1 : 2);
}

void BrontalRadioAPI::parseStatusReply(BaseRadioXmlRequest* request)
{
    BaseRadioXmlParser* parser = request->getParser();
    if (!parser->isText())
        return;
    if (parser->currentElement() == QLatin1String("return"))
        request->setCode(isOk(parser->text()) ? 1 : 2);
    else if (parser->currentElement() == QLatin1String("message"))
        request->setMessage(parser->text());
}

void BrontalRadioAPI::parseLoginReply(BaseRadioXmlRequest* request)
{
    parseStatusReply(request);
}

// ---- station lists ----------------------------------------------------------------------

void BrontalRadioAPI::parseStations(BaseRadioXmlRequest* request)
{
    DirectoryParseState& state = parseState(request);
    BASS::Station& station = state.station;
    BaseRadioXmlParser* parser = request->getParser();
    const QString& parent = parser->parentElement();
    if (parser->isEndElement()) {
        const QString& ended = parser->lastEndElement();
        if (isNamed(ended, kStreamElement)) {
            const StationStream& current = station.GetStream();
            if (!current.IsURLEmpty() && !station.HasStreamURL(current.GetURL()))
                station.AddStream(current, false);
        } else if (isNamed(ended, kStationElement)) {
            endStation(state);
        }
    } else if (parser->isText()) {
        if (isNamed(parent, kStreamElement))
            setStreamField(station.EditStream(), *parser);
        else if (isNamed(parent, kStationElement))
            setStationField(state, stationFields(), *parser);
    } else if (parser->isStartElement() && isNamed(parent, kStationElement)
               && isNamed(parser->currentElement(), kStreamElement)) {
        readAttributeStream(state, parser);
    }
}

// A station without name or stream is not reported, and leaves nothing
// behind for the next one.
void BrontalRadioAPI::endStation(DirectoryParseState& state)
{
    if (!state.station.GetName().isEmpty() && !state.station.GetStreams().isEmpty()) {
        completeStation(state);
        return;
    }
    state.station.Clear();
    state.dropStation = false;
}

void BrontalRadioAPI::completeStation(DirectoryParseState& state)
{
    m_station.TakeFrom(state.station);
    const bool drop = std::exchange(state.dropStation, false);
    if (std::exchange(skipNextStation, false))
        return;
    if (drop) {
        m_station.Clear();
        return;
    }
    stationFound();
}

// The one shared preset of the station's id, filled anew.
void BrontalRadioAPI::stationFound()
{
    const QString id = m_station.GetStationID();
    bool added = true;
    Preset::PresetPtr preset =
        id.isEmpty() ? Preset::PresetPtr(Preset::forStorage()) : PresetCache::findOrAdd(id, &added);
    if (added)
        preset->setLastPlayed(newPresetStamp());
    preset->fromStation(m_station);
    emit signal_presetFound(preset);
    BaseRadioAPI::stationFound();
}

// Read when the step's first new preset needs it: a step of known
// stations reads no clock at all.
QDateTime BrontalRadioAPI::newPresetStamp()
{
    if (!inParseStep)
        return QDateTime::currentDateTime();
    if (!parseStepStamp.isValid())
        parseStepStamp = QDateTime::currentDateTime();
    return parseStepStamp;
}

int BrontalRadioAPI::replyFieldOf(DirectoryParseState& state, const QHash<QString, ReplyField>& fields,
                                  const QString& element)
{
    for (const DirectoryParseState::KnownField& known : qAsConst(state.knownFields)) {
        if (known.fields == &fields && known.element.isSharedWith(element))
            return known.field;
    }
    const auto found = fields.constFind(element);
    const int field = found == fields.constEnd() ? -1 : int(found.value());
    if (state.knownFields.size() < kMaxKnownReplyFields)
        state.knownFields.append({element, &fields, field});
    return field;
}

// Numbers and flags are read in place: only the texts that are kept are
// made.
void BrontalRadioAPI::setStationField(DirectoryParseState& state, const QHash<QString, ReplyField>& fields,
                                      BaseRadioXmlParser& parser)
{
    const int field = replyFieldOf(state, fields, parser.currentElement());
    if (field < 0)
        return;
    BASS::Station& station = state.station;
    const QStringRef raw = parser.rawText();
    using Field = ReplyField;
    switch (Field(field)) {
    case Field::StationId: station.SetStationID(parser.text()); break;
    case Field::Name: station.SetName(parser.text()); break;
    case Field::City: station.SetCity(pooledText(state, parser)); break;
    case Field::Genre: station.SetGenre(localGenres(state, pooledText(state, parser))); break;
    case Field::Tags: station.SetTags(parser.text()); break;
    case Field::Country: {
        const QString country = pooledText(state, parser);
        station.SetCountry(country);
        station.SetLocation(CLangManager::instance().countryToLocal(country));
        break;
    }
    case Field::CountryState: {
        const QString countryState = pooledText(state, parser);
        station.SetLocation(station.GetLocation() + QStringLiteral(", ") + countryState);
        station.SetCountryState(countryState);
        break;
    }
    case Field::Website: station.SetWebsite(parser.text()); break;
    case Field::OpenAsWebsite: station.SetOpenAsWebsite(intOf(raw) == 1); break;
    case Field::CustomTag: station.SetCustomTag(parser.text()); break;
    case Field::Metadata: station.SetMetadata(longAsIntOf(raw)); break;
    case Field::DateAdded: setDateAdded(station, directoryDate(parser.text())); break;
    case Field::DateAddedUs: setDateAdded(station, BASS::Station::FromUsDateText(parser.text())); break;
    case Field::LastPlayed: {
        const QDateTime when = lastPlayedOf(station.GetStationID(), parser.text());
        if (isKnownDate(when))
            station.SetLastPlayed(when);
        break;
    }
    case Field::Logo: station.SetLogo(parser.text()); break;
    case Field::PlayCount: station.SetPlayCount(longAsIntOf(raw)); break;
    case Field::Comment: applyComment(state, parser.text()); break;
    case Field::Preset: station.SetPresetNumber(longAsIntOf(raw)); break;
    case Field::ListenUrl: station.EditStream().SetListenURL(parser.text()); break;
    case Field::Url:
        station.EditStream().SetURL(parser.text());
        station.EditStream().GenerateStreamID();
        break;
    case Field::StreamType: setExternalStreamType(state, intOf(raw)); break;
    case Field::Bitrate: station.EditStream().SetBitrate(intOf(raw)); break;
    }
}

// Each genre text of a reply is translated once.
QString BrontalRadioAPI::localGenres(DirectoryParseState& state, const QString& genres)
{
    auto known = state.localGenres.constFind(genres);
    if (known == state.localGenres.constEnd()) {
        QString local = genres;
        translateGenres(local);
        known = state.localGenres.insert(genres, state.texts.shared(local));
    }
    return known.value();
}

void BrontalRadioAPI::setDateAdded(BASS::Station& station, const QDateTime& when)
{
    if (when.isValid())
        station.SetDateAdded(when);
}

void BrontalRadioAPI::setExternalStreamType(DirectoryParseState& state, int type)
{
    state.station.EditStream().SetType(type);
    if (type >= kFirstUnplayableExternalType && type != kPlayableExternalType && !keepAllStations)
        state.dropStation = true;
}

// The fields a second stream of the station does not carry keep the first's.
void BrontalRadioAPI::setStreamField(StationStream& stream, BaseRadioXmlParser& parser)
{
    const QString& element = parser.currentElement();
    const QStringRef raw = parser.rawText();
    if (isNamed(element, QLatin1String("StreamID")))
        stream.SetStreamID(parser.text());
    else if (isNamed(element, QLatin1String("URL")))
        stream.SetURL(parser.text());
    else if (isNamed(element, QLatin1String("Bitrate")))
        stream.SetBitrateText(raw);
    else if (isNamed(element, QLatin1String("StreamType")))
        stream.SetType(unsignedAsIntOf(raw));
    else if (isNamed(element, QLatin1String("OpenAsWebsite")) && raw == QLatin1String("1"))
        stream.SetType(kParsedWebsiteType);
    else if (isNamed(element, QLatin1String("CustomTag")))
        stream.SetCustomTag(parser.text());
    else if (isNamed(element, QLatin1String("Metadata")))
        stream.SetMetadata(raw == QLatin1String("1"));
    else if (isNamed(element, QLatin1String("PlaylistOptions")) && intOf(raw) == 1)
        stream.SetPlaylistOption(true);
}

// <RadioStreams URL=".." StreamType=".." .../> inside a station.
void BrontalRadioAPI::readAttributeStream(DirectoryParseState& state, BaseRadioXmlParser* parser)
{
    const QString url = parser->attribute(QStringLiteral("URL"));
    if (url.isEmpty())
        return;
    StationStream stream;
    stream.SetURL(url);
    stream.SetStreamID(parser->attribute(QStringLiteral("StreamID")));
    stream.SetPlaylistOption(parser->attribute(QStringLiteral("playlistOptions")).toUInt() == 1);
    stream.SetMetadata(parser->attribute(QStringLiteral("Metadata")).toUInt() != 0);
    stream.SetBitrateText(parser->attribute(QStringLiteral("Bitrate")));
    stream.SetType(int(parser->attribute(QStringLiteral("StreamType")).toUInt()));
    stream.SetCustomTag(parser->attribute(QStringLiteral("CustomTag")));
    stream.SetListenURL(AppSettings::directoryBaseUrl() + QStringLiteral("radiostations3xml.aspx?"));
    const bool first = state.station.GetStreams().isEmpty();
    state.station.AddStream(stream, first || stream.GetType() == kCurrentStreamType);
    if ((stream.GetType() == kNotPlayableType || stream.GetType() == kParsedWebsiteType) && !keepAllStations)
        state.dropStation = true;
}

// "... Custom Tag: tag", "last URL", "Genres: a, b Comment: text"; letter
// case does not matter.
void BrontalRadioAPI::applyComment(DirectoryParseState& state, const QString& comment)
{
    BASS::Station& station = state.station;
    // Most comments carry no mark: they are stored as they are.
    if (!commentHasMark(comment)) {
        station.SetComment(comment);
        return;
    }
    QT_EXT::QtTextParse scan(comment);
    if (!keepAllStations && (scan.contains(kCommentDeleteMark, false) || scan.contains(kCommentOpenUrlMark, false)))
        state.dropStation = true;
    if (scan.contains(kCommentCustomTagMark, false)) {
        scan.moveAfter(kCommentCustomTagMark, true, false);
        if (scan.isCurrentChar(':'))
            scan.next();
        scan.skipSpaces();
        station.SetCustomTag(scan.readToEnd());
        scan.toStart();
    }
    if (scan.contains(kCommentLastUrlMark, false))
        station.SetLastURLFlag(true);
    if (!scan.contains(kCommentGenresMark, false)) {
        station.SetComment(comment);
        return;
    }
    scan.moveAfter(kCommentGenresMark, true, false);
    scan.skipSpaces();
    station.SetGenre(scan.readToAndSkip(QStringLiteral("Comment:"), false));
    scan.skipSpaces();
    station.SetComment(scan.readToEnd());
}

// A date the service does not know is taken from the recent stations.
QDateTime BrontalRadioAPI::lastPlayedOf(const QString& stationId, const QString& text) const
{
    const QDateTime when = BASS::Station::FromUsDateText(text);
    const Presets* recent = recentStations();
    if (isKnownDate(when) || !recent)
        return when;
    const Preset::PresetPtr played = recent->find(stationId);
    return played && !played->isEmpty(false) ? played->lastPlayed() : when;
}

void BrontalRadioAPI::translateGenres(QString& genres)
{
    const CLangManager& language = CLangManager::instance();
    if (genres.isEmpty() || language.genresEmpty())
        return;
    const QString separators = QStringLiteral(",/");
    QT_EXT::QtTextParse scan(genres);
    const bool separated = scan.containsAnyOf(separators);
    while (!scan.atEnd()) {
        QString item;
        if (separated) {
            item = scan.readToAnyOfAndSkip(separators);
            if (item.isEmpty())
                break;
            scan.skipSpaces();
        } else {
            item = scan.readToEnd();
        }
        QString local = item.trimmed();
        language.genreToLocal(local);
        genres.replace(item, local);
    }
}

// ---- genres, networks, exclude list and the user's own stations ------------------------

void BrontalRadioAPI::parseGenres(BaseRadioXmlRequest* request)
{
    DirectoryParseState& state = parseState(request);
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isText() && parser->currentElement() == kGenreElement && parser->parentElement() == kStationElement) {
        const QString sent = parser->text();
        QString name = sent;
        translateGenres(name);
        state.genre.SetValue(sent);
        state.genre.SetName(name.trimmed());
    } else if (parser->isEndElement() && parser->lastEndElement() == kGenreElement && !state.genre.IsEmpty()) {
        m_genre = state.genre;
        state.genre.Clear();
        genreFound();
    }
}

// A row without a name is reported too.
void BrontalRadioAPI::parseNetworks(BaseRadioXmlRequest* request)
{
    DirectoryParseState& state = parseState(request);
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isText() && parser->currentElement() == kNetworkElement && parser->parentElement() == kStationElement) {
        state.network.SetName(parser->text());
    } else if (parser->isEndElement() && parser->lastEndElement() == kNetworkElement) {
        m_network = state.network;
        state.network.Clear();
        networkFound();
    }
}

void BrontalRadioAPI::parseExcludeList(BaseRadioXmlRequest* request)
{
    BASS::BassQt::MetaDataListItem& entry = parseState(request).excludeEntry;
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isText() && parser->parentElement() == kExcludeElement) {
        if (parser->currentElement() == QLatin1String("Text"))
            entry.SetText(parser->text());
        else if (parser->currentElement() == QLatin1String("Type"))
            entry.SetType(parser->text());
    } else if (parser->isEndElement() && parser->lastEndElement() == kExcludeElement) {
        emit signal_customFound(ExcludeList, &entry);
        entry.SetText(QString());
        entry.SetType(QString());
    }
}

// Only the station's current stream is filled.
void BrontalRadioAPI::parseExternalStations(BaseRadioXmlRequest* request)
{
    DirectoryParseState& state = parseState(request);
    BaseRadioXmlParser* parser = request->getParser();
    if (parser->isEndElement() && parser->lastEndElement() == kExternalStationElement)
        completeStation(state);
    else if (parser->isText() && parser->parentElement() == kExternalStationElement)
        setStationField(state, externalFields(), *parser);
}
