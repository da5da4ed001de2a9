#pragma once

#include <QString>

// The place a forecast reply is for, as the weather service names it.
struct WeatherLocation
{
    QString city;
    QString cityCode;
    QString country;
    QString state;
};
