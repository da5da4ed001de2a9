#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace BASS {

class TrackInfo;
// The song bookmarks and other track collections: track id to track.
using TrackInfoHash = QHash<QString, QSharedPointer<TrackInfo>>;
// Songs in an order that matters: a ranked list, a playlist.
using TrackInfoList = QList<QSharedPointer<TrackInfo>>;

// One played or bookmarked track. Copies share their cover-art bytes until
// one of them sets its own: a picture set on one copy (the stream's track)
// never shows in another (a history entry or a bookmark).
// Threads: GUI thread only.
class TrackInfo : public QObject
{
    Q_OBJECT
public:
    explicit TrackInfo(QObject* parent = nullptr);
    TrackInfo(const TrackInfo& other);
    TrackInfo& operator=(const TrackInfo& other);
    ~TrackInfo() override;

    // Drops the cover art, the flags and the texts of the song; ids,
    // video id, date-time and duration stay.
    void Clear();

    QString GetID() const { return m_f.id; }
    void SetID(const QString& id) { m_f.id = id; }
    // The one key of a song bookmark: the id, else the id the artist and
    // title give (as SetArtistTitle makes it).
    QString GetBookmarkID() const;
    QString GetUniqueID() const { return m_f.uniqueId; }
    void SetUniqueID(const QString& id) { m_f.uniqueId = id; }
    QString GetArtist() const { return m_f.artist; }
    void SetArtist(const QString& artist) { m_f.artist = artist; }
    QString GetTitle() const { return m_f.title; }
    void SetTitle(const QString& title) { m_f.title = title; }
    void GetArtistAndTitle(QString& artist, QString& title) const;
    QString GetStation() const { return m_f.station; }
    void SetStation(const QString& station) { m_f.station = station; }
    QString GetURL() const { return m_f.url; }
    void SetURL(const QString& url) { m_f.url = url; }
    QString GetFile() const { return m_f.file; }
    void SetFile(const QString& file) { m_f.file = file; }
    QString GetGenre() const { return m_f.genre; }
    void SetGenre(const QString& genre) { m_f.genre = genre; }
    QString GetPreview() const { return m_f.preview; }
    void SetPreview(const QString& preview) { m_f.preview = preview; }
    QString GetVideoID() const { return m_f.videoId; }
    void SetVideoID(const QString& id) { m_f.videoId = id; }
    QDateTime GetDateTime() const { return m_f.dateTime; }
    void SetDateTime(const QDateTime& when) { m_f.dateTime = when; }
    void SetDateTimeNow();
    // Seconds as decimal text.
    QString GetDuration() const { return m_f.duration; }
    void SetDuration(const QString& seconds) { m_f.duration = seconds; }
    // 0 when the duration is no number.
    int GetDurationSeconds() const;

    bool IsWishList() const { return m_f.wishList; }
    void SetWishList(bool on) { m_f.wishList = on; }
    bool IsVideo() const { return m_f.video; }
    void SetVideo(bool on) { m_f.video = on; }
    bool IsChecked() const { return m_f.checked; }
    void SetChecked(bool on) { m_f.checked = on; }
    bool HasVideoLink() const { return m_f.hasVideoLink; }
    void SetHasVideoLink(bool on) { m_f.hasVideoLink = on; }
    bool IsArtistEmpty() const { return m_f.artist.isEmpty(); }
    bool IsVideoIDEmpty() const { return m_f.videoId.isEmpty(); }

    // The unique id, or the id when that is empty: what tells entries apart.
    QString GetKey() const;
    // "hh:mm" of the date-time.
    QString GetTimeText() const;
    // Artist, title and station equal.
    bool IsSame(const TrackInfo& other) const;
    // "artist - title", or the artist; with cut, the part before a "("
    // that is not the first character, trimmed.
    QString GetArtistTitle(bool cut) const;
    // Splits at the first " - " (the rest is the title; without one the text
    // is the artist and the title stays); makes the id from the result when
    // there is none.
    void SetArtistTitle(const QString& text, bool isVideo);
    // An id for one play or bookmark, from the clock: each id of a run is
    // new, however close together they are made.
    void GenerateUniqueID();

    // Stored as JPEG.
    void SetCoverArt(const QPixmap& picture);
    // Takes a cover that a worker has already encoded with CoverArtJpeg.
    void SetCoverArtJpeg(const QByteArray& jpeg);
    static QByteArray CoverArtJpeg(const QImage& picture);
    bool IsCoverArtEmpty() const;
    QPixmap GetCoverArt() const;

    // One "track" element.
    void WriteXml(QXmlStreamWriter& writer) const;
    // The children of the current "track" element, up to its end.
    void ReadXml(QXmlStreamReader& reader);

    // The song bookmarks file: a "tracks" document. Tracks without an
    // artist are left out. A file that cannot be written is reported in an
    // error box and gives false; the old file then stays as it was.
    static bool WriteTracksFile(const QString& path, const TrackInfoHash& tracks);
    // Inserts every track under its id, replacing entries with the same id;
    // false only when the file cannot be opened.
    static bool ReadTracksFile(const QString& path, TrackInfoHash& tracks);

private:
    // Every field, so that copying cannot forget one.
    struct Fields
    {
        QByteArray coverArt; // JPEG; implicitly shared, copied on write
        QString id;
        QString uniqueId;
        QString artist;
        QString title;
        QString station;
        QString url;
        QString file;
        QString genre;
        QString preview;
        QString videoId;
        QDateTime dateTime;
        QString duration;
        bool wishList = false;
        bool video = false;
        bool checked = false;
        bool hasVideoLink = false;
    };

    Fields m_f;
};

} // namespace BASS
