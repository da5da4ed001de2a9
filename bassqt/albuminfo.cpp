#include "bassqt/albuminfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BASS {

AlbumInfo::AlbumInfo()
{
    qDebug() << "AlbumInfo()";
    Clear();
}

AlbumInfo::AlbumInfo(const AlbumInfo& other)
{
    *this = other;
}

AlbumInfo& AlbumInfo::operator=(const AlbumInfo& other)
{
    if (this == &other)
        return *this;
    m_artist = other.m_artist;
    m_detail = other.m_detail;
    m_title = other.m_title;
    m_mediumImageUrl = other.m_mediumImageUrl;
    m_smallImageUrl = other.m_smallImageUrl;
    m_largeImageUrl = other.m_largeImageUrl;
    m_previewUrl = other.m_previewUrl;
    m_imageFile = other.m_imageFile;
    m_releaseDate = other.m_releaseDate;
    m_price = other.m_price;
    m_genre = other.m_genre;
    m_cacheFolder = other.m_cacheFolder;
    m_picture = other.m_picture;
    m_songDisc = other.m_songDisc;
    m_discs = other.m_discs;
    return *this;
}

AlbumInfo::~AlbumInfo()
{
    qDebug() << "~AlbumInfo()";
    m_discs.clear();
}

void AlbumInfo::Clear()
{
    m_detail.clear();
    m_title.clear();
    m_artist.clear();
    m_largeImageUrl.clear();
    m_mediumImageUrl.clear();
    m_smallImageUrl.clear();
    if (!m_imageFile.isEmpty())
        deleteCachedImageFile();
    m_imageFile.clear();
    m_previewUrl.clear();
    m_genre.clear();
    m_songDisc = -1;
    if (!m_picture.isNull())
        m_picture = QPixmap();
    m_discs.clear();
}

QString AlbumInfo::GetBestImageUrl() const
{
    if (!m_largeImageUrl.isEmpty())
        return m_largeImageUrl;
    if (!m_mediumImageUrl.isEmpty())
        return m_mediumImageUrl;
    return m_smallImageUrl;
}

QSharedPointer<Disc> AlbumInfo::GetDisc(int index)
{
    if (m_discs.isEmpty()) {
        for (int i = 0; i < MAX_DISCS; ++i)
            m_discs.append(QSharedPointer<Disc>::create());
    }
    if (index < 0 || index >= MAX_DISCS)
        return {};
    return m_discs.at(index);
}

// The file name comes with the record, so only a file in the cache folder
// (the folder itself resolved, the entry not followed) is deleted.
void AlbumInfo::deleteCachedImageFile() const
{
    const QString cache = m_cacheFolder.isEmpty() ? QString() : QDir(m_cacheFolder).canonicalPath();
    const QFileInfo file(m_imageFile);
    const QString folder = file.absoluteDir().canonicalPath();
    if (cache.isEmpty() || folder.isEmpty() || !(folder == cache || folder.startsWith(cache + QLatin1Char('/')))) {
        qDebug() << "AlbumInfo::Clear image file outside the cache folder kept:" << m_imageFile;
        return;
    }
    QFile::remove(folder + QLatin1Char('/') + file.fileName());
}

} // namespace BASS
