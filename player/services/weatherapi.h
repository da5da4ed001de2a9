#pragma once

#include "bassqt/iplocation.h"
#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QObject>
#include <QString>

// The weather of a country's capital for the country weather page: the
// geocoding service finds the place, the weather service gives the current
// conditions, then the forecast; signal_Ready hands over one HTML fragment
// after the forecast, signal_Status the progress (busy) and the failures.
// One lookup runs at a time: a new one forgets the replies of the one
// before. Reply texts reach the fragment escaped (item descriptions, HTML
// by design, sanitized); only web addresses become links.
// GUI thread only.
class WeatherAPI : public QObject
{
    Q_OBJECT
public:
    explicit WeatherAPI(QObject* parent = nullptr);

    void lookupCapitalWeather(const QString& countryName);
    // False when the place is empty or no request started.
    bool lookupCity(const QString& place);
    // False when the location offers no coordinates, city code or postal
    // code, or no request started.
    bool requestWeather(const IPLocation& location, bool forecast, int unitType);
    void parseWeather(const QString& reply, QString& html, bool forecast);

signals:
    void signal_Status(QString text, bool busy);
    void signal_Ready(QString html);

public slots:
    void slot_Finished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    enum RequestKind { PlaceLookup, CurrentConditions, Forecast };

    static QString locationQuery(const IPLocation& location);
    static void parseCurrentConditions(const QString& reply, QString& html);
    void placeFound(const QString& reply);
    void fail(const QString& text);

    QT_EXT::QHttpExt http;
    IPLocation location;
    QMap<int, RequestKind> pendingRequests;
    QString weatherHtml;
};
