/*
 * Keeps the record of one radio station: plain values in m_f and its streams as shared objects in
 * m_streams. The record is filled from a played station, from XML elements, from a settings text
 * in JSON or from another record, and is given back as XML, as JSON or as texts, colours and icons
 * for display. What is asked about "the current" url, bitrate or type goes through
 * currentStream(), which takes the flagged stream, or the first one when none is flagged. The
 * methods that add streams drop duplicates, and they and updateStream() leave at most one stream
 * flagged. The logo picture may be put off: a pending flag makes logo() read the file when it is
 * asked for.
 */
#include "player/storage/preset.h"

#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/presetstreambatch.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/storagedates.h"
#include "player/storage/textdate.h"
#include "qtextlib/json.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/widgethelpers.h"

#include <QCollator>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The ids and urls of a preset's streams, for adding many without a search
// each (hasStream's rule: by id when the record has one, else by url).
class StreamKeys
{
public:
    // A stream with neither id nor url is not found here, as add() stores no empty keys. Several
    // such streams can therefore stand side by side in one preset.
    bool has(const PresetStream& stream) const
    {
        return stream.streamId().isEmpty() ? m_urls.contains(stream.url()) : m_ids.contains(stream.streamId());
    }

    // Both keys are stored when the stream has both, so a later stream without an id is still
    // matched by its url. After adding id "a" with url "u", a stream with no id and url "u" counts
    // as known, while one with id "b" and url "u" does not.
    void add(const PresetStream& stream)
    {
        if (!stream.streamId().isEmpty())
            m_ids.insert(stream.streamId());
        if (!stream.url().isEmpty())
            m_urls.insert(stream.url());
    }

private:
    QSet<QString> m_ids;
    QSet<QString> m_urls;
};

// The icon's file name within the resource folder; a type with no picture of its own, such as 5 or
// 9, gives an empty name, which streamTypeIcon() turns into a null icon.
QString typeIconName(int type)
{
    switch (type) {
    case 1:
    case 7:
        return QStringLiteral("mp3_stream.png");
    case 2:
        return QStringLiteral("wmp.ico");
    case 3:
        return QStringLiteral("aacplus.ico");
    case 4:
        return QStringLiteral("Ogg.ico");
    case 8:
    case 10:
        return QStringLiteral("ie_small.png");
    default:
        return QString();
    }
}


// For display alone: the month name follows the user's locale, so this text is no form to store or
// read back.
const QString kDisplayDateForm = QStringLiteral("dd-MMM-yyyy");
const QString kFileUrlPrefix = QStringLiteral("file:///");
const QString kResourceImages = QStringLiteral(":/Saffrel/Resources/");
const QString kLastFMLogo = QStringLiteral(":/Saffrel/Resources/lastfm.png");
const QString kYes = QStringLiteral("yes");
const QString kListSeparator = QStringLiteral(", ");
const int kWebsiteStreamType = 10;

// These two are not texts, so they stand outside the settingsTexts() table and each method that
// handles the settings block treats them by hand.
const QString kVolumeKey = QStringLiteral("volume");
const QString kDynamicBoostKey = QStringLiteral("dynamic_boost");

// A "file:///" address names a local file: QUrl gives its path, which
// stays absolute where paths begin with "/".
QString localLogoLocation(const QString& url)
{
    return url.startsWith(kFileUrlPrefix) ? QUrl(url).toLocalFile() : url;
}

QString tr(const char* text)
{
    return CLangManager::instance().tr(text);
}

QString displayDateText(const QDateTime& when)
{
    return QLocale().toString(when, kDisplayDateForm);
}

} // namespace

// Negative, zero or positive, in the alphabetical order of the default locale rather than by
// character codes. A collator is made for each call, which counts when a long list is sorted.
int compareStationNames(const QString& a, const QString& b)
{
    return QCollator(QLocale()).compare(a, b);
}

// One table of key and member drives settingsJson(), setSettingsJson() and setSettingsFrom(), so a
// text setting added here is written, read and copied at once. The keys are part of the stored
// text: a renamed key is no longer found in blocks stored before.
const Preset::TextFields& Preset::settingsTexts()
{
    static const TextFields texts = {
        {QStringLiteral("comment"), &Fields::comment},
        {QStringLiteral("equalizer"), &Fields::equalizer},
        {QStringLiteral("folder"), &Fields::folder},
        {QStringLiteral("radiotime_id"), &Fields::radioTimeId},
        {QStringLiteral("recording_date_format"), &Fields::recordingDateFormat},
        {QStringLiteral("recording_folder"), &Fields::recordingFolder},
        {QStringLiteral("recording_format"), &Fields::recordingFormat},
        {QStringLiteral("toolbar"), &Fields::toolbar},
        {QStringLiteral("user_tags"), &Fields::userTags},
    };
    return texts;
}

// Used for reading alone: writeXml() names its attributes itself, so a new text attribute has to
// be added in both places to survive a round trip.
const Preset::TextFields& Preset::xmlTexts()
{
    static const TextFields texts = {
        {QStringLiteral("station_id"), &Fields::stationId},
        {QStringLiteral("station_name"), &Fields::stationName},
        {QStringLiteral("logoUrl"), &Fields::logoUrl},
        {QStringLiteral("genre"), &Fields::genre},
        {QStringLiteral("country"), &Fields::country},
        {QStringLiteral("country_state"), &Fields::countryState},
        {QStringLiteral("comment"), &Fields::comment},
        {QStringLiteral("website"), &Fields::website},
        {QStringLiteral("toolbar"), &Fields::toolbar},
    };
    return texts;
}

// A record made this way counts as played now, since init() stamps the last played date. Use
// forStorage() where a missing date has to stay null.
Preset::Preset()
{
    init();
}

// The copy takes every date of the other.
Preset::Preset(const Preset& other)
    : Preset(Unstamped())
{
    *this = other;
}

// The members' own defaults are the reset state with null dates.
Preset::Preset(Unstamped) {}

// The caller owns the returned object. Its dates are null, so a row without a date is not taken
// for one played at this moment.
Preset* Preset::forStorage()
{
    return new Preset(Unstamped());
}

Preset::~Preset() = default;

// Copies the values and makes new stream objects, so a later change to a stream of one preset does
// not show in the other. Duplicate streams and second current flags of the source are dropped on
// the way.
Preset& Preset::operator=(const Preset& other)
{
    // Needed for more than speed: clearing m_streams below would empty the source too.
    if (this == &other)
        return *this;
    // The shortcut belongs to the target and not to the station copied into it, so it is carried
    // over the assignment of all fields. The copy constructor goes through here as well, so a copy
    // starts with the default shortcut.
    const qint32 shortcut = m_f.shortcut;
    m_f = other.m_f;
    m_f.shortcut = shortcut;
    m_streams.clear();
    QList<PresetStream> copies;
    copies.reserve(other.m_streams.size());
    for (const StreamPtr& stream : other.m_streams)
        copies << *stream;
    appendUniqueCopies(copies);
    return *this;
}

void Preset::init()
{
    init(QDateTime::currentDateTime());
}

// Starts from default values and carries over just the fields named here; the rest, such as the
// station id, name, logo address, shortcut and play count, falls back to its default. A field
// added to Fields is therefore reset unless it gets a line of its own.
void Preset::init(const QDateTime& lastPlayed)
{
    Fields fresh;
    fresh.tags = m_f.tags;
    fresh.userTags = m_f.userTags;
    fresh.folder = m_f.folder;
    fresh.recordingFormat = m_f.recordingFormat;
    fresh.recordingDateFormat = m_f.recordingDateFormat;
    fresh.recordingFolder = m_f.recordingFolder;
    fresh.radioTimeId = m_f.radioTimeId;
    fresh.dateAdded = m_f.dateAdded;
    fresh.logo = m_f.logo;
    fresh.logoPending = m_f.logoPending;
    fresh.lastPlayed = lastPlayed;
    m_f = fresh;
    m_streams.clear();
}

// ---- identity ---------------------------------------------------------------

void Preset::ensureStationId()
{
    // The station id is derived from the url of the current stream and is set once: an id already
    // there is kept even when the url has changed since. With no streams nothing happens, and with
    // an empty url the station id stays empty.
    const StreamPtr current = currentStream();
    if (!current)
        return;
    current->ensureStreamId();
    if (m_f.stationId.isEmpty() && !current->url().isEmpty())
        m_f.stationId = makeStationId(current->url());
}

// Judged by the current stream alone: it needs an id or a url. A missing name makes the record
// empty just when requireName is set.
bool Preset::isEmpty(bool requireName) const
{
    const StreamPtr current = currentStream();
    if (!current || (current->streamId().isEmpty() && current->url().isEmpty()))
        return true;
    return requireName && m_f.stationName.isEmpty();
}

// fromStation() and readAttributes() store the address as it comes, without this conversion, which
// is why the methods that look for the file pass m_f.logoUrl through localLogoLocation() again.
void Preset::setLogoUrl(const QString& url)
{
    m_f.logoUrl = localLogoLocation(url);
}

// ---- settings block ---------------------------------------------------------

QString Preset::settingsJson() const
{
    // Every setting is written, also the empty ones, so reading the block into another record
    // overwrites what that record had.
    QVariantMap block;
    for (const auto& text : settingsTexts())
        block.insert(text.first, m_f.*text.second);
    block.insert(kVolumeKey, m_f.volume);
    block.insert(kDynamicBoostKey, m_f.dynamicBoost ? 1 : 0);
    return QT_EXT::serializeJson(block);
}

void Preset::setSettingsJson(const QString& text)
{
    // Most stations have none: nothing to parse.
    const QVariantMap block = text.isEmpty() ? QVariantMap() : QT_EXT::parseJson(text).toMap();
    // A text that yields no members, such as "late night jazz", is taken as the plain comment. An
    // empty text lands here too: it clears the comment and leaves the other settings as they are.
    if (block.isEmpty()) {
        m_f.comment = text;
        return;
    }
    // A key the block lacks leaves its field untouched, so a block with few keys changes just
    // those settings.
    for (const auto& member : settingsTexts()) {
        if (block.contains(member.first))
            m_f.*member.second = block.value(member.first).toString();
    }
    if (block.contains(kVolumeKey))
        m_f.volume = block.value(kVolumeKey).toInt();
    if (block.contains(kDynamicBoostKey))
        m_f.dynamicBoost = block.value(kDynamicBoostKey).toInt() != 0;
}

// Copies exactly what the settings block holds, without the way through JSON; name, streams, dates
// and logo stay those of this record.
void Preset::setSettingsFrom(const Preset& other)
{
    for (const auto& text : settingsTexts())
        m_f.*text.second = other.m_f.*text.second;
    m_f.volume = other.m_f.volume;
    m_f.dynamicBoost = other.m_f.dynamicBoost;
}

// ---- dates and list bookkeeping ---------------------------------------------

void Preset::touchLastPlayed()
{
    m_f.lastPlayed = QDateTime::currentDateTime();
}

// With storage set the text is in the form that setDateAddedText() reads; without it, it is the
// localised display form, such as "05-Mar-2024" in English.
QString Preset::dateAddedText(bool storage) const
{
    return storage ? StorageDates::textOf(m_f.dateAdded) : displayDateText(m_f.dateAdded);
}

void Preset::setDateAddedText(const QString& text)
{
    m_f.dateAdded = StorageDates::readOne(text);
}

QString Preset::lastPlayedText(bool storage) const
{
    return storage ? StorageDates::textOf(m_f.lastPlayed) : displayDateText(m_f.lastPlayed);
}

void Preset::setLastPlayedText(const QString& text)
{
    m_f.lastPlayed = StorageDates::readOne(text);
}

QString Preset::indexKey() const
{
    return QStringLiteral("%1").arg(m_f.index);
}

// The codes 1, 3, 4 and 6 count as active and any other, 0 included, does not. fromStation() fills
// this field from the station's change flags.
bool Preset::isStateActive() const
{
    const int state = m_f.connectionState;
    return state == 1 || state == 3 || state == 4 || state == 6;
}

// ---- logo -------------------------------------------------------------------

QString Preset::logoPath(bool checkFile)
{
    // With checkFile the path is chosen by looking at the disk. Without it the stored address is
    // given as it is, and an empty one makes loadLogo() run, which is why this method is not
    // const.
    if (checkFile)
        return existingLogoPath();
    const QString path = localLogoLocation(m_f.logoUrl);
    if (path.isEmpty())
        loadLogo();
    return path;
}

// Tries the stored address, then the logo folder's ".jpg" and last its ".png", both named by the
// station id. The ".png" path is returned without a check, so a result does not prove that the
// file exists; sourceIconPath() tests it again.
QString Preset::existingLogoPath() const
{
    const QString path = localLogoLocation(m_f.logoUrl);
    if (QFileInfo::exists(path))
        return path;
    const AppSettings& settings = AppSettings::instance();
    const QString jpeg = settings.logoFilePath(m_f.stationId + QStringLiteral(".jpg"));
    return QFileInfo::exists(jpeg) ? jpeg : settings.logoFilePath(m_f.stationId + QStringLiteral(".png"));
}

// The file the picture is read from. Unlike existingLogoPath() it does not try a ".png", and a
// last.fm stream without a logo file of its own gets the built-in picture.
QString Preset::logoFile() const
{
    const QString stored = localLogoLocation(m_f.logoUrl);
    if (QFileInfo::exists(stored))
        return stored;
    return isLastFMUrl(currentUrl()) ? kLastFMLogo
                                     : AppSettings::instance().logoFilePath(m_f.stationId + QStringLiteral(".jpg"));
}

void Preset::fillLogoUrl()
{
    if (m_f.logoUrl.isEmpty())
        m_f.logoUrl = AppSettings::stationLogoUrl(m_f.stationId);
}

// Without a station id there is no file name to look for, so nothing changes and a pending logo
// stays pending.
void Preset::loadLogo()
{
    if (m_f.stationId.isEmpty())
        return;
    // Chosen before fillLogoUrl() runs, so the choice rests on the address the record came with
    // and not on the one filled in.
    const QString file = logoFile();
    fillLogoUrl();
    // A picture already held is kept. The pending flag is cleared even when the file gave no
    // picture, so logo() does not try the disk again.
    if (m_f.logo.isNull())
        m_f.logo = QT_EXT::PictureReader::pixmapFromFile(file);
    m_f.logoPending = false;
}

// While the logo is pending each call reads the file anew, because a const method cannot keep the
// result. Call loadLogo() first where the picture is asked for often.
QPixmap Preset::logo() const
{
    if (m_f.logo.isNull() && m_f.logoPending)
        return QT_EXT::PictureReader::pixmapFromFile(logoFile());
    return m_f.logo;
}

// A null picture also ends the pending state: logo() then returns null instead of looking at the
// disk.
void Preset::setLogo(const QPixmap& logo)
{
    m_f.logo = logo;
    m_f.logoPending = false;
}

// ---- streams ----------------------------------------------------------------

Preset::StreamPtr Preset::currentStream() const
{
    // Null just when there are no streams. With streams but no flag, the first one stands in and
    // its flag is left unset.
    if (m_streams.isEmpty())
        return StreamPtr();
    const StreamPtr current = firstCurrent();
    return current ? current : m_streams.first();
}

// Does not return null: an empty list first gets one blank stream flagged as current. The setters
// below use it, so they can write to a preset that has no streams yet.
Preset::StreamPtr Preset::currentStreamOrNew()
{
    if (m_streams.isEmpty())
        resetStreams();
    return currentStream();
}

// An unknown id changes nothing, so the stream that was current stays so.
void Preset::setCurrentStream(const QString& streamId)
{
    const StreamPtr stream = findStream(streamId);
    if (stream)
        makeCurrent(stream);
}

void Preset::setCurrentStreamFrom(const PresetStream& stream)
{
    setCurrentStream(stream.streamId());
}

// Compares objects, not ids or urls, so the stream has to be one held in m_streams. Passing a copy
// would clear every flag.
void Preset::makeCurrent(const StreamPtr& stream)
{
    for (const StreamPtr& s : qAsConst(m_streams))
        s->setCurrent(s == stream);
}

// Streams arrive with their own flags (list files, databases, copies), and
// lists that show "the current stream first" would lose a second one.
void Preset::keepOneCurrent()
{
    // The first flagged stream wins: flags 0, 1, 1 become 0, 1, 0. When none is flagged none gets
    // a flag, and currentStream() falls back to the first.
    bool found = false;
    for (const StreamPtr& s : qAsConst(m_streams)) {
        if (s->isCurrent() && found)
            s->setCurrent(false);
        found = found || s->isCurrent();
    }
}

// An empty id is compared like any other and finds the first stream without an id; hasStreamId()
// rules that case out before it asks.
Preset::StreamPtr Preset::findStream(const QString& streamId) const
{
    for (const StreamPtr& s : m_streams) {
        if (s->streamId() == streamId)
            return s;
    }
    return StreamPtr();
}

Preset::StreamPtr Preset::findStreamByUrl(const QString& url) const
{
    if (url.isEmpty())
        return StreamPtr();
    for (const StreamPtr& s : m_streams) {
        if (s->url() == url)
            return s;
    }
    return StreamPtr();
}

bool Preset::hasStreamId(const QString& streamId) const
{
    return !streamId.isEmpty() && findStream(streamId);
}

bool Preset::hasStreamUrl(const QString& url) const
{
    return !findStreamByUrl(url).isNull();
}

bool Preset::hasStream(const PresetStream& stream) const
{
    return hasStreamBefore(stream, m_streams.size());
}

// Looks at the first "end" streams only, and end must not exceed the size of the list.
// takeStationStreams() uses this to compare with the streams already settled and not with old ones
// still waiting behind them. A stream with neither id nor url counts as not there.
bool Preset::hasStreamBefore(const PresetStream& stream, int end) const
{
    const bool byId = !stream.streamId().isEmpty();
    if (!byId && stream.url().isEmpty())
        return false;
    return std::any_of(m_streams.cbegin(), m_streams.cbegin() + end, [&](const StreamPtr& s) {
        return byId ? s->streamId() == stream.streamId() : s->url() == stream.url();
    });
}

// The preset shares the given object rather than copying it. The same pointer is returned even
// when an equal stream was there already; in that case nothing is added and makeCurrent has no
// effect.
Preset::StreamPtr Preset::addStream(const StreamPtr& stream, bool makeCurrent)
{
    if (stream && !hasStream(*stream))
        appendStream(stream, makeCurrent);
    return stream;
}

// Null tells the caller that the stream was there already. A missing id is made in the caller's
// own stream, so it knows the id under which the copy is held.
Preset::StreamPtr Preset::addStreamCopy(PresetStream& stream, bool makeCurrent)
{
    if (stream.streamId().isEmpty())
        stream.ensureStreamId();
    if (hasStream(stream))
        return StreamPtr();
    const StreamPtr copy = StreamPtr::create(stream);
    appendStream(copy, makeCurrent);
    return copy;
}

// The ids are made in the caller's list first, so that the search for duplicates can go by id.
QList<Preset::StreamPtr> Preset::addStreamCopies(QList<PresetStream>& streams, int limit, int* leftOut)
{
    for (PresetStream& stream : streams)
        stream.ensureStreamId();
    return appendUniqueCopies(streams, limit, leftOut);
}

// The keys of the present streams are gathered once, so the cost grows with the number of streams
// and not with its square. The limit is for the whole preset, including what it holds already.
// leftOut may be null; it is added to and not reset, so the caller sets its start value and can
// sum over several calls.
QList<Preset::StreamPtr> Preset::appendUniqueCopies(const QList<PresetStream>& streams, int limit, int* leftOut)
{
    StreamKeys keys;
    for (const StreamPtr& s : qAsConst(m_streams))
        keys.add(*s);
    QList<StreamPtr> added;
    for (const PresetStream& stream : streams) {
        if (keys.has(stream))
            continue;
        // Noted before the limit is tested, so a repeated stream that finds no room is counted
        // once. With two streams held, a limit of 3 and A, B, B coming in, A is added, B is left
        // out and the second B is skipped: leftOut grows by 1.
        keys.add(stream);
        if (m_streams.size() >= limit) {
            if (leftOut)
                ++*leftOut;
            continue;
        }
        added << StreamPtr::create(stream);
        m_streams << added.last();
    }
    // Streams held before stand in front, so their current flag wins over one that a new stream
    // brought. The objects in "added" are the ones in m_streams and show the corrected flags.
    keepOneCurrent();
    return added;
}

// Only a stream that comes flagged needs a look at the others: adding many
// stays linear.
void Preset::appendStream(const StreamPtr& stream, bool makeCurrent)
{
    // Appended first: makeCurrent() has to find the stream in the list, and the check below asks
    // whether an earlier stream is flagged, in which case the newcomer loses its flag. If no other
    // is flagged it keeps it.
    m_streams.append(stream);
    if (makeCurrent)
        this->makeCurrent(stream);
    else if (stream->isCurrent() && firstCurrent() != stream)
        stream->setCurrent(false);
}

Preset::StreamPtr Preset::firstCurrent() const
{
    const auto current =
        std::find_if(m_streams.cbegin(), m_streams.cend(), [](const StreamPtr& s) { return s->isCurrent(); });
    return current != m_streams.cend() ? *current : StreamPtr();
}

// Writes into the object already held, so anyone sharing that pointer sees the new values. An
// unknown id adds nothing. Without makeCurrent a second flag is cleared, and the stream nearer the
// front keeps its own.
void Preset::updateStream(const PresetStream& stream, bool makeCurrent)
{
    const StreamPtr target = findStream(stream.streamId());
    if (!target)
        return;
    *target = stream;
    if (makeCurrent)
        this->makeCurrent(target);
    else
        keepOneCurrent();
}

void Preset::updateStream(const StreamPtr& stream, bool makeCurrent)
{
    if (stream)
        updateStream(*stream, makeCurrent);
}

// Removing the flagged stream flags no other; the first one left then acts as current.
void Preset::removeStream(const QString& streamId)
{
    const StreamPtr stream = findStream(streamId);
    if (stream)
        m_streams.removeOne(stream);
}

// Without "all" the streams the user defined stay, in their order. The current flag may go with a
// removed stream, and then the first one left acts as current.
void Preset::clearStreams(bool all)
{
    if (all) {
        m_streams.clear();
        return;
    }
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [](const StreamPtr& s) { return !s->isUserDefined(); }),
                    m_streams.end());
}

void Preset::resetStreams()
{
    m_streams.clear();
    const StreamPtr stream = StreamPtr::create();
    stream->setCurrent(true);
    m_streams.append(stream);
}

// This and the getters below give an empty text, 0 or false when the preset has no stream, so
// callers need no check of their own.
QString Preset::currentUrl() const
{
    const StreamPtr current = currentStream();
    return current ? current->url() : QString();
}

QString Preset::currentListenUrl() const
{
    const StreamPtr current = currentStream();
    return current ? current->listenUrl() : QString();
}

QString Preset::currentBitrate() const
{
    const StreamPtr current = currentStream();
    return current ? current->bitrate() : QString();
}

int Preset::currentBitrateValue() const
{
    const StreamPtr current = currentStream();
    return current ? current->bitrateValue() : 0;
}

bool Preset::currentHasMetadata() const
{
    const StreamPtr current = currentStream();
    return current && current->hasMetadata();
}

bool Preset::currentUsesLastUrl() const
{
    const StreamPtr current = currentStream();
    return current && current->usesLastUrl();
}

QString Preset::currentUrlText() const
{
    const StreamPtr current = currentStream();
    return current ? current->urlText() : QString();
}

QString Preset::currentStreamType() const
{
    const StreamPtr current = currentStream();
    return current ? current->streamTypeText() : QString();
}

int Preset::currentStreamTypeCode() const
{
    const StreamPtr current = currentStream();
    return current ? current->streamTypeCode() : 0;
}

// This and the two setters below change the current stream in place, seen by all who share it, and
// make a blank one first when there is none.
void Preset::setCurrentUrl(const QString& url)
{
    currentStreamOrNew()->setUrl(url);
}

void Preset::setCurrentListenUrl(const QString& url)
{
    currentStreamOrNew()->setListenUrl(url);
}

void Preset::setCurrentMetadata(bool on)
{
    currentStreamOrNew()->setMetadata(on);
}

bool Preset::opensAsWebsite() const
{
    return currentStreamTypeCode() == kWebsiteStreamType;
}

// ---- conversions ------------------------------------------------------------

Preset& Preset::fromStation(const BASS::Station& station)
{
    // Fields not named in this method, such as the play count, the last played date and the
    // shortcut, keep what the record had, so a known record can be refreshed from its station.
    takeStationStreams(station);
    m_f.stationId = station.GetStationID();
    setStationName(station.GetName(false));
    m_f.logoUrl = station.GetLogo();
    m_f.genre = station.GetGenre();
    m_f.tags = station.GetTags();
    m_f.website = station.GetWebsite();
    m_f.country = station.GetCountry();
    m_f.city = station.GetCity();
    m_f.countryState = station.GetCountryState();
    m_f.comment = station.ParseURLCredentials();
    m_f.network = station.GetNetwork();
    m_f.connectOption = station.HasConnectOption();
    m_f.favorite = station.IsFavorite();
    m_f.external = station.IsExternal();
    m_f.connectionState = station.GetChangeFlags();
    m_f.dateAdded = station.GetDateAdded();
    m_f.stationCustomTag = station.GetCustomTag();
    m_f.recordingFormat = station.GetRecordingFormat();
    m_f.recordingDateFormat = station.GetRecordingDateFormat();
    m_f.recordingFolder = station.GetRecordingFolder();
    // Comes after the id and the logo address are set, because fillLogoUrl() needs both. The
    // picture is just marked as pending, which spares a file read for each station of a long list;
    // one held already stays in use, as logo() goes to the disk only for a null picture.
    if (!m_f.stationId.isEmpty()) {
        fillLogoUrl();
        m_f.logoPending = true;
    }
    return *this;
}

// A stream equal to the one already in its place stays the same object, so
// a list that brings a known station again costs no allocation; a changed
// stream gets a new object, as holders of the old one keep what they saw.
void Preset::takeStationStreams(const BASS::Station& station)
{
    const StationStream& current = station.GetStream();
    // One buffer serves all streams of the station, so fromStationStream() must leave nothing in
    // it from the stream before.
    PresetStream incoming;
    // The number of places at the front of m_streams that are settled; those behind still hold
    // streams from before. With A, B, C held and a station that brings A and D, A keeps its
    // object, D replaces B in place 1, and C is cut off at the end.
    int kept = 0;
    const auto take = [&](const StationStream& stream, bool isCurrent) {
        incoming.fromStationStream(stream, isCurrent);
        if (kept > 0 && hasStreamBefore(incoming, kept))
            return;
        if (kept == m_streams.size())
            m_streams.append(StreamPtr::create(incoming));
        else if (*m_streams.at(kept) != incoming)
            m_streams[kept] = StreamPtr::create(incoming);
        ++kept;
    };
    // The current stream goes first, so it takes place 0 and a duplicate of it among the others is
    // the one dropped.
    take(current, true);
    for (const StationStream* other : station.GetStreams()) {
        if (other->GetURL() != current.GetURL())
            take(*other, false);
    }
    m_streams.erase(m_streams.begin() + kept, m_streams.end());
}

QIcon Preset::streamTypeIcon(int type)
{
    const QString name = typeIconName(type);
    return name.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/Saffrel/Resources/") + name);
}

// ---- XML --------------------------------------------------------------------

void Preset::writeXml(QXmlStreamWriter& writer)
{
    // The attributes have to follow the start element directly: once a stream has written its
    // child element, the writer takes no more attributes for this one.
    writer.writeStartElement(QStringLiteral("Preset"));
    writer.writeAttribute(QStringLiteral("station_id"), m_f.stationId);
    writer.writeAttribute(QStringLiteral("station_name"), m_f.stationName);
    writer.writeAttribute(QStringLiteral("logoUrl"), m_f.logoUrl);
    writer.writeAttribute(QStringLiteral("website"), m_f.website);
    writer.writeAttribute(QStringLiteral("country"), m_f.country);
    writer.writeAttribute(QStringLiteral("country_state"), m_f.countryState);
    writer.writeAttribute(QStringLiteral("genre"), m_f.genre);
    writer.writeAttribute(QStringLiteral("comment"), m_f.comment);
    writer.writeAttribute(QStringLiteral("lastPlayed"), textDateTime(m_f.lastPlayed));
    writer.writeAttribute(QStringLiteral("dateAdded"), textDateTime(m_f.dateAdded));
    writer.writeAttribute(QStringLiteral("played"), QStringLiteral("%1").arg(m_f.playCount));
    writer.writeAttribute(QStringLiteral("toolbar"), m_f.toolbar);
    writer.writeAttribute(QStringLiteral("external"), boolText(m_f.external));
    writer.writeAttribute(QStringLiteral("favorite"), boolText(m_f.favorite));
    writer.writeAttribute(QStringLiteral("shortcut"), QStringLiteral("%1").arg(m_f.shortcut));
    for (const StreamPtr& stream : qAsConst(m_streams))
        stream->writeXml(writer);
    writer.writeEndElement();
}

void Preset::readXml(const QXmlStreamReader& reader, PresetStreamBatch* batch)
{
    // Handles the one element the reader stands on and does not move it, so the caller steps
    // through the document and calls this for each element. A "Preset" element has to come before
    // its "Stream" elements for the streams to join the right record.
    if (!reader.isStartElement())
        return;
    if (reader.name() == QLatin1String("Preset")) {
        readAttributes(reader.attributes());
    } else if (reader.name() == QLatin1String("Stream")) {
        PresetStream stream;
        stream.readXml(reader);
        // With a batch the stream is handed over together with this preset; without one it is
        // added at once, at the cost of a search through the streams for each.
        if (batch)
            batch->add(this, stream);
        else
            addStreamCopy(stream, false);
    }
}

// The play count is not read: lists count plays elsewhere.
void Preset::readAttributes(const QXmlStreamAttributes& attributes)
{
    // Attributes that are absent leave their fields as they were, and unknown ones are skipped.
    // The flags are true for the exact text "yes" and false for any other, and a shortcut that is
    // no number becomes 0.
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringRef name = attribute.name();
        const QString value = attribute.value().toString();
        const TextFields& texts = xmlTexts();
        const auto text =
            std::find_if(texts.cbegin(), texts.cend(), [&name](const auto& entry) { return name == entry.first; });
        // The name goes through its setter, as in fromStation(), while the other texts are stored
        // directly.
        if (text != texts.cend() && text->second == &Fields::stationName)
            setStationName(value);
        else if (text != texts.cend())
            m_f.*text->second = value;
        else if (name == QLatin1String("dateAdded"))
            m_f.dateAdded = dateTimeFromText(value);
        else if (name == QLatin1String("lastPlayed"))
            m_f.lastPlayed = dateTimeFromText(value);
        else if (name == QLatin1String("external"))
            m_f.external = value == kYes;
        else if (name == QLatin1String("favorite"))
            m_f.favorite = value == kYes;
        else if (name == QLatin1String("shortcut"))
            m_f.shortcut = value.toInt();
    }
}

// ---- display ----------------------------------------------------------------

bool Preset::currentUrlContains(const QString& text) const
{
    const QString url = currentUrl();
    return !url.isEmpty() && url.contains(text);
}

bool Preset::isLastFM() const
{
    return currentUrlContains(kLastFMScheme);
}

bool Preset::isLive365() const
{
    return isLive365Url(currentUrl());
}

bool Preset::isShoutcast() const
{
    return AppSettings::instance().isShoutcastTuneInUrl(currentUrl());
}

bool Preset::isSpecialSource() const
{
    return m_f.external || isLastFM() || isLive365() || isShoutcast();
}

// A logo file that is not there gives no picture: the generic icon then.
QString Preset::sourceIconPath() const
{
    // The kind of source comes before the station's own logo, so these stations show the service's
    // picture even when they have a logo file.
    if (isLive365())
        return QStringLiteral(":/Saffrel/Resources/live365.ico");
    if (isLastFM())
        return QStringLiteral(":/Saffrel/Resources/lastfm_logo.jpg");
    if (isShoutcast())
        return QStringLiteral(":/Saffrel/Resources/shoutcast.gif");
    // A built-in picture is no file in the logo folder, so it is returned before the file checks.
    if (m_f.logoUrl.contains(kResourceImages))
        return m_f.logoUrl;
    const QString cached = AppSettings::instance().localLogoPath(m_f.logoUrl);
    if (QFileInfo(cached).isFile())
        return cached;
    const QString logo = existingLogoPath();
    return QFileInfo(logo).isFile() ? logo : QStringLiteral(":/Saffrel/Resources/RadioStation.png");
}

QString Preset::toolTipHtml(bool html) const
{
    return html ? htmlToolTip() : plainToolTip();
}

QString Preset::plainToolTip() const
{
    // Plain text, so nothing is escaped here; the HTML form below has to do it.
    return m_f.stationName + QLatin1Char('\n') + m_f.country + QLatin1Char('\n') + m_f.genre + QLatin1Char('\n')
           + QStringLiteral("%1 %2 %3").arg(tr("Played"), QString::number(m_f.playCount), tr("times"))
           + QLatin1Char('\n') + m_f.comment;
}

QString Preset::htmlToolTip() const
{
    QString text;
    const auto* country = AppSettings::instance().countriesFile().findCountry(m_f.country);
    // A country that is not in the countries file gives no flag, and the text begins with the
    // name.
    if (country)
        text = QT_EXT::pixmapToHtmlImage(country->GetFlag().pixmap(QSize(24, 20), QIcon::Normal, QIcon::Off));
    text += QStringLiteral("<br><b>%1</b>").arg(m_f.stationName.toHtmlEscaped());
    // Names, genres and comments come from outside and are escaped, so that a "<" in them is shown
    // and not read as markup. Both values go into one arg() call: a "%2" inside the first is then
    // left alone, which chained calls would replace.
    text += QStringLiteral("<br><b>%1</b>: %2<br>").arg(tr("Country"), m_f.country.toHtmlEscaped());
    text += QStringLiteral("<b>%1</b>: %2<br>").arg(tr("Genre"), m_f.genre.toHtmlEscaped());
    text += QStringLiteral("<b>%1</b>: %2").arg(tr("Played"), QString::number(m_f.playCount));
    if (!m_f.comment.isEmpty())
        text += QStringLiteral("<br><b>%1</b>: %2").arg(tr("Comment"), m_f.comment.toHtmlEscaped());
    return text;
}

QString Preset::countryText() const
{
    QString text = CLangManager::instance().countryToLocal(m_f.country);
    if (!m_f.countryState.isEmpty())
        text += kListSeparator + m_f.countryState;
    return text;
}

QString Preset::commentLeft(int count) const
{
    // The dots come on top of count: a comment of 12 characters with a count of 10 gives 13, while
    // one of exactly 10 is returned whole.
    return m_f.comment.length() <= count ? m_f.comment : m_f.comment.left(count) + QStringLiteral("...");
}

QString Preset::firstGenre() const
{
    // "Rock, Pop" gives "Rock". A text without a comma is returned as it is, spaces included.
    const int comma = m_f.genre.indexOf(QLatin1Char(','));
    return comma < 0 ? m_f.genre : m_f.genre.left(comma).trimmed();
}

QStringList Preset::genreList() const
{
    // Splits at a comma followed by a space, so "Rock,Pop" stays one entry; empty entries are
    // dropped.
    return m_f.genre.split(kListSeparator, Qt::SkipEmptyParts);
}

QStringList Preset::tagList() const
{
    return m_f.tags.split(kListSeparator, Qt::SkipEmptyParts);
}

QString Preset::genreAndTags() const
{
    QString text = m_f.genre;
    for (const QString& tag : tagList()) {
        // Looks for the tag anywhere in the text built so far, whatever its case: genre "Hard
        // Rock" with tags "rock, indie" gives "Hard Rock, indie". A tag that is repeated is left
        // out the same way.
        if (text.contains(tag, Qt::CaseInsensitive))
            continue;
        if (!text.isEmpty())
            text += kListSeparator;
        text += tag;
    }
    return text;
}

QString Preset::playCountText() const
{
    // Whole thousands, rounded down: 999 gives "999" and 1999 gives "1k".
    return m_f.playCount < 1000 ? QString::number(m_f.playCount) : QStringLiteral("%1k").arg(m_f.playCount / 1000);
}

QString Preset::bitrateList() const
{
    // One entry for each stream in list order, repeated values included; a stream without a
    // bitrate leaves an empty place between the commas.
    QStringList bitrates;
    for (const StreamPtr& stream : m_streams)
        bitrates.append(stream->bitrate());
    return bitrates.join(QLatin1Char(','));
}

QString Preset::urlList() const
{
    QString text;
    const auto append = [&text](const QString& urlText) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += urlText;
    };
    // Searches for the flag itself and not through currentStream(): with no flagged stream the
    // loop below lists them all in their order.
    const auto current =
        std::find_if(m_streams.cbegin(), m_streams.cend(), [](const StreamPtr& s) { return s->isCurrent(); });
    if (current != m_streams.cend())
        append((*current)->urlText());
    for (const StreamPtr& stream : m_streams) {
        // Flagged streams are passed over because the one found above is listed already; this
        // counts on there being at most one. A url text that occurs within the list so far, or is
        // empty, is left out.
        if (!stream->isCurrent() && !text.contains(stream->urlText()))
            append(stream->urlText());
    }
    return text;
}

void Preset::playCountColors(QString& foreground, QString& background) const
{
    background = QStringLiteral("white");
    // Up to 999 plays are light gray, 1000 to 4999 blue, and 5000 or more red. The first step is
    // also where playCountText() changes to "k".
    if (m_f.playCount < 1000)
        foreground = QStringLiteral("lightgray");
    else if (m_f.playCount < 5000)
        foreground = QStringLiteral("deepskyblue");
    else
        foreground = QStringLiteral("firebrick");
}

void Preset::bitrateColors(QString& foreground, QString& background) const
{
    background = QStringLiteral("white");
    // Up to 64 is brown, 65 to 127 golden and 128 or more green. A preset without streams has the
    // value 0 and so comes out brown.
    const int bitrate = currentBitrateValue();
    if (bitrate <= 64)
        foreground = QStringLiteral("Brown");
    else if (bitrate < 128)
        foreground = QStringLiteral("DarkGoldenRod");
    else
        foreground = QStringLiteral("ForestGreen");
}

void Preset::streamTypeColors(QString& foreground, QString& background) const
{
    background = QStringLiteral("white");
    // Types other than 1 to 4 leave foreground as the caller passed it, so the caller has to set a
    // default colour first; background is set for every type.
    switch (currentStreamTypeCode()) {
    case 1: foreground = QStringLiteral("ForestGreen"); break;
    case 2: foreground = QStringLiteral("Brown"); break;
    case 3: foreground = QStringLiteral("DodgerBlue"); break;
    case 4: foreground = QStringLiteral("DarkKhaki"); break;
    default: break;
    }
}
