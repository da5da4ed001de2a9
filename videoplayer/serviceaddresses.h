#pragma once

#include <QString>

// Where Corvane's pages and the video site are, unless [Services] in its
// settings file says otherwise.
namespace Corvane {

// The video site whose player the pages embed; [Services] VideoSite
// replaces it. The same site as Velmora's.
inline const QString kVideoSiteUrl = QStringLiteral("https://www.youtube.com");
// The folder the player and list pages are loaded from; [Services] Pages
// replaces it. The pages built into the program by default.
inline const QString kBuiltInPagesUrl = QStringLiteral("qrc:/videoplayer/pages");
// The lyrics page's start; [Services] LyricsWiki replaces it.
inline const QString kLyricsWikiUrl = QStringLiteral("https://lyrics.fandom.com");
// The host of the maker's page that turns a video into MP3 ("velmora/
// video2mp3.php"); [Services] Conversion replaces it.
inline const QString kConversionUrl = QStringLiteral("https://www.ondrel.com");
inline const QString kPlayerPageName = QStringLiteral("ytplayer_simple.html");
inline const QString kListPageName = QStringLiteral("yt_videos.html");

} // namespace Corvane
