// What the window shows of a started station besides its sound: the
// country flag with its two links, and station logos that arrive later.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/dialogs/logolabel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/systemhelpers.h"

#include <QPixmap>
#include <QUrl>

namespace {

const QString kStreamFlagFolder = QStringLiteral(":/Flags/Resources/Flags/");
// A location "city - country" names a place the flag cannot show.
const QString kPlaceSeparator = QStringLiteral(" - ");

// The service's address followed by a path of ours; the text of the path
// is taken as it is, so a "#" or "?" in it is percent-encoded.
QUrl serviceLink(const QString& service, const QString& path)
{
    QUrl url(service);
    QString start = url.path(QUrl::FullyDecoded);
    while (start.endsWith(QLatin1Char('/')))
        start.chop(1);
    url.setPath(start + path, QUrl::DecodedMode);
    return url;
}

// Every character of a station's text that could end the query or start a
// fragment ("&", "#", "+", "=") is percent-encoded.
QString placeSearchLink(const QString& place)
{
    QUrl url = serviceLink(AppSettings::instance().placeSearchUrl(), QStringLiteral("/search"));
    url.setQuery(QStringLiteral("query=") + QString::fromLatin1(QUrl::toPercentEncoding(place)), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

QString encyclopediaLink(const QString& language, const QString& country)
{
    return serviceLink(AppSettings::instance().encyclopediaUrl(language), QStringLiteral("/wiki/") + country)
        .toString(QUrl::FullyEncoded);
}

QString flagCaption(const QString& country, const QString& state)
{
    QString caption;
    if (!country.isEmpty())
        caption = QStringLiteral("c:") + country;
    if (!state.isEmpty()) {
        if (!caption.isEmpty())
            caption += QLatin1Char('|');
        caption += QStringLiteral("s:") + state;
    }
    return caption;
}

} // namespace

void Saffrel::openEncyclopediaArticle(const QString& text)
{
    QT_EXT::openUrl(encyclopediaLink(encyclopediaLanguage(m_langFile), text));
}

QString Saffrel::encyclopediaLanguage(const QString& languageFile)
{
    if (languageFile.isEmpty())
        return QStringLiteral("en");
    const QString code = languageFile.left(2).toLower();
    if (code == QLatin1String("sp"))
        return QStringLiteral("es");
    if (code == QLatin1String("po"))
        return QStringLiteral("pl");
    return code;
}

// The flag of the last station would otherwise stay beside one whose
// location is unknown or names no country.
void Saffrel::showStationFlag(AppStream* stream)
{
    lblFlag->clearLogo();
    lblFlag->setToolTip(m_emptyText);
    const BASS::Station& station = stream->GetStationConst();
    const QString location = station.GetLocation();
    if (location.isEmpty())
        return;
    QString link;
    const int separator = location.indexOf(kPlaceSeparator);
    if (separator > 0) {
        link = placeSearchLink(location.left(separator));
    } else {
        const QString country = station.GetCountry();
        lblFlag->setPixmap(QPixmap(kStreamFlagFolder + country + QStringLiteral(".gif")));
        if (lblFlag->pixmap(Qt::ReturnByValue).isNull())
            return;
        const QString state = station.GetCountryState();
        link = encyclopediaLink(encyclopediaLanguage(m_langFile), country);
        lblFlag->setToolTipCaption(flagCaption(country, state));
        QString tip = tr("Click for") + QLatin1Char(' ') + tr("stations from") + QLatin1Char(' ') + location;
        if (!state.isEmpty())
            tip += QStringLiteral(", ") + state;
        tip += QStringLiteral(". ") + tr("Hold down control key and click for") + QLatin1Char(' ') +
               tr("information about") + QLatin1Char(' ') + location + QLatin1Char('.');
        lblFlag->setToolTip(tip);
    }
    lblFlag->setCursor(Qt::PointingHandCursor);
    lblFlag->setControlClickUrl(link);
}

// A logo that arrives for a stream's station or for a station button or
// preset entry. The favourites' views ask for logos of their own; they
// are not built yet.
void Saffrel::slot_logoFound(HttpLogo* loader, const QString& stationId, AppStream* stream, const QPixmap& logo)
{
    if (!stream) {
        showButtonLogo(loader, logo);
        if (!stationId.isEmpty() && !logo.isNull())
            updateFavoriteLogoInPane(stationId);
    }
    if (!stream || logo.isNull())
        return;
    // A reply for the station the stream played before it was reused.
    if (!stationId.isEmpty() && stationId != stream->GetStationID())
        return;
    stream->setLogoPixmap(logo);
    if (stream == currentStream())
        lblLogo->setPixmap(logo);
}
