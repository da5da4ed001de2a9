/*
 * Reads a forecast reply by scanning its text for tags and renders the result as an HTML fragment.
 * parse() fills the location and one record per forecast element; toHtml() then builds the table
 * row by row, handing the whole forecast list to one cell function for each row. The fields keep
 * plain decoded text, so escaping belongs to the rendering step. nextElementText() is the loop
 * step for repeated elements, used by parse() and by WeatherAPI for its items.
 */
#include "player/services/weatherdata.h"

#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"

namespace {

// The state codes of the reply are those of the USA, whatever its country.
const QString kStatesCountry = QStringLiteral("USA");

// Past the element's name and the next ">", up to the next "<": an element
// with attributes (a temperature carrying "units") is read too.
QString weatherElementText(const QString& text, const QString& element)
{
    QT_EXT::QtTextParse scan(text);
    if (!scan.contains(element))
        return QString();
    // For aws:high with a units attribute and the text 75, the scan stops after the name, the skip
    // drops the attribute with its '>', and the read up to the closing tag gives 75.
    scan.moveAfter(element);
    scan.skipPastChar(QLatin1Char('>'));
    return QT_EXT::QtTextParse::htmlDecoded(scan.readToChar(QLatin1Char('<')));
}

QString weatherTagText(const QString& text, const QString& element)
{
    return QT_EXT::QtTextParse(text).getTagText(element);
}

// The fields hold decoded texts; the page gets them escaped.
QString weatherPageText(const QString& text)
{
    return text.toHtmlEscaped();
}

QSharedPointer<WeatherForecast> forecastOf(const QString& text)
{
    auto forecast = QSharedPointer<WeatherForecast>::create();
    forecast->title = weatherElementText(text, QStringLiteral("aws:title"));
    forecast->image = weatherElementText(text, QStringLiteral("aws:image"));
    forecast->high = weatherElementText(text, QStringLiteral("aws:high"));
    forecast->low = weatherElementText(text, QStringLiteral("aws:low"));
    forecast->shortPrediction = weatherTagText(text, QStringLiteral("aws:short-prediction"));
    forecast->description = weatherTagText(text, QStringLiteral("aws:description"));
    forecast->prediction = weatherTagText(text, QStringLiteral("aws:prediction"));
    // One units attribute, read from the whole forecast's text, serves both the high and the low.
    forecast->units = QT_EXT::QtTextParse(text).getAttribute(QStringLiteral("units"));
    return forecast;
}

QString forecastCells(const QList<QSharedPointer<WeatherForecast>>& forecasts,
                      QString (*cell)(const WeatherForecast&))
{
    // Each forecast is a column: three forecasts give three cells in each of the four rows. The
    // cell function's text goes in as it is, so it has to be escaped already.
    QString row = QStringLiteral("<tr>");
    for (const auto& forecast : forecasts)
        row += QStringLiteral("<td>") + cell(*forecast) + QStringLiteral("</td>");
    return row + QStringLiteral("</tr>");
}

QString titleCell(const WeatherForecast& forecast)
{
    return weatherPageText(forecast.title);
}

QString pictureCell(const WeatherForecast& forecast)
{
    const QString image = QT_EXT::isWebAddress(forecast.image) ? forecast.image : QString();
    // One arg() call with both values fills the markers in a single pass, so a percent sign and
    // digit inside the image address are not taken for a marker.
    return QStringLiteral("<img src=\"%1\" title=\"%2\" >")
        .arg(image.toHtmlEscaped(), weatherPageText(forecast.prediction));
}

QString highCell(const WeatherForecast& forecast)
{
    return QStringLiteral("<b>%1%2</b>").arg(weatherPageText(forecast.high), weatherPageText(forecast.units));
}

QString lowCell(const WeatherForecast& forecast)
{
    return weatherPageText(forecast.low) + weatherPageText(forecast.units);
}

} // namespace

void WeatherData::parse(const QString& reply)
{
    forecasts.clear();
    const QString locationText = weatherTagText(reply, QStringLiteral("aws:location"));
    // Read from the location element alone, so tags of the same name elsewhere in the reply do not
    // count.
    location.city = weatherTagText(locationText, QStringLiteral("aws:city"));
    location.cityCode = weatherTagText(locationText, QStringLiteral("aws:citycode"));
    location.country = weatherTagText(locationText, QStringLiteral("aws:country"));
    location.state = weatherTagText(locationText, QStringLiteral("aws:state"));
    const QString& stateName =
        AppSettings::instance().countriesFile().stateName(kStatesCountry, location.state);
    if (!stateName.isEmpty())
        location.state = stateName;

    QT_EXT::QtTextParse scan(reply);
    for (QString text = nextElementText(scan, QStringLiteral("aws:forecast")); !text.isEmpty();
         text = nextElementText(scan, QStringLiteral("aws:forecast")))
        forecasts.append(forecastOf(text));
}

QString WeatherData::nextElementText(QT_EXT::QtTextParse& scan, const QString& element)
{
    // The parser's own reading runs to the end of the text when no
    // element is left: the tail would count as one more.
    const QString opening = QLatin1Char('<') + element + QLatin1Char('>');
    // The brackets belong to the text sought: aws:forecasts is not taken for aws:forecast, and an
    // element left only with attributes in its opening tag counts as none. The search starts at
    // the scan's position, so elements already read are not found again.
    if (scan.text().indexOf(opening, scan.pos(), Qt::CaseInsensitive) < 0)
        return QString();
    return scan.getTagText(element);
}

void WeatherData::toHtml(QString& html) const
{
    html += QStringLiteral("<b>") + tr("Forecast for") + QLatin1Char(' ') + mapLinkHtml()
        + QStringLiteral("</b><br/>");
    html += QStringLiteral("<table class=\"tblDefault\">");
    html += forecastCells(forecasts, titleCell);
    html += forecastCells(forecasts, pictureCell);
    html += forecastCells(forecasts, highCell);
    html += forecastCells(forecasts, lowCell);
    html += QStringLiteral("</table>");
}

QString WeatherData::placeText() const
{
    QString place = location.city;
    if (!location.state.isEmpty())
        place += QStringLiteral(", ") + location.state;
    if (!location.country.isEmpty())
        place += QStringLiteral(", ") + location.country;
    return place;
}

QString WeatherData::mapLinkHtml() const
{
    const QString place = placeText();
    const QString url = AppSettings::instance().webMapUrl() + QStringLiteral("/maps?hl=en&q=")
        + QT_EXT::percentEncode(place);
    // As in pictureCell, the single arg() call matters: an encoded comma in the address, %2C,
    // would be read as the marker %2 if the values went in one after another. The address is
    // escaped because its '&' stands in an attribute.
    return QStringLiteral("<a href=\"%1\" title=\"%2\">%3</a>")
        .arg(url.toHtmlEscaped(), tr("Click for Google maps").toHtmlEscaped(), place.toHtmlEscaped());
}
