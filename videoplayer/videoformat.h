#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>

class QAction;

// One downloadable format of a video: the site's format code ("itag"),
// its short name (empty for a format the user is not offered), the file
// extension with its dot and the stream's address.
class VideoFormat
{
public:
    int itag = 0;
    QString name;
    QString extension;
    QString url;
    // Carries the format's full name; owned by the table of VideoHtmlInfo.
    QAction* action = nullptr;
};

using VideoFormatPtr = QSharedPointer<VideoFormat>;
// Ordered by itag.
using VideoFormats = QMap<int, VideoFormatPtr>;
