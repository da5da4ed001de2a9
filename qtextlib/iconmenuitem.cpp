/*
 * Builds menu icon records and loads their pictures from files, passing an unreadable picture on
 * as null without scaling it.
 */
#include "qtextlib/iconmenuitem.h"

#include <QSize>

namespace QT_EXT {

IconMenuItem::IconMenuItem(QObject* parent)
    : QObject(parent)
{
}

IconMenuItem::~IconMenuItem() = default;

QImage IconMenuItem::scaledImage(const QString& path, const QSize& size)
{
    const QImage image(path);
    return image.isNull() ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace QT_EXT
