#pragma once

#include <QString>

// One day of a forecast reply, texts as the weather service gives them;
// image is the address of the weather picture, units the unit text of the
// two temperatures.
struct WeatherForecast
{
    QString title;
    QString shortPrediction;
    QString image;
    QString description;
    QString prediction;
    QString high;
    QString low;
    QString units;
};
