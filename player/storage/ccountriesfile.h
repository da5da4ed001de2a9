#pragma once

#include "player/storage/countryapp.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace NS_COUNTRIES {

// The program's table of countries, their regions, states, radio networks
// and capitals, read once from the two resource files when the settings
// store is built. Owns its country records. GUI thread only.
class CCountriesFile
{
public:
    CCountriesFile() = default;
    CCountriesFile(const CCountriesFile&) = delete;
    CCountriesFile& operator=(const CCountriesFile&) = delete;
    virtual ~CCountriesFile();

    // Both false, changing nothing, when the file cannot be opened.
    bool load(const QString& path);
    bool loadCapitals(const QString& path);
    // Deletes the country records; networks, capitals and regions stay.
    void clear();

    // Also takes "city, country", "United Kingdom" and "United States";
    // null when unknown.
    CountryApp* findCountry(const QString& name) const;
    // The flag of the country findCountry finds; the globe for any other name.
    QIcon flagOf(const QString& name) const;
    const QString& capital(const QString& country) const;
    // The country is found as by findCountry; empty when unknown.
    const QString& stateName(const QString& country, const QString& code) const;
    // The first country in name order that has a state of that name.
    CountryApp* countryOfState(const QString& stateName) const;
    // The country a station's place names: a country as findCountry takes
    // it, a state of one, or either among the parts of "city, state" or
    // "country, state"; null when none is known.
    CountryApp* countryOfPlace(const QString& place) const;
    // Sorted by their names in the interface language; the table keeps
    // owning the records.
    void countriesOfRegion(const QString& region, QList<CountryApp*>& countries) const;
    // Keys and values are the region names, in name order.
    const QMap<QString, QString>& regions() const { return m_regions; }
    // The order the country lists show the regions in: Europe, North
    // America, Australasia and Asia first, then the others by name.
    QStringList regionOrder() const;
    // Network name to the name of its home country.
    const QMap<QString, QString>& networks() const { return m_networks; }

private:
    void beginStates(const QString& line, CountryApp*& current);
    void addNetwork(const QString& line);
    void addCountry(const QString& line);

    QMap<QString, QString> m_networks;
    QMap<QString, QString> m_capitals;
    QMap<QString, CountryApp*> m_countries;
    QMap<QString, QString> m_regions;
    const QString m_empty;
};

} // namespace NS_COUNTRIES
