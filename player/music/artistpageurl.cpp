#include "player/music/artistpageurl.h"

#include "bassqt/lastfm.h"
#include "qtextlib/stringhelpers.h"

QString artistPageUrl(const QString& artist)
{
    return BASS::LastFM::siteUrl() + QStringLiteral("/music/") + QT_EXT::percentEncode(artist) + QStringLiteral("/+wiki");
}
