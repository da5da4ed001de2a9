#pragma once

#include <QString>

// The client of the maker's station directory web service.
// GUI thread only.
class BrontalRadioAPI
{
public:
    // "http://" + directory host + "/images/logos/" + id + ".jpg", built
    // once per station id and kept for the rest of the run.
    static QString stationLogoUrl(const QString& stationId);
};
