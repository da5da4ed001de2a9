/*
 * Runs a weather lookup as a chain of three HTTP requests, each started from the reply to the one
 * before: the place name is geocoded, the location found is asked for its current conditions, then
 * for its forecast. slot_Finished drives the chain, telling the replies apart by the request ids
 * kept in pendingRequests. The location stays in a member between the steps, and weatherHtml
 * gathers the two parts of the page, handed out only when the forecast has been added.
 */
#include "player/services/weatherapi.h"

#include "player/services/weatherdata.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "qtextlib/htmlsanitizer.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWeather, "velmora.weather", QtWarningMsg)

namespace {

// The service's metric units.
const int kWeatherUnitType = 1;

QString queryPair(const QString& key, const QString& value)
{
    return QLatin1Char('&') + key + QLatin1Char('=') + QT_EXT::percentEncode(value);
}

// The text inside the item's CDATA section; empty without one.
QString itemDescription(const QString& item)
{
    const QString opening = QStringLiteral("<![CDATA[");
    const int start = item.indexOf(opening);
    if (start < 0)
        return QString();
    const int from = start + opening.size();
    const int end = item.indexOf(QStringLiteral("]]>"), from);
    // Without a closing mark end is -1, and the length -1 takes the rest of the item. With the
    // opening mark at 20, its 9 characters put from at 29; a closing mark at 50 then gives 21
    // characters.
    return item.mid(from, end < 0 ? -1 : end - from);
}

} // namespace

WeatherAPI::WeatherAPI(QObject* parent)
    : QObject(parent)
{
    connect(&http, &QT_EXT::QHttpExt::sig_Finished, this, &WeatherAPI::slot_Finished);
}

void WeatherAPI::lookupCapitalWeather(const QString& countryName)
{
    // The replies of the lookup before are of no use any more.
    pendingRequests.clear();
    // The ids are forgotten before the abort, so a record that still arrives for one of them finds
    // no entry in slot_Finished and is dropped.
    http.abortAll();
    weatherHtml.clear();
    const QString capital = AppSettings::instance().countriesFile().capital(countryName);
    // The country's own name is the second choice, for an empty capital or a request that did not
    // start; a geocoding request that fails later does not come back here.
    if (!lookupCity(capital))
        lookupCity(countryName);
}

bool WeatherAPI::lookupCity(const QString& place)
{
    if (place.isEmpty())
        return false;
    const QString url = AppSettings::instance().geocodingUrl() + QStringLiteral("/geocode?appid=")
        + AppSettings::instance().weatherAppId() + QStringLiteral("&q=") + QT_EXT::percentEncode(place);
    const int id = http.get(url, false);
    if (id == 0)
        return false;
    qCDebug(lcWeather) << "looking up" << place;
    pendingRequests.insert(id, PlaceLookup);
    emit signal_Status(tr("Looking up city"), true);
    return true;
}

QString WeatherAPI::locationQuery(const IPLocation& location)
{
    // The first usable form wins. Coordinates count only as a pair, so a location with a latitude
    // alone goes on to its city code.
    if (!location.Latitude.isEmpty() && !location.Longitude.isEmpty())
        return queryPair(QStringLiteral("lat"), location.Latitude)
            + queryPair(QStringLiteral("long"), location.Longitude);
    if (!location.cityCode.isEmpty())
        return queryPair(QStringLiteral("citycode"), location.cityCode);
    if (!location.ZipPostalCode.isEmpty())
        return queryPair(QStringLiteral("zipcode"), location.ZipPostalCode);
    return QString();
}

bool WeatherAPI::requestWeather(const IPLocation& location, bool forecast, int unitType)
{
    const QString query = locationQuery(location);
    if (query.isEmpty())
        return false;
    const QString format = forecast ? QStringLiteral("Forecast") : QStringLiteral("LiveCompactWeather");
    const QString url = AppSettings::instance().weatherUrl() + QStringLiteral("/get") + format
        + QStringLiteral("RSS.aspx?ACode=") + AppSettings::instance().weatherAccessCode() + query
        + QStringLiteral("&unittype=") + QString::number(unitType);
    const int id = http.get(url, false);
    if (id == 0)
        return false;
    qCDebug(lcWeather) << "asking for" << format;
    pendingRequests.insert(id, forecast ? Forecast : CurrentConditions);
    emit signal_Status(tr("Getting weather"), true);
    return true;
}

void WeatherAPI::slot_Finished(const QT_EXT::QHttpExt::httpInfo* record)
{
    const auto pending = pendingRequests.find(record->id);
    if (pending == pendingRequests.end())
        return;
    const RequestKind kind = pending.value();
    // Taken out before the reply is handled, as the handling can add the entry of the next
    // request; kind was copied because the iterator ends here.
    pendingRequests.erase(pending);
    if (record->error) {
        fail(record->errorText);
        return;
    }
    switch (kind) {
    case PlaceLookup:
        placeFound(record->text);
        break;
    case CurrentConditions:
        parseWeather(record->text, weatherHtml, false);
        // The conditions are already in weatherHtml when the forecast is asked for, which puts
        // them above the forecast table.
        requestWeather(location, true, kWeatherUnitType);
        break;
    case Forecast:
        parseWeather(record->text, weatherHtml, true);
        emit signal_Ready(weatherHtml);
        break;
    }
}

void WeatherAPI::placeFound(const QString& reply)
{
    location.parse(reply);
    if (!requestWeather(location, false, kWeatherUnitType))
        fail(tr("Lookup failed"));
}

void WeatherAPI::fail(const QString& text)
{
    qCDebug(lcWeather) << "failed:" << text;
    emit signal_Status(text, false);
}

void WeatherAPI::parseWeather(const QString& reply, QString& html, bool forecast)
{
    if (!forecast) {
        parseCurrentConditions(reply, html);
        return;
    }
    WeatherData data;
    data.parse(reply);
    data.toHtml(html);
}

void WeatherAPI::parseCurrentConditions(const QString& reply, QString& html)
{
    QT_EXT::QtTextParse scan(reply);
    bool first = true;
    // The one scan moves on with each call; an empty text ends the loop, whether no item is left
    // or the next one is empty.
    for (QString item = WeatherData::nextElementText(scan, QStringLiteral("item")); !item.isEmpty();
         item = WeatherData::nextElementText(scan, QStringLiteral("item"))) {
        const QString title = QT_EXT::QtTextParse(item).getTagText(QStringLiteral("title")).toHtmlEscaped();
        const QString date = QT_EXT::QtTextParse(item).getTagText(QStringLiteral("pubDate")).toHtmlEscaped();
        const QString link = QT_EXT::QtTextParse(item).getTagText(QStringLiteral("link"));
        const QString description = QT_EXT::sanitizeHtml(itemDescription(item));
        if (first)
            html += date + QStringLiteral("<br/>");
        first = false;
        // The link is tested as it came and escaped only afterwards; one that is no web address
        // leaves the href empty, and the title still shows.
        const QString href = QT_EXT::isWebAddress(link) ? link.toHtmlEscaped() : QString();
        html += QStringLiteral("<b><a href=\"") + href + QStringLiteral("\">") + title
            + QStringLiteral("</a></b><br/><br/>") + description;
    }
}
