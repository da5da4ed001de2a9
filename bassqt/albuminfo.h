#pragma once

#include "bassqt/disc.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

namespace BASS {

inline constexpr int MAX_DISCS = 5;

// One album candidate of a cover-art search: artist, title, image
// addresses, the loaded picture and the discs with their tracks. Copies share
// their Disc objects. The local image file is deleted by Clear only when it
// lies inside the cache folder the record was given.
// Threads: GUI thread only.
class AlbumInfo
{
public:
    AlbumInfo();
    AlbumInfo(const AlbumInfo& other) = default;
    AlbumInfo& operator=(const AlbumInfo& other) = default;
    virtual ~AlbumInfo();

    // Empties the record; the release date, the price and the cache folder stay.
    virtual void Clear();

    QString GetArtist() const { return m_artist; }
    void SetArtist(const QString& artist) { m_artist = artist; }
    // The album's id at its source (the MusicBrainz id from Last.fm).
    QString GetDetail() const { return m_detail; }
    void SetDetail(const QString& detail) { m_detail = detail; }
    QString GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    QString GetSmallImageUrl() const { return m_smallImageUrl; }
    void SetSmallImageUrl(const QString& url) { m_smallImageUrl = url; }
    QString GetMediumImageUrl() const { return m_mediumImageUrl; }
    void SetMediumImageUrl(const QString& url) { m_mediumImageUrl = url; }
    QString GetLargeImageUrl() const { return m_largeImageUrl; }
    void SetLargeImageUrl(const QString& url) { m_largeImageUrl = url; }
    // The largest address known, empty when none is.
    QString GetBestImageUrl() const;

    QString GetPreviewUrl() const { return m_previewUrl; }
    void SetPreviewUrl(const QString& url) { m_previewUrl = url; }
    QString GetImageFile() const { return m_imageFile; }
    void SetImageFile(const QString& path) { m_imageFile = path; }
    QString GetReleaseDate() const { return m_releaseDate; }
    void SetReleaseDate(const QString& date) { m_releaseDate = date; }
    QString GetPrice() const { return m_price; }
    void SetPrice(const QString& price) { m_price = price; }
    QString GetGenre() const { return m_genre; }
    void SetGenre(const QString& genre) { m_genre = genre; }
    int GetSongDisc() const { return m_songDisc; }
    void SetSongDisc(int disc) { m_songDisc = disc; }
    QString GetCacheFolder() const { return m_cacheFolder; }
    void SetCacheFolder(const QString& folder) { m_cacheFolder = folder; }

    QPixmap& GetCoverImage() { return m_picture; }
    const QPixmap& GetCoverImage() const { return m_picture; }
    // The picture as JPEG, encoded where it was decoded; empty when unknown.
    const QByteArray& GetCoverJpeg() const { return m_pictureJpeg; }
    void SetCoverJpeg(const QByteArray& jpeg) { m_pictureJpeg = jpeg; }
    bool HasCoverArt() const { return !m_imageFile.isEmpty() || !m_picture.isNull(); }

    QList<QSharedPointer<Disc>>& GetDiscs() { return m_discs; }
    // Creates the MAX_DISCS discs on first use; null outside 0 .. MAX_DISCS - 1.
    QSharedPointer<Disc> GetDisc(int index);

private:
    void deleteCachedImageFile() const;

    QString m_artist;
    QString m_detail;
    QString m_title;
    QString m_mediumImageUrl;
    QString m_smallImageUrl;
    QString m_largeImageUrl;
    QString m_previewUrl;
    QString m_imageFile;
    QString m_releaseDate;
    QString m_price;
    QString m_genre;
    QString m_cacheFolder;
    QPixmap m_picture;
    QByteArray m_pictureJpeg;
    int m_songDisc = -1;
    QList<QSharedPointer<Disc>> m_discs;
};

} // namespace BASS
