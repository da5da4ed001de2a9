/*
 * Fills the location record from the service's tagged answer by going through a table that pairs
 * each element name with the member its text goes to.
 */
#include "bassqt/iplocation.h"

#include "qtextlib/qttextparse.h"

namespace {

struct Element
{
    const char* name;
    QString IPLocation::*field;
};

// Read in this order, each from the start of the answer.
const Element kElements[] = {
    {"Ip", &IPLocation::Ip},
    {"Status", &IPLocation::Status},
    {"CountryCode", &IPLocation::CountryCode},
    {"CountryName", &IPLocation::CountryName},
    {"RegionCode", &IPLocation::RegionCode},
    {"RegionName", &IPLocation::RegionName},
    {"City", &IPLocation::City},
    {"ZipPostalCode", &IPLocation::ZipPostalCode},
    {"Latitude", &IPLocation::Latitude},
    {"Longitude", &IPLocation::Longitude},
    {"Timezone", &IPLocation::Timezone},
    {"GmtOffset", &IPLocation::GmtOffset},
    {"DstOffset", &IPLocation::DstOffset},
};

} // namespace

void IPLocation::parse(const QString& reply)
{
    replyText = reply;
    QT_EXT::QtTextParse scan(reply);
    for (const Element& element : kElements) {
        // Rewinding before each lookup makes the result independent of the order in which the
        // answer lists its elements.
        scan.toStart();
        this->*element.field = scan.getTagText(QLatin1String(element.name));
    }
    // A match anywhere replaces the whole name, so "United States of America" becomes "USA" as
    // well.
    if (CountryName.contains(QLatin1String("United States")))
        CountryName = QStringLiteral("USA");
    if (CountryName.contains(QLatin1String("United Kingdom")))
        CountryName = QStringLiteral("UK");
}
