#pragma once

#include "bassqt/albuminfo.h"
#include "bassqt/ccoverarthttp.h"
#include "bassqt/cdownloadinfo.h"
#include "bassqt/websiterule.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace BASS {

// Finds the cover picture of a song's album and the artist's biography.
// An album search asks one source (the image search or the Last.fm web
// service) for up to 10 album candidates and downloads the picture of the
// first one that has an address; the artist page of the Last.fm web site is
// fetched alongside. Every step is told by sig_coverArtProcess and
// sig_statusChanged. Each stream of the audio engine owns one.
// Threads: GUI thread only; the service addresses too.
class CoverArt : public QObject
{
    Q_OBJECT
public:
    enum coverArtType {
        COVER_ART_SEARCH_START = 0,
        COVER_ART_STEP_END = 1,
        COVER_ART_FILE_START = 2,
        COVER_ART_FILE_END = 3,
        COVER_ART_LYRICS_START = 4,
        COVER_ART_LYRICS_END = 5,
        COVER_ART_ARTIST_INFO_START = 6,
        COVER_ART_ARTIST_INFO_END = 7,
        COVER_ART_NOT_FOUND = 8
    };
    Q_ENUM(coverArtType)

    enum status {
        STATUS_SEARCHING_COVER_ART = 1,
        STATUS_COVER_ART_FOUND = 2,
        STATUS_COVER_ART_NOT_FOUND = 3,
        STATUS_SEARCHING_LYRICS = 4,
        STATUS_LYRICS_FOUND = 5,
        STATUS_LYRICS_NOT_FOUND = 6,
        STATUS_SEARCHING_ARTIST_INFO = 7,
        STATUS_ARTIST_INFO_FOUND = 8
    };
    Q_ENUM(status)

    // The kind of a download, kept in its CDownloadInfo.
    enum DownloadKind { KIND_ALBUM_SEARCH = 1, KIND_IMAGE = 2, KIND_ARTIST_PAGE = 4 };

    // The sources that have a request address; 1 to 6 (shops) have none.
    enum Source { SOURCE_IMAGES_SMALL = 8, SOURCE_IMAGES_ANY = 9, SOURCE_LASTFM = 10 };

    static constexpr int kCandidates = 10;
    // A chain of page forwards longer than this is not followed.
    static constexpr int kMaxForwards = 5;

    // Scheme and host of the web search, and the Last.fm key of the track
    // look-up. The Last.fm addresses are LastFM's, the image search host is
    // QT_EXT::GoogleImages's.
    struct Services
    {
        QString webSearchUrl;
        QString lastFmApiKey;
    };
    static Services services();
    static void setServices(const Services& services);

    CoverArt();
    ~CoverArt() override;

    void DownloadCoverArt(const CDownloadInfo& info);
    void DownloadCoverArtAndArtistInfo(const CDownloadInfo& info, bool withArtistInfo);
    virtual void DownloadArtistInfo(const CDownloadInfo& info);
    // True when a page download of that kind runs for the same artist and title.
    virtual bool IsDownloadPending(int kind, const Song& song);
    void StopDownloads();

    QSharedPointer<AlbumInfo> GetAlbumInfo() const { return m_currentAlbum; }
    QString GetArtistInfo() const { return m_artistInfo; }
    QString GetLyrics() const { return m_lyrics; }
    // Where the candidates' local image files may be deleted.
    void SetCacheFolder(const QString& folder);

    // The search address of a source, empty when it has none.
    virtual QString GetSourceUrl(int source, const QString& artist, const QString& title);

signals:
    void sig_coverArtProcess(CoverArt::coverArtType type);
    void sig_statusChanged(CoverArt::status status);

public slots:
    void slot_coverArtFinished(const BASS::CCoverArtHttp::httpInfo* record);
    void slot_coverArtEnd();

protected:
    virtual bool GetCoverArtFile();
    virtual void ParseCoverArt(int id);
    virtual void ParseArtistInfo(int id);
    virtual QSharedPointer<AlbumInfo> NextAlbumInfo();
    virtual void SendCoverArtEvent(int event);
    virtual void RemoveImageDownload(int id);
    virtual void RemovePageDownload(int id);
    virtual QSharedPointer<CDownloadInfo> FindImageDownload(int id);
    virtual QSharedPointer<CDownloadInfo> FindPageDownload(int id);
    virtual void SetStatus(int status);
    virtual void DownloadAlbumInfo(const CDownloadInfo& info);
    virtual void DownloadArtistInfoPage(const CDownloadInfo& info, const QString& address);

private:
    // One album found by a search reply, as its parser reads it.
    struct Candidate
    {
        QString artist;
        QString title;
        QString detail;
        QString smallImageUrl;
        QString mediumImageUrl;
        QString largeImageUrl;
    };
    // Pure parsers, run on a worker thread.
    static QList<Candidate> ParseAlbumSearch(int source, const QString& reply, const QString& artist,
                                             const QString& artistTitle);
    static QList<Candidate> ParseGoogleImages(const QString& reply, const QString& artistTitle);
    static QList<Candidate> ParseLastFMImages(const QString& reply, const QString& artist);

    bool DownloadCoverArtFile(const QString& address);
    QSharedPointer<CDownloadInfo> TrackDownload(const CDownloadInfo& info, int kind);
    void ResetSearch();
    void ClearDownloads();
    // The search's candidates become album records; the first with an
    // image address is downloaded. Dropped when a newer search runs.
    void FinishAlbumSearch(int search, const QList<Candidate>& found);
    void LoadImage(int id);
    // The decoded picture and its JPEG form, both made on the worker.
    struct DecodedImage
    {
        QImage image;
        QByteArray jpeg;
    };
    void FinishImage(int search, const DecodedImage& decoded);
    QString ArtistInfoFromPage(const QString& page) const;
    QString NotFoundHtml(const QString& artist) const;
    QString ForwardTarget(const QString& page, int id) const;

    int m_nextAlbum = 0;
    int m_fileAlbum = 0;
    QString m_lyrics;
    QString m_artistInfo;
    QMap<int, QSharedPointer<CDownloadInfo>> m_pageDownloads;
    QMap<int, QSharedPointer<CDownloadInfo>> m_imageDownloads;
    QList<QSharedPointer<AlbumInfo>> m_albums;
    QSharedPointer<AlbumInfo> m_currentAlbum;
    CCoverArtHttp* coverArtHttp = nullptr;
    WebSiteRule m_WebSiteArtistInfo;
    QString m_cacheFolder;
    QList<int> m_finishedIds; // oldest first
    // Counts the searches: a reply or a worker's result of an earlier one
    // is dropped, so a newer title's look-up wins.
    int m_search = 0;
};

} // namespace BASS
