#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace QT_EXT {

// One entry of a remote folder listing, as QFtp's listInfo reports it.
struct QUrlInfo
{
    QString name;
    qint64 size = 0;
    bool isDir = false;
    bool isFile = false;
    QDateTime lastModified;
};

} // namespace QT_EXT

Q_DECLARE_METATYPE(QT_EXT::QUrlInfo)
