/*
 * Turns a song into a cover picture: a search reply fills the candidate albums, the first
 * candidate whose image request starts becomes the current album, and a worker decodes its
 * picture. The id returned by each request links the finished reply to the record kept for it in
 * one of two maps. Finished ids wait in a queue and are handled from a timer, which picks the
 * parser by the record's kind. Each search gets a number, which is compared again when a reply or
 * a worker's result arrives. Progress is told only through signals.
 */
#include "bassqt/coverart.h"

#include "bassqt/constants.h"
#include "bassqt/lastfm.h"
#include "bassqt/logcategories.h"
#include "bassqt/trackinfo.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/workerresult.h"

#include <QPixmap>
#include <QTimer>

namespace BASS {

namespace {

constexpr int kFinishDelayMs = 100;

// One set of addresses shared by all CoverArt objects, built at the first call. It is handed out
// by reference so that setServices() can overwrite it.
CoverArt::Services& currentServices()
{
    static CoverArt::Services services = {
        QString::fromLatin1(kWebSearchUrl),
        QString::fromLatin1(kCoverArtLastFmApiKey),
    };
    return services;
}

} // namespace

CoverArt::Services CoverArt::services()
{
    return currentServices();
}

// Takes effect unevenly on objects that already exist: the constructor has copied the web search
// address into their not-found text, while the Last.fm key is read anew for each search address.
void CoverArt::setServices(const Services& services)
{
    currentServices() = services;
}

CoverArt::CoverArt()
{
    // Registered by name so that queued connections can carry the two signal argument types.
    qRegisterMetaType<CoverArt::coverArtType>("CoverArt::coverArtType");
    qRegisterMetaType<CoverArt::status>("CoverArt::status");
    const Services& hosts = currentServices();
    m_WebSiteArtistInfo.addressTemplate = LastFM::siteUrl() + QStringLiteral("/music/%artist%/+wiki");
    m_WebSiteArtistInfo.blankReplacement = QStringLiteral("+");
    m_WebSiteArtistInfo.start = QStringLiteral("<div id=\"wiki\">");
    m_WebSiteArtistInfo.end = QStringLiteral("</div>");
    // The two artist placeholders stay in this text; NotFoundHtml() fills them on a copy for each
    // artist.
    m_WebSiteArtistInfo.notFoundHtml = QStringLiteral("<html><b>") + tr("Nothing found about")
        + QStringLiteral(" %artist%</b><br><a href=\"") + hosts.webSearchUrl
        + QStringLiteral("/search?q=%artist_query%\"> ") + tr("Click here to search Google in your default browser")
        + QStringLiteral("</a></html>");
    ResetSearch();
    ClearDownloads();
    coverArtHttp = new CCoverArtHttp(this);
    connect(coverArtHttp, &CCoverArtHttp::sig_Finished, this, &CoverArt::slot_coverArtFinished);
}

CoverArt::~CoverArt()
{
    delete coverArtHttp;
}

// A cover address that is already known skips the search and is put into the first candidate.
// ResetSearch() has to come first: it sets m_nextAlbum to 0, so NextAlbumInfo() gives a record and
// it is the one at m_fileAlbum 0, where GetCoverArtFile() begins.
void CoverArt::DownloadCoverArt(const CDownloadInfo& info)
{
    if (info.GetCoverArt().isEmpty()) {
        DownloadAlbumInfo(info);
        return;
    }
    ResetSearch();
    const QSharedPointer<AlbumInfo> album = NextAlbumInfo();
    album->SetSmallImageUrl(info.GetCoverArt());
    album->SetTitle(info.GetAlbum());
    m_fileAlbum = 0;
    m_currentAlbum = album;
    GetCoverArtFile();
}

void CoverArt::DownloadCoverArtAndArtistInfo(const CDownloadInfo& info, bool withArtistInfo)
{
    DownloadCoverArt(info);
    if (withArtistInfo)
        DownloadArtistInfo(info);
}

// Looks at page downloads alone, so KIND_IMAGE never matches. A record stays until
// slot_coverArtEnd() has handled it, so a reply waiting for its timer still counts as pending.
bool CoverArt::IsDownloadPending(int kind, const Song& song)
{
    const QString artistTitle = song.GetArtistTitle(false);
    for (const QSharedPointer<CDownloadInfo>& info : qAsConst(m_pageDownloads)) {
        if (info->GetKind() == kind && info->GetArtistTitle(false) == artistTitle)
            return true;
    }
    return false;
}

// The records go as well as the search number, because an artist page is not tied to a search and
// would otherwise still be parsed. An id already queued then finds no record and takes the
// not-found branch of slot_coverArtEnd().
void CoverArt::StopDownloads()
{
    ClearDownloads();
    ResetSearch();
    coverArtHttp->abort();
}

// Kept as well as passed on, because the candidates are made only when first needed.
void CoverArt::SetCacheFolder(const QString& folder)
{
    m_cacheFolder = folder;
    for (const QSharedPointer<AlbumInfo>& album : qAsConst(m_albums))
        album->SetCacheFolder(folder);
}

void CoverArt::DownloadAlbumInfo(const CDownloadInfo& info)
{
    // Tested before ResetSearch(), so that asking again for the same song does not throw away the
    // search that is running for it.
    if (IsDownloadPending(KIND_ALBUM_SEARCH, info) || info.HasNoArtistTitle())
        return;
    SendCoverArtEvent(COVER_ART_SEARCH_START);
    ResetSearch();
    qCDebug(lcCoverArt) << "Start DownloadAlbumInfo";
    const QString address = GetSourceUrl(info.GetSource(), info.GetArtist(), info.GetTitle(true));
    SetStatus(STATUS_SEARCHING_COVER_ART);
    const int id = coverArtHttp->get(address, false, CCoverArtHttp::kMaxPageBytes);
    // An id of 0 means that no reply will come, so the step is ended here.
    if (id == 0) {
        SendCoverArtEvent(COVER_ART_STEP_END);
        return;
    }
    m_pageDownloads.insert(id, TrackDownload(info, KIND_ALBUM_SEARCH));
}

// Stamps the record with the current search number, so it must run after ResetSearch(), not
// before.
QSharedPointer<CDownloadInfo> CoverArt::TrackDownload(const CDownloadInfo& info, int kind)
{
    auto download = QSharedPointer<CDownloadInfo>::create(info);
    download->SetKind(kind);
    download->SetSearch(m_search);
    return download;
}

// The ten records are made once and reused by later searches. Calls after a reset give indexes 0
// to 9; the eleventh gives null, which ends the loop in FinishAlbumSearch().
QSharedPointer<AlbumInfo> CoverArt::NextAlbumInfo()
{
    if (m_albums.isEmpty()) {
        for (int i = 0; i < kCandidates; ++i) {
            auto album = QSharedPointer<AlbumInfo>::create();
            album->SetCacheFolder(m_cacheFolder);
            m_albums.append(album);
        }
    }
    if (m_nextAlbum >= kCandidates)
        return {};
    return m_albums.at(m_nextAlbum++);
}

// The album records are cleared in place, not replaced, so a pointer got earlier from
// GetAlbumInfo() refers to a record that the next search fills again.
void CoverArt::ResetSearch()
{
    ++m_search;
    m_nextAlbum = 0;
    m_currentAlbum.reset();
    m_fileAlbum = 0;
    m_artistInfo.clear();
    for (const QSharedPointer<AlbumInfo>& album : qAsConst(m_albums))
        album->Clear();
}

void CoverArt::ClearDownloads()
{
    m_pageDownloads.clear();
    m_imageDownloads.clear();
}

// Goes on from m_fileAlbum past candidates without an address or whose request does not start.
// With addresses only from index 2 on, m_fileAlbum stops at 2. When none starts it ends at 10 and
// the answer is false.
bool CoverArt::GetCoverArtFile()
{
    bool started = false;
    while (!started) {
        qCDebug(lcCoverArt) << "CoverArt::GetCoverArtFile()";
        if (m_albums.isEmpty() || m_fileAlbum < 0 || m_fileAlbum >= m_albums.size())
            break;
        m_currentAlbum = m_albums.at(m_fileAlbum);
        const QString address = m_currentAlbum->GetBestImageUrl();
        if (!address.isEmpty() && DownloadCoverArtFile(address))
            started = true;
        else
            ++m_fileAlbum;
    }
    qCDebug(lcCoverArt) << "CoverArt::GetCoverArtFile() returning " << started;
    return started;
}

bool CoverArt::DownloadCoverArtFile(const QString& address)
{
    if (address.isEmpty())
        return false;
    SendCoverArtEvent(COVER_ART_FILE_START);
    const int id = coverArtHttp->get(address, true, CCoverArtHttp::kMaxImageBytes);
    // A request that does not start still closes the step and the file it announced, so listeners
    // may see several such rounds while GetCoverArtFile() tries the candidates.
    if (id == 0) {
        SendCoverArtEvent(COVER_ART_STEP_END);
        SendCoverArtEvent(COVER_ART_FILE_END);
        return false;
    }
    m_imageDownloads.insert(id, TrackDownload(CDownloadInfo(), KIND_IMAGE));
    qCDebug(lcCoverArt) << "Inserting httpID into DownloadInfo " << id;
    return true;
}

void CoverArt::slot_coverArtFinished(const CCoverArtHttp::httpInfo* record)
{
    if (record->error)
        qCDebug(lcCoverArt) << "slot_coverArtFinished Error: " << coverArtHttp->errorString();
    // Processed from the event loop, never inside the downloader's signal.
    m_finishedIds.append(record->id);
    // One shot for each id appended, so each call of slot_coverArtEnd() takes exactly one. Only
    // the id is kept, and the record is looked up again then.
    QTimer::singleShot(kFinishDelayMs, this, &CoverArt::slot_coverArtEnd);
}

void CoverArt::slot_coverArtEnd()
{
    const int id = m_finishedIds.isEmpty() ? 0 : m_finishedIds.takeFirst();
    if (id == 0)
        return;
    QSharedPointer<CDownloadInfo> info = FindPageDownload(id);
    if (!info)
        info = FindImageDownload(id);
    if (!info) {
        qCDebug(lcCoverArt) << "DownloadInfo not found for http id " << id;
        coverArtHttp->removeById(id);
        SendCoverArtEvent(COVER_ART_NOT_FOUND);
        SendCoverArtEvent(COVER_ART_STEP_END);
        return;
    }
    qCDebug(lcCoverArt) << "slot_coverArtFinished http id " << id;
    const int kind = info->GetKind();
    // Only the artist page is not part of a search.
    const bool current = kind == KIND_ARTIST_PAGE || info->GetSearch() == m_search;
    if (!current)
        qCDebug(lcCoverArt) << "slot_coverArtFinished reply of an earlier search dropped " << id;
    else if (kind == KIND_ALBUM_SEARCH)
        ParseCoverArt(id);
    else if (kind == KIND_ARTIST_PAGE)
        ParseArtistInfo(id);
    else if (kind == KIND_IMAGE)
        LoadImage(id);
    // Removed only after the handler has run, since the handlers look the download up by this id.
    // What a worker needs has been copied by then.
    if (kind == KIND_IMAGE)
        RemoveImageDownload(id);
    else
        RemovePageDownload(id);
    coverArtHttp->removeById(id);
    // The search and the image end their step when their worker is done.
    if (current && kind != KIND_ALBUM_SEARCH && kind != KIND_IMAGE)
        SendCoverArtEvent(COVER_ART_STEP_END);
}

// An empty list leaves the candidates cleared, so no image starts and the search ends as not
// found. When an image does start, this step's end comes first and FinishImage() sends another one
// later.
void CoverArt::FinishAlbumSearch(int search, const QList<Candidate>& found)
{
    if (search != m_search)
        return;
    for (const Candidate& candidate : found) {
        const QSharedPointer<AlbumInfo> album = NextAlbumInfo();
        if (!album)
            break;
        album->SetArtist(candidate.artist);
        album->SetTitle(candidate.title);
        album->SetDetail(candidate.detail);
        album->SetSmallImageUrl(candidate.smallImageUrl);
        album->SetMediumImageUrl(candidate.mediumImageUrl);
        album->SetLargeImageUrl(candidate.largeImageUrl);
    }
    if (!GetCoverArtFile())
        SendCoverArtEvent(COVER_ART_NOT_FOUND);
    SendCoverArtEvent(COVER_ART_STEP_END);
}

// The picture is decoded, and encoded again as the track's JPEG, on a
// worker; QPixmap belongs to the GUI thread, so the worker makes a QImage.
void CoverArt::LoadImage(int id)
{
    const CCoverArtHttp::httpInfo* record = coverArtHttp->findById(id);
    const int search = m_search;
    if (!record || !m_currentAlbum) {
        FinishImage(search, DecodedImage());
        return;
    }
    // Holds the bytes for the worker, because slot_coverArtEnd() removes the download as soon as
    // this method returns.
    const QByteArray bytes = record->data;
    QT_EXT::runOnWorker<DecodedImage>(
        this,
        [bytes] {
            DecodedImage decoded;
            decoded.image = QT_EXT::PictureReader::imageFromData(bytes);
            if (!decoded.image.isNull())
                decoded.jpeg = TrackInfo::CoverArtJpeg(decoded.image);
            return decoded;
        },
        [this, search](const DecodedImage& decoded) { FinishImage(search, decoded); });
}

// While the search number still matches, m_currentAlbum is the album whose picture was asked for.
// A picture that cannot be decoded is told as not found; the next candidate is not tried.
void CoverArt::FinishImage(int search, const DecodedImage& decoded)
{
    if (search != m_search)
        return;
    const bool loaded = m_currentAlbum && !decoded.image.isNull();
    if (loaded) {
        m_currentAlbum->GetCoverImage() = QPixmap::fromImage(decoded.image);
        m_currentAlbum->SetCoverJpeg(decoded.jpeg);
    }
    SendCoverArtEvent(loaded ? COVER_ART_FILE_END : COVER_ART_NOT_FOUND);
    SendCoverArtEvent(COVER_ART_STEP_END);
}

void CoverArt::SendCoverArtEvent(int event)
{
    qCDebug(lcCoverArt) << "CoverArt::SendCoverArtEvent " << event;
    emit sig_coverArtProcess(static_cast<coverArtType>(event));
}

void CoverArt::SetStatus(int status)
{
    emit sig_statusChanged(static_cast<CoverArt::status>(status));
}

void CoverArt::RemoveImageDownload(int id)
{
    m_imageDownloads.remove(id);
}

void CoverArt::RemovePageDownload(int id)
{
    m_pageDownloads.remove(id);
}

// Gives null for an unknown id, as FindPageDownload() does; slot_coverArtEnd() relies on that to
// try one map after the other.
QSharedPointer<CDownloadInfo> CoverArt::FindImageDownload(int id)
{
    return m_imageDownloads.value(id);
}

QSharedPointer<CDownloadInfo> CoverArt::FindPageDownload(int id)
{
    return m_pageDownloads.value(id);
}

} // namespace BASS
