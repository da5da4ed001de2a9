#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

class QImageReader;

namespace QT_EXT {

// Decodes pictures from files and from network data. The size is read from
// the picture's header first, and a picture whose width or height passes
// kMaxSide is refused before a pixel is decoded: a file of a few kilobytes
// can declare gigabytes. A picture whose size cannot be read is refused too.
// Refused or broken pictures give a null picture.
//
// The image functions may run on any thread; the pixmap ones on the GUI
// thread only.
class PictureReader
{
public:
    static constexpr int kMaxSide = 4096;

    static QImage imageFromData(const QByteArray& data);
    static QImage imageFromFile(const QString& path);
    static QPixmap pixmapFromData(const QByteArray& data);
    static QPixmap pixmapFromFile(const QString& path);

private:
    static QImage read(QImageReader& reader);
};

} // namespace QT_EXT
