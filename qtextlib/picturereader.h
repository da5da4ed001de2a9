#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

class QImageReader;

namespace QT_EXT {

// Decodes every picture that comes from outside: files, network data, tags
// and tag jobs. The size is read from the picture's header first, and a
// picture whose width or height passes kMaxSide is refused before a pixel
// is decoded (a file of a few kilobytes can declare gigabytes), with a
// warning in the log. A picture whose size cannot be read is refused too.
// A path is read only when it names a regular file of at most kMaxFileBytes:
// paths come from users, imported bookmarks and station lists, and a FIFO
// or a device would block the reading thread for good. Refused or broken
// pictures give a null picture.
//
// Images come in the format a pixmap takes as it is, so turning one into a
// pixmap on the GUI thread copies nothing.
//
// The image functions may run on any thread; the pixmap ones on the GUI
// thread only.
class PictureReader
{
public:
    static constexpr int kMaxSide = 4096;
    // As large as the largest picture at four bytes a pixel, uncompressed.
    static constexpr qint64 kMaxFileBytes = qint64(kMaxSide) * kMaxSide * 4;

    // With format, the picture's format name ("png", "jpeg" ...).
    static QImage imageFromData(const QByteArray& data, QByteArray* format = nullptr);
    static QImage imageFromFile(const QString& path);
    static QPixmap pixmapFromData(const QByteArray& data);
    static QPixmap pixmapFromFile(const QString& path);

private:
    static bool isPictureFile(const QString& path);
    static bool sizeFits(QImageReader& reader);
    static QImage read(QImageReader& reader);
};

} // namespace QT_EXT
