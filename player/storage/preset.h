#pragma once

#include "player/storage/presetstream.h"
#include "qtextlib/stringhelpers.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <climits>

class PresetStreamBatch;
class QXmlStreamAttributes;
class QXmlStreamReader;
class QXmlStreamWriter;
class TreeStationItem;

namespace BASS {
class Station;
}

// Station names in the order of the interface locale's collation, not the
// code-unit order; below 0 when a comes first.
int compareStationNames(const QString& a, const QString& b);

// One station as the user keeps it: identity and description, its own
// settings (kept as one JSON block in the databases' Comment column), play
// statistics, flags, logo and streams. Every station list of the program
// holds presets; they are made from directory stations, list rows,
// database rows and XML elements. Copied by value, each copy with its own
// stream records; the shortcut number stays with the target of an
// assignment.
//
// Of the streams at most one carries the current flag after any change
// made here; without one the first stream is the current one.
//
// GUI thread only; shared through PresetPtr, a change through one holder
// is seen by all, and a holder of the record alone finds its shared
// pointer (sharedFromThis) to keep it.
class Preset : public QEnableSharedFromThis<Preset>
{
public:
    using PresetPtr = QSharedPointer<Preset>;
    using StreamPtr = QSharedPointer<PresetStream>;

    // A station read from a list file or a database keeps at most this
    // many streams; its reader counts the others as left out.
    static constexpr int kMaxStreams = 256;

    Preset();
    Preset(const Preset& other);
    ~Preset();
    Preset& operator=(const Preset& other);
    // A new record that its maker fills at once, dates included (storage, a
    // directory list): it skips the clock reading of a new preset (a
    // time-zone file check each, for every record of a long list).
    static Preset* forStorage();

    // Back to the defaults, except the tags, user tags, folder, recording
    // texts, TuneIn id, date added and logo picture.
    void init();

    // ---- identity and description ------------------------------------------

    QString stationId() const { return m_f.stationId; }
    void setStationId(const QString& id) { m_f.stationId = id; }
    // The current stream gets an id when it has none, then the station one
    // from the current url when it has none.
    void ensureStationId();
    // No stream, or a current stream with neither id nor url; with
    // requireName also a preset without name.
    bool isEmpty(bool requireName) const;
    QString stationName() const { return m_f.stationName; }
    void setStationName(const QString& name) { m_f.stationName = QT_EXT::withoutControlCharacters(name); }
    QString logoUrl() const { return m_f.logoUrl; }
    // A "file:" address is kept as the local path it names.
    void setLogoUrl(const QString& url);
    QString country() const { return m_f.country; }
    void setCountry(const QString& country) { m_f.country = country; }
    QString countryState() const { return m_f.countryState; }
    void setCountryState(const QString& state) { m_f.countryState = state; }
    QString comment() const { return m_f.comment; }
    void setComment(const QString& comment) { m_f.comment = comment; }
    bool hasComment() const { return !m_f.comment.isEmpty(); }
    QString website() const { return m_f.website; }
    void setWebsite(const QString& website) { m_f.website = website; }
    // Genres and tags are lists separated by ", ".
    QString genre() const { return m_f.genre; }
    void setGenre(const QString& genre) { m_f.genre = genre; }
    QString tags() const { return m_f.tags; }
    void setTags(const QString& tags) { m_f.tags = tags; }
    bool hasTags() const { return !m_f.tags.isEmpty(); }
    QString userTags() const { return m_f.userTags; }
    void setUserTags(const QString& tags) { m_f.userTags = tags; }
    bool hasUserTags() const { return !m_f.userTags.isEmpty(); }
    QString network() const { return m_f.network; }
    QString city() const { return m_f.city; }
    void setCity(const QString& city) { m_f.city = city; }
    QString stationCustomTag() const { return m_f.stationCustomTag; }

    // ---- per-station settings ----------------------------------------------

    // The tool bar that shows the preset as a button; empty for none.
    QString toolbar() const { return m_f.toolbar; }
    void setToolbar(const QString& toolbar) { m_f.toolbar = toolbar; }
    QString equalizer() const { return m_f.equalizer; }
    void setEqualizer(const QString& equalizer) { m_f.equalizer = equalizer; }
    // The favourites folder; empty for none.
    QString folder() const { return m_f.folder; }
    void setFolder(const QString& folder) { m_f.folder = folder; }
    bool hasFolder() const { return !m_f.folder.isEmpty(); }
    QString recordingFormat() const { return m_f.recordingFormat; }
    void setRecordingFormat(const QString& format) { m_f.recordingFormat = format; }
    QString recordingDateFormat() const { return m_f.recordingDateFormat; }
    void setRecordingDateFormat(const QString& format) { m_f.recordingDateFormat = format; }
    QString recordingFolder() const { return m_f.recordingFolder; }
    void setRecordingFolder(const QString& folder) { m_f.recordingFolder = folder; }
    QString radioTimeId() const { return m_f.radioTimeId; }
    void setRadioTimeId(const QString& id) { m_f.radioTimeId = id; }
    bool dynamicBoost() const { return m_f.dynamicBoost; }
    void setDynamicBoost(bool on) { m_f.dynamicBoost = on; }
    int volume() const { return m_f.volume; }
    void setVolume(int volume) { m_f.volume = volume; }
    // The settings as the JSON object of the Comment column.
    QString settingsJson() const;
    // A JSON object with members sets the settings it names; any other
    // text becomes the comment.
    void setSettingsJson(const QString& text);
    // Every setting a settings block can hold, taken from the other record.
    void setSettingsFrom(const Preset& other);

    // ---- statistics, state and list bookkeeping ------------------------------

    QDateTime dateAdded() const { return m_f.dateAdded; }
    void setDateAdded(const QDateTime& when) { m_f.dateAdded = when; }
    QDateTime lastPlayed() const { return m_f.lastPlayed; }
    void setLastPlayed(const QDateTime& when) { m_f.lastPlayed = when; }
    void touchLastPlayed();
    // "yyyy-MM-dd hh:mm:ss" for storage, else "dd-MMM-yyyy"; empty for a
    // null date. An unreadable text gives a null date.
    QString dateAddedText(bool storage) const;
    void setDateAddedText(const QString& text);
    QString lastPlayedText(bool storage) const;
    void setLastPlayedText(const QString& text);
    int playCount() const { return m_f.playCount; }
    void setPlayCount(int count) { m_f.playCount = count; }
    void incrementPlayCount() { ++m_f.playCount; }

    QString infoHtml() const { return m_f.infoHtml; }
    void setInfoHtml(const QString& html) { m_f.infoHtml = html; }
    QString infoMode() const { return m_f.infoMode; }
    void setInfoMode(const QString& mode) { m_f.infoMode = mode; }
    int scheduleParam() const { return m_f.scheduleParam; }
    void setScheduleParam(int param) { m_f.scheduleParam = param; }
    bool hasConnectOption() const { return m_f.connectOption; }
    bool isFavorite() const { return m_f.favorite; }
    void setFavorite(bool on) { m_f.favorite = on; }
    bool isTrack() const { return m_f.track; }
    void setTrack(bool on) { m_f.track = on; }
    // Not from the directory service.
    bool isExternal() const { return m_f.external; }
    void setExternal(bool on) { m_f.external = on; }
    // Kept out of the rows of the HTML station lists.
    bool isHidden() const { return m_f.hidden; }
    void setHidden(bool on) { m_f.hidden = on; }
    // Plays only in a web page: flagged so, or its current stream is a website.
    bool isBrowserOnly() const { return m_f.browserOnly || opensAsWebsite(); }
    void setBrowserOnly(bool on) { m_f.browserOnly = on; }
    // Position in its preset list, -1 for none.
    int index() const { return m_f.index; }
    void setIndex(int index) { m_f.index = index; }
    QString indexKey() const;
    // Quick-preset keyboard shortcut, 0 for none.
    int shortcut() const { return m_f.shortcut; }
    void setShortcut(int shortcut) { m_f.shortcut = shortcut; }
    int connectionState() const { return m_f.connectionState; }
    void setConnectionState(int state) { m_f.connectionState = state; }
    bool isStateActive() const;
    int listPage() const { return m_f.listPage; }
    void setListPage(int page) { m_f.listPage = page; }
    // What a menu or tool bar attached; never owned.
    void* userData() const { return m_f.userData; }
    void setUserData(void* data) { m_f.userData = data; }

    // ---- logo ------------------------------------------------------------------

    // A directory station's picture is read from its file only when asked
    // for, as a row or menu shows it: a list of thousands reads none.
    QPixmap logo() const;
    void setLogo(const QPixmap& logo);
    // The local form of the logo url. With checkFile, when no file is
    // there: the station's cached ".jpg" logo, else its ".png" name in
    // the Logos folder. An empty logo url loads the logo first.
    QString logoPath(bool checkFile);
    // Loads the picture once, from the logo url's file or from the Logos
    // folder; a station without logo url gets the directory's address.
    void loadLogo();

    // ---- streams -------------------------------------------------------------

    const QList<StreamPtr>& streams() const { return m_streams; }
    int streamCount() const { return m_streams.size(); }
    // The stream flagged current, else the first; null without streams.
    StreamPtr currentStream() const;
    // As currentStream, after resetStreams when there is none.
    StreamPtr currentStreamOrNew();
    // Nothing changes when no stream has that id.
    void setCurrentStream(const QString& streamId);
    // The own stream with the other's stream id becomes current; a stream
    // of another record whose id this one lacks changes nothing.
    void setCurrentStreamFrom(const PresetStream& stream);
    StreamPtr findStream(const QString& streamId) const;
    StreamPtr findStreamByUrl(const QString& url) const;
    bool hasStreamId(const QString& streamId) const;
    bool hasStreamUrl(const QString& url) const;
    // By stream id when the record has one, else by url.
    bool hasStream(const PresetStream& stream) const;
    // Appends the stream unless the preset has it; answers the argument.
    StreamPtr addStream(const StreamPtr& stream, bool makeCurrent);
    // The record first gets an id from its url when it has none. Null when
    // the preset has the stream, else the appended copy.
    StreamPtr addStreamCopy(PresetStream& stream, bool makeCurrent);
    // addStreamCopy for many records in one pass (the first flagged one
    // stays current), until the preset holds limit streams; answers the
    // appended copies, and counts the records past the limit (repeats of a
    // stream not counted) in leftOut.
    QList<StreamPtr> addStreamCopies(QList<PresetStream>& streams, int limit = INT_MAX, int* leftOut = nullptr);
    // Overwrites the stream of the record's id, when there is one.
    void updateStream(const PresetStream& stream, bool makeCurrent);
    void updateStream(const StreamPtr& stream, bool makeCurrent);
    void removeStream(const QString& streamId);
    // Without all, the streams the user added stay.
    void clearStreams(bool all);
    // One new empty stream, flagged current.
    void resetStreams();

    // The current stream's values: empty, false or 0 without streams.
    QString currentUrl() const;
    QString currentListenUrl() const;
    QString currentBitrate() const;
    int currentBitrateValue() const;
    bool currentHasMetadata() const;
    bool currentUsesLastUrl() const;
    QString currentUrlText() const;
    int currentStreamTypeCode() const;
    // The current stream's type as the lists show it; empty without streams.
    QString currentStreamType() const;
    // These change the current stream, made first when there is none.
    void setCurrentUrl(const QString& url);
    void setCurrentListenUrl(const QString& url);
    void setCurrentMetadata(bool on);
    // The current stream's type is "Website".
    bool opensAsWebsite() const;

    // ---- conversions -----------------------------------------------------------

    // Play statistics, list bookkeeping, the tool bar and the per-station
    // settings but the recording texts keep their values.
    Preset& fromStation(const BASS::Station& station);
    Preset& fromStationItem(const TreeStationItem& row);

    // Rebuilds the custom tags of the streams as it writes them.
    void writeXml(QXmlStreamWriter& writer);
    // Takes the reader's current token: the attributes of a "Preset" start
    // element, or a "Stream" start element as a new stream, added at once
    // or, for a whole list, through the batch. The caller moves the reader.
    void readXml(const QXmlStreamReader& reader, PresetStreamBatch* batch = nullptr);

    // ---- display -----------------------------------------------------------------

    // Where the station comes from, by its current url.
    bool isLastFM() const;
    bool isLive365() const;
    bool isShoutcast() const;
    // External, Last.fm, Live365 or Shoutcast.
    bool isSpecialSource() const;
    // The source's icon, else the logo file, else the generic radio icon.
    QString sourceIconPath() const;
    // The small picture of a stream type (a code of BASS::Station); null
    // for a type without one.
    static QIcon streamTypeIcon(int type);
    // Name, country, genre, play count and comment; as HTML with the flag
    // of the country and the station's texts escaped.
    QString toolTipHtml(bool html) const;
    // In the interface language, with the state after ", ".
    QString countryText() const;
    // At most count characters, "..." after a shortened comment.
    QString commentLeft(int count) const;
    QString firstGenre() const;
    QStringList genreList() const;
    QStringList tagList() const;
    // The genre, then each tag it does not hold yet (letter case ignored).
    QString genreAndTags() const;
    // From 1000 on in thousands: "1k".
    QString playCountText() const;
    QString bitrateList() const;
    // Url texts of the streams, the current one first, each one once.
    QString urlList() const;
    // Colour names for a list cell; the background is always "white".
    void playCountColors(QString& foreground, QString& background) const;
    void bitrateColors(QString& foreground, QString& background) const;
    // Other types than MP3, WMA, AAC and OGG keep the foreground.
    void streamTypeColors(QString& foreground, QString& background) const;

private:
    struct Unstamped
    {
    };
    explicit Preset(Unstamped);
    void init(const QDateTime& lastPlayed);

    // Everything but the streams, so that copying and resetting cannot
    // forget a field.
    struct Fields
    {
        QString stationId;
        QString stationName;
        QString logoUrl;
        QString country;
        QString countryState;
        QString comment;
        QString website;
        QString genre;
        QString tags;
        QString userTags;
        QString network;
        QString city;
        QString toolbar;
        QString stationCustomTag;
        QString equalizer;
        QString folder;
        QString recordingFormat;
        QString recordingDateFormat;
        QString recordingFolder;
        QString radioTimeId;
        QString infoHtml;
        QString infoMode;
        QDateTime dateAdded;
        QDateTime lastPlayed;
        QPixmap logo;
        bool logoPending = false; // logo() reads the file
        qint32 scheduleParam = 0;
        bool connectOption = false;
        bool favorite = false;
        bool track = false;
        bool external = false;
        bool hidden = false;
        bool browserOnly = false;
        bool dynamicBoost = false;
        qint32 playCount = 0;
        qint32 volume = 0;
        qint32 index = -1;
        qint32 shortcut = 0;
        qint32 connectionState = 0;
        qint32 listPage = 0;
        void* userData = nullptr;
    };

    using TextField = QString Fields::*;
    using TextFields = QVector<QPair<QString, TextField>>;
    // The text members of the settings block, in the order they are written.
    static const TextFields& settingsTexts();
    // The text attributes of the XML element that are read as they stand.
    static const TextFields& xmlTexts();

    void appendStream(const StreamPtr& stream, bool makeCurrent);
    // hasStream among the first end streams.
    bool hasStreamBefore(const PresetStream& stream, int end) const;
    // The station's current stream first, then its others without repeats.
    void takeStationStreams(const BASS::Station& station);
    QList<StreamPtr> appendUniqueCopies(const QList<PresetStream>& streams, int limit = INT_MAX, int* leftOut = nullptr);
    StreamPtr firstCurrent() const;
    void makeCurrent(const StreamPtr& stream);
    // The first flagged stream stays the current one.
    void keepOneCurrent();
    // The local form of the logo url when a file is there, else the
    // station's cached ".jpg" logo, else its ".png" name in the Logos folder.
    QString existingLogoPath() const;
    // The logo url's file when there is one, else the Last.fm picture or
    // the station's ".jpg" in the Logos folder.
    QString logoFile() const;
    void fillLogoUrl();
    void readAttributes(const QXmlStreamAttributes& attributes);
    QString plainToolTip() const;
    QString htmlToolTip() const;
    bool currentUrlContains(const QString& text) const;

    Fields m_f;
    QList<StreamPtr> m_streams;
};
