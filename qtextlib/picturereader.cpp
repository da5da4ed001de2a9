/*
 * Turns bytes or a file into a decoded picture. The image functions open a QImageReader and hand
 * it to read, which lets sizeFits check the declared size, then decodes and converts; the pixmap
 * functions wrap the result. A failure on the way becomes a null image, so callers need only test
 * for that.
 */
#include "qtextlib/picturereader.h"

#include "qtextlib/logcategories.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace QT_EXT {

QImage PictureReader::imageFromData(const QByteArray& data, QByteArray* format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before the read: after it the reader has no bytes left to tell by.
    const QByteArray detected = format ? reader.format() : QByteArray();
    const QImage image = read(reader);
    // A format is given only together with a picture, so a caller gets no name for data that
    // failed to decode.
    if (format)
        *format = image.isNull() ? QByteArray() : detected;
    return image;
}

// The content decides the format: cached logos are named ".jpg" whatever
// they hold.
QImage PictureReader::imageFromFile(const QString& path)
{
    if (!isPictureFile(path))
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return read(reader);
}

QPixmap PictureReader::pixmapFromData(const QByteArray& data)
{
    return QPixmap::fromImage(imageFromData(data));
}

QPixmap PictureReader::pixmapFromFile(const QString& path)
{
    return QPixmap::fromImage(imageFromFile(path));
}

// A link counts as what it leads to.
bool PictureReader::isPictureFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing file gives a null picture without a warning.
    if (!info.exists())
        return false;
    // Tested before the file is opened, because opening a FIFO may already block.
    if (info.isFile() && info.size() <= kMaxFileBytes)
        return true;
    qCWarning(lcUi) << "PictureReader refused" << path << "- no regular file of at most" << kMaxFileBytes << "bytes";
    return false;
}

bool PictureReader::sizeFits(QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid()) {
        qCDebug(lcUi) << "PictureReader found no picture size:" << reader.errorString();
        return false;
    }
    if (size.width() > kMaxSide || size.height() > kMaxSide) {
        qCWarning(lcUi) << "PictureReader refused a picture of" << size;
        return false;
    }
    return true;
}

QImage PictureReader::read(QImageReader& reader)
{
    if (!sizeFits(reader))
        return QImage();
    // The size is only what the header declares, so broken data can still fail here.
    const QImage image = reader.read();
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace QT_EXT
