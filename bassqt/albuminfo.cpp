/*
 * Resets an album record, picks its best image address and hands out its discs. The constructor
 * and later resets share Clear, which also removes the cached image file if its resolved folder is
 * the cache folder or lies below it.
 */
#include "bassqt/albuminfo.h"

#include "bassqt/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BASS {

AlbumInfo::AlbumInfo()
{
    Clear();
}

AlbumInfo::~AlbumInfo() = default;

void AlbumInfo::Clear()
{
    m_detail.clear();
    m_title.clear();
    m_artist.clear();
    m_largeImageUrl.clear();
    m_mediumImageUrl.clear();
    m_smallImageUrl.clear();
    // The file goes first, because deleteCachedImageFile reads the path that the next step
    // empties.
    if (!m_imageFile.isEmpty())
        deleteCachedImageFile();
    m_imageFile.clear();
    m_previewUrl.clear();
    m_genre.clear();
    m_songDisc = -1;
    if (!m_picture.isNull())
        m_picture = QPixmap();
    m_pictureJpeg.clear();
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
    // The first call makes all five discs, even when its index is then refused: 4 gives the last
    // disc, 5 and -1 give null.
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
    // An empty name must not reach QDir, which would take it as the current directory.
    const QString cache = m_cacheFolder.isEmpty() ? QString() : QDir(m_cacheFolder).canonicalPath();
    const QFileInfo file(m_imageFile);
    const QString folder = file.absoluteDir().canonicalPath();
    // canonicalPath is empty for a folder that does not exist, so the file is then kept. The added
    // slash stops "/a/cache2" from passing as a subfolder of "/a/cache".
    if (cache.isEmpty() || folder.isEmpty() || !(folder == cache || folder.startsWith(cache + QLatin1Char('/')))) {
        qCDebug(lcCoverArt) << "AlbumInfo::Clear image file outside the cache folder kept:" << m_imageFile;
        return;
    }
    QFile::remove(folder + QLatin1Char('/') + file.fileName());
}

} // namespace BASS
