#pragma once

#include <QString>

namespace QT_EXT {

// One image an image search found; the fields carry the names of the
// service's JSON members that fill them.
struct GoogleImageResult
{
    QString imageId;
    QString unescapedUrl;
    QString url;
    QString visibleUrl;
    QString title;
    QString titleNoFormatting;
    QString originalContextUrl;
    QString content;
    QString contentNoFormatting;
    QString tbUrl;
    int width = 0;
    int height = 0;
    int tbWidth = 0;
    int tbHeight = 0;
};

} // namespace QT_EXT
