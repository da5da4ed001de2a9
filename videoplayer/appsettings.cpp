/*
 * Reads the program's settings from the base class's store and falls back to a default wherever a
 * stored text is missing or empty. The service getters share one pattern: the stored value first,
 * then the built-in address. Both page addresses are built on pagesUrl(), so changing that one key
 * moves both pages together.
 */
#include "videoplayer/appsettings.h"

#include "platform/win/programfolder.h"
#include "videoplayer/serviceaddresses.h"

namespace {

const QString kApplicationName = QStringLiteral("Corvane");
const QString kOrganizationName = QStringLiteral("Ondrel");
const int kUnknownVolume = -1;
const QString kDefaultAudioOutput = QStringLiteral("auto");

// No installation folder found for the program's folder counts as a build tree; the constructor
// passes the answer to the base class.
bool isBuildTree()
{
    return Win::installationFolder(Win::programFolder()).isEmpty();
}

QString withTrailingSlash(const QString& url)
{
    return url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

} // namespace

const QString AppSettings::kVolumeKey = QStringLiteral("AppVolume");
const QString AppSettings::kVideoSiteKey = QStringLiteral("Services/VideoSite");
const QString AppSettings::kPagesKey = QStringLiteral("Services/Pages");
const QString AppSettings::kAudioOutputKey = QStringLiteral("Player/AudioOutput");
const QString AppSettings::kLyricsWikiKey = QStringLiteral("Services/LyricsWiki");
const QString AppSettings::kConversionKey = QStringLiteral("Services/Conversion");

AppSettings::AppSettings(QObject* parent)
    : QT_EXT::Settings(parent, kApplicationName, kOrganizationName, isBuildTree())
{
}

int AppSettings::volume() const
{
    bool ok = false;
    // A stored text that is no number, such as "loud", clears ok and gives -1, the same as a
    // missing key.
    const int volume = value(kVolumeKey, kUnknownVolume).toInt(&ok);
    return ok ? volume : kUnknownVolume;
}

void AppSettings::setVolume(int volume)
{
    setValue(kVolumeKey, volume);
}

QString AppSettings::videoSiteUrl() const
{
    const QString site = value(kVideoSiteKey).toString();
    return site.isEmpty() ? Corvane::kVideoSiteUrl : site;
}

QString AppSettings::lyricsWikiUrl() const
{
    const QString wiki = value(kLyricsWikiKey).toString();
    return wiki.isEmpty() ? Corvane::kLyricsWikiUrl : wiki;
}

QString AppSettings::conversionUrl() const
{
    QString host = value(kConversionKey).toString();
    if (host.isEmpty())
        host = Corvane::kConversionUrl;
    // A loop, so that "host//" also becomes "host"; the built-in default passes through it too.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString AppSettings::pagesUrl() const
{
    const QString pages = value(kPagesKey).toString();
    // Page names are appended directly, so "pages" has to become "pages/" first; an address that
    // already ends in a slash stays as it is.
    return withTrailingSlash(pages.isEmpty() ? Corvane::kBuiltInPagesUrl : pages);
}

QUrl AppSettings::playerPageUrl() const
{
    return QUrl(pagesUrl() + Corvane::kPlayerPageName);
}

QUrl AppSettings::listPageUrl() const
{
    return QUrl(pagesUrl() + Corvane::kListPageName);
}

QString AppSettings::audioOutput() const
{
    const QString output = value(kAudioOutputKey).toString();
    return output.isEmpty() ? kDefaultAudioOutput : output;
}
