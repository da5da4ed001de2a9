#pragma once

#include <QString>

// Where an IP address is, as the IP-location service answers: a plain
// record of texts, all empty in a new one.
// Threads: a value, used by one thread at a time.
class IPLocation
{
public:
    // Takes every element from the answer, an empty text where one is
    // missing; cityCode is kept. "United States" and "United Kingdom" in
    // the country name become "USA" and "UK".
    void parse(const QString& reply);

    QString replyText;
    QString Ip;
    QString Status;
    QString CountryCode;
    QString CountryName;
    QString RegionCode;
    QString RegionName;
    QString City;
    QString cityCode; // a weather-service city code, set by its holder
    QString ZipPostalCode;
    QString Latitude;
    QString Longitude;
    QString Timezone;
    QString GmtOffset;
    QString DstOffset;
};
