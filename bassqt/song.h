#pragma once

#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace BASS {

// The metadata of one song, from playlists, stream titles, file tags and
// tag jobs. Copies share the picture until one of them is given a new one.
// Threads: one thread at a time uses a song; the tag writer hands whole
// records to its worker, so the picture is a QImage, which that thread may
// use. The shared picture is not locked: nobody changes it in place.
class Song : public QObject
{
    Q_OBJECT
public:
    Song();
    Song(const Song& other);
    Song& operator=(const Song& other);
    ~Song() override;

    void Clear();

    QString GetArtist() const { return m_f.artist; }
    void SetArtist(const QString& artist) { m_f.artist = artist; }
    QString GetAlbum() const { return m_f.album; }
    void SetAlbum(const QString& album) { m_f.album = album; }
    // With cut, the title before its first "(" or else " '", trimmed; a
    // title that begins with one of them is kept whole.
    QString GetTitle(bool cut = false) const;
    void SetTitle(const QString& title) { m_f.title = title; }
    QString GetGenre() const { return m_f.genre; }
    void SetGenre(const QString& genre) { m_f.genre = genre; }
    QString GetComment() const { return m_f.comment; }
    void SetComment(const QString& comment) { m_f.comment = comment; }
    // Location (URL or file) of the cover art.
    QString GetCoverArt() const { return m_f.coverArt; }
    void SetCoverArt(const QString& location) { m_f.coverArt = location; }
    QString GetFile() const { return m_f.file; }
    void SetFile(const QString& file) { m_f.file = file; }
    QString GetLyrics() const { return m_f.lyrics; }
    void SetLyrics(const QString& lyrics) { m_f.lyrics = lyrics; }
    QString GetURL() const { return m_f.url; }
    void SetURL(const QString& url) { m_f.url = url; }
    QString GetTrackAuth() const { return m_f.trackAuth; }
    void SetTrackAuth(const QString& auth) { m_f.trackAuth = auth; }

    int GetDuration() const { return m_f.duration; }
    void SetDuration(int seconds) { m_f.duration = seconds; }
    int GetBitrate() const { return m_f.bitrate; }
    void SetBitrate(int kbps) { m_f.bitrate = kbps; }
    int GetTagKind() const { return m_f.tagKind; }
    void SetTagKind(int kind) { m_f.tagKind = kind; }
    int GetTrackAuthHash() const { return m_f.trackAuthHash; }
    void SetTrackAuthHash(int hash) { m_f.trackAuthHash = hash; }
    int GetTagsRead() const { return m_f.tagsRead; }
    void SetTagsRead(int read) { m_f.tagsRead = read; }
    bool HasEmbeddedPicture() const { return m_f.hasEmbeddedPicture != 0; }
    void SetHasEmbeddedPicture(int has) { m_f.hasEmbeddedPicture = has; }

    int GetYear() const { return m_f.year; }
    void SetYear(int year) { m_f.year = year; }
    // An empty text keeps the year; a text that is no number stores 0.
    void SetYearText(const QString& text);
    // Empty unless the year is above 0.
    QString GetYearText() const;

    // Holds a copy of the picture; other copies of the song keep the old one.
    void SetPicture(const QImage& picture);
    // Null when there is none.
    QSharedPointer<QImage> GetPicture() const { return m_f.picture; }

    // The artist, or "artist - title"; with forLabel every "&" is doubled
    // for menus and labels.
    QString GetArtistTitle(bool forLabel = false) const;
    // As SplitArtistTitle, both trimmed.
    void ParseArtistTitle(const QString& text);
    // Artist up to the first " - ", title after it, neither trimmed.
    void SplitArtistTitle(const QString& text);

    bool IsEmpty() const { return m_f.artist.isEmpty() && m_f.title.isEmpty(); }
    bool HasNoArtistTitle() const { return IsEmpty(); }

    // Lyrics with "<br>" line breaks and without underline tags.
    virtual QString GetLyricsHtml() const;
    // Lyrics without line-break, underline and bold tags and with the
    // entities of "&", "<", ">", '"' and "'" decoded; with keepLineBreaks
    // the line-break tags become "\n".
    virtual QString GetLyricsText(bool keepLineBreaks) const;

private:
    // Every field, so that clearing and copying cannot forget one.
    struct Fields
    {
        qint32 duration = 0;
        qint32 bitrate = 0;
        qint32 tagKind = 0;
        qint32 year = 0;
        qint32 trackAuthHash = 0;
        QString artist;
        QString album;
        QString title;
        QString genre;
        QString comment;
        QString coverArt;
        QString file;
        QString lyrics;
        QString url;
        QString trackAuth;
        qint32 hasEmbeddedPicture = 0;
        qint32 tagsRead = 0;
        QSharedPointer<QImage> picture;
    };

    Fields m_f;
};

} // namespace BASS
