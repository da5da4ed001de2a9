#pragma once

#include "player/dialogs/comboboxbase.h"

#include <QIcon>

namespace NS_COUNTRIES {
class CountryApp;
}

// Regions and their countries from the countries file, the recently chosen
// countries first; every country row holds its record. GUI thread only.
class ComboBoxCountries : public ComboBoxBase
{
    Q_OBJECT
public:
    ComboBoxCountries(QWidget* parent = nullptr, bool withAllItem = false);

    void fill() override;
    void insertCountry(const NS_COUNTRIES::CountryApp* country);
    // Null for a negative index and for rows without a country.
    const NS_COUNTRIES::CountryApp* countryAt(int index) const;
    const NS_COUNTRIES::CountryApp* currentCountry() const { return countryAt(currentIndex()); }
    // The English name; empty without a country row.
    QString currentCountryName() const;
    QString currentLocalText() const;
    // By English name, letter case ignored; an editable box shows a name
    // no row has.
    void selectCountry(const QString& name);

private:
    void insertCountryAt(int index, const NS_COUNTRIES::CountryApp* country);

    QIcon m_regionsIcon {QStringLiteral(":/Saffrel/Resources/regions.ico")};
};
