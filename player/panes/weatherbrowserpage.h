#pragma once

#include "player/panes/webbrowserpage.h"
#include "player/services/weatherapi.h"

#include <QString>
#include <QTimer>

// The weather of a country's capital beside the country list, under a
// link that asks for the country's stations. While the weather is looked
// up the loading page shows the progress; after a failure its text stays
// two seconds, then only the link remains. GUI thread only.
class WeatherBrowserPage : public WebBrowserPage
{
    Q_OBJECT
public:
    explicit WeatherBrowserPage(QWidget* parent = nullptr);

    // An empty place does nothing; the lookup always runs asynchronously.
    void showWeather(const QString& place, bool asynchronous = true);
    virtual QString stationsLinkHtml() const;
    // Item and map links open in the browser; the stations link asks for
    // the stations. No link navigates the page.
    void handleCommand(const QString& url, bool* accept) override;

    QString placeName() const { return m_placeName; }

signals:
    void signal_searchStations();

public slots:
    void slot_Status(QString text, bool busy);
    void slot_Ready(QString html);
    void slot_setWeather();

private:
    WeatherAPI m_weather;
    QString m_placeName;
    // Shows the link alone a while after a failure; a new lookup or a
    // ready weather stops it, or it would wipe the newer page.
    QTimer m_failureTimer;
};
