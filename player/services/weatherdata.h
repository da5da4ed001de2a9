#pragma once

#include "player/services/weatherforecast.h"
#include "player/services/weatherlocation.h"

#include <QCoreApplication>
#include <QList>
#include <QSharedPointer>
#include <QString>

namespace QT_EXT {
class QtTextParse;
}

// A forecast reply of the weather service and its table for the country
// weather page. Every text of the reply is escaped on the way into the
// page, and only web addresses become pictures or links: the page runs the
// program's commands.
// Threads: a value, used by one thread at a time.
class WeatherData
{
    Q_DECLARE_TR_FUNCTIONS(WeatherData)
public:
    void parse(const QString& reply);
    // Appends the heading with its map link, then a table of four rows
    // (titles, pictures, highs, lows) with one cell per forecast.
    void toHtml(QString& html) const;
    // The text of the next element from the scan's position on, entities
    // decoded; empty, not moving, when no further element opens.
    static QString nextElementText(QT_EXT::QtTextParse& scan, const QString& element);

    QList<QSharedPointer<WeatherForecast>> forecasts;
    WeatherLocation location;

private:
    QString placeText() const;
    QString mapLinkHtml() const;
};
