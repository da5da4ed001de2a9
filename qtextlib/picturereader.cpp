#include "qtextlib/picturereader.h"

#include "qtextlib/logcategories.h"

#include <QBuffer>
#include <QImageReader>

namespace QT_EXT {

QImage PictureReader::imageFromData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader);
}

// The content decides the format: cached logos are named ".jpg" whatever
// they hold.
QImage PictureReader::imageFromFile(const QString& path)
{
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

QImage PictureReader::read(QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) {
        qCDebug(lcUi) << "PictureReader refused a picture of" << size;
        return QImage();
    }
    return reader.read();
}

} // namespace QT_EXT
