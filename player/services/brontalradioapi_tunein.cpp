// The directory client's plain look-ups through its own HTTP client: a
// station's TuneIn search page, its RadioTime information, any page.
#include "player/services/brontalradioapi.h"

#include "player/storage/appsettings.h"
#include "qtextlib/stringhelpers.h"

#include <QGuiApplication>
#include <QUrl>

// Asked in the background for what is on now: a failure shows where the
// answer would, never in a box.
int BrontalRadioAPI::tuneInSearch(const Preset& preset)
{
    return http.get(AppSettings::instance().tuneInSiteUrl() + QStringLiteral("/search/?query=")
                        + QT_EXT::percentEncode(preset.stationName()),
                    false);
}

// Ctrl held searches whatever id the station has.
int BrontalRadioAPI::radioTimeTune(const Preset& preset, bool searchIfMissing)
{
    const QString id = preset.radioTimeId();
    if (id.toLongLong() != 0 && !ctrlHeld())
        return http.get(AppSettings::instance().radioTimeUrl() + QStringLiteral("/2.0/json/TuneJson.aspx?StationId=")
                            + QT_EXT::percentEncode(id),
                        false);
    return searchIfMissing ? tuneInSearch(preset) : 0;
}

// A "file:" address would be read from the disk into the caller's page.
int BrontalRadioAPI::httpGet(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return 0;
    return http.get(url, false);
}

bool BrontalRadioAPI::ctrlHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}
