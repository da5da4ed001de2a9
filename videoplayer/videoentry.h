#pragma once

#include <QString>

// One video as the player page describes it.
class VideoEntry
{
public:
    // Clears every field, then takes those the JSON object text has.
    void fromJson(const QString& text);

    QString id;
    QString url;
    QString title;
    QString thumbnail;
    QString duration;
};
