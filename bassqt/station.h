#pragma once

#include "bassqt/stationstream.h"
#include "qtextlib/stringhelpers.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <typeinfo>

namespace BASS {

// The radio library's record of one station: identity, description, dates,
// counters, flags and its streams, one of which is current. Directory
// clients clear it and fill it; consumers copy it by assignment.
// Threads: created and changed on the GUI thread; the engine's connect
// thread only reads the current stream's URL while the GUI thread leaves
// the station alone, so nothing is locked.
class Station : public QObject
{
    Q_OBJECT
public:
    // Bits of the state flags.
    enum ChangeFlag { FlagPlaying = 2, FlagRecording = 4 };

    Station();
    Station(const Station& other);
    ~Station() override;
    Station& operator=(const Station& other);
    // Takes the other's record, streams and all, without copying them; the
    // other is left cleared.
    void TakeFrom(Station& other);

    void Clear();

    static QString StreamTypeToString(int code, const QString& fallback = QString());
    static int StreamTypeFromString(const QString& text);

    // Streams
    const StationStream& GetStream() const { return m_stream; }
    StationStream& EditStream() { return m_stream; }
    void SetStream(const StationStream& stream) { m_stream = stream; }
    QString GetURL() const { return m_stream.GetURL(); }
    const QList<StationStream*>& GetStreams() const { return m_streams; }
    void AddStream(const StationStream& stream, bool makeCurrent);
    void ClearStreams();
    bool HasStreamURL(const QString& url) const;

    // Identity
    bool IsStationIDEmpty() const;
    bool IsEmpty() const;
    bool IsValid() const;

    // Texts. With forLabel every "&" is doubled for menus and labels.
    QString GetName(bool forLabel = false) const;
    void SetName(const QString& name) { m_f.name = QT_EXT::withoutControlCharacters(name); }
    QString GetWebsite() const { return m_f.website; }
    void SetWebsite(const QString& website) { m_f.website = website; }
    QString GetNetwork() const { return m_f.network; }
    void SetNetwork(const QString& network) { m_f.network = network; }
    QString GetRegion() const { return m_f.region; }
    void SetRegion(const QString& region) { m_f.region = region; }
    QString GetCountry() const { return m_f.country; }
    void SetCountry(const QString& country) { m_f.country = country; }
    QString GetCountryState() const { return m_f.countryState; }
    void SetCountryState(const QString& state) { m_f.countryState = state; }
    QString GetCity() const { return m_f.city; }
    void SetCity(const QString& city) { m_f.city = city; }
    QString GetLocation() const { return m_f.location; }
    void SetLocation(const QString& location) { m_f.location = location; }
    QString GetGenre() const { return m_f.genre; }
    void SetGenre(const QString& genre) { m_f.genre = genre; }
    QString GetTags() const { return m_f.tags; }
    void SetTags(const QString& tags) { m_f.tags = tags; }
    QString GetLogo() const { return m_f.logo; }
    void SetLogo(const QString& logo) { m_f.logo = logo; }
    QString GetStationID() const { return m_f.stationId; }
    void SetStationID(const QString& id) { m_f.stationId = id; }
    QString GetBroadcaster() const { return m_f.broadcaster; }
    void SetBroadcaster(const QString& broadcaster) { m_f.broadcaster = broadcaster; }
    QString GetRecordingFormat() const { return m_f.recordingFormat; }
    void SetRecordingFormat(const QString& format) { m_f.recordingFormat = format; }
    QString GetRecordingDateFormat() const { return m_f.recordingDateFormat; }
    void SetRecordingDateFormat(const QString& format) { m_f.recordingDateFormat = format; }
    QString GetRecordingFolder() const { return m_f.recordingFolder; }
    void SetRecordingFolder(const QString& folder) { m_f.recordingFolder = folder; }
    // The current stream's tag when it has one, else the station's.
    QString GetCustomTag() const;
    void SetCustomTag(const QString& tag) { m_f.customTag = tag; }
    // The comment may end in "Username=...|Password=...|"; readers get it
    // without that part.
    void SetComment(const QString& comment) { m_f.comment = comment; }
    QString ParseURLCredentials() const;

    // Numbers and flags
    void SetMetadata(int kind) { m_f.metadataKind = kind; }
    bool HasMetadata() const { return m_f.metadataKind == 1; }
    void SetFavorite(int favorite) { m_f.favorite = favorite; }
    bool IsFavorite() const { return m_f.favorite != 0; }
    void SetPlayCount(int count) { m_f.playCount = count; }
    int GetPlayCount() const { return m_f.playCount; }
    void SetCounter(int counter) { m_f.counter = counter; }
    int GetCounter() const { return m_f.counter; }
    void SetPresetNumber(int number) { m_f.presetNumber = number; }
    int GetPresetNumber() const { return m_f.presetNumber; }
    // The Last.fm playlist number of a user playlist station; 0 for others.
    int GetPlaylistNumber() const { return m_f.playlistNumber; }
    void SetPlaylistNumber(int number) { m_f.playlistNumber = number; }
    void SetOpenAsWebsite(int value) { m_f.openAsWebsite = value; }
    int GetOpenAsWebsite() const { return m_f.openAsWebsite; }
    void SetChangeFlags(qint32 flags) { m_f.changeFlags = flags; }
    qint32 GetChangeFlags() const { return m_f.changeFlags; }
    void SetConnectOption(bool on) { m_f.connectOption = on; }
    bool HasConnectOption() const { return m_f.connectOption; }
    void SetLastURLFlag(bool on) { m_f.lastUrlFlag = on; }
    bool GetLastURLFlag() const { return m_f.lastUrlFlag; }
    void SetExternal(bool on) { m_f.external = on; }
    bool IsExternal() const { return m_f.external; }
    void SetMembersOnly(bool on) { m_f.membersOnly = on; }
    bool IsMembersOnly() const { return m_f.membersOnly; }
    void SetItemData(quintptr data) { m_f.itemData = data; }
    quintptr GetItemData() const { return m_f.itemData; }

    // Dates. The US form is "M/d/yyyy h:mm:ss AP" in English, as the
    // directory writes it.
    void SetDateAdded(const QDateTime& when) { m_f.dateAdded = when; }
    QDateTime GetDateAdded() const { return m_f.dateAdded; }
    void SetLastPlayed(const QDateTime& when) { m_f.lastPlayed = when; }
    QDateTime GetLastPlayed() const { return m_f.lastPlayed; }
    // Otherwise Qt's text date form; an unreadable text gives a null date.
    void SetDateAddedFromText(const QString& text, bool usForm);
    // A null date for a text not in the US form.
    static QDateTime FromUsDateText(const QString& text);
    // Otherwise "ddd d MMM yyyy"; empty for a null date.
    QString FormatDate(bool usForm) const;
    // Otherwise "ddd d MMM yyyy hh:mm"; empty for a null date.
    QString GetLastPlayedText(bool usForm) const;

    virtual const std::type_info& RuntimeType() const;
    virtual const std::type_info& RuntimeTypeId() const;
    virtual void SetMarked(bool marked);
    virtual bool IsMarked() const;
    virtual QString GetComment() const;
    // Empty when the counter is 0.
    virtual QString GetCounterText() const;
    virtual QString GetPlayCountText() const;
    virtual bool IsMP3() const;
    virtual bool IsMP3Pro() const;
    virtual bool IsWMA() const;
    virtual bool IsAAC() const;
    virtual bool IsOGG() const;
    virtual bool IsFLAC() const;
    // rtsp addresses and the extensions "ram", "smil" and "rm" (exact case).
    virtual bool IsRealMediaURL(const QString& url) const;
    virtual bool IsPlaying() const;
    // The first differing field gives: website 2, genre 3, name 4,
    // country 6, region 5, network 7, comment 8; -1 when none differs or
    // other is null.
    virtual int Compare(const Station* other) const;

private:
    // Everything but the streams, so that clearing and copying cannot
    // forget a field.
    struct Fields
    {
        QString name;
        QString website;
        QString network;
        QString region;
        QString country;
        QString comment;
        QString genre;
        QString tags;
        QString customTag;
        QString logo;
        QString countryState;
        QString city;
        QString location;
        bool connectOption = false;
        QDateTime dateAdded;
        QDateTime lastPlayed;
        quintptr itemData = 0;
        qint32 counter = 0;
        qint32 playCount = 0;
        qint32 changeFlags = 0;
        qint32 favorite = 0;
        qint32 presetNumber = 0;
        qint32 playlistNumber = 0;
        qint32 openAsWebsite = 0;
        QString stationId;
        QString broadcaster;
        qint32 metadataKind = 0;
        QString recordingFormat;
        QString recordingDateFormat;
        QString recordingFolder;
        bool marked = false;
        bool lastUrlFlag = false;
        bool membersOnly = false;
        bool external = false;
    };

    StationStream m_stream;
    QList<StationStream*> m_streams;
    Fields m_f;
};

} // namespace BASS
