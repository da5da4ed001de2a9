/*
 * Turns the steps of a weather lookup into pages. showWeather puts up the loading page and starts
 * the lookup; slot_Status then rewrites the loading text, and slot_Ready replaces the page with
 * the stations link and the received HTML. A status that is no longer busy counts as a failure and
 * starts the one-shot timer, which ends in slot_setWeather.
 */
#include "player/panes/weatherbrowserpage.h"

#include "player/storage/serviceaddresses.h"
#include "qtextlib/systemhelpers.h"

namespace {

const QString kShowStationsCommand = QStringLiteral("show_stations");
// How long a failure's text stays before the page shows the link alone.
const int kFailureTextMs = 2000;

} // namespace

WeatherBrowserPage::WeatherBrowserPage(QWidget* parent)
    : WebBrowserPage(parent)
{
    setPluginsEnabled(false);
    m_failureTimer.setSingleShot(true);
    m_failureTimer.setInterval(kFailureTextMs);
    connect(&m_failureTimer, &QTimer::timeout, this, &WeatherBrowserPage::slot_setWeather);
    connect(&m_weather, &WeatherAPI::signal_Status, this, &WeatherBrowserPage::slot_Status);
    connect(&m_weather, &WeatherAPI::signal_Ready, this, &WeatherBrowserPage::slot_Ready);
}

void WeatherBrowserPage::showWeather(const QString& place, bool)
{
    if (place.isEmpty())
        return;
    m_failureTimer.stop();
    showLoading();
    // Set before the lookup starts, because stationsLinkHtml names the place when the result or
    // the failure comes in.
    m_placeName = place;
    m_weather.lookupCapitalWeather(place);
}

QString WeatherBrowserPage::stationsLinkHtml() const
{
    return QStringLiteral("<style>a.clsTagLabel:link {padding: 1px 4px 1px 4px; font-size: 12pt; "
                          "text-decoration: none; background-color: white; color: black; "
                          "border-radius: 6px;}</style>")
        + QStringLiteral("<a href=\"%1\" class=\"clsTagLabel\">").arg(kInternalLinkAddress + kShowStationsCommand)
        + QStringLiteral("%1 %2 %3 %4").arg(tr("Click for"), tr("Stations"), tr("from"), htmlText(m_placeName))
        + QStringLiteral("</a><br>");
}

void WeatherBrowserPage::handleCommand(const QString& url, bool* accept)
{
    *accept = false;
    if (!url.contains(kInternalLinkAddress)) {
        QT_EXT::openUrl(url);
        return;
    }
    // The link has no "_" straight after the address, so it is compared whole; parseCommandUrl
    // would read "show_stations" as the command "stations".
    if (url == kInternalLinkAddress + kShowStationsCommand)
        emit signal_searchStations();
}

void WeatherBrowserPage::slot_Status(QString text, bool busy)
{
    updateLoadingText(text, busy);
    if (!busy)
        m_failureTimer.start();
}

void WeatherBrowserPage::slot_setWeather()
{
    showBody(stationsLinkHtml());
}

void WeatherBrowserPage::slot_Ready(QString html)
{
    m_failureTimer.stop();
    showBody(stationsLinkHtml() + QStringLiteral("<br><br>") + html);
}
